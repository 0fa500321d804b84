// Every grid editor from the keyboard alone, with real key events on a shown
// dialog: Add, type, Tab, type, Enter. The typed row must stay in the grid,
// Enter must not close the dialog, and OK must store the row. Typing down a
// column (type, Enter, type) fills two rows, and Add on a grid longer than it
// shows brings the new row into view.
#include "ListsFixture.h"

#include "lists/ContainerForm.h"
#include "lists/CriteriaLimitsForm.h"
#include "lists/LabResultDescriptorsForm.h"
#include "lists/ListGrid.h"
#include "lists/MethodsForm.h"
#include "lists/ParametersForm.h"
#include "lists/RegLimitsForm.h"
#include "lists/RegulationsForm.h"
#include "lists/StoragePeriodsForm.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <memory>

using namespace orvo;
using orvo::test::ListsFixture;

namespace {

struct WalkCase {
    const char* name;
    // Creates the dialog over the lists (mode members set).
    std::function<std::unique_ptr<TORVOListDialog>()> create;
    const char* grid;
    const char* first;   // typed into the first editable cell
    const char* second;  // typed into the cell that Tab leads to
    // Where the row must be stored: the table, and the columns with the texts
    // they must hold (a drop-down stores the entry that the typing chose).
    const char* table;
    const char* firstColumn;
    const char* secondColumn;
    const char* secondStored;
    // Typed into the first editable cell of the row below, after Enter.
    const char* below;
    // A cell the walk does not reach but OK needs (column, text); -1: none.
    int otherColumn = -1;
    const char* otherText = "";
};

void PrintTo(const WalkCase& c, std::ostream* out)
{
    *out << c.name;
}

template <typename Form>
std::function<std::unique_ptr<TORVOListDialog>()> Make(std::function<void(Form&)> setUp = {})
{
    return [setUp] {
        auto form = std::make_unique<Form>();
        if (setUp)
            setUp(*form);
        return std::unique_ptr<TORVOListDialog>(std::move(form));
    };
}

const WalkCase kWalks[] = {
    {"PreparationMethods", Make<TORVOMethodsForm>([](auto& f) { f.MethodType = 2; }), "TypeGrid", "3005A",
     "Acid digestion of waters", Tables::PrepMethods, "Code", "Method", "Acid digestion of waters", "3010A"},
    {"AnalysisMethods", Make<TORVOMethodsForm>([](auto& f) { f.MethodType = 1; }), "TypeGrid", "6010", "ICP AES metals",
     Tables::AnalysisMethods, "Code", "Method", "ICP AES metals", "6020"},
    {"Containers", Make<TORVOContainerForm>(), "ContainerGrid", "Lead", "HDPE bottle", Tables::Containers, "Parameter",
     "Container", "HDPE bottle", "Zinc", 2, "250"},
    {"Parameters", Make<TORVOParametersForm>(), "ParameterGrid", "Copper", "7440-50-8", Tables::Parameters, "Parameter",
     "CASRegistryNumber", "7440-50-8", "Nickel"},
    {"Regulations", Make<TORVORegulationsForm>(), "RegGrid", "WHO", "Drinking water quality", Tables::Regulations,
     "Organization", "Description", "Drinking water quality", "EU"},
    {"RegulationLimits", Make<TORVORegLimitsForm>(), "LimitGrid", "Table 2", "Ground water", Tables::RegLimits,
     "Description", "Matrix", "Ground water", "Table 3"},
    {"StoragePeriods", Make<TORVOStoragePeriodsForm>(), "StorageGrid", "3.5", "w", Tables::StoragePeriods,
     "StoragePeriod", "Units", "weeks", "15"},
    {"CriteriaLimits", Make<TORVOCriteriaLimitsForm>(), "LimitGrid", "Zinc", "7440", Tables::ParameterCriteriaLimits,
     "Parameter", "CASRegistryNumber", "7440-66-6", "Lead"},
    {"Descriptors", Make<TORVOLabResultDescriptorsForm>(), "DescriptorGrid", "Colour", "L",
     Tables::LabResultDescriptors, "Descriptor", "Type", "1", "Odour"},
};

class GridKeyboardTest : public ListsFixture, public ::testing::WithParamInterface<WalkCase> {
protected:
    GridKeyboardTest()
    {
        lists.ParameterGroups = {QStringLiteral("Metals")};
        SParameters lead;
        lead.ParameterID = 5;
        lead.Parameter = QStringLiteral("Lead");
        lead.CASRegistryNumber = QStringLiteral("7439-92-1");
        lead.Group = QStringLiteral("Metals");
        SParameters zinc = lead;
        zinc.ParameterID = 6;
        zinc.Parameter = QStringLiteral("Zinc");
        zinc.CASRegistryNumber = QStringLiteral("7440-66-6");
        lists.Parameters = {lead, zinc};
        lists.Regulations = {{10000, QStringLiteral("EPA"), {}, QStringLiteral("US"), {}, {}, QStringLiteral("Soil")}};
        lists.RegLimits = {{10000, 1, QStringLiteral("Soil"), QStringLiteral("Table 1"), {}, {}, {}}};
        EXPECT_TRUE(lists.SaveTogether({&ORVOLists::SaveParameterGroups, &ORVOLists::SaveParameters,
                                        &ORVOLists::SaveRegulations, &ORVOLists::SaveRegLimits}));
    }

