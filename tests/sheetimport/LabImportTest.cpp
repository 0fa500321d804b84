// Building an analysis from the ranges of a sheet and storing it: real sheet
// files, a real database, the lists of a small laboratory.
#include "sheetimport/LabImportFixture.h"

#include "data/ZemoMessage.h"
#include "delivery/NotificationForm.h"
#include "lab/InfoRows.h"
#include "lab/ResultsModel.h"
#include "lists/CompanyRecords.h"
#include "platform/NumberText.h"
#include "sheetimport/CellRanges.h"
#include "sheetimport/ImportFields.h"
#include "sheetimport/LabImport.h"
#include "sheetimport/SheetGrid.h"
#include "support/AnalysisBuilder.h"
#include "support/SmtpPeer.h"

#include <QPushButton>

using namespace orvo;
using orvo::test::AnalysisBuilder;
using orvo::test::LabImportTest;
using orvo::test::LabScript;
using orvo::test::ParameterResult;
using orvo::test::SheetFixture;
using orvo::test::SmtpPeer;
using orvo::test::UnmappedScript;

namespace {

// The lab's report as an .xlsx and as a CSV: every field, result and
// descriptor lands where the script maps it, a client the list lacks is added
// on the way, and the analysis is stored under a new key.
TEST_F(LabImportTest, ALabsSheetBecomesAStoredAnalysisWithEveryFieldResultAndDescriptor)
{
    SParameterResult arsenic = ParameterResult(QStringLiteral("Arsenic"), 1, 0.004, QStringLiteral("mg/L"));
    arsenic.AnalyticMethod = QStringLiteral("200.8");
    arsenic.PrepMethod = QStringLiteral("3015");
    arsenic.Descriptors = {{QStringLiteral("Analyst"), QStringLiteral("KM"), 0},
                           {QStringLiteral("Diluted"), QStringLiteral("No"), 1},
                           {QStringLiteral("Qualifier"), QStringLiteral("J"), 2}};
    SParameterResult lead = arsenic;
    lead.Parameter = QStringLiteral("Lead");
    lead.ParameterID = 2;
    lead.Concentration = 0.02;
    lead.Descriptors[2].Description.clear();
    SParameterResult zinc = lead;
    zinc.Parameter = QStringLiteral("Zinc");
    zinc.ParameterID = 3;
    zinc.Concentration = 45000;  // a plain number, not a date
    zinc.Units = QStringLiteral("\u00b5g/L");
    zinc.Descriptors[0].Description = QStringLiteral("JS");
    zinc.Descriptors[1].Description = QStringLiteral("Yes");
    SParameterResult cadmium = zinc;
    cadmium.Parameter = QStringLiteral("Cadmium");  // not in the list
    cadmium.ParameterID = 0;
    cadmium.Concentration = -1;  // "ND"
    cadmium.Units = QStringLiteral("mg/L");
    cadmium.Detectable = false;
    cadmium.Descriptors[1].Description = QStringLiteral("No");
    cadmium.Descriptors[2].Description = QStringLiteral("U");

    TLabData expected = AnalysisBuilder(QStringLiteral("7_1"), QStringLiteral("LR-2024-017"), 6)
                            .Sample(QStringLiteral("PRJ-88"), QStringLiteral("S-0042"))
                            .Analysed(QStringLiteral("Metals"), 45369)
                            .Limits(10000, 1)
                            .Container(500, QStringLiteral("mL"), QStringLiteral("HDPE bottle"), QStringLiteral("HNO3"))
                            .Arrival(4.5, QStringLiteral("Celsius"));
    expected.Sequence = QStringLiteral("3");
    expected.COC = QStringLiteral("COC-991");
    expected.Results = {arsenic, lead, zinc, cadmium};
    expected.Tracking.DateCollected = 45362;
    expected.Tracking.DateReceivedByLab = 45363;
    expected.Tracking.ShippingCompanyID = 3;
    expected.Tracking.ShippingTrackingID = QStringLiteral("1Z999");
    expected.Tracking.StoragePeriodID = 3;

    for (const char* file : {"lab.xlsx", "lab.csv"}) {
        SCOPED_TRACE(file);
        lists.Clients.resize(2);
        lists.StoragePeriods.resize(2);
        ASSERT_TRUE(lists.SaveStoragePeriods());
        catalogue.Clear();
        db->exec(
            QStringLiteral("DELETE FROM \"LX_Lab\"; DELETE FROM \"LX_LabResults\"; "
                           "DELETE FROM \"LX_LabDescriptors\"; DELETE FROM \"LX_LabTracking\";"));
        prompts.clear();
        companiesAdded.clear();
        added = 6;
        prompts.queue(PromptAnswer::Yes);  // add the client
        prompts.queue(PromptAnswer::Yes);  // add the storage period

        SheetGrid grid;
        grid.LoadWorkbook(SheetFixture(file));
        const SImportValues values = EvaluateImportRanges(grid, LabScript(), 3);
        LabImport import = importer();
        const std::optional<TLabData> built = import.Build(values, ImportResultLabels(lists.LabResultDescriptors));
        ASSERT_TRUE(built);
        LabResult* entry = import.Store(*built);
        ASSERT_NE(entry, nullptr);

        EXPECT_EQ(captions(), QStringList({"Client Not Found", "Storage Period Not Found"}));
        ASSERT_EQ(companiesAdded.size(), 1u);
        EXPECT_EQ(companiesAdded[0], std::make_pair(kClients, QStringLiteral("Elbe Water")));
        EXPECT_EQ(lists.StoragePeriods.back(), (SStoragePeriods{3, 45, QStringLiteral("days")}));
        EXPECT_EQ(catalogue.Count(), 1);
        EXPECT_EQ(entry->GetLabSampleID(), QStringLiteral("7_1"));
        const TLabData back = stored(QStringLiteral("7_1"));
        EXPECT_EQ(back.Results, expected.Results);
        EXPECT_EQ(back.Tracking, expected.Tracking);
        TLabData header = back;
        header.Results = expected.Results;
        header.Tracking = expected.Tracking;
        EXPECT_EQ(header, expected);
    }
}

// Sheet cells import as their file means them: a plain number stays a
// number, a date cell is its date, a formula gives its cached value, a CSV
// field is its text.
TEST_F(LabImportTest, SheetCellsImportAsTheirFileMeansThem)
{
    const struct {
        const char* file;
        const char* result;  // the "Result" range
        std::vector<double> concentrations;
        const char* date;  // the "Date Analysed" range
        double day;
        const char* parameter;  // the "Parameter" range
        QStringList parameters;
    } cases[] = {
        {"forms.xlsx", "[1]A1:A2", {45000, 2}, "[1]B1:B1", 45000, "", {}},
        {"forms.xlsx", "[1]E2:E2", {-1}, "[1]E2:E2", 45000, "", {}},  // a date formula: no number, a date
        {"forms.xls", "[1]A1:A2", {45000, 5}, "[1]B1:B1", 45000, "[1]C1:D1", {"Yes", "No"}},
        {"corpus/csv/quoted-separators.csv", "[1]B2:B2", {45001}, "[1]B2:B2", 45001, "[1]B1:B2", {"e", "045001"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.result);
        SheetGrid grid;
        grid.LoadWorkbook(SheetFixture(c.file));
        SImportScript script = UnmappedScript();
        script.HeaderRows[kImportDateAnalysedRow - 1].CellRange = QLatin1String(c.date);
        script.ResultRows[kImportResultRow - 1].CellRange = QLatin1String(c.result);
        script.ResultRows[kImportParameterRow - 1].CellRange = QLatin1String(c.parameter);
        const std::optional<TLabData> built = importer().Build(EvaluateImportRanges(grid, script, 3),
                                                               ImportResultLabels(lists.LabResultDescriptors));
        ASSERT_TRUE(built);
        EXPECT_DOUBLE_EQ(built->DateAnalysed, c.day);
        std::vector<double> concentrations;
        QStringList parameters;
        for (const SParameterResult& result : built->Results) {
            concentrations.push_back(result.Concentration);
            if (!result.Parameter.isEmpty())
                parameters << result.Parameter;
        }
        EXPECT_EQ(concentrations.size(), std::max(c.concentrations.size(), size_t(c.parameters.size())));
        concentrations.resize(c.concentrations.size());
        EXPECT_EQ(concentrations, c.concentrations);
        EXPECT_EQ(parameters, c.parameters);
    }
}

// The client: an ID that names a client is taken, one that names none falls
// back to the name; a name the list lacks is offered for adding. The same
// for the shipping company, by name.
TEST_F(LabImportTest, ClientsAndShippingCompaniesAreFoundByIdOrNameAndOfferedWhenMissing)
{
    enum class Field { Client, Shipping };
    const struct {
        const char* what;
        Field field;
        const char* id;
        const char* name;
        std::optional<PromptAnswer> answer;
        std::optional<int> added;
        int expected;
    } cases[] = {
        {"name", Field::Client, "", "Acme Environmental", {}, {}, 1},
        {"id wins", Field::Client, "2", "Acme Environmental", {}, {}, 2},
        {"id of no client", Field::Client, "12", "Acme Environmental", {}, {}, 1},
        {"id of no client, no name", Field::Client, "12", "", {}, {}, 0},
        {"negative id, no name", Field::Client, "-1", "", {}, {}, 0},
        {"no integer", Field::Client, "abc", "Nordsee Consult", {}, {}, 2},
        {"letter case counts", Field::Client, "", "acme environmental", PromptAnswer::No, {}, 0},
        {"added", Field::Client, "", "Elbe Water", PromptAnswer::Yes, 9, 9},
        {"not added", Field::Client, "", "Elbe Water", PromptAnswer::Yes, std::nullopt, 0},
        {"shipping by name", Field::Shipping, "", "FastShip", {}, {}, 3},
        {"no shipping company", Field::Shipping, "", "", {}, {}, 0},
        {"shipping, refused", Field::Shipping, "", "fastship", PromptAnswer::No, {}, 0},
        {"shipping, added", Field::Shipping, "", "Parcel Co", PromptAnswer::Yes, 4, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::FillEditorLists(lists);
        prompts.clear();
        companiesAdded.clear();
        added = c.added;
        if (c.answer)
            prompts.queue(*c.answer);
        SImportValues values = emptyValues();
        if (c.field == Field::Client) {
            values.Header[kImportClientIDRow - 1] = QStringList{QLatin1String(c.id)};
            values.Header[kImportClientRow - 1] = QStringList{QLatin1String(c.name)};
        } else {
            values.Header[kImportShippingCompanyRow - 1] = QStringList{QLatin1String(c.name)};
        }
        const std::optional<TLabData> built = importer().Build(values, {});
        ASSERT_TRUE(built);
        EXPECT_EQ(c.field == Field::Client ? built->ClientID : built->Tracking.ShippingCompanyID, c.expected);
        const QString caption = c.field == Field::Client ? QStringLiteral("Client Not Found")
                                                         : QStringLiteral("Shipping Company Not Found");
        EXPECT_EQ(captions(), c.answer ? QStringList{caption} : QStringList());
        const bool asked = c.answer == PromptAnswer::Yes;
        ASSERT_EQ(companiesAdded.size(), asked ? 1u : 0u);
        if (asked) {
            EXPECT_EQ(companiesAdded[0].first, c.field == Field::Client ? kClients : kShippingCompanies);
        }
    }
}

// A storage period the list lacks is offered once; a new one takes one more
// than the largest ID in use, in the list and in stored analyses (1 for an
// empty list), is stored at once and named by the analysis.
TEST_F(LabImportTest, ANewStoragePeriodTakesOneMoreThanTheLargestIdInUse)
{
    const SStoragePeriods days30{1, 30, QStringLiteral("days")};
    const SStoragePeriods months6{2, 6, QStringLiteral("months")};
    const struct {
        const char* what;
        TStoragePeriods list;
        int storedPeriod;  // named by a stored analysis; 0 for none
        const char* period;
        const char* units;
        std::optional<PromptAnswer> answer;
        int expected;
    } cases[] = {
        {"in the list", {days30, months6}, 0, "30", "days", {}, 1},
        {"no period", {days30, months6}, 0, "", "days", {}, 0},
        {"period 0", {days30, months6}, 0, "0", "weeks", {}, 0},
        {"refused", {days30, months6}, 0, "30", "weeks", PromptAnswer::No, 0},
        {"added", {days30, months6}, 0, "30", "weeks", PromptAnswer::Yes, 3},
        {"added after a larger ID than the last", {{5, 30, "days"}, months6}, 0, "2", "years", PromptAnswer::Yes, 6},
        {"added to an empty list", {}, 0, "2", "years", PromptAnswer::Yes, 1},
        {"added past a stored analysis", {days30, months6}, 9, "2", "years", PromptAnswer::Yes, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        db->exec(QStringLiteral("DELETE FROM \"LX_LabTracking\";"));
        if (c.storedPeriod) {
            TLabData old;
            old.LabSampleID = QStringLiteral("7_99");
            old.Tracking.StoragePeriodID = c.storedPeriod;
            LabResult(old, &context).SaveLab();
        }
        lists.StoragePeriods = c.list;
        ASSERT_TRUE(lists.SaveStoragePeriods());
        if (c.answer)
            prompts.queue(*c.answer);
        SImportValues values = emptyValues();
        values.Header[kImportStoragePeriodRow - 1] = QStringList{QLatin1String(c.period)};
        values.Header[kImportStoragePeriodUnitsRow - 1] = QStringList{QLatin1String(c.units)};
        const std::optional<TLabData> built = importer().Build(values, {});
        ASSERT_TRUE(built);
        EXPECT_EQ(built->Tracking.StoragePeriodID, c.expected);
        EXPECT_EQ(captions(), c.answer ? QStringList{"Storage Period Not Found"} : QStringList());
        TStoragePeriods expectedList = c.list;
        if (c.answer == PromptAnswer::Yes)
            expectedList.push_back({c.expected, QString::fromLatin1(c.period).toDouble(), QLatin1String(c.units)});
        EXPECT_EQ(lists.StoragePeriods, expectedList);
        ORVOLists reread(&context);
        ASSERT_TRUE(reread.LoadStoragePeriods());
        EXPECT_EQ(reread.StoragePeriods, expectedList);
    }
}

TEST_F(LabImportTest, ANewStoragePeriodThatCannotBeStoredStopsTheImport)
{
    failOn(Tables::StoragePeriods);
    const TStoragePeriods before = lists.StoragePeriods;
    prompts.queue(PromptAnswer::Yes);
    SImportValues values = emptyValues();
    values.Header[kImportStoragePeriodRow - 1] = QStringList{QStringLiteral("45")};
    values.Header[kImportStoragePeriodUnitsRow - 1] = QStringList{QStringLiteral("days")};
    EXPECT_FALSE(importer().Build(values, {}));
    EXPECT_EQ(lists.StoragePeriods, before);
    ASSERT_EQ(prompts.requests().size(), 2u);  // the question, then the data layer's error box
    EXPECT_EQ(prompts.requests()[1].caption, QLatin1String(kMethodErrorCaption));
}

// The "Parameter" range sets the results; a longer range of another column
// appends results, which start alike: no concentration (-1, shown empty), no
// IDs, every descriptor named and empty.
TEST_F(LabImportTest, ResultsAppendedBeyondARangeStartWithDefinedValues)
{
    SImportValues values = emptyValues();
    values.Results[kImportParameterRow - 1] = {"lead", "Zinc", "Unknown"};
    values.Results[kImportParameterIDRow - 1] = {"", "0", "x", "4"};
    values.Results[kImportResultRow - 1] = {"0.5", "", "n.d.", "7", "45000"};
    values.Results[kImportUnitsRow - 1] = {"mg/L"};
    values.Results[kImportDetectableRow - 1] = {"YES", "true"};
    values.Results[kImportResultRows + 2] = {"", "", "", "", "", "U"};  // "Qualifier", one result further
    const std::optional<TLabData> built = importer().Build(values, ImportResultLabels(lists.LabResultDescriptors));
    ASSERT_TRUE(built);
    const TParameterResults& results = built->Results;
    ASSERT_EQ(results.size(), 6u);
    const struct {
        const char* parameter;
        int id;
        double concentration;
        bool detectable;
    } expected[] = {
        {"lead", 2, 0.5, true}, {"Zinc", 3, -1, false}, {"Unknown", 0, -1, true},
        {"", 4, 7, true},       {"", 0, 45000, true},   {"", 0, -1, true},
    };
    for (size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE(i);
        const SParameterResult& r = results[i];
        EXPECT_EQ(r.Parameter, QLatin1String(expected[i].parameter));
        EXPECT_EQ(r.ParameterID, expected[i].id);
        EXPECT_DOUBLE_EQ(r.Concentration, expected[i].concentration);
        EXPECT_EQ(r.Detectable, expected[i].detectable);
        EXPECT_EQ(r.Units, i == 0 ? QStringLiteral("mg/L") : QString());
        EXPECT_EQ(r.Limit, 0);
        EXPECT_EQ(r.EQL, 0);
        EXPECT_EQ(r.MDL, 0);
        const TDescriptors descriptors{{QStringLiteral("Analyst"), QString(), 0},
                                       {QStringLiteral("Diluted"), QString(), 1},
                                       {QStringLiteral("Qualifier"), i == 5 ? QStringLiteral("U") : QString(), 2}};
        EXPECT_EQ(r.Descriptors, descriptors);
    }
    // No definitions: no descriptors.
    lists.LabResultDescriptors.clear();
    const std::optional<TLabData> plain = importer().Build(values, {});
    ASSERT_TRUE(plain);
    for (const SParameterResult& r : plain->Results)
        EXPECT_TRUE(r.Descriptors.empty());
}

// Whether a result was detected: a "Detectable" value of yes or y (any letter
// case) says detected and any other says not; an empty one (no range mapped,
// an empty cell, a shorter range) says detected, so that a "Result" without
// a number is an empty result (-1), never a non-detect. A "Result" of "<x" is
// a non-detect below x, as typed in the editor.
TEST_F(LabImportTest, AResultIsDetectedByItsDetectableValueOrElseByBeingANumber)
{
    const struct {
        const char* result;
        const char* detectable;
        double concentration;
        bool detected;
    } cases[] = {
        {"0.004", "", 0.004, true},    {"0.9", "Y", 0.9, true},   {"0.02", "No", 0.02, false},
        {"0.02", "true", 0.02, false}, {"<0.5", "", 0.5, false},  {" < 0.25 ", "", 0.25, false},
        {"<0.5", "yes", 0.5, false},   {"<", "", -1, true},       {"<n.d.", "", -1, true},
        {"n.d.", "", -1, true},        {"", "", -1, true},        {"", "yes", -1, true},
        {"", "no", -1, false},         {"n.a.", "no", -1, false},
    };
    SImportValues values = emptyValues();
    QStringList parameters, results, detectables;
    for (const auto& c : cases) {
        parameters << QStringLiteral("P%1").arg(parameters.size());
        results << QLatin1String(c.result);
        detectables << QLatin1String(c.detectable);
    }
    values.Results[kImportParameterRow - 1] = parameters;
    values.Results[kImportResultRow - 1] = results;
    for (const bool mapped : {true, false}) {
        SCOPED_TRACE(mapped ? "Detectable mapped" : "no Detectable range");
        values.Results[kImportDetectableRow - 1] = mapped ? detectables : QStringList();
        const std::optional<TLabData> built = importer().Build(values, {});
        ASSERT_TRUE(built);
        ASSERT_EQ(built->Results.size(), std::size(cases));
        for (size_t i = 0; i < std::size(cases); ++i) {
            const auto& c = cases[i];
            if (!mapped && *c.detectable)
                continue;
            SCOPED_TRACE(c.result);
            EXPECT_DOUBLE_EQ(built->Results[i].Concentration, c.concentration);
            EXPECT_EQ(built->Results[i].Detectable, c.detected);
        }
    }
}

// A result without a number stays without one from the sheet to the client:
// beside an empty "Detectable" value (or no range) an empty or unreadable
// "Result" is an empty result, beside "no" a non-detect without a value.
// Neither value is converted into the limit's units (mg/L for results in
// µg/L), not in the grid, not on save, not in the delivered file, while the
// numbers beside them are.
TEST_F(LabImportTest, AResultWithoutANumberStaysWithoutOneFromTheSheetToTheDeliveredFile)
{
    const struct {
        const char* parameter;
        const char* result;
        const char* detectable;
        double imported;  // its concentration from the import
        bool detected;
        const char* shown;  // the grid's concentration and units
        const char* shownUnits;
        double saved;  // the concentration stored and delivered
        const char* savedUnits;
    } cases[] = {
        {"Empty", "", "", -1, true, "", "mg/L", -1, "µg/L"},
        {"Unreadable", "n.a.", "", -1, true, "", "mg/L", -1, "µg/L"},
        {"Below", "<0.5", "", 0.5, false, "ND", "mg/L", 0.0005, "mg/L"},
        {"Measured", "0.5", "", 0.5, true, "0.0005", "mg/L", 0.0005, "mg/L"},
        {"Empty yes", "", "yes", -1, true, "", "mg/L", -1, "µg/L"},
        {"Empty no", "", "no", -1, false, "ND", "µg/L", -1, "µg/L"},
        {"Unreadable no", "n.a.", "no", -1, false, "ND", "µg/L", -1, "µg/L"},
        {"Measured no", "0.5", "no", 0.5, false, "ND", "mg/L", 0.0005, "mg/L"},
    };
    QByteArray csv =
        "Lab Reference,R-9\nClient,Acme Environmental\nProject,P-9\nSample,S-9\n"
        "Parameters,Metals\nDate analysed,2024-04-12\nParameter,Result,Units,Detected\n";
    int id = 100;
    for (const auto& c : cases) {
        csv += QByteArray(c.parameter) + ',' + c.result + ",\xc2\xb5g/L," + c.detectable + '\n';
        lists.Parameters.push_back(
            {++id, QString(), QLatin1String(c.parameter), {}, {}, QStringLiteral("Metals"), 0, 0});
        lists.ParameterCriteriaLimits.push_back(
            {10000, 1, id, QString(), QLatin1String(c.parameter), 0.01, QStringLiteral("mg/L")});
    }
    const QString file = folder.file(QStringLiteral("results.csv"));
    test::WriteFileBytes(file, csv);
    SImportScript script = UnmappedScript();
    const std::pair<int, const char*> header[] = {
        {kImportLabReferenceRow, "B1"}, {kImportClientRow, "B2"},     {kImportProjectRow, "B3"},
        {kImportSampleNumberRow, "B4"}, {kImportParametersRow, "B5"}, {kImportDateAnalysedRow, "B6"},
    };
    for (const auto& [row, cell] : header)
        script.HeaderRows[size_t(row - 1)].CellRange = QStringLiteral("[1]%1:%1").arg(QLatin1String(cell));
    const QString last = QString::number(7 + int(std::size(cases)));
    script.ResultRows[kImportParameterRow - 1].CellRange = "[1]A8:A" + last;
    script.ResultRows[kImportResultRow - 1].CellRange = "[1]B8:B" + last;
    script.ResultRows[kImportUnitsRow - 1].CellRange = "[1]C8:C" + last;

    SmtpPeer smtp;
    settings.Port = smtp.port();
    settings.Email = QStringLiteral("info@zemo.test");
    for (const bool mapped : {true, false}) {
        SCOPED_TRACE(mapped ? "Detectable mapped" : "no Detectable range");
        script.ResultRows[kImportDetectableRow - 1].CellRange = mapped ? "[1]D8:D" + last : QString();
        SheetGrid grid;
        grid.LoadWorkbook(file);
        LabImport import = importer();
        const std::optional<TLabData> built = import.Build(EvaluateImportRanges(grid, script, 3), {});
        ASSERT_TRUE(built);
        ASSERT_EQ(built->Results.size(), std::size(cases));
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(cases[i].parameter);
            if (!mapped && *cases[i].detectable)
                continue;  // the same as the case without its "Detectable" value
            EXPECT_DOUBLE_EQ(built->Results[i].Concentration, cases[i].imported);
            EXPECT_EQ(built->Results[i].Detectable, cases[i].detected);
        }
        LabResult* entry = import.Store(*built);
        ASSERT_NE(entry, nullptr);
        const QString key = entry->GetLabSampleID();

        // Open, set the matrix (the water limits apply), deliver by e-mail:
        // the delivery saves the grid first.
        auto editor = openEditor(key);
        editor->InfoModel->setData(editor->InfoModel->index(kMatrixRow, 0), QStringLiteral("Water"));
        ASSERT_EQ(editor->LimitModel->rowCount(), int(std::size(cases)));
        for (int r = 0; r < int(std::size(cases)); ++r) {
            const auto& c = cases[r];
            SCOPED_TRACE(c.parameter);
            if (!mapped && *c.detectable)
                continue;
            EXPECT_EQ(editor->LimitModel->row(r).Parameter, QLatin1String(c.parameter));
            EXPECT_EQ(editor->LimitModel->index(r, kConcentrationColumn).data().toString(), QLatin1String(c.shown));
            EXPECT_EQ(editor->LimitModel->index(r, kUnitsColumn).data().toString(), QString::fromUtf8(c.shownUnits));
        }
        expectDialog([](QDialog& dialog) {
            auto& notification = dynamic_cast<TORVONotificationForm&>(dialog);
            notification.FormActivate();
            notification.OkBtn->click();
            return notification.result();
        });
        editor->Email->trigger();
        EXPECT_TRUE(editor->Saved);

        const TLabData back = stored(key);
        ASSERT_EQ(back.Results.size(), std::size(cases));
        const auto mails = smtp.messages();
        ASSERT_FALSE(mails.empty());
        ASSERT_FALSE(mails.back().attachments.empty());
        EXPECT_EQ(mails.back().attachments[0].fileName, key + ".xml");
        const QByteArray xml = mails.back().attachments[0].data;
        const QStringList concentrations = test::ResultColumn(xml, "Concentration");
        const QStringList units = test::ResultColumn(xml, "Units");
        const QStringList detectable = test::ResultColumn(xml, "Detectable");
        ASSERT_EQ(concentrations.size(), qsizetype(std::size(cases)));
        ASSERT_EQ(units.size(), qsizetype(std::size(cases)));
        ASSERT_EQ(detectable.size(), qsizetype(std::size(cases)));
        for (size_t i = 0; i < std::size(cases); ++i) {
            const auto& c = cases[i];
            SCOPED_TRACE(c.parameter);
            if (!mapped && *c.detectable)
                continue;
            EXPECT_DOUBLE_EQ(back.Results[i].Concentration, c.saved);
            EXPECT_EQ(back.Results[i].Units, QString::fromUtf8(c.savedUnits));
            EXPECT_EQ(back.Results[i].Detectable, c.detected);
            EXPECT_EQ(concentrations[qsizetype(i)], FileNumberText(c.saved));
            EXPECT_EQ(units[qsizetype(i)], QString::fromUtf8(c.savedUnits));
            EXPECT_EQ(detectable[qsizetype(i)], QLatin1String(c.detected ? "1" : "0"));
        }
    }
}

// The values a field cannot read are found with the cells they came from:
// the first value of a number or date header field or of "Client ID" when
// it is no whole number, every "Result" that is no number and not "<x".
// Empty and blank values, text fields and parameter IDs (a name can stand
// in for them) are not. One question names the first five and counts the
// rest; Yes imports without them.
TEST_F(LabImportTest, ValuesThatCannotBeReadAreNamedWithTheirCellsAndCounted)
{
    SImportScript script = UnmappedScript();
    SImportValues values = emptyValues();
    const auto map = [&](bool header, int row, const char* range, const QStringList& texts) {
        (header ? script.HeaderRows : script.ResultRows)[size_t(row - 1)].CellRange = QLatin1String(range);
        (header ? values.Header : values.Results)[size_t(row - 1)] = texts;
    };
    map(true, kImportClientIDRow, "[1]B2:B2", {"abc"});
    map(true, kImportSequenceRow, "[1]B3:B3", {"3,5"});
    map(true, kImportContainerVolumeRow, "[1]B4:B4", {" "});
    map(true, kImportArrivalTemperatureRow, "[1]B5:B6", {"4,5", "x"});
    map(true, kImportDateCollectedRow, "[1]B7:B7", {"yesterday"});
    map(true, kImportStoragePeriodRow, "[2]C1:C1", {"30 days"});
    map(false, kImportParameterIDRow, "[3]A1:F1", {"x"});
    map(false, kImportResultRow, "[3]A2:G2", {"1.5", "", "n.d.", "<0.1", "<x", "0,5", "1E-5"});

    const SUnreadValues unread = FindUnreadValues(values, script);
    EXPECT_EQ(unread.Count, 7);
    EXPECT_EQ(unread.First, (std::vector<SUnreadValue>{{"Client ID", "[1]B2", "abc"},
                                                       {"Arrival Temperature", "[1]B5", "4,5"},
                                                       {"Date Collected", "[1]B7", "yesterday"},
                                                       {"Storage Period", "[2]C1", "30 days"},
                                                       {"Result", "[3]C2", "n.d."}}));
    prompts.queue(PromptAnswer::No);
    prompts.queue(PromptAnswer::Yes);
    EXPECT_FALSE(importer().ConfirmUnreadValues(values, script));
    EXPECT_TRUE(importer().ConfirmUnreadValues(values, script));
    ASSERT_EQ(prompts.requests().size(), 2u);
    EXPECT_EQ(prompts.requests()[0].text.toStdString(),
              "7 cells could not be read:\n\n"
              "[1]B2 (Client ID): \"abc\"\n"
              "[1]B5 (Arrival Temperature): \"4,5\"\n"
              "[1]B7 (Date Collected): \"yesterday\"\n"
              "[2]C1 (Storage Period): \"30 days\"\n"
              "[3]C2 (Result): \"n.d.\"\n"
              "and 2 more\n\n"
              "Import the lab analysis without these values?");

    // Every value reads: nothing is asked.
    prompts.clear();
    values.Results[kImportResultRow - 1] = QStringList{"1.5", "<0.1"};
    values.Header[kImportArrivalTemperatureRow - 1] = QStringList{"4.5"};
    values.Header[kImportDateCollectedRow - 1] = QStringList{"2024-04-12"};
    values.Header[kImportStoragePeriodRow - 1] = QStringList{"30"};
    values.Header[kImportClientIDRow - 1] = QStringList{" 12 "};
    EXPECT_EQ(FindUnreadValues(values, script).Count, 0);
    EXPECT_TRUE(importer().ConfirmUnreadValues(values, script));
    EXPECT_TRUE(prompts.requests().empty());
}

// A sheet's number that would be stored as another value is named in the
// question before anything is stored, as a value that does not read is: a
// "Result" of -1, which would pass for the mark of a missing result, and a
// number text in the grouped form of a locale whose decimal separator is ","
// ("1.000"). Yes stores them without a value; other negative values, and
// texts with a "." that are not in the grouped form, are read.
TEST_F(LabImportTest, SheetNumbersThatWouldBeStoredAsAnotherValueAreNamed)
{
    struct Case {
        const char* locale;
        const char* volume;  // the "Container Volume" field
        QStringList results;
        QStringList named;  // the cells the question names; none: nothing is asked
        double storedVolume;
        std::vector<double> stored;
    };
    const Case cases[] = {
        {"en_US",
         "500",
         {"-1", "-1.0", "<-1", "-1.5", "0.5", "-0.25"},
         {"[1]B4 (Result): \"-1\"", "[1]B5 (Result): \"-1.0\"", "[1]B6 (Result): \"<-1\""},
         500,
         {-1, -1, -1, -1.5, 0.5, -0.25}},
        // Where "," is the decimal separator, a text in the grouped form
        // means one thousand to the laboratory and one to the file reader.
        {"de_DE",
         "1.000",
         {"1.000", "12.345", "1,5", "0.4", "1.2345", "1.000.000", "<1.000"},
         {"[1]B2 (Container Volume): \"1.000\"", "[1]B4 (Result): \"1.000\"", "[1]B5 (Result): \"12.345\"",
          "[1]B9 (Result): \"1.000.000\"", "[1]B10 (Result): \"<1.000\""},
         0,
         {-1, -1, 1.5, 0.4, 1.2345, -1, -1}},
        {"en_US", "1.000", {"1.000", "12.345"}, {}, 1, {1, 12.345}},
    };
    const QString file = folder.file(QStringLiteral("results.csv"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.results.join(' ').toStdString());
        QLocale::setDefault(QLocale(QLatin1String(c.locale)));
        QByteArray csv = "Lab Reference,R-1\nContainer Volume,\"" + QByteArray(c.volume)
                         + "\"\nParameter,Result,Units\n";
        for (qsizetype i = 0; i < c.results.size(); ++i)
            csv += "P" + QByteArray::number(i) + ",\"" + c.results[i].toUtf8() + "\",mg/L\n";
        test::WriteFileBytes(file, csv);
        SImportScript script = UnmappedScript(lists.LabResultDescriptors);
        script.HeaderRows[kImportLabReferenceRow - 1].CellRange = QStringLiteral("[1]B1:B1");
        script.HeaderRows[kImportContainerVolumeRow - 1].CellRange = QStringLiteral("[1]B2:B2");
        const QString last = QString::number(3 + c.results.size());
        script.ResultRows[kImportParameterRow - 1].CellRange = "[1]A4:A" + last;
        script.ResultRows[kImportResultRow - 1].CellRange = "[1]B4:B" + last;
        script.ResultRows[kImportUnitsRow - 1].CellRange = "[1]C4:C" + last;

        SheetGrid grid;
        grid.LoadWorkbook(file);
        const SImportValues values = EvaluateImportRanges(grid, script, 3);
        LabImport import = importer();
        prompts.clear();
        prompts.queue(PromptAnswer::Yes);
        EXPECT_TRUE(import.ConfirmUnreadValues(values, script));
        if (c.named.isEmpty()) {
            EXPECT_TRUE(prompts.requests().empty());
        } else {
            ASSERT_EQ(prompts.requests().size(), 1u);
            QString question = c.named.size() == 1
                                   ? QStringLiteral("1 cell could not be read:\n")
                                   : QStringLiteral("%1 cells could not be read:\n").arg(c.named.size());
            for (const QString& line : c.named)
                question += QLatin1Char('\n') + line;
            question += QStringLiteral("\n\nImport the lab analysis without these values?");
            EXPECT_EQ(prompts.requests()[0].text.toStdString(), question.toStdString());
        }
        const std::optional<TLabData> built = import.Build(values, {});
        ASSERT_TRUE(built);
        LabResult* entry = import.Store(*built);
        ASSERT_NE(entry, nullptr);
        const TLabData back = stored(entry->GetLabSampleID());
        EXPECT_EQ(back.ContainerVolume, c.storedVolume);
        ASSERT_EQ(back.Results.size(), c.stored.size());
        for (size_t i = 0; i < c.stored.size(); ++i)
            EXPECT_DOUBLE_EQ(back.Results[i].Concentration, c.stored[i]) << c.results[qsizetype(i)].toStdString();
    }
}

// Excel's error values in "Result" cells and in a date field, and a "Client
// ID" that is no whole number, read from real files: the question names
// them with the texts Excel shows; Yes stores the results without a number,
// no date and no client. A text field takes an error value as the empty cell
// it was before.
TEST_F(LabImportTest, ErrorValuesAndAClientIdThatIsNoNumberAreNamedBeforeAnythingIsStored)
{
    const std::string question =
        "9 cells could not be read:\n\n"
        "[1]A3 (Client ID): \"C-42\"\n"
        "[1]C2 (Date Analysed): \"#VALUE!\"\n"
        "[1]A2 (Result): \"#N/A\"\n"
        "[1]B2 (Result): \"#DIV/0!\"\n"
        "[1]C2 (Result): \"#VALUE!\"\n"
        "and 4 more\n\n"
        "Import the lab analysis without these values?";
    SImportScript script = UnmappedScript(lists.LabResultDescriptors);
    script.HeaderRows[kImportLabReferenceRow - 1].CellRange = QStringLiteral("[1]H2:H2");
    script.HeaderRows[kImportClientIDRow - 1].CellRange = QStringLiteral("[1]A3:A3");
    script.HeaderRows[kImportSampleNumberRow - 1].CellRange = QStringLiteral("[1]D2:D2");
    script.HeaderRows[kImportDateAnalysedRow - 1].CellRange = QStringLiteral("[1]C2:C2");
    script.ResultRows[kImportResultRow - 1].CellRange = QStringLiteral("[1]A2:H2");
    for (const char* file : {"values.xlsx", "values.xls"}) {
        SCOPED_TRACE(file);
        prompts.clear();
        SheetGrid grid;
        grid.LoadWorkbook(SheetFixture(file));
        const SImportValues values = EvaluateImportRanges(grid, script, 3);
        LabImport import = importer();
        prompts.queue(PromptAnswer::No);
        EXPECT_FALSE(import.ConfirmUnreadValues(values, script));
        prompts.queue(PromptAnswer::Yes);
        EXPECT_TRUE(import.ConfirmUnreadValues(values, script));
        ASSERT_EQ(prompts.requests().size(), 2u);
        EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("Values Not Read"));
        EXPECT_EQ(prompts.requests()[0].text.toStdString(), question);
        const std::optional<TLabData> built = import.Build(values, {});
        ASSERT_TRUE(built);
        LabResult* entry = import.Store(*built);
        ASSERT_NE(entry, nullptr);
        const TLabData back = stored(entry->GetLabSampleID());
        EXPECT_EQ(back.LabReferenceID, QStringLiteral("0.5"));
        EXPECT_EQ(back.ClientID, 0);
        EXPECT_EQ(back.SampleNumber, QString());
        EXPECT_EQ(back.DateAnalysed, 0);
        ASSERT_EQ(back.Results.size(), 8u);
        for (size_t i = 0; i < back.Results.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_DOUBLE_EQ(back.Results[i].Concentration, i < 7 ? -1 : 0.5);
            EXPECT_TRUE(back.Results[i].Detectable);
        }
        EXPECT_EQ(prompts.requests().size(), 2u);
    }
}

// A script of fewer rows than the grids ask for (an older script, or one
// whose rows were cut) reads the rows it lacks as empty ranges.
TEST_F(LabImportTest, AScriptWithFewerRowsReadsTheMissingRowsAsEmptyRanges)
{
    SheetGrid grid;
    grid.LoadWorkbook(SheetFixture("lab.csv"));
    SImportScript script = LabScript();
    script.HeaderRows.resize(5);
    script.ResultRows.resize(1);
    const SImportValues values = EvaluateImportRanges(grid, script, 3);
    ASSERT_EQ(values.Header.size(), size_t(kImportHeaderRows));
    ASSERT_EQ(values.Results.size(), size_t(kImportResultRows + 3));
    EXPECT_EQ(values.Header[kImportSampleNumberRow - 1], QStringList{"S-0042"});
    for (size_t row = kImportSampleNumberRow; row < values.Header.size(); ++row)
        EXPECT_TRUE(values.Header[row].isEmpty()) << row;
    EXPECT_EQ(values.Results[0], QStringList({"Arsenic", "Lead", "Zinc", "Cadmium"}));
    for (size_t row = 1; row < values.Results.size(); ++row)
        EXPECT_TRUE(values.Results[row].isEmpty()) << row;
    prompts.queue(PromptAnswer::No);  // the client Elbe Water
    const std::optional<TLabData> built = importer().Build(values, {});
    ASSERT_TRUE(built);
    EXPECT_EQ(built->Results.size(), 4u);
    EXPECT_EQ(built->Tracking, STracking());
}

// A range that cannot be read stops the import before anything is asked,
// added or stored, with a message naming the range; the grid goes on
// showing its page.
TEST_F(LabImportTest, ARangeThatCannotBeReadIsRefusedByNameBeforeAnythingHappens)
{
    const struct {
        bool header;
        int row;
        const char* range;
        const char* field;
        const char* form = nullptr;  // the form that reads, for one cell alone
    } cases[] = {
        {true, kImportDisposalMethodRow, "[1]B7", "Disposal Method", "[1]B7:B7"},
        {true, kImportClientRow, "[1]$1:$3", "Client"},
        {false, kImportParameterRow, "[0]A1:A2", "Parameter"},
        {false, kImportResultRows + 3, "[256]A1:A2", "Qualifier"},  // a descriptor, by its row's label
        {false, kImportUnitsRow, "[1]XFE1:XFE2", "Units"},
        {true, kImportLabReferenceRow, "B2:B", "Lab Reference ID"},
        {true, kImportProjectRow, "C2", "Project ID", "C2:C2"},
    };
    SheetGrid grid;
    grid.LoadWorkbook(SheetFixture("lab.xlsx"));
    grid.SetPage(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        SImportScript script = LabScript();
        (c.header ? script.HeaderRows : script.ResultRows)[size_t(c.row - 1)].CellRange = QLatin1String(c.range);
        try {
            EvaluateImportRanges(grid, script, 3);
            ADD_FAILURE() << "read";
        } catch (const CellRangeError& e) {
            const QString reason = c.form ? QStringLiteral(": write one cell as %1.").arg(QLatin1String(c.form))
                                          : QStringLiteral(".");
            EXPECT_EQ(e.message(), QStringLiteral("The cell range \"%1\" (%2) cannot be read%3")
                                       .arg(QLatin1String(c.range), QLatin1String(c.field), reason));
        }
        EXPECT_EQ(grid.Page(), 2);
    }
    EXPECT_TRUE(prompts.requests().empty());
    EXPECT_EQ(catalogue.Count(), 0);
    EXPECT_EQ(rows(Tables::Lab), 0);
}

// A range on a sheet the file does not have is refused by name, as one that
// cannot be read, before anything is asked or stored: a script made for a
// workbook of more sheets never imports empty values. The sheets the file
// has still read.
TEST_F(LabImportTest, ARangeOnASheetTheFileLacksIsRefusedByNameBeforeAnythingHappens)
{
    const struct {
        const char* file;
        bool header;
        int row;
        const char* range;
        const char* message;
    } cases[] = {
        {"book.xlsx", true, kImportSampleNumberRow, "[7]D3:D3",
         "The cell range \"[7]D3:D3\" (Sample Number) cannot be read: the file has no sheet 7."},
        {"book.xlsx", false, kImportParameterRow, "[9]C6:L6",
         "The cell range \"[9]C6:L6\" (Parameter) cannot be read: the file has no sheet 9."},
        {"book.xls", false, kImportResultRow, "[3]B2:B3",
         "The cell range \"[3]B2:B3\" (Result) cannot be read: the file has no sheet 3."},
        {"lab.csv", false, kImportParameterRow, "[2]A5:A10",
         "The cell range \"[2]A5:A10\" (Parameter) cannot be read: the file has no sheet 2."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.range);
        SheetGrid grid;
        grid.LoadWorkbook(SheetFixture(c.file));
        SImportScript script = UnmappedScript();
        // Read before the range that fails: the file's own sheets.
        script.HeaderRows[kImportLabReferenceRow - 1].CellRange = QStringLiteral("[1]A2:A2");
        (c.header ? script.HeaderRows : script.ResultRows)[size_t(c.row - 1)].CellRange = QLatin1String(c.range);
        try {
            EvaluateImportRanges(grid, script, 3);
            ADD_FAILURE() << "read";
        } catch (const CellRangeError& e) {
            EXPECT_EQ(e.message(), QLatin1String(c.message));
        }
        EXPECT_EQ(grid.Page(), 1);
    }
    EXPECT_TRUE(prompts.requests().empty());
    EXPECT_EQ(catalogue.Count(), 0);
    EXPECT_EQ(rows(Tables::Lab), 0);

    SheetGrid grid;
    grid.LoadWorkbook(SheetFixture("book.xlsx"));
    EXPECT_EQ(grid.EvaluateCellRange(QStringLiteral("[2]C2:C3")), QStringList({"c2", "c3"}));
}

// Storing is all or nothing: a failure leaves no part of the analysis in the
// database or the catalogue, while a client added on the way stays.
TEST_F(LabImportTest, AFailureWhileStoringLeavesNoHalfWrittenAnalysis)
{
    for (const char* table : {Tables::Lab, Tables::LabResults, Tables::LabDescriptors, Tables::LabTracking}) {
        SCOPED_TRACE(table);
        test::FillEditorLists(lists);
        ASSERT_TRUE(lists.SaveClients());
        prompts.clear();
        added = 6;
        failOn(table);
        prompts.queue(PromptAnswer::Yes);  // add Elbe Water
        prompts.queue(PromptAnswer::Yes);  // add 45 days
        SheetGrid grid;
        grid.LoadWorkbook(SheetFixture("lab.csv"));
        LabImport import = importer();
        const std::optional<TLabData> built = import.Build(EvaluateImportRanges(grid, LabScript(), 3),
                                                           ImportResultLabels(lists.LabResultDescriptors));
        ASSERT_TRUE(built);
        EXPECT_EQ(import.Store(*built), nullptr);
        EXPECT_EQ(catalogue.Count(), 0);
        for (const char* part : {Tables::Lab, Tables::LabResults, Tables::LabDescriptors, Tables::LabTracking})
            EXPECT_EQ(rows(part), 0) << part;
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM \"LKP_Clients\" WHERE \"CompanyName\" = 'Elbe Water'")),
                  1);
        EXPECT_EQ(prompts.requests().back().caption, QLatin1String(kMethodErrorCaption));
        db->exec(QStringLiteral("DROP TRIGGER \"fail_%1\";").arg(QLatin1String(table)));
    }
}

TEST_F(LabImportTest, TwoImportsOfOneSheetGiveConsecutiveKeys)
{
    SheetGrid grid;
    grid.LoadWorkbook(SheetFixture("lab.xlsx"));
    SImportScript script = LabScript();
    script.HeaderRows[kImportClientRow - 1].CellRange.clear();
    script.HeaderRows[kImportStoragePeriodRow - 1].CellRange.clear();
    for (const char* key : {"7_1", "7_2"}) {
        LabImport import = importer();
        const std::optional<TLabData> built = import.Build(EvaluateImportRanges(grid, script, 3), {});
        ASSERT_TRUE(built);
        LabResult* entry = import.Store(*built);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->GetLabSampleID(), QLatin1String(key));
        EXPECT_EQ(stored(QLatin1String(key)).LabReferenceID, QStringLiteral("LR-2024-017"));
    }
    EXPECT_EQ(catalogue.Count(), 2);
    EXPECT_TRUE(prompts.requests().empty());
}

}  // namespace
