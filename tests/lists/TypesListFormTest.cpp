#include "ListsFixture.h"

#include "data/LabResult.h"
#include "lists/ListGrid.h"
#include "lists/ParametersForm.h"
#include "lists/TypesList.h"
#include "lists/TypesListForm.h"
#include "support/AnalysisBuilder.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace orvo;
using orvo::test::ListsFixture;

namespace {

struct ListCase {
    int listType;
    const char* caption;
    std::vector<QString> ORVOLists::*list;
    const char* table;
    const char* idColumn;
    const char* nameColumn;
    int help;
};

const ListCase kCases[] = {
    {5, "Disposal Methods", &ORVOLists::DisposalMethods, "LKP_DisposalMethods", "MethodID", "DisposalMethod", 7484},
    {13, "Shipping Methods", &ORVOLists::ShippingMethods, "LKP_ShippingMethods", "MethodID", "Method", 7488},
    {14, "Storage Locations", &ORVOLists::StorageLocations, "LKP_StorageLocations", "LocationID", "Location", 7489},
    {17, "Parameter Groups", &ORVOLists::ParameterGroups, "LKP_ParameterGroups", "GroupID", "Group", 7439},
};

class TypesListFormTest : public ListsFixture {
protected:
    void open(const ListCase& c, const std::vector<QString>& stored, bool editMode = true)
    {
        current = &c;
        lists.*(c.list) = stored;
        (lists.*(TypesListKindFor(c.listType)->save))();
        form = std::make_unique<TORVOTypesListForm>();
        form->Lists = &lists;
        form->ListType = c.listType;
        form->EditMode = editMode;
        form->FormActivate();
    }

    std::vector<QStringList> table()
    {
        return tableRows(current->table, {QLatin1String(current->idColumn), QLatin1String(current->nameColumn)});
    }
    QListWidget& box() { return *form->ListBox; }
    void select(int row) { box().setCurrentRow(row); }

