/*
 * Carries a lab analysis from a sheet into the catalogue. EvaluateImportRanges reads every script
 * range off the grid into one value list and one error list per row. FindUnreadValues and
 * ConfirmUnreadValues check those values and ask whether to go on when some cells do not read.
 * Build turns the values into a TLabData, and Store gives it a new sample ID and stores it. A
 * header row gives one value, its first. Result rows act as columns: the i-th value of each row
 * fills the i-th result. Build may prompt to add a missing client, shipping company or storage
 * period, and the new storage period goes into the shared lists of the LabContext.
 */
#include "sheetimport/LabImport.h"

#include "data/LabResult.h"
#include "data/NewIds.h"
#include "data/ORVOLists.h"
#include "data/SSettings.h"
#include "data/Schema.h"
#include "lab/CatalogueStore.h"
#include "lab/NewLabKey.h"
#include "lab/QAQCRows.h"
#include "lab/StoredValueText.h"
#include "lists/CompanyRecords.h"
#include "platform/NumberText.h"
#include "platform/Prompt.h"
#include "sheetimport/CellRanges.h"
#include "sheetimport/ImportFields.h"
#include "sheetimport/SheetGrid.h"

#include <QHash>
#include <QScopeGuard>

#include <algorithm>

namespace orvo {

SImportValues EvaluateImportRanges(SheetGrid& grid, const SImportScript& script, int descriptors)
{
    const int page = grid.Page();
    // The ranges turn the pages; the person goes on seeing the page they chose.
    const auto restore = qScopeGuard([&] {
        if (grid.Page() != page) {
            try {
                grid.SetPage(page);
            } catch (const std::exception&) {
                // That page was shown before, so it has been read; should it
                // fail anyway, the grid shows it empty.
            }
        }
    });
    // A range that cannot be read is named with its field: the field's own
    // label, or for a descriptor the label its row showed.
    const auto evaluate = [&grid](const std::vector<SScriptRow>& rows, int row, const QStringList& labels,
                                  std::vector<std::vector<SErrorValue>>& errors) {
        try {
            // emplace_back gives each row its own error list before its range is read, so error
            // list k stays the list of row k+1.
            return grid.EvaluateCellRange(CellRangeOfRow(rows, row), &errors.emplace_back());
        } catch (const CellRangeError& e) {
            // A range was read, so the script holds the row.
            const QString field = labels.value(row - 1);
            throw CellRangeError(e, field.isEmpty() ? rows[size_t(row) - 1].Header : field);
        }
    };
    SImportValues values;
    const QStringList headerLabels = ImportHeaderLabels();
    values.Header.reserve(kImportHeaderRows);
    // Every header row is read even where the script holds fewer rows. For those rows
    // CellRangeOfRow passes an empty range text.
    for (int row = 1; row <= kImportHeaderRows; ++row)
        values.Header.push_back(evaluate(script.HeaderRows, row, headerLabels, values.HeaderErrors));
    // With no definitions passed, only the seven fixed labels exist. A descriptor row's error
    // therefore names the Header text the script saved for that row.
    const QStringList resultLabels = ImportResultLabels({});
    // Example: 3 definitions give 7 + 3 = 10 result rows, and a negative count is taken as 0.
    const int resultRows = kImportResultRows + std::max(descriptors, 0);
    values.Results.reserve(size_t(resultRows));
    for (int row = 1; row <= resultRows; ++row)
        values.Results.push_back(evaluate(script.ResultRows, row, resultLabels, values.ResultErrors));
    return values;
}

namespace {

const QStringList& rowValues(const std::vector<QStringList>& rows, int row)
{
    static const QStringList none;
    // A row out of range gets a shared empty list, so callers may ask for any row of a short or
    // empty value set.
    return row >= 1 && size_t(row) <= rows.size() ? rows[size_t(row) - 1] : none;
}

QString firstValue(const std::vector<QStringList>& rows, int row)
{
    return rowValues(rows, row).value(0);
}

const std::vector<SErrorValue>& rowErrors(const std::vector<std::vector<SErrorValue>>& rows, int row)
{
    static const std::vector<SErrorValue> none;
    return row >= 1 && size_t(row) <= rows.size() ? rows[size_t(row) - 1] : none;
}

// The index of the last company of that name (letter case counts); -1 for none.
int lastNamed(const TCompanies& companies, const QString& name)
{
    for (int i = int(companies.size()) - 1; i >= 0; --i)
        if (companies[size_t(i)].CompanyName == name)
            return i;
    return -1;
}

// Parameter IDs by name in any letter case, the last of a name winning. A
// sheet of thousands of results against a list of thousands of parameters
// would otherwise compare every pair.
class ParameterIds {
public:
    // QHash::insert replaces an earlier value, which is how the last parameter of a name wins.
    explicit ParameterIds(const TParameters& parameters)
    {
        m_ids.reserve(qsizetype(parameters.size()));
        for (const SParameters& parameter : parameters)
            m_ids.insert(parameter.Parameter.toLower(), parameter.ParameterID);
    }
    // 0 for none.
    int find(const QString& name) const { return name.isEmpty() ? 0 : m_ids.value(name.toLower(), 0); }

private:
    QHash<QString, int> m_ids;
};

}  // namespace

SUnreadValues FindUnreadValues(const SImportValues& values, const SImportScript& script, const QLocale& locale,
                               const TLabResultDescriptors& definitions)
{
    SUnreadValues unread;
    const auto note = [&](const QString& field, const std::vector<SScriptRow>& rows, int row, qsizetype index,
                          const QString& text, bool error = false) {
        // Count goes up for every unread value, but only the first kUnreadValuesNamed are kept
        // with their cell. That lets the question say how many more there are.
        if (unread.Count++ < kUnreadValuesNamed)
            unread.First.push_back({field, RangeValueCell(CellRangeOfRow(rows, row), index), text, error});
    };
    const QStringList labels = ImportHeaderLabels();
    for (int row = 1; row <= kImportHeaderRows; ++row) {
        const QString text = firstValue(values.Header, row);
        const std::vector<SErrorValue>& errors = rowErrors(values.HeaderErrors, row);
        // An error value in the first cell of a typed field is reported as an error. An untyped
        // field takes whatever text the cell gave, and later cells of a header row are not
        // checked.
        if (!errors.empty() && errors.front().Index == 0 && ImportHeaderFieldIsTyped(row))
            note(labels[row - 1], script.HeaderRows, row, 0, errors.front().Text, true);
        else if (!ImportHeaderValueReads(row, text, locale))
            note(labels[row - 1], script.HeaderRows, row, 0, text);
    }
    const QStringList& results = rowValues(values.Results, kImportResultRow);
    const std::vector<SErrorValue>& errors = rowErrors(values.ResultErrors, kImportResultRow);
    auto error = errors.begin();  // in the order of their values
    for (qsizetype i = 0; i < results.size(); ++i) {
        // The error list is walked beside the values, in index order. Each value either matches
        // the next error by its index or is checked as text.
        if (error != errors.end() && error->Index == i)
            note(QStringLiteral("Result"), script.ResultRows, kImportResultRow, i, (error++)->Text, true);
        else if (!ImportResultReads(results[i], locale))
            note(QStringLiteral("Result"), script.ResultRows, kImportResultRow, i, results[i]);
    }
    for (size_t j = 0; j < definitions.size(); ++j) {
        const CellKind kind = DefinitionEditor(definitions[j]).Kind;
        // Untyped descriptors take any text, so their values are never reported.
        if (!IsTypedKind(kind))
            continue;
        // Definition j's values sit in result row 8+j: the seven fixed rows come first, then the
        // definitions in list order.
        const int row = kImportResultRows + 1 + int(j);
        const QStringList& texts = rowValues(values.Results, row);
        const std::vector<SErrorValue>& errorValues = rowErrors(values.ResultErrors, row);
        auto errorValue = errorValues.begin();  // in the order of their values
        for (qsizetype i = 0; i < texts.size(); ++i) {
            if (errorValue != errorValues.end() && errorValue->Index == i)
                note(definitions[j].Descriptor, script.ResultRows, row, i, (errorValue++)->Text, true);
            else if (!ImportDescriptorValue(texts[i], kind, locale))
                note(definitions[j].Descriptor, script.ResultRows, row, i, texts[i]);
        }
    }
    return unread;
}

LabImport::LabImport(const LabContext& context, AddCompanyFunction addCompany, const QLocale& locale)
    : m_context(context)
    , m_addCompany(std::move(addCompany))
    , m_locale(locale)
{
}

int LabImport::clientID(const QString& idText, const QString& name)
{
    const TCompanies& clients = m_context.Lists->Clients;
    // Example: ID text "17" with no client 17 becomes 0, and the name is looked up instead. A
    // known ID wins over any name.
    int id = ImportInteger(idText);
    // An ID that names no client would leave the analysis with a client
    // nobody can see: the name decides instead.
    if (FindLastCompany(clients, id) < 0)
        id = 0;
    // An empty name with no usable ID gives 0 without asking.
    if (name.isEmpty() || id > 0)
        return id;
    if (const int found = lastNamed(clients, name); found >= 0)
        return clients[size_t(found)].CompanyID;
    if (!AskYesNo(QStringLiteral("The client was not found. Add as new client?"), QStringLiteral("Client Not Found")))
        return 0;
    // Without an add function, or when adding gives nothing, the client ID stays 0.
    return m_addCompany ? m_addCompany(kClients, name).value_or(0) : 0;
}

int LabImport::shippingCompanyID(const QString& name)
{
    // The lookup is by name only, and the last of a name wins. An empty name gives 0 and never
    // prompts.
    if (name.isEmpty())
        return 0;
    const TCompanies& companies = m_context.Lists->ShippingCompanies;
    if (const int found = lastNamed(companies, name); found >= 0)
        return companies[size_t(found)].CompanyID;
    if (!AskYesNo(QStringLiteral("The shipping company was not found. Add as new shipping company?"),
                  QStringLiteral("Shipping Company Not Found")))
        return 0;
    return m_addCompany ? m_addCompany(kShippingCompanies, name).value_or(0) : 0;
}

std::optional<int> LabImport::storagePeriodID(double period, const QString& units)
{
    TStoragePeriods& periods = m_context.Lists->StoragePeriods;
    // Period and units must both match exactly, and searching from the back makes the last match
    // win.
    for (auto it = periods.rbegin(); it != periods.rend(); ++it)
        if (it->StoragePeriod == period && it->Units == units)
            return it->PeriodID;
    // A period of 0 with no matching entry gives 0 without asking; such a period comes from blank
    // or unreadable text. Declining the question also gives 0, so only a failed save gives
    // nothing.
    if (period == 0
        || !AskYesNo(QStringLiteral("The storage period was not found. Add as new storage period?"),
                     QStringLiteral("Storage Period Not Found")))
        return 0;
    // One more than any ID in use, in the list or in stored analyses, so that
    // no stored analysis ever names the new period by mistake.
    int largest = 0;
    for (const SStoragePeriods& entry : periods)
        largest = std::max(largest, entry.PeriodID);
    SStoragePeriods added;
    added.PeriodID = NextFreeID(m_context.database(), largest,
                                {{Tables::StoragePeriods, "PeriodID"}, {Tables::LabTracking, "StoragePeriodID"}});
    added.StoragePeriod = period;
    added.Units = units;
    periods.push_back(added);
    // When the list cannot be saved, the new entry is taken back out, leaving the list in memory
    // as it was. The empty result then makes Build give up.
    if (!m_context.Lists->SaveStoragePeriods()) {
        periods.pop_back();
        return std::nullopt;
    }
    return added.PeriodID;
}

bool LabImport::ConfirmUnreadValues(const SImportValues& values, const SImportScript& script) const
{
    const SUnreadValues unread = FindUnreadValues(values, script, m_locale, m_context.Lists->LabResultDescriptors);
    if (unread.Count == 0)
        return true;
    // A cell may hold a whole paragraph: the question shows a line of it.
    constexpr qsizetype kShownLength = 40;
    QString text = unread.Count == 1 ? QStringLiteral("1 cell could not be read:\n")
                                     : QStringLiteral("%1 cells could not be read:\n").arg(unread.Count);
    for (const SUnreadValue& value : unread.First) {
        QString shown = value.Text.simplified();
        if (shown.size() > kShownLength)
            shown = shown.left(kShownLength) + QStringLiteral("...");
        // An .xls error of a code Excel has no text for.
        shown = value.Error && shown.isEmpty() ? QStringLiteral("an error value") : QStringLiteral("\"%1\"").arg(shown);
        text += QStringLiteral("\n%1 (%2): %3").arg(value.Cell, value.Field, shown);
    }
    // Count includes the values that were not named. For example, 25 unread values of which 10 are
    // named add "and 15 more".
    if (unread.Count > qsizetype(unread.First.size()))
        text += QStringLiteral("\nand %1 more").arg(unread.Count - qsizetype(unread.First.size()));
    text += QStringLiteral("\n\nImport the lab analysis without these values?");
    return AskYesNo(text, QStringLiteral("Values Not Read"), PromptIcon::Question, PromptAnswer::No);
}

std::optional<TLabData> LabImport::Build(const SImportValues& values, const QStringList& resultLabels)
{
    // Only a header row's first value is used, and a missing row or value reads as "".
    const auto text = [&](int row) { return firstValue(values.Header, row); };
    // An empty or unreadable date leaves the field at its default rather than overwriting it.
    const auto date = [&](int row, TDateTime& field) {
        if (const std::optional<TDateTime> day = ImportDate(text(row), m_locale))
            field = *day;
    };
    TLabData data;
    STracking& tracking = data.Tracking;
    data.LabReferenceID = text(kImportLabReferenceRow);
    // Client, shipping company and storage period are resolved in this order, so their prompts
    // appear in this order.
    data.ClientID = clientID(text(kImportClientIDRow), text(kImportClientRow));
    data.ProjectID = text(kImportProjectRow);
    data.SampleNumber = text(kImportSampleNumberRow);
    data.Parameters = text(kImportParametersRow);
    data.Sequence = text(kImportSequenceRow);
    data.Container = text(kImportContainerRow);
    data.ContainerVolume = ImportNumber(text(kImportContainerVolumeRow), 0, m_locale);
    data.ContainerVolumeUnits = text(kImportVolumeUnitsRow);
    data.Preservative = text(kImportPreservativeRow);
    data.ArrivalTemperature = ImportNumber(text(kImportArrivalTemperatureRow), 0, m_locale);
    data.ArrivalTemperatureUnits = ImportTemperatureUnits(text(kImportTemperatureUnitsRow));
    data.COC = text(kImportCOCRow);
    date(kImportDateAnalysedRow, data.DateAnalysed);
    date(kImportDateCollectedRow, tracking.DateCollected);
    date(kImportDateShippedRow, tracking.DateShippedToLab);
    date(kImportDateReceivedRow, tracking.DateReceivedByLab);
    tracking.ShippingCompanyID = shippingCompanyID(text(kImportShippingCompanyRow));
    tracking.MethodSent = text(kImportShippingMethodRow);
    tracking.ShippingTrackingID = text(kImportTrackingIDRow);
    date(kImportExtractionDateRow, tracking.ExtractionDate);
    date(kImportDateAnalysisSentRow, tracking.DateAnalysisSent);
    date(kImportDateAnalysisReceivedRow, tracking.DateAnalysisReceived);
    tracking.ReceivedBy = text(kImportReceivedByRow);
    date(kImportDateStoredRow, tracking.DateSampleStored);
    tracking.StorageLocation = text(kImportStorageLocationRow);
    const std::optional<int> period = storagePeriodID(ImportNumber(text(kImportStoragePeriodRow), 0, m_locale),
                                                      text(kImportStoragePeriodUnitsRow));
    // This is the only way Build gives nothing: a new storage period that could not be saved.
    if (!period)
        return std::nullopt;
    tracking.StoragePeriodID = *period;
    // The whole Disposed row is passed, but ImportDisposed looks only at its first value.
    tracking.Disposed = ImportDisposed(rowValues(values.Header, kImportDisposedRow));
    date(kImportDateDisposedRow, tracking.DateSampleDisposed);
    tracking.DisposalMethod = text(kImportDisposalMethodRow);
    // RegID and LimitID come from the current settings, not from the sheet.
    data.RegID = m_context.Settings->RegID;
    data.LimitID = m_context.Settings->LimitID;
    fillResults(data, values, resultLabels);
    return data;
}

void LabImport::fillResults(TLabData& data, const SImportValues& values, const QStringList& resultLabels) const
{
    const TLabResultDescriptors& definitions = m_context.Lists->LabResultDescriptors;
    // Every result, also one that a later range appends, starts alike: no
    // concentration (as an empty "Result" beside an empty "Detectable"
    // gives), the other numbers 0, and one empty descriptor per definition.
    SParameterResult fresh;
    // fresh is the template every result is copied from. That guarantees r.Descriptors[j] exists
    // for each definition j when the descriptor columns are set below.
    fresh.Concentration = kNoConcentration;
    fresh.Detectable = true;
    for (size_t j = 0; j < definitions.size(); ++j) {
        const qsizetype labelRow = kImportResultRows + qsizetype(j);
        SDescriptors descriptor;
        // A script may name the row (its label is shown); a row it lacks, or
        // leaves unnamed, goes by the definition.
        descriptor.Descriptor = resultLabels.value(labelRow);
        if (descriptor.Descriptor.isEmpty())
            descriptor.Descriptor = definitions[j].Descriptor;
        // The ID is the definition's position in the list.
        descriptor.DescriptorID = int(j);
        fresh.Descriptors.push_back(descriptor);
    }
    TParameterResults& results = data.Results;
    const auto column = [&](int row, const std::function<void(SParameterResult&, const QString&)>& set) {
        const QStringList& column = rowValues(values.Results, row);
        // Each column grows results to its own length with copies of fresh and never shrinks them.
        // A result past a column's end keeps the values it had.
        if (results.size() < size_t(column.size()))
            results.resize(size_t(column.size()), fresh);
        for (qsizetype i = 0; i < column.size(); ++i)
            set(results[size_t(i)], column[i]);
    };

    // The Parameter row sets the starting count. Example: 3 parameters and 5 Result values give 5
    // results, the last two with an empty Parameter.
    results.assign(size_t(rowValues(values.Results, kImportParameterRow).size()), fresh);
    column(kImportParameterRow, [](SParameterResult& r, const QString& v) { r.Parameter = v; });
    column(kImportParameterIDRow, [](SParameterResult& r, const QString& v) {
        bool ok = false;
        // Only a whole number replaces the ID; any other text leaves the ID as fresh had it.
        const int id = ReadInteger(v, &ok);
        if (ok)
            r.ParameterID = id;
    });
    // The name lookup is built only when some result lacks an ID. Results appended later by other
    // columns are not looked up.
    if (std::any_of(results.begin(), results.end(), [](const SParameterResult& r) { return r.ParameterID == 0; })) {
        const ParameterIds parameterIds(m_context.Lists->Parameters);
        for (SParameterResult& result : results)
            if (result.ParameterID == 0)
                result.ParameterID = parameterIds.find(result.Parameter);
    }
    // The "Result" and "Detectable" values decide together, each result by
    // both (a value past the end of its range is empty).
    const QStringList& measured = rowValues(values.Results, kImportResultRow);
    const QStringList& detectable = rowValues(values.Results, kImportDetectableRow);
    // Both rows are read for every result, so a result with a Detectable value but no Result value
    // still gets its flag.
    if (results.size() < size_t(std::max(measured.size(), detectable.size())))
        results.resize(size_t(std::max(measured.size(), detectable.size())), fresh);
    for (size_t i = 0; i < results.size(); ++i) {
        const SImportedConcentration read = ImportConcentration(measured.value(qsizetype(i)),
                                                                detectable.value(qsizetype(i)), m_locale);
        results[i].Concentration = read.Concentration;
        results[i].Detectable = read.Detectable;
    }
    column(kImportUnitsRow, [](SParameterResult& r, const QString& v) { r.Units = v; });
    column(kImportAnalyticMethodRow, [](SParameterResult& r, const QString& v) { r.AnalyticMethod = v; });
    column(kImportPrepMethodRow, [](SParameterResult& r, const QString& v) { r.PrepMethod = v; });
    // A typed descriptor's value is stored in the form free of the locale; one
    // that does not read (the person chose to import it anyway) as it stands.
    for (size_t j = 0; j < definitions.size(); ++j) {
        const CellKind kind = DefinitionEditor(definitions[j]).Kind;
        column(kImportResultRows + 1 + int(j), [&, j, kind](SParameterResult& r, const QString& v) {
            r.Descriptors[j].Description = ImportDescriptorValue(v, kind, m_locale).value_or(v);
        });
    }
}

LabResult* LabImport::Store(TLabData data)
{
    // A new LabSampleID is drawn from the stored results and the settings' LabID only here, so an
    // analysis that was built but never stored takes no ID.
    data.LabSampleID = NewLabSampleID(*m_context.LabResults, m_context.Settings->LabID);
    return StoreInCatalogue(*m_context.LabResults, m_context.Data, nullptr, data);
}

}  // namespace orvo