    // Keys go where the keyboard focus is, as they would from a user; a
    // dialog that has closed has no focus left to type into.
    static QWidget* focus()
    {
        QWidget* widget = QApplication::focusWidget();
        if (!widget)
            ADD_FAILURE() << "no widget has the keyboard focus";
        return widget;
    }
    // One key at a time: the first key on a grid opens the cell's editor,
    // which takes the keys after it.
    static void type(const char* text)
    {
        for (const QChar c : QString::fromUtf8(text)) {
            if (QWidget* widget = focus())
                QTest::keyClicks(widget, QString(c));
        }
    }
    static void press(Qt::Key key)
    {
        if (QWidget* widget = focus())
            QTest::keyClick(widget, key);
    }

    // The case's dialog over the lists, shown and active, with its grid and
    // its Add button, at a fixed size.
    void showDialog(const WalkCase& c)
    {
        form = c.create();
        form->Lists = &lists;
        form->resize(600, 400);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        grid = form->findChild<QTableWidget*>(QLatin1String(c.grid));
        add = form->findChild<QPushButton*>(QStringLiteral("AddBtn"));
        ASSERT_TRUE(grid && add);
    }

    int storedRows(const WalkCase& c, const QString& first, const QString& second)
    {
        Statement st = db->prepare(
            QStringLiteral("SELECT count(*) FROM %1 WHERE \"%2\" = ? AND \"%3\" = ?")
                .arg(Quoted(c.table), QLatin1String(c.firstColumn), QLatin1String(c.secondColumn)));
        st.bindAll(first, second);
        st.step();
        return st.integer(0);
    }

    std::unique_ptr<TORVOListDialog> form;
    QTableWidget* grid = nullptr;
    QPushButton* add = nullptr;
};

}  // namespace

TEST_P(GridKeyboardTest, AddTypeTabTypeEnterKeepsTheRowAndOkStoresIt)
{
    const WalkCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(showDialog(c));

    QTest::mouseClick(add, Qt::LeftButton);
    const int row = grid->currentRow();
    type(c.first);
    press(Qt::Key_Tab);
    type(c.second);
    press(Qt::Key_Return);
    QCoreApplication::processEvents();  // the editor's queued commit
    press(Qt::Key_Return);              // a second Enter on the grid itself
    QCoreApplication::processEvents();

    EXPECT_TRUE(form->isVisible()) << "Enter closed the dialog";
    EXPECT_EQ(form->result(), 0);
    ASSERT_GE(row, 0);
    ASSERT_LT(row, grid->rowCount());
    const QStringList texts = GridRowTexts(*grid, row);
    EXPECT_TRUE(texts.contains(QString::fromUtf8(c.first))) << texts.join(QLatin1Char('|')).toStdString();

    if (c.otherColumn >= 0)
        grid->item(row, c.otherColumn)->setText(QString::fromUtf8(c.otherText));
    QTest::mouseClick(form->OkBtn, Qt::LeftButton);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_TRUE(prompts.requests().empty()) << prompts.requests().front().text.toStdString();
    EXPECT_EQ(storedRows(c, QString::fromUtf8(c.first), QString::fromUtf8(c.secondStored)), 1);
}

// Enter in an open cell commits it and moves to the row below, as a
// spreadsheet does, so the next value typed never overwrites the one before.
TEST_P(GridKeyboardTest, TypeEnterTypeFillsTwoRowsOfTheColumn)
{
    const WalkCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(showDialog(c));

    QTest::mouseClick(add, Qt::LeftButton);
    const int row = grid->currentRow();
    const int column = grid->currentColumn();
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_EQ(grid->rowCount(), row + 2);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(row, column)).center());
    type(c.first);
    press(Qt::Key_Return);
    QCoreApplication::processEvents();
    type(c.below);
    press(Qt::Key_Return);
    QCoreApplication::processEvents();

    EXPECT_TRUE(form->isVisible()) << "Enter closed the dialog";
    EXPECT_EQ(grid->item(row, column)->text(), QString::fromUtf8(c.first));
    EXPECT_EQ(grid->item(row + 1, column)->text(), QString::fromUtf8(c.below));
}

// Add on a grid with more rows than it shows: each new row, and the cell
// editor open in it, lies whole inside the grid's visible part, also when the
// grid was just filled and nothing in it is current yet.
TEST_P(GridKeyboardTest, AddShowsTheNewRowAndItsEditorWhole)
{
    ASSERT_NO_FATAL_FAILURE(showDialog(GetParam()));

    auto addAndLook = [&] {
        QTest::mouseClick(add, Qt::LeftButton);
        const QRect visible = grid->viewport()->rect();
        ASSERT_EQ(grid->currentRow(), grid->rowCount() - 1);
        const QRect cell = grid->visualRect(grid->currentIndex());
        EXPECT_TRUE(visible.contains(cell)) << cell.y() << "+" << cell.height() << " in " << visible.height();
        // The open editor, a drop-down included, as a child of the viewport.
        QWidget* editor = QApplication::focusWidget();
        while (editor && editor->parentWidget() != grid->viewport())
            editor = editor->parentWidget();
        ASSERT_NE(editor, nullptr) << "no cell editor is open";
        EXPECT_TRUE(visible.contains(editor->geometry()));
    };
    for (int added = 1; added <= 25; ++added) {
        SCOPED_TRACE(added);
        addAndLook();
    }
    ASSERT_GT(grid->rowCount() * grid->rowHeight(0), grid->viewport()->height()) << "the grid never filled";
    // As a long list opens: at its top, no cell open or current.
    press(Qt::Key_Escape);
    ASSERT_TRUE(form->isVisible());
    grid->setCurrentItem(nullptr);
    grid->scrollToTop();
    SCOPED_TRACE("at the top");
    addAndLook();
}

INSTANTIATE_TEST_SUITE_P(EveryGridEditor, GridKeyboardTest, ::testing::ValuesIn(kWalks),
                         [](const auto& info) { return std::string(info.param.name); });
