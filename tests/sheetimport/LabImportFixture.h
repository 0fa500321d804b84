// Shared set-up of the sheet import's tests: the lab editor's fixture (the
// lists of a small laboratory over a database file with every table, the
// context), a stand-in for the company dialog, and the mapping of the lab report
// fixtures (tests/fixtures/sheets/lab.xlsx and lab.csv).
#pragma once

#include "lab/LabEditorFixture.h"
#include "lists/CompanyRecords.h"
#include "sheetimport/ImportFields.h"
#include "sheetimport/ImportScripts.h"
#include "sheetimport/LabImport.h"

#include <optional>
#include <utility>
#include <vector>

namespace orvo::test {

inline QString SheetFixture(const char* name)
{
    return test::FixturePath(QStringLiteral("sheets/") + QLatin1String(name));
}

// A script of every field with its label and no range: header rows 1 to 32,
// result rows 1 to 7 and one per descriptor definition.
inline SImportScript UnmappedScript(const TLabResultDescriptors& descriptors = {})
{
    SImportScript script;
    for (const QString& label : ImportHeaderLabels())
        script.HeaderRows.push_back({label, QString()});
    for (const QString& label : ImportResultLabels(descriptors))
        script.ResultRows.push_back({label, QString()});
    return script;
}

// The mapping of lab.xlsx and lab.csv: the header values in column B beside
// their labels, the results in rows 26 to 29.
inline SImportScript LabScript()
{
    SImportScript script;
    const QStringList labels = ImportHeaderLabels();
    const std::pair<int, const char*> header[] = {
        {kImportLabReferenceRow, "B2"},
        {kImportClientRow, "B3"},
        {kImportProjectRow, "B4"},
        {kImportSampleNumberRow, "B5"},
        {kImportParametersRow, "B6"},
        {kImportSequenceRow, "B7"},
        {kImportContainerRow, "B8"},
        {kImportContainerVolumeRow, "B9"},
        {kImportVolumeUnitsRow, "B10"},
        {kImportPreservativeRow, "B11"},
        {kImportArrivalTemperatureRow, "B12"},
        {kImportTemperatureUnitsRow, "B13"},
        {kImportCOCRow, "B14"},
        {kImportDateAnalysedRow, "B15"},
        {kImportDateCollectedRow, "B16"},
        {kImportDateReceivedRow, "B17"},
        {kImportShippingCompanyRow, "B18"},
        {kImportTrackingIDRow, "B19"},
        {kImportStoragePeriodRow, "B20"},
        {kImportStoragePeriodUnitsRow, "B21"},
        {kImportDisposedRow, "B22"},
    };
    for (const QString& label : labels)
        script.HeaderRows.push_back({label, QString()});
    for (const auto& [row, cell] : header)
        script.HeaderRows[size_t(row - 1)].CellRange = QStringLiteral("[1]%1:%1").arg(QLatin1String(cell));
    const char* const columns[] = {"A", "", "B", "C", "D", "E", "F", "G", "H", "I"};
    const QStringList resultLabels = ImportResultLabels({{DescriptorNormal, QStringLiteral("Analyst"), {}},
                                                         {DescriptorYesNo, QStringLiteral("Diluted"), {}},
                                                         {DescriptorLookup, QStringLiteral("Qualifier"), {}}});
    for (int i = 0; i < resultLabels.size(); ++i) {
        const QString column = QLatin1String(columns[i]);
        script.ResultRows.push_back(
            {resultLabels[i], column.isEmpty() ? QString() : "[1]" + column + "26:" + column + "29"});
    }
    return script;
}

// The lab editor's fixture (its lists, settings, catalogue, prompts and
// dialog answers) with a stand-in for the company dialog.
class LabImportTest : public LabEditorTest {
protected:
    // The lists are stored in the database, as what the import adds is.
    LabImportTest()
    {
        lists = ORVOLists(&context);
        FillEditorLists(lists);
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

    std::optional<int> added;
    std::vector<std::pair<int, QString>> companiesAdded;
};

}  // namespace orvo::test
