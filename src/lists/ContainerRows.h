// The container editor's rows as texts, apart from the grid: how the list is
// shown, the row of an empty list, the list that OK rebuilds, and the row
// that the picker selects for a parameter.
#pragma once

#include "data/ListRecords.h"

#include <QLocale>
#include <QStringList>

#include <vector>

namespace orvo {

enum ContainerColumn {
    kContainerParameterColumn = 0,
    kContainerContainerColumn = 1,
    kContainerSizeColumn = 2,
    kContainerUnitsColumn = 3,
    kContainerPreservativeColumn = 4,
    kContainerHoldingTimeColumn = 5,
    kContainerColumnCount = 6,
};

// The units offered by the Units column, in their order.
QStringList ContainerUnits();

// The texts of a new row and of the placeholder row: units "mL", the rest empty.
QStringList EmptyContainerRow();

// One row per container in list order, sizes in the general number form.
std::vector<QStringList> ContainerRows(const TContainers& containers, const QLocale& locale = QLocale());

// One container per row. Throws ConversionError for a size that is not a
// number; nothing is returned then.
TContainers ContainersFromRows(const std::vector<QStringList>& rows, const QLocale& locale = QLocale());

// The row the picker selects: the last whose parameter equals the given one
// regardless of letter case; row 0 when none does.
int ContainerRowForParameter(const std::vector<QStringList>& rows, const QString& parameterName,
                             const QLocale& locale = QLocale());

// The cells that the lab editor copies from the chosen row, as shown.
struct ContainerChoice {
    QString Container;
    QString Size;
    QString Units;
    QString Preservative;

    bool operator==(const ContainerChoice&) const = default;
};

ContainerChoice ContainerChoiceFromRow(const QStringList& row);

}  // namespace orvo