    // The parameter groups of a small laboratory with their parameters and
    // one stored analysis of each group, the group editor open over them.
    void openGroups(const std::vector<QString>& groups = {"General", "Metals"})
    {
        lists.Parameters = {{1, {}, "Arsenic", {}, {}, "Metals", 1, 0},
                            {2, {}, "Conductivity", {}, {}, "General", 1, 0},
                            {3, {}, "Lead", {}, {}, "Metals", 2, 0}};
        ASSERT_TRUE(lists.SaveParameters());
        for (const char* group : {"Metals", "General"}) {
            const QString key = QStringLiteral("7_%1").arg(catalogue.Count() + 1);
            ASSERT_TRUE(catalogue.Add(test::AnalysisBuilder(key, "R-" + key).Analysed(group))->SaveLab());
        }
        open(kCases[3], groups);
        form->LabResults = &catalogue;
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // Renames a line as a user does: F2 on it, the new name, Enter.
    void rename(int row, const QString& text)
    {
        select(row);
        box().setFocus();
        QTest::keyClick(&box(), Qt::Key_F2);
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The line moves to its place, and the closed editor goes, as an
        // event loop would have them between two keys.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    std::vector<QStringList> parameterGroups()
    {
        return tableRows(Tables::Parameters, {QStringLiteral("Parameter"), QStringLiteral("Group")});
    }
    std::vector<QStringList> selections()
    {
        return tableRows(Tables::Lab, {QStringLiteral("LabSampleID"), QStringLiteral("Parameters")});
    }

    LabResultList catalogue{&context};

    const ListCase* current = nullptr;
    std::unique_ptr<TORVOTypesListForm> form;
};

}  // namespace

TEST(TypesList, CaseBlindOrderKeepsEqualNamesInTheirOrder)
{
    EXPECT_EQ(SortedTypeNames({"beta", "Alpha", "", "alpha", "Gamma", "ALPHA"}),
              (QStringList{"", "Alpha", "alpha", "ALPHA", "beta", "Gamma"}));
    EXPECT_EQ(TypeNameInsertPosition({"", "alpha", "Beta"}, QString()), 1);
    EXPECT_EQ(TypeNameInsertPosition({"", "alpha", "Beta"}, QStringLiteral("b")), 2);
    EXPECT_EQ(TypeNameInsertPosition({"", "alpha", "Beta"}, QStringLiteral("ALPHA")), 2);
    EXPECT_EQ(TypesListKindFor(6), nullptr);
}

// A line edited in place renames the name it was filled with; a name is
// gone only when no line shows it any more.
TEST(TypesList, EditedLinesRenameOrRemoveTheNamesTheyWereFilledWith)
{
    const std::optional<QString> added;
    struct Case {
        const char* what;
        std::vector<QString> filled;
        std::vector<TypeLine> lines;
        GroupRenames renamed;
        QStringList removed;
    };
    const Case cases[] = {
        {"unchanged", {"A", "B"}, {{"A", "A"}, {"B", "B"}}, {}, {}},
        {"renamed", {"A", "B"}, {{"B", "B"}, {"C", "A"}}, {{"A", "C"}}, {}},
        {"swapped", {"A", "B"}, {{"A", "B"}, {"B", "A"}}, {{"A", "B"}, {"B", "A"}}, {}},
        {"removed", {"A", "B"}, {{"B", "B"}}, {}, {"A"}},
        {"removed while a new line shows it", {"A", "B"}, {{"A", added}, {"B", "B"}}, {}, {}},
        {"one of two equal lines renamed", {"A", "A"}, {{"A", "A"}, {"C", "A"}}, {}, {}},
        {"both of two equal lines renamed", {"A", "A"}, {{"C", "A"}, {"D", "A"}}, {{"A", "C"}}, {}},
        {"renamed, and a new line takes the old name", {"A"}, {{"A", added}, {"C", "A"}}, {{"A", "C"}}, {}},
        {"renamed to an empty text", {"A"}, {{"", "A"}}, {{"A", ""}}, {}},
    };
    for (const Case& c : cases) {
        const TypeNameChanges changes = ChangedTypeNames(c.filled, c.lines);
        EXPECT_EQ(changes.Renamed, c.renamed) << c.what;
        EXPECT_EQ(changes.Removed, c.removed) << c.what;
    }
}

TEST_F(TypesListFormTest, EachListCodeShowsSavesAndHelpsWithItsOwnList)
{
    for (const ListCase& c : kCases) {
        open(c, {"zinc", "Lead", "arsenic"});
        EXPECT_EQ(form->windowTitle(), QLatin1String(c.caption)) << c.listType;
        EXPECT_EQ(form->lines(), (QStringList{"arsenic", "Lead", "zinc"})) << c.listType;
        EXPECT_TRUE(form->AddBtn->isVisibleTo(form.get()));

        // A new line typed in just before OK is stored in its sorted place.
        form->AddBtnClick();
        box().item(0)->setText(QStringLiteral("Chrome"));
        form->OkBtnClick();
        EXPECT_EQ(form->result(), QDialog::Accepted);
        // Stored in alphabetical order; each entry's ID is its position.
        const std::vector<QString> expected = {"arsenic", "Chrome", "Lead", "zinc"};
        EXPECT_EQ(lists.*(c.list), expected) << c.listType;
        EXPECT_EQ(table(), (std::vector<QStringList>{{"1", "arsenic"}, {"2", "Chrome"}, {"3", "Lead"}, {"4", "zinc"}}))
            << c.listType;

        opened.clear();
        form->HelpBtnClick();
        EXPECT_EQ(opened, std::vector<QString>{QString::number(c.help) + QStringLiteral(".html")});
    }
    EXPECT_TRUE(prompts.requests().empty());
}

// Typing on a line edits it as the grids' cells are edited, and Enter moves
// on to the next line, so F2 (or typing), Enter, typing, Enter changes two
// lines; the dialog stays open and OK stores both in their sorted places.
TEST_F(TypesListFormTest, TypeEnterTypeEnterChangesTwoLinesAndOkStoresThem)
{
    // Keys go where the keyboard focus is, as they would from a user.
    auto typeLine = [](const QString& text) {
        for (const QChar c : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The editor's queued commit and the move down, then the line's
        // move to its sorted place.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    };
    for (const ListCase& c : kCases) {
        SCOPED_TRACE(c.caption);
        open(c, {"Box 1", "Box 2", "Box 3"});
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QTest::mouseClick(box().viewport(), Qt::LeftButton, {}, box().visualItemRect(box().item(0)).center());
        ASSERT_EQ(box().currentRow(), 0);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        typeLine(QStringLiteral("Shelf A"));
        typeLine(QStringLiteral("Shelf B"));
        ASSERT_TRUE(form->isVisible()) << "Enter closed the dialog";
        EXPECT_EQ(form->lines(), (QStringList{"Box 3", "Shelf A", "Shelf B"}));

        QTest::mouseClick(form->OkBtn, Qt::LeftButton);
        EXPECT_EQ(form->result(), QDialog::Accepted);
        EXPECT_EQ(table(), (std::vector<QStringList>{{"1", "Box 3"}, {"2", "Shelf A"}, {"3", "Shelf B"}}));
    }
    EXPECT_TRUE(prompts.requests().empty());
}

TEST_F(TypesListFormTest, FormLayout)
{
    open(kCases[0], {});
    EXPECT_EQ(form->AddBtn->text(), QStringLiteral("Add"));
    EXPECT_EQ(form->AddBtn->toolTip(), QStringLiteral("Add new"));
    EXPECT_EQ(form->RemoveBtn->text(), QStringLiteral("Remove"));
    EXPECT_EQ(form->RemoveBtn->toolTip(), QStringLiteral("Delete selected"));
    EXPECT_EQ(TORVOTypesListForm().windowTitle(), QStringLiteral("Types"));
}

TEST_F(TypesListFormTest, AddTwiceStoresTwoEmptyEntriesAndDuplicatesStayAsTheyAre)
{
    open(kCases[3], {"Metals", "metals"});
    form->AddBtnClick();
    form->AddBtnClick();
    EXPECT_EQ(box().currentRow(), 1);  // an empty line sorts first
    form->OkBtnClick();
    const std::vector<QString> expected = {"", "", "Metals", "metals"};
    EXPECT_EQ(lists.ParameterGroups, expected);
    EXPECT_EQ(table().size(), 4u);
}

TEST_F(TypesListFormTest, ARenamedLineMovesToItsSortedPlace)
{
    open(kCases[2], {"Fridge", "Shelf"});
    select(0);
    box().item(0)->setText(QStringLiteral("Vault"));
    QCoreApplication::processEvents();
    EXPECT_EQ(form->lines(), (QStringList{"Shelf", "Vault"}));
    ASSERT_NE(box().currentItem(), nullptr);
    EXPECT_EQ(box().currentItem()->text(), QStringLiteral("Vault"));
}

TEST_F(TypesListFormTest, RemoveDeletesOnlyASelectedLine)
{
    open(kCases[1], {"Air", "Courier", "Post"});
    box().clearSelection();
    form->RemoveBtnClick();
    EXPECT_EQ(form->lines().size(), 3);
    select(1);
    form->RemoveBtnClick();
    EXPECT_EQ(form->lines(), (QStringList{"Air", "Post"}));
    form->OkBtnClick();
    EXPECT_EQ(table(), (std::vector<QStringList>{{"1", "Air"}, {"2", "Post"}}));
}

TEST_F(TypesListFormTest, CancelOnlyCloses)
{
    open(kCases[0], {"Burial", "Incineration"});
    lists.DisposalMethods.push_back(QStringLiteral("Not saved"));  // what Cancel must leave alone
    form->AddBtnClick();
    select(1);
    form->RemoveBtnClick();
    form->CancelBtn->click();
    EXPECT_EQ(form->result(), QDialog::Rejected);
    const std::vector<QString> expected = {"Burial", "Incineration", "Not saved"};
    EXPECT_EQ(lists.DisposalMethods, expected);
    EXPECT_EQ(table(), (std::vector<QStringList>{{"1", "Burial"}, {"2", "Incineration"}}));
}

TEST_F(TypesListFormTest, WithoutEditModeOrAKnownListNothingIsSaved)
{
    open(kCases[0], {"Burial"}, false);
    EXPECT_FALSE(form->AddBtn->isVisibleTo(form.get()));
    EXPECT_FALSE(form->RemoveBtn->isVisibleTo(form.get()));
    EXPECT_FALSE(box().item(0)->flags() & Qt::ItemIsEditable);
    lists.DisposalMethods.clear();
    form->OkBtnClick();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(table().size(), 1u);

    TORVOTypesListForm unknown;
    unknown.Lists = &lists;
    unknown.ListType = 6;
    unknown.FormActivate();
    EXPECT_EQ(unknown.windowTitle(), QStringLiteral("Types"));
    EXPECT_EQ(unknown.ListBox->count(), 0);
    unknown.OkBtnClick();
    unknown.HelpBtnClick();
    EXPECT_EQ(unknown.result(), QDialog::Accepted);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(table().size(), 1u);
}

// A parameter group renamed in place takes its parameters and the stored
// analyses of it along, in the database and in the catalogue in memory, so
// that the parameters dialog and the lab editor still find them.
TEST_F(TypesListFormTest, ARenamedGroupTakesItsParametersAndAnalysesAlong)
{
    ASSERT_NO_FATAL_FAILURE(openGroups());
    rename(1, QStringLiteral("Heavy Metals"));
    EXPECT_EQ(form->lines(), (QStringList{"General", "Heavy Metals"}));
    QTest::mouseClick(form->OkBtn, Qt::LeftButton);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_TRUE(prompts.requests().empty());

    EXPECT_EQ(table(), (std::vector<QStringList>{{"1", "General"}, {"2", "Heavy Metals"}}));
    EXPECT_EQ(parameterGroups(), (std::vector<QStringList>{{"Arsenic", "Heavy Metals"},
                                                           {"Conductivity", "General"},
                                                           {"Lead", "Heavy Metals"}}));
    EXPECT_EQ(selections(), (std::vector<QStringList>{{"7_1", "Heavy Metals"}, {"7_2", "General"}}));
    EXPECT_EQ(catalogue[0].GetParameters(), QStringLiteral("Heavy Metals"));
    EXPECT_EQ(catalogue[0].GetLabData().Parameters, QStringLiteral("Heavy Metals"));

    TORVOParametersForm parameters;
    parameters.Lists = &lists;
    parameters.FormActivate();
    parameters.GroupComboBox->setCurrentIndex(parameters.GroupComboBox->findText(QStringLiteral("Heavy Metals")));
    parameters.GroupComboBoxChange();
    QStringList names;
    for (const QStringList& row : GridRows(*parameters.ParameterGrid))
        names << row.value(0);
    EXPECT_EQ(names, (QStringList{"Arsenic", "Lead"}));
}

// Two groups that swap their names swap their parameters and analyses too;
// the other plain lists rename nothing else.
TEST_F(TypesListFormTest, GroupsThatSwapTheirNamesSwapTheirParametersAndAnalyses)
{
    ASSERT_NO_FATAL_FAILURE(openGroups());
    rename(0, QStringLiteral("Metals"));
    rename(1, QStringLiteral("General"));
    QTest::mouseClick(form->OkBtn, Qt::LeftButton);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(parameterGroups(),
              (std::vector<QStringList>{{"Arsenic", "General"}, {"Conductivity", "Metals"}, {"Lead", "General"}}));
    EXPECT_EQ(selections(), (std::vector<QStringList>{{"7_1", "General"}, {"7_2", "Metals"}}));

    open(kCases[2], {"Metals"});
    select(0);
    box().item(0)->setText(QStringLiteral("Vault"));
    form->OkBtnClick();
    EXPECT_EQ(selections(), (std::vector<QStringList>{{"7_1", "General"}, {"7_2", "Metals"}}));
    EXPECT_EQ(lists.Parameters[1].Group, QStringLiteral("Metals"));
}

// A group that parameters use is not removed: Remove says how many use it
// and keeps its line, and Ok refuses a list in which no line shows it any
// more, saving nothing. A group that no parameter uses goes.
TEST_F(TypesListFormTest, AGroupThatParametersUseIsNotRemoved)
{
    ASSERT_NO_FATAL_FAILURE(openGroups({"General", "Metals", "Organics"}));
    const struct {
        const char* group;
        const char* message;
    } refused[] = {
        {"Metals",
         "The parameter group \"Metals\" cannot be removed: 2 parameters use it. Move them to another group "
         "first."},
        {"General",
         "The parameter group \"General\" cannot be removed: 1 parameter uses it. Move it to another "
         "group first."},
    };
    for (const auto& c : refused) {
        prompts.clear();
        select(int(form->lines().indexOf(QLatin1String(c.group))));
        QTest::mouseClick(form->RemoveBtn, Qt::LeftButton);
        ASSERT_EQ(prompts.requests().size(), 1u) << c.group;
        EXPECT_EQ(prompts.requests()[0].text, QLatin1String(c.message));
        EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("Parameter Groups"));
        EXPECT_EQ(prompts.requests()[0].icon, PromptIcon::Warning);
        EXPECT_EQ(form->lines(), (QStringList{"General", "Metals", "Organics"}));
    }
    prompts.clear();
    select(2);
    QTest::mouseClick(form->RemoveBtn, Qt::LeftButton);
    EXPECT_TRUE(prompts.requests().empty());
    EXPECT_EQ(form->lines(), (QStringList{"General", "Metals"}));

    // A new line takes the name, so the old line may go; then the new line
    // is renamed, and no line shows the name any more.
    form->AddBtnClick();
    QListWidgetItem* added = box().currentItem();
    added->setText(QStringLiteral("Metals"));
    QCoreApplication::processEvents();
    for (int row = 0; row < box().count(); ++row) {
        if (box().item(row) != added && box().item(row)->text() == QLatin1String("Metals"))
            select(row);
    }
    QTest::mouseClick(form->RemoveBtn, Qt::LeftButton);
    EXPECT_TRUE(prompts.requests().empty());
    added->setText(QStringLiteral("Metalloids"));
    QTest::mouseClick(form->OkBtn, Qt::LeftButton);
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_EQ(prompts.requests()[0].text, QLatin1String(refused[0].message));
    EXPECT_EQ(form->result(), 0);
    EXPECT_EQ(table(), (std::vector<QStringList>{{"1", "General"}, {"2", "Metals"}, {"3", "Organics"}}));
    EXPECT_EQ(parameterGroups(),
              (std::vector<QStringList>{{"Arsenic", "Metals"}, {"Conductivity", "General"}, {"Lead", "Metals"}}));
    EXPECT_EQ(selections(), (std::vector<QStringList>{{"7_1", "Metals"}, {"7_2", "General"}}));
}
