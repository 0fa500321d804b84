// The result-descriptor editor's rows apart from the grid: the type names and
// codes, the rows and lookup values of a list, and the list that OK stores.
#pragma once

#include "data/ListRecords.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace orvo {

enum DescriptorColumn {
    kDescriptorNameColumn = 0,
    kDescriptorTypeColumn = 1,
    kDescriptorColumnCount = 2,
};

// The lookup values of one grid row while the editor is open.
struct SValues {
    QStringList Values;

    bool operator==(const SValues&) const = default;
};

// The type drop-down's items: "Normal", "Lookup", "Integer", "Float", "Date",
// "Time", "Yes/No".
QStringList DescriptorTypeNames();
// 1 "Lookup", 2 "Yes/No", 3 "Float", 4 "Integer", 5 "Date", 6 "Time", any
// other code "Normal".
QString DescriptorTypeName(int type);
// The code of a type name; any other text 0.
int DescriptorTypeCode(const QString& name);

// A new row: an empty name of type "Normal".
QStringList NewDescriptorRow();

// The rows (name, type name) and lookup values of the list; a row carries
// lookup values only when its type is "Lookup".
std::vector<QStringList> DescriptorRows(const TLabResultDescriptors& descriptors);
std::vector<SValues> DescriptorRowValues(const TLabResultDescriptors& descriptors);

// One definition per row whose type cell is not empty, in row order; a
// "Lookup" row takes its row's values (none when the row has no entry),
// any other row none. A row as Add leaves it (empty name, "Normal", no
// values) holds nothing and is skipped, so the one such row of an empty
// list stands for the empty list.
TLabResultDescriptors DescriptorsFromRows(const std::vector<QStringList>& rows, const std::vector<SValues>& values);

// What keeps OK from storing the rows: the first stored row with an empty
// name, or the second of two with the same name (results name their
// descriptors by it). Its row and the message to show.
struct DescriptorProblem {
    int row = -1;
    QString message;
};
std::optional<DescriptorProblem> FindDescriptorProblem(const std::vector<QStringList>& rows,
                                                       const std::vector<SValues>& values);

}  // namespace orvo
