// The lab editor's "Results" tab: typed concentrations, the parameter
// selection, the QA/QC grid beside the results and rebuilding the grid.
#include "LabEditorFixture.h"

#include "lab/DateCellEdit.h"
#include "lab/EditorGridView.h"
#include "lab/InfoRows.h"
#include "lab/QAQCRows.h"
#include "lab/ResultsModel.h"
#include "lab/TrackingRows.h"
#include "lists/ParametersForm.h"
#include "platform/DateText.h"
#include "platform/NumberText.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <vector>

using namespace orvo;

namespace {

class LabEditorResults : public test::LabEditorTest {
protected:
    int rowOf(const TORVOLabForm& editor, const char* parameter)
    {
        for (int row = 0; row < editor.LimitModel->rowCount(); ++row) {
            if (editor.LimitModel->row(row).Parameter == QLatin1String(parameter))
                return row;
        }
        ADD_FAILURE() << "no row for " << parameter;
        return -1;
    }

    void typeConcentration(TORVOLabForm& editor, const char* parameter, const QString& text)
    {
        test::TypeIntoCell(*editor.LimitGrid, rowOf(editor, parameter), kConcentrationColumn, text);
    }

    void typeQAQC(TORVOLabForm& editor, int qaqcRow, const QString& text)
    {
        test::TypeIntoCell(*editor.QAQCGrid, qaqcRow, 0, text);
    }

