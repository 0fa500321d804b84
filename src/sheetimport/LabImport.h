// Building a new lab analysis from the ranges of an import sheet, and storing
// it. The ranges are all read from the loaded sheet first, so that a range
// that cannot be read stops the import before a question is asked or anything
// is stored; then the fields are converted, the client, shipping company and
// storage period are looked up (the user may add what the lists lack), and
// the analysis goes into the catalogue only once it is stored.
#pragma once

#include "data/LabData.h"
#include "lab/LabContext.h"
#include "sheetimport/ImportScripts.h"
#include "sheetimport/SheetGrid.h"

#include <QLocale>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace orvo {

class LabResult;

// The values of every range the import reads, in grid-row order.
struct SImportValues {
    std::vector<QStringList> Header;   // the header rows 1 to 32
    std::vector<QStringList> Results;  // the result rows 1 to 7, then one per descriptor definition
    // The error values (#N/A, #DIV/0!, ...) among them, row by row as above;
    // their values are empty. A row past the end has none.
    std::vector<std::vector<SErrorValue>> HeaderErrors;
    std::vector<std::vector<SErrorValue>> ResultErrors;
};

// Evaluates the header rows 1 to 32 and the result rows 1 to 7 + `descriptors`
// of the script on the loaded sheet. A row the script does not hold reads as
// an empty range. Throws CellRangeError naming a range, and its field, that
// cannot be read or that names a sheet the file does not have, WorkbookError for a sheet
// that cannot be read. The grid shows the sheet it showed before, whatever
// happens.
SImportValues EvaluateImportRanges(SheetGrid& grid, const SImportScript& script, int descriptors);

// A value the import cannot read as its field takes it.
struct SUnreadValue {
    QString Field;  // the field's label: a header field's, or "Result"
    QString Cell;   // where it was read, as a range text: "[1]B27"
    QString Text;   // for an error value the error's text, when the file says it
    bool Error = false;

    bool operator==(const SUnreadValue&) const = default;
};

// How many values cannot be read, and the first few of them, in grid order.
struct SUnreadValues {
    qsizetype Count = 0;
    std::vector<SUnreadValue> First;
};

// The most values a question about them names.
constexpr qsizetype kUnreadValuesNamed = 5;

// The values that the fields will not read (ImportHeaderValueReads for the
// value a header field takes, its range's first; ImportResultReads for every
// "Result" value; ImportDescriptorValue for every value of a descriptor that
// takes a number, a date or a time), and the error values among them, where
// a typed header field (ImportHeaderFieldIsTyped), a "Result" or such a
// descriptor takes them. `values` are those EvaluateImportRanges read for
// `script`, the descriptor rows by the `definitions` in list order.
SUnreadValues FindUnreadValues(const SImportValues& values, const SImportScript& script,
                               const QLocale& locale = QLocale(), const TLabResultDescriptors& definitions = {});

// Adds a company of the type (kClients or kShippingCompanies) under that name
// as the user completes it: its ID, or nothing when none was added.
using AddCompanyFunction = std::function<std::optional<int>(int companyType, const QString& name)>;

class LabImport {
public:
    // The lists, the settings (default regulation and limit set, laboratory
    // number), the database and the catalogue come from the context.
    LabImport(const LabContext& context, AddCompanyFunction addCompany, const QLocale& locale = QLocale());

    // Before anything is asked about or stored: when some values cannot be
    // read, one question names how many and the first few. True when every
    // value reads or the person chooses to import without them.
    bool ConfirmUnreadValues(const SImportValues& values, const SImportScript& script) const;

    // The analysis the values make, without its key. The result rows 8 on
    // fill the descriptors, named by `resultLabels` (the result grid's labels
    // from row 1; a row it lacks takes the definition's name). A client,
    // shipping company or storage period that is not in its list is offered
    // for adding; what is added is stored at once and stays. Nothing when a
    // new storage period could not be stored (the data layer has said why).
    std::optional<TLabData> Build(const SImportValues& values, const QStringList& resultLabels);

    // Gives the analysis a new key and stores it: the catalogue entry, or
    // nullptr when it could not be stored (the data layer has said why; the
    // catalogue and the database are as they were).
    LabResult* Store(TLabData data);

private:
    int clientID(const QString& idText, const QString& name);
    int shippingCompanyID(const QString& name);
    std::optional<int> storagePeriodID(double period, const QString& units);
    void fillResults(TLabData& data, const SImportValues& values, const QStringList& resultLabels) const;

    LabContext m_context;
    AddCompanyFunction m_addCompany;
    QLocale m_locale;
};

}  // namespace orvo
