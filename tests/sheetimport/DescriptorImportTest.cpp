// Result descriptors from a sheet: the values of descriptors that take a
// number, a date or a time, read from a real file, stored and delivered in
// one form free of the locale.
#include "sheetimport/LabImportFixture.h"

#include "data/LabResult.h"
#include "exchange/LabAnalysisXml.h"
#include "sheetimport/LabImport.h"
#include "sheetimport/SheetGrid.h"

#include <QRegularExpression>

using namespace orvo;
using orvo::test::LabImportTest;
using orvo::test::UnmappedScript;

namespace {

// The "Description" texts of a delivered file, in the order of its rows.
QStringList DeliveredDescriptions(const QByteArray& xml)
{
    static const QRegularExpression element(QStringLiteral("<column name=\"Description\">([^<]*)</column>"));
    QStringList texts;
    for (const QRegularExpressionMatch& match : element.globalMatch(QString::fromUtf8(xml)))
        texts << match.captured(1);
    return texts;
}

// A German laboratory's CSV (";" between fields, decimal commas) imported
// under de_DE: the values of the descriptors that take a number, a whole
// number, a date or a time are stored and delivered as "2.5", 2024-04-12 and
// 14:05. A value that does not read as its type is named in the question
// before anything is stored; Yes stores it as it stands, as the other
// descriptors' texts are. A number in the grouped form of the locale
// ("1.000", one thousand or one) is named too.
TEST_F(LabImportTest, TypedDescriptorValuesAreStoredInOneFormAndThoseThatDoNotReadAreNamed)
{
    lists.LabResultDescriptors.push_back({DescriptorFloat, QStringLiteral("Dilution Factor"), {}});
    lists.LabResultDescriptors.push_back({DescriptorInteger, QStringLiteral("Replicate Count"), {}});
    lists.LabResultDescriptors.push_back({DescriptorDate, QStringLiteral("Date Analysed"), {}});
    lists.LabResultDescriptors.push_back({DescriptorTime, QStringLiteral("Time Analysed"), {}});
    const QString file = folder.file(QStringLiteral("ergebnisse.csv"));
    test::WriteFileBytes(file,
                         "Laborreferenz;R-7\n"
                         "Kunde;Acme Environmental\n"
                         "Projekt;P-7\n"
                         "Probe;S-7\n"
                         "Parameter;Metals\n"
                         "Parameter;Ergebnis;Analyst;Verduennung;Wiederholungen;Datum;Uhrzeit\n"
                         "Arsenic;0,005;KM;2,5;3;12.4.2024;14:05\n"
                         "Lead;0,02;JS;10;12;2024-04-13;8:15\n"
                         "Zinc;1;KM;zwei;3,5;31.02.2024;25:00\n"
                         "Cadmium;0,5;;1.000;;;\n");
    SImportScript script = UnmappedScript(lists.LabResultDescriptors);
    const std::pair<int, const char*> header[] = {
        {kImportLabReferenceRow, "B1"}, {kImportClientRow, "B2"},     {kImportProjectRow, "B3"},
        {kImportSampleNumberRow, "B4"}, {kImportParametersRow, "B5"},
    };
    for (const auto& [row, cell] : header)
        script.HeaderRows[size_t(row - 1)].CellRange = QStringLiteral("[1]%1:%1").arg(QLatin1String(cell));
    const std::pair<int, const char*> columns[] = {
        {kImportParameterRow, "A"},   {kImportResultRow, "B"},      {kImportResultRows + 1, "C"},
        {kImportResultRows + 4, "D"}, {kImportResultRows + 5, "E"}, {kImportResultRows + 6, "F"},
        {kImportResultRows + 7, "G"},
    };
    for (const auto& [row, column] : columns)
        script.ResultRows[size_t(row - 1)].CellRange = QStringLiteral("[1]") + column + "7:" + column + "10";

    SheetGrid grid;
    grid.LoadWorkbook(file);
    const SImportValues values = EvaluateImportRanges(grid, script, int(lists.LabResultDescriptors.size()));
    LabImport import(
        labContext(), [this](int type, const QString& name) { return addCompany(type, name); },
        QLocale(QLocale::German, QLocale::Germany));
    prompts.queue(PromptAnswer::No);
    EXPECT_FALSE(import.ConfirmUnreadValues(values, script));
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("Values Not Read"));
    EXPECT_EQ(prompts.requests()[0].text.toStdString(),
              "5 cells could not be read:\n\n"
              "[1]D9 (Dilution Factor): \"zwei\"\n"
              "[1]D10 (Dilution Factor): \"1.000\"\n"
              "[1]E9 (Replicate Count): \"3,5\"\n"
              "[1]F9 (Date Analysed): \"31.02.2024\"\n"
              "[1]G9 (Time Analysed): \"25:00\"\n\n"
              "Import the lab analysis without these values?");
    prompts.queue(PromptAnswer::Yes);
    EXPECT_TRUE(import.ConfirmUnreadValues(values, script));

    const std::optional<TLabData> built = import.Build(values, ImportResultLabels(lists.LabResultDescriptors));
    ASSERT_TRUE(built);
    LabResult* entry = import.Store(*built);
    ASSERT_NE(entry, nullptr);
    const QString key = entry->GetLabSampleID();
    // Analyst, Diluted, Qualifier, then the four typed descriptors.
    const std::vector<QStringList> expected = {
        {"KM", "", "", "2.5", "3", "2024-04-12", "14:05"},
        {"JS", "", "", "10", "12", "2024-04-13", "08:15"},
        {"KM", "", "", "zwei", "3,5", "31.02.2024", "25:00"},
        {"", "", "", "1.000", "", "", ""},
    };
    const TLabData back = stored(key);
    ASSERT_EQ(back.Results.size(), expected.size());
    QStringList all;
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(back.Results[i].Parameter.toStdString());
        QStringList descriptions;
        for (const SDescriptors& descriptor : back.Results[i].Descriptors)
            descriptions << descriptor.Description;
        EXPECT_EQ(descriptions, expected[i]);
        all << expected[i];
    }
    const QString delivered = folder.file(QStringLiteral("delivered.xml"));
    ASSERT_TRUE(WriteLabAnalysisXML(*db, settings, delivered, QStringLiteral("P-7"), key, QStringLiteral("R-7"),
                                    QStringLiteral("Acme Environmental"), QString(), QString(), QString(), QString(),
                                    back));
    EXPECT_EQ(DeliveredDescriptions(test::ReadFileBytes(delivered)), all);
}

}  // namespace