    const SParameterResult* result(const TLabData& data, const char* parameter)
    {
        for (const SParameterResult& r : data.Results) {
            if (r.Parameter == QLatin1String(parameter))
                return &r;
        }
        return nullptr;
    }
};

TEST_F(LabEditorResults, TypedConcentrations)
{
    auto editor = newEditor();
    FillRequired(*editor);
    test::ShowActive(*editor);
    editor->PageControl->setCurrentWidget(editor->ResultsSheet);
    ASSERT_EQ(editor->LimitModel->rowCount(), 3);  // Arsenic, Lead, Zinc

    // "<x" is below detection with x kept; "<" alone and words are refused
    // in the cell, which keeps its value.
    struct Case {
        const char* parameter;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {{"Arsenic", "<0.002", "ND"},
                          {"Lead", "<", ""},
                          {"Zinc", "abc", ""},
                          {"Zinc", "<abc", ""},
                          {"Lead", "ND", "ND"}};
    for (const Case& c : cases) {
        typeConcentration(*editor, c.parameter, QString::fromLatin1(c.typed));
        EXPECT_EQ(editor->LimitModel->index(rowOf(*editor, c.parameter), kConcentrationColumn).data().toString(),
                  QString::fromLatin1(c.shown))
            << c.parameter << " " << c.typed;
    }
    ASSERT_TRUE(editor->SaveData());
    const TLabData saved = stored(editor->LabSampleID);
    ASSERT_EQ(saved.Results.size(), 2u);
    ASSERT_NE(result(saved, "Arsenic"), nullptr);
    EXPECT_FALSE(result(saved, "Arsenic")->Detectable);
    EXPECT_EQ(result(saved, "Arsenic")->Concentration, 0.002);
    EXPECT_FALSE(result(saved, "Lead")->Detectable);
    EXPECT_EQ(result(saved, "Lead")->Concentration, 0);
    EXPECT_EQ(result(saved, "Zinc"), nullptr);
}

// The number cells of the fixture's sample that a user types into, each
// with the value the database holds for it: Arsenic's concentration, the EQL
// beside it in the QA/QC grid and the container size.
struct NumberCell {
    const char* what;
    QWidget* sheet;
    EditorGridView* grid;
    int row;
    int column;
    std::function<double(const TLabData&)> stored;
};

std::vector<NumberCell> NumberCells(TORVOLabForm& editor)
{
    return {
        {"results", editor.ResultsSheet, editor.LimitGrid, 0, kConcentrationColumn,
         [](const TLabData& d) { return d.Results.at(0).Concentration; }},
        {"QA/QC", editor.ResultsSheet, editor.QAQCGrid, 2, 0, [](const TLabData& d) { return d.Results.at(0).EQL; }},
        {"information", editor.InfoSheet, editor.InfoGrid, kContainerSizeRow, 0,
         [](const TLabData& d) { return d.ContainerVolume; }},
    };
}

// A number typed into a number cell of the results, QA/QC and Information
// grids is read in the user's locale, "." also accepted, or refused where it
// stands: the message shows the form expected, the cell keeps its value and
// the editor stays open with the typing to correct. "0,4" and "1,000" where
// the separator is "." are never read as 4, 1 or 1000, nor "1.000" as 1
// where it is ",". A concentration of -1, the mark of a missing result, is
// refused with a message that says so.
TEST_F(LabEditorResults, ATypedNumberIsReadInTheLocaleOrRefusedWhereItStands)
{
    auto editor = openSample(QStringLiteral("7_1"));
    test::ShowActive(*editor);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    struct Case {
        const QLocale& locale;
        const char* typed;
        const char* shown;  // nullptr: refused
        bool concentrationOnly = false;
        const char* refusal = nullptr;  // a refusal of its own, in every cell that takes the case
    };
    const char* const minusOne =
        "'%1' cannot be typed as a concentration: -1 marks a missing result. To leave the result missing, leave the "
        "cell empty.";
    const char* const oneThousand =
        "'%1' can be read as 1000 or as 1,000. Write it as one of them, without thousands separators.";
    const Case cases[] = {
        {english, "0,4", nullptr},
        {english, "1,000", nullptr},
        {english, "1.000,5", nullptr},
        {english, "0.4", "0.4"},
        {english, "1000", "1000"},
        {english, "<0,4", nullptr, true},
        {german, "0,4", "0,4"},
        {german, "0.4", "0,4"},
        {german, "1,000", "1"},
        {german, "<0,4", "ND", true},
        {english, "  ", ""},
        // -1 marks a missing result: a concentration that reads as -1, also
        // below detection, is refused; other negative values are kept.
        {english, "-1", nullptr, true, minusOne},
        {english, "-1.0", nullptr, true, minusOne},
        {german, "-1,0", nullptr, true, minusOne},
        {english, "<-1", nullptr, true, minusOne},
        {english, "-1E0", nullptr, true, minusOne},
        {german, " -1", nullptr, true, minusOne},
        {english, "-1.5", "-1.5", true},
        {german, "-0,5", "-0,5", true},
        {english, "-0.99", "-0.99", true},
        {english, "<-2", "ND", true},
        // Where "," is the decimal separator, the grouped form has two
        // readings and is refused; other texts with a "." read with it.
        {german, "1.000", nullptr, false, oneThousand},
        {german, "12.345", nullptr, false,
         "'%1' can be read as 12345 or as 12,345. Write it as one of them, without thousands separators."},
        {german, "1.000.000", nullptr, false, "'%1' is written with thousands separators. Write it as 1000000."},
        {german, "1.000,5", nullptr, false, "'%1' is written with thousands separators. Write it as 1000,5."},
        {german, "<1.000", nullptr, true,
         "'%1' can be read as <1000 or as <1,000. Write it as one of them, without thousands separators."},
        {german, "1.5", "1,5"},
        {german, "1.2345", "1,2345"},
        {german, "0.500", "0,5"},
        {english, "1.000", "1"},
    };
    const QString concentrationRefusal = QStringLiteral(
        "'%1' is not a valid concentration. Write a number like %2 or 1500 (no thousands separators), or <%2 for a "
        "result below detection, or ND.");
    const QString numberRefusal = QStringLiteral(
        "'%1' is not a valid number. Write numbers like %2 or 1500, without thousands separators.");
    for (const NumberCell& cell : NumberCells(*editor)) {
        editor->PageControl->setCurrentWidget(cell.sheet);
        const bool results = cell.grid == editor->LimitGrid;
        const QModelIndex index = cell.grid->model()->index(cell.row, cell.column);
        for (const Case& c : cases) {
            if (c.concentrationOnly && !results)
                continue;
            const QString typed = QString::fromLatin1(c.typed);
            SCOPED_TRACE(QStringLiteral("%1, %2, %3").arg(cell.what, c.locale.name(), typed).toStdString());
            QLocale::setDefault(c.locale);
            test::TypeIntoCell(*cell.grid, cell.row, cell.column, QStringLiteral("7"));
            ASSERT_EQ(index.data().toString(), QStringLiteral("7"));
            prompts.clear();
            test::TypeIntoCell(*cell.grid, cell.row, cell.column, typed);
            if (c.shown) {
                EXPECT_TRUE(prompts.requests().empty());
                EXPECT_EQ(index.data().toString(), QString::fromLatin1(c.shown));
                EXPECT_EQ(cell.grid->indexWidget(index), nullptr) << "the editor is still open";
                continue;
            }
            ASSERT_EQ(prompts.requests().size(), 1u);
            const QString example = c.locale.decimalPoint() == QLatin1String(",") ? QStringLiteral("0,4")
                                                                                  : QStringLiteral("0.4");
            EXPECT_EQ(prompts.requests()[0].text,
                      c.refusal ? QString::fromLatin1(c.refusal).arg(typed)
                                : (results ? concentrationRefusal : numberRefusal).arg(typed, example));
            EXPECT_EQ(prompts.requests()[0].caption,
                      results ? QStringLiteral("Invalid Concentration") : QStringLiteral("Invalid Number"));
            EXPECT_EQ(index.data().toString(), QStringLiteral("7"));
            auto* open = qobject_cast<QLineEdit*>(cell.grid->indexWidget(index));
            ASSERT_NE(open, nullptr) << "the editor closed";
            EXPECT_EQ(open->text(), typed);
            EXPECT_EQ(cell.grid->currentIndex(), index);
            test::PressKey(Qt::Key_Escape);
            test::Settle();
        }
    }
}

// A negative value other than -1 is kept as typed: saved, exported and shown
// again as it was.
TEST_F(LabEditorResults, ANegativeConcentrationIsKeptAsTyped)
{
    auto editor = openSample(QStringLiteral("7_1"));
    test::ShowActive(*editor);
    editor->PageControl->setCurrentWidget(editor->ResultsSheet);
    const int row = rowOf(*editor, "Arsenic");
    test::TypeIntoCell(*editor->LimitGrid, row, kConcentrationColumn, QStringLiteral("-1.5"));
    ASSERT_TRUE(editor->SaveData());
    const TLabData saved = stored(QStringLiteral("7_1"));
    EXPECT_EQ(result(saved, "Arsenic")->Concentration, -1.5);
    EXPECT_TRUE(result(saved, "Arsenic")->Detectable);
    EXPECT_EQ(test::ResultColumn(exported(QStringLiteral("7_1")), "Concentration"), (QStringList{"-1.5", "0.02"}));
    editor.reset();
    auto again = openEditor(QStringLiteral("7_1"));
    EXPECT_EQ(again->LimitModel->index(row, kConcentrationColumn).data().toString(), QStringLiteral("-1.5"));
}

// Save with a number cell open on a text that does not read refuses the
// text where it stands and saves nothing; corrected, the number is saved as
// typed.
TEST_F(LabEditorResults, SaveRefusesATypedNumberThatDoesNotReadAndSavesNothing)
{
    auto editor = openSample(QStringLiteral("7_1"));
    test::ShowActive(*editor);
    for (const NumberCell& cell : NumberCells(*editor)) {
        SCOPED_TRACE(cell.what);
        editor->PageControl->setCurrentWidget(cell.sheet);
        const double before = cell.stored(stored(QStringLiteral("7_1")));
        QWidget* open = test::OpenCellEditor(*cell.grid, cell.row, cell.column);
        ASSERT_NE(qobject_cast<QLineEdit*>(open), nullptr);
        QTest::keyClick(open, Qt::Key_A, Qt::ControlModifier);
        test::TypeText(QStringLiteral("0,4"));
        prompts.clear();
        test::PressKey(Qt::Key_Return);
        test::PressKey(Qt::Key_S, Qt::ControlModifier);
        test::Settle();
        EXPECT_EQ(captions().size(), 2);
        EXPECT_FALSE(editor->Saved);
        EXPECT_EQ(cell.stored(stored(QStringLiteral("7_1"))), before);
        ASSERT_EQ(QApplication::focusWidget(), open);
        EXPECT_EQ(static_cast<QLineEdit*>(open)->text(), QStringLiteral("0,4"));

        QTest::keyClick(open, Qt::Key_A, Qt::ControlModifier);
        test::TypeText(QStringLiteral("0.4"));
        test::PressKey(Qt::Key_S, Qt::ControlModifier);
        test::Settle();
        EXPECT_TRUE(editor->Saved);
        EXPECT_EQ(cell.stored(stored(QStringLiteral("7_1"))), 0.4);
    }
}

// Enter in an open cell commits it and moves down its column, as a
// spreadsheet does: what is typed next goes into the next row, never over the
// value just entered. A drop-down cell (shipping method) takes its typed
// choice the same way.
TEST_F(LabEditorResults, EnterMovesDownTheColumnSoTypingOnFillsTheNextRow)
{
    auto editor = openSample(QStringLiteral("7_1"));
    test::ShowActive(*editor);
    const struct {
        const char* what;
        QWidget* sheet;
        EditorGridView* grid;
        int row;
        int column;
        const char* first;
        const char* second;
        const char* firstShown;
    } cases[] = {
        {"information", editor->InfoSheet, editor->InfoGrid, kSequenceRow, 0, "SEQ-1", "COC-77", "SEQ-1"},
        {"results", editor->ResultsSheet, editor->LimitGrid, 0, kConcentrationColumn, "0.5", "0.7", "0.5"},
        {"QA/QC", editor->ResultsSheet, editor->QAQCGrid, 2, 0, "0.25", "0.125", "0.25"},  // EQL, MDL
        {"tracking", editor->TrackingSheet, editor->TrackingGrid, kShippingMethodRow, 0, "G", "TRK-9", "Ground"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        editor->PageControl->setCurrentWidget(c.sheet);
        const QAbstractItemModel* model = c.grid->model();
        if (c.grid->currentIndex() != model->index(c.row, c.column))
            test::ClickCell(*c.grid, c.row, c.column);
        c.grid->setFocus();
        test::TypeText(QString::fromLatin1(c.first));
        test::PressKey(Qt::Key_Return);
        test::Settle();
        test::TypeText(QString::fromLatin1(c.second));
        test::PressKey(Qt::Key_Return);
        test::Settle();
        EXPECT_EQ(model->index(c.row, c.column).data().toString(), QLatin1String(c.firstShown));
        EXPECT_EQ(model->index(c.row + 1, c.column).data().toString(), QLatin1String(c.second));
    }
}

TEST_F(LabEditorResults, AStoredNonDetectKeepsItsConcentration)
{
    TLabData analysis = SampleAnalysis(QStringLiteral("7_1"));
    analysis.Results[0].Detectable = false;  // Arsenic below 0.005 mg/L
    store(analysis);
    auto editor = openEditor(QStringLiteral("7_1"));
    test::ShowActive(*editor);
    EXPECT_EQ(editor->LimitModel->index(0, kConcentrationColumn).data().toString(), QStringLiteral("ND"));
    // Rebuilt twice, then saved.
    test::ClickCheckBox(*editor->ShowAnalysedCheckbox);
    test::ClickCheckBox(*editor->ShowAnalysedCheckbox);
    editor->InfoModel->setData(editor->InfoModel->index(kCOCRow, 0), QStringLiteral("C-1"));
    ASSERT_TRUE(editor->SaveData());
    const TLabData saved = stored(QStringLiteral("7_1"));
    EXPECT_FALSE(result(saved, "Arsenic")->Detectable);
    EXPECT_EQ(result(saved, "Arsenic")->Concentration, 0.005);
    EXPECT_EQ(result(saved, "Arsenic")->Units, QStringLiteral("mg/L"));
}

TEST_F(LabEditorResults, NothingTypedIntoACellMakesTheStoreFail)
{
    auto editor = newEditor();
    FillRequired(*editor);
    test::ShowActive(*editor);
    const QStringList hostile = {"abc", "1e999", "-", "1,2,3", "<", "\u00B5", QString(300, QLatin1Char('9')), " "};
    for (const QString& text : hostile) {
        SCOPED_TRACE(text.left(12).toStdString());
        for (int row : {kContainerSizeRow, kArrivalTemperatureRow, kSequenceRow, kProjectIDRow})
            test::TypeIntoCell(*editor->InfoGrid, row, 0, text);
        for (int row = 0; row < editor->LimitModel->rowCount(); ++row)
            test::TypeIntoCell(*editor->LimitGrid, row, kConcentrationColumn, text);
        typeConcentration(*editor, "Lead", QStringLiteral("0.01"));  // gives the QA/QC grid a result
        editor->LimitGrid->setCurrentIndex(editor->LimitModel->index(rowOf(*editor, "Lead"), 1));
        // Every cell that takes typing (drop-downs and dates take no text).
        for (int row = 0; row < editor->QAQCModel->count(); ++row) {
            const CellKind kind = editor->QAQCModel->rows()[static_cast<size_t>(row)].Editor.Kind;
            if (kind != CellKind::Choice && kind != CellKind::Date && kind != CellKind::Time)
                typeQAQC(*editor, row, text);
        }
        for (int row : {kTrackingIDRow})
            test::TypeIntoCell(*editor->TrackingGrid, row, 0, text);
        prompts.clear();
        EXPECT_TRUE(editor->SaveData());
        EXPECT_FALSE(captions().contains(QStringLiteral("ORVO Lab")));
    }
    const TLabData saved = stored(editor->LabSampleID);
    ASSERT_NE(result(saved, "Lead"), nullptr);
    EXPECT_EQ(result(saved, "Lead")->Concentration, 0.01);
}

TEST_F(LabEditorResults, QAQCOfNewAndEmptyResultsIsSaved)
{
    TLabData analysis = SampleAnalysis(QStringLiteral("7_1"));
    analysis.Results[1].Concentration = -1.0;  // Lead without a concentration
    analysis.Results[1].Descriptors.clear();
    store(analysis);
    auto editor = openEditor(QStringLiteral("7_1"));
    test::ShowActive(*editor);
    editor->PageControl->setCurrentWidget(editor->ResultsSheet);
    test::ClickCheckBox(*editor->ShowAnalysedCheckbox);  // show Zinc too
    ASSERT_EQ(editor->LimitModel->rowCount(), 3);

    // Lead: a result without a concentration takes QA/QC values.
    test::ClickCell(*editor->LimitGrid, rowOf(*editor, "Lead"), kParameterColumn);
    EXPECT_TRUE(editor->QAQCGrid->isEnabled());
    typeQAQC(*editor, 2, QStringLiteral("0.5"));
    // Zinc: no result until a concentration is typed; then its QA/QC values count.
    test::ClickCell(*editor->LimitGrid, rowOf(*editor, "Zinc"), kParameterColumn);
    EXPECT_FALSE(editor->QAQCGrid->isEnabled());
    typeConcentration(*editor, "Zinc", QStringLiteral("2"));
    EXPECT_TRUE(editor->QAQCGrid->isEnabled());
    typeQAQC(*editor, 3, QStringLiteral("0.25"));
    typeQAQC(*editor, kQAQCFixedRows + 0, QStringLiteral("KM"));
    // Going back and forth keeps each row's values with its own result.
    test::ClickCell(*editor->LimitGrid, rowOf(*editor, "Arsenic"), kParameterColumn);
    test::ClickCell(*editor->LimitGrid, rowOf(*editor, "Zinc"), kParameterColumn);
    EXPECT_EQ(editor->QAQCModel->text(3), QStringLiteral("0.25"));

    ASSERT_TRUE(editor->SaveData());
    const TLabData saved = stored(QStringLiteral("7_1"));
    EXPECT_EQ(result(saved, "Lead")->EQL, 0.5);
    EXPECT_EQ(result(saved, "Lead")->Concentration, -1.0);
    ASSERT_NE(result(saved, "Zinc"), nullptr);
    EXPECT_EQ(result(saved, "Zinc")->MDL, 0.25);
    EXPECT_EQ(result(saved, "Zinc")->Descriptors,
              (TDescriptors{{"Analyst", "KM", 0}, {"Diluted", "", 1}, {"Qualifier", "", 2}}));
    EXPECT_EQ(result(saved, "Arsenic")->EQL, 0.001);
}

TEST_F(LabEditorResults, AnEmptyOrCancelledChoiceGivesThePlaceholder)
{
    auto editor = newEditor();
    test::ShowActive(*editor);
    auto placeholder = [&] {
        return !editor->LimitGrid->isEnabled() && editor->LimitModel->rowCount() == 1
               && editor->LimitModel->row(0).Parameter.isEmpty() && !editor->QAQCGrid->isEnabled();
    };
    EXPECT_TRUE(placeholder()) << "an empty choice";

    const int individual = editor->ParametersCombo->findText(QStringLiteral("Individual Parameter"));
    expectDialog([](QDialog&) { return int(QDialog::Rejected); });
    editor->ParametersCombo->setCurrentIndex(individual);
    editor->ParametersComboChange();
    EXPECT_TRUE(placeholder()) << "a cancelled pick";

    expectDialog([](QDialog& dialog) {
        auto& picker = dynamic_cast<TORVOParametersForm&>(dialog);
        picker.FormActivate();
        picker.ParameterGrid->setCurrentCell(1, 0);  // Metals, sorted: Arsenic, Lead, Zinc
        return int(QDialog::Accepted);
    });
    editor->ParametersCombo->setCurrentIndex(individual);
    editor->ParametersComboChange();
    EXPECT_EQ(editor->ParametersCombo->currentText(), QStringLiteral("Lead"));
    ASSERT_EQ(editor->LimitModel->rowCount(), 1);
    EXPECT_EQ(editor->LimitModel->row(0).Parameter, QStringLiteral("Lead"));
    EXPECT_EQ(editor->LimitModel->row(0).ParameterID, 2);
    EXPECT_TRUE(editor->LimitGrid->isEnabled());
}

// An analysis stored without a parameter selection (a sheet without a
// "Parameters" range, an XML file with an empty one) opens with every stored
// result shown and the selection open, so that it can be completed and
// saved; once saved with a selection, that selection is kept.
TEST_F(LabEditorResults, AnAnalysisStoredWithoutASelectionShowsEveryResultAndCanBeSaved)
{
    TLabData analysis = SampleAnalysis(QStringLiteral("7_1"));
    analysis.Parameters.clear();
    // A parameter the list lacks, not detected below 0.5.
    const auto cadmium = test::ParameterResult(QStringLiteral("Cadmium"), 0, 0.5, QStringLiteral("mg/L"), false);
    // A "Result" range longer than the "Parameter" range.
    const auto unnamed = test::ParameterResult(QString(), 0, 7, QStringLiteral("mg/L"));
    SParameterResult leadAgain = analysis.Results[1];
    leadAgain.Concentration = 0.03;
    analysis.Results.insert(analysis.Results.end(), {cadmium, unnamed, leadAgain});
    store(analysis);

    auto editor = openEditor(QStringLiteral("7_1"));
    test::ShowActive(*editor);
    editor->PageControl->setCurrentWidget(editor->ResultsSheet);
    EXPECT_TRUE(editor->ParametersCombo->isEnabled());
    EXPECT_TRUE(editor->LimitGrid->isEnabled());
    QStringList shown;
    for (int row = 0; row < editor->LimitModel->rowCount(); ++row)
        shown << editor->LimitModel->row(row).Parameter + QLatin1Char('=')
                     + editor->LimitModel->index(row, kConcentrationColumn).data().toString();
    EXPECT_EQ(shown, QStringList({"Arsenic=0.005", "Lead=0.02", "Cadmium=ND", "=7", "Lead=0.03"}));

    // Each row is its own result, the second Lead too.
    test::TypeIntoCell(*editor->LimitGrid, 4, kConcentrationColumn, QStringLiteral("0.04"));
    ASSERT_TRUE(test::ChooseWithKeys(*editor->ParametersCombo, QStringLiteral("Metals")));
    // Arsenic and Lead, then the results without a row among the Metals.
    EXPECT_EQ(editor->LimitModel->rowCount(), 5);
    ASSERT_TRUE(editor->SaveData());
    EXPECT_FALSE(editor->ParametersCombo->isEnabled());

    const TLabData saved = stored(QStringLiteral("7_1"));
    EXPECT_EQ(saved.Parameters, QStringLiteral("Metals"));
    ASSERT_EQ(saved.Results.size(), 5u);
    const std::pair<const char*, double> kept[] = {
        {"Arsenic", 0.005}, {"Lead", 0.02}, {"Cadmium", 0.5}, {"", 7}, {"Lead", 0.04}};
    for (size_t i = 0; i < saved.Results.size(); ++i) {
        EXPECT_EQ(saved.Results[i].Parameter, QLatin1String(kept[i].first)) << i;
        EXPECT_DOUBLE_EQ(saved.Results[i].Concentration, kept[i].second) << i;
    }
    EXPECT_FALSE(saved.Results[2].Detectable);
}

TEST_F(LabEditorResults, ARebuildKeepsQAQCWithItsResult)
{
    using Trigger = std::function<void(TORVOLabForm&)>;
    struct Case {
        const char* what;
        Trigger rebuild;
    };
    const Case cases[] = {
        {"regulation", [](TORVOLabForm& e) { e.RegComboBoxChange(); }},
        {"limit set", [](TORVOLabForm& e) { test::ChooseWithKeys(*e.LimitComboBox, "Residential Soil"); }},
        {"matrix", [](TORVOLabForm& e) { e.InfoModel->setData(e.InfoModel->index(kMatrixRow, 0), "Soil"); }},
        {"show analysed", [](TORVOLabForm& e) { test::ClickCheckBox(*e.ShowAnalysedCheckbox); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString key = QStringLiteral("7_%1").arg(++n);
        auto editor = openSample(key);
        test::ShowActive(*editor);
        editor->PageControl->setCurrentWidget(editor->ResultsSheet);
        // Lead's QA/QC values change, and the grid is rebuilt while they show.
        test::ClickCell(*editor->LimitGrid, rowOf(*editor, "Lead"), kParameterColumn);
        typeQAQC(*editor, 2, QStringLiteral("0.5"));
        c.rebuild(*editor);
        test::Settle();
        test::ClickCell(*editor->LimitGrid, rowOf(*editor, "Lead"), kParameterColumn);
        test::ClickCell(*editor->LimitGrid, rowOf(*editor, "Arsenic"), kParameterColumn);
        EXPECT_EQ(editor->QAQCModel->text(2), QStringLiteral("0.001"));
        ASSERT_TRUE(editor->SaveData());
        const TLabData saved = stored(key);
        EXPECT_EQ(result(saved, "Arsenic")->EQL, 0.001);
        EXPECT_EQ(result(saved, "Lead")->EQL, 0.5);
        EXPECT_EQ(result(saved, "Arsenic")->Descriptors[0].Description, QStringLiteral("KM"));
        EXPECT_EQ(result(saved, "Lead")->Descriptors[0].Description, QStringLiteral("JS"));
    }
}

TEST_F(LabEditorResults, NoRegulationOrLimitSetClearsTheLimits)
{
    using Trigger = std::function<void(TORVOLabForm&)>;
    struct Case {
        const char* what;
        Trigger clear;
    };
    const Case cases[] = {
        {"no limit set for the matrix",
         [](TORVOLabForm& e) { e.InfoModel->setData(e.InfoModel->index(kMatrixRow, 0), "Rock"); }},
        {"no regulation",
         [](TORVOLabForm& e) {
             e.RegComboBox->selectRow(-1);
             e.RegComboBoxChange();
         }},
        {"no limit set chosen",
         [](TORVOLabForm& e) {
             e.LimitComboBox->selectRow(-1);
             e.LimitComboBoxChange();
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString key = QStringLiteral("7_%1").arg(++n);
        auto editor = openSample(key);
        ASSERT_TRUE(editor->LimitModel->row(1).HasLimit);
        EXPECT_TRUE(editor->LimitModel->index(1, kConcentrationColumn).data(Qt::BackgroundRole).isValid());
        c.clear(*editor);
        EXPECT_EQ(editor->LimitID, -1);
        for (int row = 0; row < editor->LimitModel->rowCount(); ++row) {
            EXPECT_FALSE(editor->LimitModel->row(row).HasLimit) << row;
            EXPECT_FALSE(editor->LimitModel->index(row, kConcentrationColumn).data(Qt::BackgroundRole).isValid());
            EXPECT_TRUE(editor->LimitModel->index(row, kLimitColumn).data().toString().isEmpty());
        }
    }
}

// A result in units of the kind of its limit's (a mass per volume, or a mass
// per mass) is compared in the limit's units and saved in them; a pair that
// does not convert says so on its row and keeps its own value and units; the
// value of a result without one (-1) is never converted.
TEST_F(LabEditorResults, ResultsAreComparedWithLimitsInUnitsOfAnotherPrefix)
{
    lists.Parameters.push_back(
        {6, QStringLiteral("7440-61-1"), QStringLiteral("Uranium"), {}, {}, QStringLiteral("Metals"), 0, 0});
    SParameterCriteriaLimits& uraniumLimit = lists.ParameterCriteriaLimits.emplace_back(
        SParameterCriteriaLimits{10000, 1, 6, QStringLiteral("7440-61-1"), QStringLiteral("Uranium"), 0, {}});
    struct Case {
        double value;
        const char* units;  // UTF-8
        bool detected;
        double limit;
        const char* limitUnits;
        const char* shown;
        const char* shownLimit;
        const char* shownUnits;
        bool highlighted;
        double storedValue;
        const char* storedUnits;
        double storedLimit;
    };
    const Case cases[] = {
        {50000, "ng/L", true, 0.03, "mg/L", "0.05", "0.03", "mg/L", true, 0.05, "mg/L", 0.03},
        {20000, "ng/L", true, 0.03, "mg/L", "0.02", "0.03", "mg/L", false, 0.02, "mg/L", 0.03},
        {40, "ug/L", true, 0.03, "mg/L", "0.04", "0.03", "mg/L", true, 0.04, "mg/L", 0.03},
        {40, "\xCE\xBCg/L", true, 30, "\xC2\xB5g/L", "40", "30", "\xC2\xB5g/L", true, 40, "\xC2\xB5g/L", 30},
        {0.00002, "g/L", true, 30, "\xC2\xB5g/L", "20", "30", "\xC2\xB5g/L", false, 20, "\xC2\xB5g/L", 30},
        {2, "g/kg", true, 1500, "mg/kg", "2000", "1500", "mg/kg", true, 2000, "mg/kg", 1500},
        {500, "ng/g", true, 0.4, "\xC2\xB5g/g", "0.5", "0.4", "\xC2\xB5g/g", true, 0.5, "\xC2\xB5g/g", 0.4},
        // Units of one kind with other denominators.
        {500000, "ng/g", true, 400, "mg/kg", "500", "400", "mg/kg", true, 500, "mg/kg", 400},
        {300000, "ng/g", true, 400, "mg/kg", "300", "400", "mg/kg", false, 300, "mg/kg", 400},
        {1, "\xC2\xB5g/mL", true, 0.5, "mg/L", "1", "0.5", "mg/L", true, 1, "mg/L", 0.5},
        // The table's row.
        {4, "\xC2\xB5g/L", true, 0.003, "mg/L", "0.004", "0.003", "mg/L", true, 0.004, "mg/L", 0.003},
        // No conversion: the row says so, and keeps its value and units.
        {5, "mg/kg", true, 0.03, "mg/L", "5", "not compared", "mg/kg", false, 5, "mg/kg", 0.03},
        {5, "ng/g", true, 0.03, "mg/L", "5", "not compared", "ng/g", false, 5, "ng/g", 0.03},
        {5, "", true, 0.03, "mg/L", "5", "not compared", "", false, 5, "", 0.03},
        // No value: -1 stays as it is, in its own units, and a non-detect's
        // limit is shown and kept in them.
        {-1, "ng/L", false, 0.03, "mg/L", "ND", "30000", "ng/L", false, -1, "ng/L", 30000},
        {-1, "ng/L", true, 0.03, "mg/L", "", "0.03", "mg/L", false, -1, "ng/L", 30000},
        // A value that would come out as -1 keeps its own units, and is
        // compared with its limit in them; other negative values convert.
        {-1000, "\xC2\xB5g/L", true, 0.03, "mg/L", "-1000", "30", "\xC2\xB5g/L", false, -1000, "\xC2\xB5g/L", 30},
        {-1000, "\xC2\xB5g/L", true, -2, "mg/L", "-1000", "-2000", "\xC2\xB5g/L", true, -1000, "\xC2\xB5g/L", -2000},
        {-0.001, "g/kg", true, 1500, "mg/kg", "-0.001", "1.5", "g/kg", false, -0.001, "g/kg", 1.5},
        {-2000, "\xC2\xB5g/L", true, 0.03, "mg/L", "-2", "0.03", "mg/L", false, -2, "mg/L", 0.03},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + ' ' + c.units + " against " + std::to_string(c.limit) + ' '
                     + c.limitUnits);
        uraniumLimit.CriteriaLimit = c.limit;
        uraniumLimit.LimitUnits = QString::fromUtf8(c.limitUnits);
        const QString key = QStringLiteral("7_%1").arg(++n);
        TLabData analysis = SampleAnalysis(key);
        analysis.Results.push_back(
            test::ParameterResult(QStringLiteral("Uranium"), 6, c.value, QString::fromUtf8(c.units), c.detected));
        store(analysis);
        auto editor = openEditor(key);
        test::ShowActive(*editor);
        editor->PageControl->setCurrentWidget(editor->ResultsSheet);
        const int row = rowOf(*editor, "Uranium");
        ASSERT_GE(row, 0);
        const auto cell = [&](int column, int role = Qt::DisplayRole) {
            return editor->LimitModel->index(row, column).data(role);
        };
        EXPECT_EQ(cell(kConcentrationColumn).toString().toStdString(), c.shown);
        EXPECT_EQ(cell(kLimitColumn).toString().toStdString(), c.shownLimit);
        EXPECT_EQ(cell(kUnitsColumn).toString().toStdString(), c.shownUnits);
        EXPECT_EQ(cell(kConcentrationColumn, Qt::BackgroundRole).isValid(), c.highlighted);
        // Not compared: said in the Limit cell, which fits it, and why in its tooltip.
        const bool notCompared = std::string(c.shownLimit) == "not compared";
        EXPECT_EQ(cell(kLimitColumn, Qt::ToolTipRole).isValid(), notCompared);
        if (notCompared) {
            EXPECT_GE(editor->LimitGrid->columnWidth(kLimitColumn),
                      editor->LimitGrid->fontMetrics().horizontalAdvance(QString::fromUtf8(c.shownLimit)));
        }

        editor->InfoModel->setData(editor->InfoModel->index(kCOCRow, 0), QStringLiteral("C-1"));
        ASSERT_TRUE(editor->SaveData());
        const TLabData now = stored(key);
        const SParameterResult* saved = result(now, "Uranium");
        ASSERT_NE(saved, nullptr);
        EXPECT_DOUBLE_EQ(saved->Concentration, c.storedValue);
        EXPECT_EQ(saved->Units.toStdString(), c.storedUnits);
        EXPECT_EQ(saved->Detectable, c.detected);
        // The limit is kept as a number, also where it was not compared, in
        // the units the result is kept in.
        EXPECT_DOUBLE_EQ(saved->Limit, c.storedLimit);
        const QByteArray file = exported(key);
        EXPECT_EQ(test::ResultColumn(file, "Concentration").value(2), FileNumberText(c.storedValue));
        EXPECT_EQ(test::ResultColumn(file, "Units").value(2).toStdString(), c.storedUnits);
        EXPECT_EQ(test::ResultColumn(file, "Limit").value(2), FileNumberText(c.storedLimit));
        // Opened again, the row shows what it showed.
        editor.reset();
        auto again = openEditor(key);
        EXPECT_EQ(again->LimitModel->index(row, kConcentrationColumn).data().toString().toStdString(), c.shown);
    }
}

TEST_F(LabEditorResults, ADescriptorPastTheDefinitionsIsPlainText)
{
    TLabData analysis = SampleAnalysis(QStringLiteral("7_1"));
    analysis.Results[0].Descriptors = {{QStringLiteral("Analyst"), QStringLiteral("KM"), 0},
                                       {QStringLiteral("Old field"), QStringLiteral("x"), 7},
                                       {QStringLiteral("Odd"), QStringLiteral("y"), -2}};
    store(analysis);
    auto editor = openEditor(QStringLiteral("7_1"));
    test::ShowActive(*editor);
    editor->PageControl->setCurrentWidget(editor->ResultsSheet);
    test::ClickCell(*editor->LimitGrid, rowOf(*editor, "Arsenic"), kParameterColumn);
    ASSERT_EQ(editor->QAQCModel->count(), kQAQCFixedRows + 3);
    auto rowCaptioned = [&](const char* caption) {
        for (int row = 0; row < editor->QAQCModel->count(); ++row) {
            if (editor->QAQCModel->rows()[static_cast<size_t>(row)].Caption == QLatin1String(caption))
                return row;
        }
        return -1;
    };
    for (const char* caption : {"Old field:", "Odd:"}) {
        const int row = rowCaptioned(caption);
        ASSERT_GE(row, kQAQCFixedRows) << caption;
        EXPECT_EQ(editor->QAQCModel->rows()[static_cast<size_t>(row)].Editor.Kind, CellKind::Text);
        QWidget* cellEditor = test::OpenCellEditor(*editor->QAQCGrid, row, 0);
        EXPECT_NE(qobject_cast<QLineEdit*>(cellEditor), nullptr) << caption;
        test::PressKey(Qt::Key_Escape);
        test::Settle();
    }
    typeQAQC(*editor, rowCaptioned("Old field:"), QStringLiteral("kept"));
    ASSERT_TRUE(editor->SaveData());
    const TDescriptors saved = result(stored(QStringLiteral("7_1")), "Arsenic")->Descriptors;
    EXPECT_EQ(saved, (TDescriptors{{"Odd", "y", -2}, {"Analyst", "KM", 0}, {"Old field", "kept", 7}}));
}

// A drop-down cell of any of the grids picks and commits with one Enter in
// its open list, the editor closes and the next row becomes current; the
// arrow keys on the closed box go on choosing with the editor open.
TEST_F(LabEditorResults, ADropDownCellPicksAndCommitsWithOneEnter)
{
    auto editor = openSample(QStringLiteral("7_1"));
    test::ShowActive(*editor);
    editor->PageControl->setCurrentWidget(editor->ResultsSheet);
    test::ClickCell(*editor->LimitGrid, rowOf(*editor, "Lead"), kParameterColumn);
    const struct {
        const char* what;
        QWidget* sheet;
        EditorGridView* grid;
        CaptionGridModel* model;
        int row;
    } cases[] = {
        {"matrix", editor->InfoSheet, editor->InfoGrid, editor->InfoModel, kMatrixRow},
        {"analysis method", editor->ResultsSheet, editor->QAQCGrid, editor->QAQCModel, 0},
        {"shipping method", editor->TrackingSheet, editor->TrackingGrid, editor->TrackingModel, kShippingMethodRow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        editor->PageControl->setCurrentWidget(c.sheet);
        const QModelIndex cell = c.model->index(c.row, 0);
        auto* box = qobject_cast<QComboBox*>(test::OpenCellEditor(*c.grid, c.row, 0));
        ASSERT_NE(box, nullptr);
        test::PressKey(Qt::Key_F4);
        ASSERT_TRUE(box->view()->isVisible());
        QTest::keyClick(box->view(), Qt::Key_End);
        const QString picked = box->view()->currentIndex().data().toString();
        QTest::keyClick(box->view(), Qt::Key_Return);
        // The editor closes of itself, before the window system has told
        // anyone about the closed list (without a window manager that would
        // leave no window active, which closes any editor).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        EXPECT_EQ(c.model->text(c.row), picked);
        EXPECT_EQ(c.grid->indexWidget(cell), nullptr) << "the editor is still open";
        EXPECT_EQ(c.grid->currentIndex(), c.model->index(c.row + 1, 0)) << "Enter did not move on";
        test::Settle();
        test::ShowActive(*editor);
    }

    editor->PageControl->setCurrentWidget(editor->InfoSheet);
    auto* box = qobject_cast<QComboBox*>(test::OpenCellEditor(*editor->InfoGrid, kMatrixRow, 0));
    ASSERT_NE(box, nullptr);
    QTest::keyClick(box, Qt::Key_Home);
    test::Settle();
    EXPECT_EQ(editor->InfoModel->text(kMatrixRow), QStringLiteral("Water"));
    EXPECT_EQ(editor->InfoGrid->indexWidget(editor->InfoModel->index(kMatrixRow, 0)), box);
}

// A drop-down cell's list opens with the cell's item highlighted, and an
// empty cell's with the first: Down then Enter picks the item after the
// highlighted one, Enter alone keeps the highlighted one.
TEST_F(LabEditorResults, ADropDownCellOpensOnItsItemOrTheFirstHighlighted)
{
    lists.StorageLocations = {QStringLiteral("Cold room A"), QStringLiteral("Cold room B"), QStringLiteral("Shelf 3")};
    const struct {
        const char* stored;  // empty: a new analysis
        bool down;
        const char* highlighted;
        const char* picked;
    } cases[] = {
        {"", true, "Cold room A", "Cold room B"},
        {"", false, "Cold room A", "Cold room A"},
        {"Cold room B", true, "Cold room B", "Shelf 3"},
        {"Cold room B", false, "Cold room B", "Cold room B"},
    };
    int stored = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored \"" << c.stored << "\"" << (c.down ? ", Down" : ""));
        std::unique_ptr<TORVOLabForm> editor;
        if (*c.stored) {
            const QString key = QStringLiteral("7_%1").arg(++stored);
            TLabData analysis = SampleAnalysis(key);
            analysis.Tracking.StorageLocation = QLatin1String(c.stored);
            store(analysis);
            editor = openEditor(key);
        } else {
            editor = newEditor();
        }
        test::ShowActive(*editor);
        editor->PageControl->setCurrentWidget(editor->TrackingSheet);
        ASSERT_EQ(editor->TrackingModel->text(kStorageLocationRow), QLatin1String(c.stored));
        auto* box = qobject_cast<QComboBox*>(test::OpenCellEditor(*editor->TrackingGrid, kStorageLocationRow, 0));
        ASSERT_NE(box, nullptr);
        test::PressKey(Qt::Key_F4);
        ASSERT_TRUE(box->view()->isVisible());
        const QModelIndex highlighted = box->view()->currentIndex();
        EXPECT_EQ(highlighted.data().toString(), QLatin1String(c.highlighted));
        EXPECT_EQ(box->view()->selectionModel()->selectedIndexes(), QModelIndexList{highlighted});
        if (c.down)
            QTest::keyClick(box->view(), Qt::Key_Down);
        QTest::keyClick(box->view(), Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        EXPECT_EQ(editor->TrackingModel->text(kStorageLocationRow), QLatin1String(c.picked));
        test::Settle();
    }
}

// Opens a date cell's editor, and its calendar from its arrow as a mouse
// does; nullptr when either does not open.
QCalendarWidget* OpenCalendar(EditorGridView& grid, int row)
{
    auto* dateEdit = qobject_cast<DateCellEdit*>(test::OpenCellEditor(grid, row, 0));
    if (!dateEdit)
        return nullptr;
    QTest::mouseClick(dateEdit->arrowButton(), Qt::LeftButton);
    QCalendarWidget* calendar = dateEdit->calendarWidget();
    return calendar->isVisible() ? calendar : nullptr;
}

// A date cell's calendar is its drop-down: one Enter there takes the day
// shown, commits it and moves on, as Enter in a drop-down list does.
TEST_F(LabEditorResults, EnterInADateCellsCalendarPicksCommitsAndMovesOn)
{
    auto editor = openSample(QStringLiteral("7_1"));
    test::ShowActive(*editor);
    editor->PageControl->setCurrentWidget(editor->TrackingSheet);
    QCalendarWidget* calendar = OpenCalendar(*editor->TrackingGrid, kDateCollectedRow);
    ASSERT_NE(calendar, nullptr);
    QWidget* days = calendar->findChild<QTableView*>();
    ASSERT_NE(days, nullptr);
    QTest::keyClick(days, Qt::Key_Left);
    const QDate picked = calendar->selectedDate();
    QTest::keyClick(days, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    const QModelIndex cell = editor->TrackingModel->index(kDateCollectedRow, 0);
    EXPECT_EQ(editor->TrackingModel->text(kDateCollectedRow), ShortDateText(picked));
    EXPECT_EQ(editor->TrackingGrid->indexWidget(cell), nullptr) << "the editor is still open";
    EXPECT_EQ(editor->TrackingGrid->currentIndex(), editor->TrackingModel->index(kDateShippedRow, 0))
        << "Enter did not move on";
}

// Enter in a date cell's open calendar takes the day framed on the page
// shown, wherever the calendar's arrows, month menu or keys moved it, into
// another year too; the day is what the database holds after Ctrl+S.
TEST_F(LabEditorResults, EnterInTheCalendarTakesTheDayFramedOnThePageShown)
{
    auto editor = openSample(QStringLiteral("7_1"));
    test::ShowActive(*editor);
    editor->PageControl->setCurrentWidget(editor->TrackingSheet);
    enum class Move { Back, On, Menu, BackThenLeft };
    const struct {
        const char* what;
        QDate start;
        Move move;
        int times;  // arrow clicks, or the month chosen from the menu
        QDate taken;
    } cases[] = {
        {"two months back with the arrow", {2026, 12, 15}, Move::Back, 2, {2026, 10, 15}},
        {"a month from the month menu", {2026, 12, 15}, Move::Menu, 3, {2026, 3, 15}},
        {"on into the next year with the arrow", {2026, 12, 15}, Move::On, 1, {2027, 1, 15}},
        {"back across a year from a month's last day", {2027, 1, 31}, Move::Back, 2, {2026, 11, 30}},
        {"a key after the arrow", {2026, 12, 15}, Move::BackThenLeft, 1, {2026, 11, 14}},
    };
    const QModelIndex cell = editor->TrackingModel->index(kDateAnalysisReceivedRow, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        editor->TrackingModel->setValue(kDateAnalysisReceivedRow, DayNumberFromDate(c.start));
        QCalendarWidget* calendar = OpenCalendar(*editor->TrackingGrid, kDateAnalysisReceivedRow);
        ASSERT_NE(calendar, nullptr);
        auto* days = calendar->findChild<QTableView*>();
        ASSERT_NE(days, nullptr);
        if (c.move == Move::Menu) {
            auto* monthButton = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
            ASSERT_NE(monthButton, nullptr);
            // The menu runs its own loop while it is open: its item is
            // clicked from there.
            QTimer::singleShot(0, [&c] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                ASSERT_NE(menu, nullptr);
                QAction* month = menu->actions().value(c.times - 1);
                ASSERT_NE(month, nullptr);
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(month).center());
            });
            QTest::mouseClick(monthButton, Qt::LeftButton);
        } else {
            auto* arrow = calendar->findChild<QToolButton*>(
                c.move == Move::On ? QStringLiteral("qt_calendar_nextmonth") : QStringLiteral("qt_calendar_prevmonth"));
            ASSERT_NE(arrow, nullptr);
            for (int i = 0; i < c.times; ++i)
                QTest::mouseClick(arrow, Qt::LeftButton);
            if (c.move == Move::BackThenLeft)
                QTest::keyClick(days, Qt::Key_Left);
        }
        EXPECT_EQ(FramedDay(*calendar), c.taken);
        QTest::keyClick(days, Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        EXPECT_EQ(editor->TrackingModel->text(kDateAnalysisReceivedRow), ShortDateText(c.taken));
        EXPECT_EQ(editor->TrackingGrid->indexWidget(cell), nullptr) << "the editor is still open";
        EXPECT_EQ(editor->TrackingGrid->currentIndex(), editor->TrackingModel->index(kDateStoredRow, 0));
        // Without a window manager no window is active once the calendar
        // has closed.
        test::Settle();
        test::ShowActive(*editor);
        editor->TrackingGrid->setFocus();
        test::PressKey(Qt::Key_S, Qt::ControlModifier);
        test::Settle();
        ASSERT_TRUE(editor->Saved);
        EXPECT_EQ(DateFromDayNumber(stored(QStringLiteral("7_1")).Tracking.DateAnalysisReceived), c.taken);
    }
}

// A date typed with F2 in the form the cell shows dates (the locale's short
// date format with a four-digit year, day and month also without leading
// zeros) or as 2024-04-12 is read as that date, in another year too; a text
// that reads as no date, or as a date before 1900, is refused where it
// stands, the cell keeps its date and the editor the typing, and nothing
// else is stored.
TEST_F(LabEditorResults, ADateTypedAsTheCellShowsItIsReadAsThatDateOrRefused)
{
    auto editor = openSample(QStringLiteral("7_1"));
    test::ShowActive(*editor);
    editor->PageControl->setCurrentWidget(editor->TrackingSheet);
    const QLocale c = QLocale::c();
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    const struct {
        const QLocale& locale;
        const char* typed;
        QDate read;           // invalid: refused
        const char* example;  // the refusal's form
        bool early = false;   // refused as a date before 1900
    } cases[] = {
        {c, "12 Apr 2024", {2024, 4, 12}, nullptr},     {c, "3 Jan 2031", {2031, 1, 3}, nullptr},
        {c, "12 Aprl 2024", {}, "31 Dec 2024"},         {c, "31 Feb 2024", {}, "31 Dec 2024"},
        {c, "12/04/2024", {}, "31 Dec 2024"},           {c, "2024-04-12", {2024, 4, 12}, nullptr},
        {c, "12 Apr 1024", {}, nullptr, true},          {english, "4/12/2024", {2024, 4, 12}, nullptr},
        {english, "04/02/2024", {2024, 4, 2}, nullptr}, {english, "2024-04-12", {2024, 4, 12}, nullptr},
        {english, "4/12/24", {}, "12/31/2024"},         {english, "12 Apr 2024", {}, "12/31/2024"},
        {english, "2024-4-12", {}, "12/31/2024"},       {english, "12/31/1899", {}, nullptr, true},
        {english, "1/1/1900", {1900, 1, 1}, nullptr},   {german, "12.04.2024", {2024, 4, 12}, nullptr},
        {german, "12.4.2024", {2024, 4, 12}, nullptr},  {german, "1.2.2031", {2031, 2, 1}, nullptr},
        {german, "2024-04-12", {2024, 4, 12}, nullptr}, {german, "12/04/2024", {}, "31.12.2024"},
        {german, "12.4.24", {}, "31.12.2024"},          {german, "12.04.1024", {}, nullptr, true},
    };
    const QDate earlier(2026, 12, 15);
    const QModelIndex cell = editor->TrackingModel->index(kDateAnalysisReceivedRow, 0);
    for (const auto& t : cases) {
        const QString typed = QString::fromLatin1(t.typed);
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(t.locale.name(), typed).toStdString());
        QLocale::setDefault(t.locale);
        const double storedBefore = stored(QStringLiteral("7_1")).Tracking.DateAnalysisReceived;
        editor->TrackingModel->setValue(kDateAnalysisReceivedRow, DayNumberFromDate(earlier));
        if (editor->TrackingGrid->currentIndex() != cell)
            test::ClickCell(*editor->TrackingGrid, kDateAnalysisReceivedRow, 0);
        editor->TrackingGrid->setFocus();
        test::PressKey(Qt::Key_F2);
        auto* dateEdit = qobject_cast<DateCellEdit*>(QApplication::focusWidget());
        ASSERT_NE(dateEdit, nullptr);
        EXPECT_EQ(dateEdit->selectedText(), ShortDateText(earlier));
        prompts.clear();
        test::TypeText(typed);
        test::PressKey(Qt::Key_Return);
        test::Settle();
        if (t.read.isValid()) {
            EXPECT_TRUE(prompts.requests().empty());
            EXPECT_EQ(editor->TrackingModel->text(kDateAnalysisReceivedRow), ShortDateText(t.read));
            EXPECT_EQ(editor->TrackingGrid->indexWidget(cell), nullptr) << "the editor is still open";
        } else {
            ASSERT_EQ(prompts.requests().size(), 1u);
            EXPECT_EQ(prompts.requests()[0].text,
                      t.early ? QStringLiteral("'%1' is before %2, the earliest date that can be stored.")
                                    .arg(typed, ShortDateText(QDate(1900, 1, 1)))
                              : QStringLiteral("'%1' is not a valid date. Write dates like %2.").arg(typed, t.example));
            EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("Invalid Date"));
            EXPECT_EQ(editor->TrackingModel->text(kDateAnalysisReceivedRow), ShortDateText(earlier));
            ASSERT_EQ(editor->TrackingGrid->indexWidget(cell), dateEdit) << "the editor closed";
            EXPECT_EQ(dateEdit->text(), typed);
        }
        // Ctrl+S stores the date read; on a refused text it refuses again
        // and stores nothing.
        test::PressKey(Qt::Key_S, Qt::ControlModifier);
        test::Settle();
        const double storedDay = stored(QStringLiteral("7_1")).Tracking.DateAnalysisReceived;
        if (t.read.isValid()) {
            ASSERT_TRUE(editor->Saved);
            EXPECT_EQ(DateFromDayNumber(storedDay), t.read);
        } else {
            EXPECT_EQ(prompts.requests().size(), 2u);
            EXPECT_FALSE(editor->Saved);
            EXPECT_EQ(storedDay, storedBefore);
            test::PressKey(Qt::Key_Escape);
            test::Settle();
        }
    }
}

}  // namespace
