// Shared set-up of the sheet import's tests: the lists of a small
// laboratory over a database file with every table, the import's context,
// a stand-in for the company dialog, and the mapping of the lab report
// fixtures (tests/fixtures/sheets/lab.xlsx and lab.csv).
#pragma once

#include "lab/ImportFields.h"
#include "lab/ImportScripts.h"
#include "lab/LabEditorFixture.h"
#include "lab/LabImport.h"
#include "lists/CompanyRecords.h"

#include <optional>
#include <utility>
#include <vector>

namespace orvo::test {

inline QString SheetFixture(const char* name)
{
    return test::FixturePath(QStringLiteral("sheets/") + QLatin1String(name));
}

// The mapping of lab.xlsx and lab.csv: the header values in column B beside
// their labels, the results in rows 26 to 29.
inline SImportScript LabScript()
{
    SImportScript script;
    const QStringList labels = ImportHeaderLabels();
    const std::pair<int, const char*> header[] = {
        {kImportLabReferenceRow, "B2"},      {kImportClientRow, "B3"},        {kImportProjectRow, "B4"},
        {kImportSampleNumberRow, "B5"},      {kImportParametersRow, "B6"},    {kImportSequenceRow, "B7"},
        {kImportContainerRow, "B8"},         {kImportContainerVolumeRow, "B9"}, {kImportVolumeUnitsRow, "B10"},
        {kImportPreservativeRow, "B11"},     {kImportArrivalTemperatureRow, "B12"},
        {kImportTemperatureUnitsRow, "B13"}, {kImportCOCRow, "B14"},          {kImportDateAnalysedRow, "B15"},
        {kImportDateCollectedRow, "B16"},    {kImportDateReceivedRow, "B17"}, {kImportShippingCompanyRow, "B18"},
        {kImportTrackingIDRow, "B19"},       {kImportStoragePeriodRow, "B20"},
        {kImportStoragePeriodUnitsRow, "B21"}, {kImportDisposedRow, "B22"},
    };
    for (const QString& label : labels)
        script.HeaderRows.push_back({label, QString()});
    for (const auto& [row, cell] : header)
        script.HeaderRows[size_t(row - 1)].CellRange = QStringLiteral("[1]%1:%1").arg(QLatin1String(cell));
    const char* const columns[] = {"A", "", "B", "C", "D", "E", "F", "G", "H", "I"};
    const QStringList resultLabels = ImportResultLabels(
        {{DescriptorNormal, QStringLiteral("Analyst"), {}}, {DescriptorYesNo, QStringLiteral("Diluted"), {}},
         {DescriptorLookup, QStringLiteral("Qualifier"), {}}});
    for (int i = 0; i < resultLabels.size(); ++i) {
        const QString column = QLatin1String(columns[i]);
        script.ResultRows.push_back(
            {resultLabels[i], column.isEmpty() ? QString() : "[1]" + column + "26:" + column + "29"});
    }
    return script;
}

class LabImportTest : public DataFixture {
protected:
    LabImportTest()
    {
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        FillEditorLists(lists);
        settings.RegID = 10000;
        settings.LimitID = 1;
        settings.LabID = 7;
        settings.Datastore = folder.file(QStringLiteral("Datastore"));
    }
    ~LabImportTest() override { QLocale::setDefault(m_locale); }

    LabContext labContext()
    {
        LabContext c;
        c.Data = &context;
        c.Lists = &lists;
        c.LabResults = &catalogue;
        c.Settings = &settings;
        return c;
    }

    // Stands for the company dialog: the person completes the company, which
    // is stored in its list at once, under the ID given in `added`.
    std::optional<int> addCompany(int type, const QString& name)
    {
        companiesAdded.push_back({type, name});
        if (!added)
            return std::nullopt;
        SCompanies company;
        company.CompanyID = *added;
        company.CompanyName = name;
        CompanyList(lists, type).push_back(company);
        EXPECT_TRUE(type == kClients ? lists.SaveClients() : lists.SaveShippingCompanies());
        return added;
    }

    LabImport importer()
    {
        return LabImport(labContext(), [this](int type, const QString& name) { return addCompany(type, name); });
    }

    static SImportValues emptyValues(int descriptors = 3)
    {
        SImportValues values;
        values.Header.resize(kImportHeaderRows);
        values.Results.resize(size_t(kImportResultRows + descriptors));
        return values;
    }

    QStringList captions() const
    {
        QStringList all;
        for (const PromptRequest& request : prompts.requests())
            all << request.caption;
        return all;
    }

    TLabData stored(const QString& key)
    {
        LabResultList fresh(&context);
        fresh.LoadAll();
        LabResult* entry = fresh.Find(key);
        if (!entry)
            return {};
        entry->LoadDetails();
        return entry->GetLabData();
    }

    // Each dialog run through RunDialog is answered by the next handler;
    // with none left it is cancelled.
    using DialogHandler = std::function<int(QDialog&)>;
    void expectDialog(DialogHandler handler) { handlers.push_back(std::move(handler)); }
    int runDialog(QDialog& dialog)
    {
        dialogsRun.push_back(QString::fromLatin1(dialog.metaObject()->className()));
        if (handlers.empty())
            return QDialog::Rejected;
        DialogHandler next = std::move(handlers.front());
        handlers.erase(handlers.begin());
        return next(dialog);
    }

    ORVOLists lists{&context};
    LabResultList catalogue{&context};
    SSettings settings;
    std::optional<int> added;
    std::vector<std::pair<int, QString>> companiesAdded;
    std::vector<DialogHandler> handlers;
    std::vector<QString> dialogsRun;
    ScopedDialogRunner runnerScope{[this](QDialog& dialog) { return runDialog(dialog); }};

private:
    QLocale m_locale;
};

}  // namespace orvo::test
