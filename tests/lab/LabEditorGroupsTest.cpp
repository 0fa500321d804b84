// Parameter groups and the analyses of them: a group renamed in the group
// editor keeps its analyses whole in the lab editor, and the editor shows
// every stored result, also those without a row among the group's
// parameters.
#include "LabEditorFixture.h"

#include "exchange/LabAnalysisXml.h"
#include "exchange/TableDataXml.h"
#include "lab/EditorGridView.h"
#include "lab/ResultsModel.h"
#include "lists/TypesList.h"
#include "lists/TypesListForm.h"

#include <QListWidget>
#include <QPushButton>

using namespace orvo;

namespace {

class LabEditorGroups : public test::LabEditorTest {
protected:
    // The lists are stored, as the group editor saves them.
    LabEditorGroups()
    {
        lists = ORVOLists(&context);
        test::FillEditorLists(lists);
        EXPECT_TRUE(lists.SaveTogether({&ORVOLists::SaveParameterGroups, &ORVOLists::SaveParameters}));
    }

    // The group editor as the main window opens it, shown and active, with
    // one line renamed as a user does it (F2, the new name, Enter) and Ok.
    void renameGroup(const QString& from, const QString& to)
    {
        TORVOTypesListForm groups;
        groups.Lists = &lists;
        groups.LabResults = &catalogue;
        groups.ListType = kParameterGroupsList;
        groups.EditMode = true;
        groups.FormActivate();
        test::ShowActive(groups);
        groups.ListBox->setCurrentRow(int(groups.lines().indexOf(from)));
        groups.ListBox->setFocus();
        test::PressKey(Qt::Key_F2);
        test::TypeText(to);
        test::PressKey(Qt::Key_Return);
        test::Settle();
        QTest::mouseClick(groups.OkBtn, Qt::LeftButton);
        EXPECT_EQ(groups.result(), QDialog::Accepted);
    }

    // Saves the editor's analysis and checks what the database holds: the
    // selection, and Lead's concentration as the second result.
    void expectSavedLead(TORVOLabForm& editor, const QString& selection, double lead)
    {
        ASSERT_TRUE(editor.SaveData());
        const TLabData saved = stored(editor.LabSampleID);
        EXPECT_EQ(saved.Parameters, selection);
        ASSERT_EQ(saved.Results.size(), 2u);
        EXPECT_EQ(saved.Results[1].Parameter, QStringLiteral("Lead"));
        EXPECT_EQ(saved.Results[1].Concentration, lead);
    }

    // The results grid as "Parameter=Concentration" texts.
    static QStringList shownRows(const TORVOLabForm& editor)
    {
        QStringList shown;
        for (int row = 0; row < editor.LimitModel->rowCount(); ++row)
            shown << editor.LimitModel->row(row).Parameter + QLatin1Char('=')
                         + editor.LimitModel->index(row, kConcentrationColumn).data().toString();
        return shown;
    }
};

}  // namespace

// A stored analysis of a renamed group opens under the new name with every
// result, and a save keeps them.
TEST_F(LabEditorGroups, AnAnalysisOfARenamedGroupOpensWhole)
{
    store(SampleAnalysis(QStringLiteral("7_1")));
    renameGroup(QStringLiteral("Metals"), QStringLiteral("Heavy Metals"));
    EXPECT_TRUE(prompts.requests().empty());

    auto editor = openEditor(QStringLiteral("7_1"));
    EXPECT_EQ(editor->ParametersCombo->currentText(), QStringLiteral("Heavy Metals"));
    EXPECT_EQ(shownRows(*editor), QStringList({"Arsenic=0.005", "Lead=0.02"}));
    EXPECT_TRUE(editor->LimitGrid->isEnabled());
    expectSavedLead(*editor, QStringLiteral("Heavy Metals"), 0.02);
}

// A result whose parameter has moved to another group keeps a row of its own
// after the group's rows; a value typed there is stored under it.
TEST_F(LabEditorGroups, AResultOfAParameterInAnotherGroupKeepsItsRow)
{
    store(SampleAnalysis(QStringLiteral("7_1")));
    for (SParameters& parameter : lists.Parameters) {
        if (parameter.Parameter == QLatin1String("Lead"))
            parameter.Group = QStringLiteral("General");
    }
    auto editor = openEditor(QStringLiteral("7_1"));
    test::ShowActive(*editor);
    editor->PageControl->setCurrentWidget(editor->ResultsSheet);
    EXPECT_EQ(shownRows(*editor), QStringList({"Arsenic=0.005", "Lead=0.02"}));
    EXPECT_TRUE(editor->LimitModel->row(1).Unlisted);

    test::TypeIntoCell(*editor->LimitGrid, 1, kConcentrationColumn, QStringLiteral("0.03"));
    expectSavedLead(*editor, QStringLiteral("Metals"), 0.03);
}

// An analysis from another laboratory's XML file, of a group this one does
// not have, opens with every result in its own row, none named after the
// group, and is saved back as it came, with the limits it was shown with.
TEST_F(LabEditorGroups, AnAnalysisImportedWithAnUnknownGroupShowsItsResults)
{
    TLabData analysis = SampleAnalysis(QStringLiteral("7_1"));
    analysis.Parameters = QStringLiteral("Trace Metals");
    analysis.Results.push_back(test::ParameterResult(QStringLiteral("Benzene"), 0, 0.5, QStringLiteral("mg/L")));
    const QString file = folder.file(QStringLiteral("lab.xml"));
    {
        const std::unique_ptr<Database> other = Database::create(folder.file(QStringLiteral("other.db")), QString(),
                                                                 SchemaStatements());
        DataContext otherContext{other.get(), 7};
        ASSERT_TRUE(LabResult(analysis, &otherContext).SaveLab());
        ASSERT_TRUE(WriteLabAnalysisXML(*other, settings, file, analysis.ProjectID, analysis.LabSampleID,
                                        analysis.LabReferenceID, QStringLiteral("Acme Environmental"), {}, {}, {}, {},
                                        analysis));
    }
    ASSERT_TRUE(ImportXMLData(*db, file, ImportKind::LabAnalysis));
    ASSERT_TRUE(catalogue.LoadAll());
    const TParameterResults imported = stored(QStringLiteral("7_1")).Results;
    ASSERT_EQ(imported.size(), 3u);

    auto editor = openEditor(QStringLiteral("7_1"));
    EXPECT_EQ(editor->ParametersCombo->currentText(), QStringLiteral("Trace Metals"));
    EXPECT_EQ(shownRows(*editor), QStringList({"Arsenic=0.005", "Lead=0.02", "Benzene=0.5"}));
    EXPECT_TRUE(editor->LimitGrid->isEnabled());
    ASSERT_TRUE(editor->SaveData());
    const TLabData saved = stored(QStringLiteral("7_1"));
    EXPECT_EQ(saved.Parameters, QStringLiteral("Trace Metals"));
    // As it came, with the limits its rows show (Benzene has none).
    TParameterResults expected = imported;
    expected[0].Limit = 0.01;
    expected[1].Limit = 0.015;
    expected[2].Limit = 0;
    EXPECT_EQ(saved.Results, expected);
}
