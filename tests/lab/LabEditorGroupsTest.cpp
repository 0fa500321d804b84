// Parameter groups and the analyses of them: a group renamed in the group
// editor keeps its analyses whole in the lab editor.
#include "LabEditorFixture.h"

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
    ASSERT_TRUE(editor->SaveData());
    const TLabData saved = stored(QStringLiteral("7_1"));
    EXPECT_EQ(saved.Parameters, QStringLiteral("Heavy Metals"));
    ASSERT_EQ(saved.Results.size(), 2u);
    EXPECT_EQ(saved.Results[1].Parameter, QStringLiteral("Lead"));
    EXPECT_EQ(saved.Results[1].Concentration, 0.02);
}
