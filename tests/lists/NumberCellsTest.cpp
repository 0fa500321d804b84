// The number columns of the list editors, with real keys on a shown dialog:
// a number typed in the user's locale, "." also accepted, is taken as typed;
// a text that does not read ("0,4" or "1,000" where the separator is ".",
// "1.000" where it is ",") is refused on Enter where it stands, the cell keeps its number and the editor
// its typing, and once corrected OK stores the number as typed.
#include "ListsFixture.h"

#include "lists/ContainerForm.h"
#include "lists/CriteriaLimitsForm.h"
#include "lists/StoragePeriodsForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <memory>

using namespace orvo;
using orvo::test::ListsFixture;

namespace {

struct NumberColumn {
    const char* name;
    // Stores the list with one row, whose number shows as `earlier`.
    std::function<void(ORVOLists&)> fill;
    std::function<std::unique_ptr<TORVOListDialog>()> create;
    const char* grid;
    int column;
    const char* earlier;
    // The number of the row as the database holds it.
    std::function<double(ORVOLists&)> stored;
};

void PrintTo(const NumberColumn& c, std::ostream* out)
{
    *out << c.name;
}

template <typename Form>
std::unique_ptr<TORVOListDialog> Make()
{
    return std::make_unique<Form>();
}

const NumberColumn kColumns[] = {
    {"ContainerSize",
     [](ORVOLists& lists) {
         lists.Containers = {{QStringLiteral("Lead"), 250, QStringLiteral("mL"), QStringLiteral("Glass"), {}, {}}};
         lists.SaveContainers();
     },
     Make<TORVOContainerForm>, "ContainerGrid", 2, "250",
     [](ORVOLists& lists) {
         lists.LoadContainers();
         return lists.Containers.at(0).Volume;
     }},
    {"StoragePeriod",
     [](ORVOLists& lists) {
         lists.StoragePeriods = {{1, 30, QStringLiteral("days")}};
         lists.SaveStoragePeriods();
     },
     Make<TORVOStoragePeriodsForm>, "StorageGrid", 0, "30",
     [](ORVOLists& lists) {
         lists.LoadStoragePeriods();
         return lists.StoragePeriods.at(0).StoragePeriod;
     }},
    {"CriteriaLimit",
     [](ORVOLists& lists) {
         lists.Regulations = {{10000, QStringLiteral("EPA"), {}, QStringLiteral("US"), {}, {}, QStringLiteral("Soil")}};
         lists.RegLimits = {{10000, 1, QStringLiteral("Soil"), QStringLiteral("Table 1"), {}, {}, {}}};
         lists.ParameterCriteriaLimits = {
             {10000, 1, 5, QStringLiteral("7439-92-1"), QStringLiteral("Lead"), 5, QStringLiteral("mg/kg")}};
         EXPECT_TRUE(lists.SaveTogether(
             {&ORVOLists::SaveRegulations, &ORVOLists::SaveRegLimits, &ORVOLists::SaveParameterCriteriaLimits}));
     },
     Make<TORVOCriteriaLimitsForm>, "LimitGrid", 2, "5",
     [](ORVOLists& lists) {
         lists.LoadParameterCriteriaLimits();
         return lists.ParameterCriteriaLimits.at(0).CriteriaLimit;
     }},
};

class NumberCellsTest : public ListsFixture, public ::testing::WithParamInterface<NumberColumn> {
protected:
    // Keys go where the keyboard focus is, as they would from a user.
    static void type(const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QCoreApplication::processEvents();  // the editor's queued commit
    }
};

}  // namespace

TEST_P(NumberCellsTest, ATypedNumberIsReadInTheLocaleOrRefusedWhereItStands)
{
    const NumberColumn& column = GetParam();
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    struct Case {
        const QLocale& locale;
        const char* typed;
        const char* refusal;    // nullptr: taken as typed
        const char* corrected;  // typed instead after a refusal
        double stored;
    };
    const Case cases[] = {
        {english, "0,4", "'0,4' is not a valid number. Write numbers like 0.4 or 1500, without thousands separators.",
         "0.4", 0.4},
        {english, "1,000",
         "'1,000' is not a valid number. Write numbers like 0.4 or 1500, without thousands separators.", "1000", 1000},
        {english, "0.4", nullptr, nullptr, 0.4},
        {german, "0,4", nullptr, nullptr, 0.4},
        {german, "0.4", nullptr, nullptr, 0.4},
        // Where "," is the decimal separator, the grouped form has two
        // readings and is refused; other texts with a "." read with it.
        {german, "1.000,5", "'1.000,5' is written with thousands separators. Write it as 1000,5.", "1000,5", 1000.5},
        {german, "1.000",
         "'1.000' can be read as 1000 or as 1,000. Write it as one of them, without thousands separators.", "1000",
         1000},
        {german, "12.345",
         "'12.345' can be read as 12345 or as 12,345. Write it as one of them, without thousands separators.", "12,345",
         12.345},
        {german, "1.000.000", "'1.000.000' is written with thousands separators. Write it as 1000000.", "1000000",
         1000000},
        {german, "1.2345", nullptr, nullptr, 1.2345},
        {german, "0.500", nullptr, nullptr, 0.5},
        {english, "1.000", nullptr, nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.locale.name(), QLatin1String(c.typed)).toStdString());
        QLocale::setDefault(c.locale);
        column.fill(lists);
        prompts.clear();
        std::unique_ptr<TORVOListDialog> form = column.create();
        form->Lists = &lists;
        form->resize(600, 400);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        auto* grid = form->findChild<QTableWidget*>(QLatin1String(column.grid));
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->item(0, column.column)->text(), QLatin1String(column.earlier));
        // A click on the current cell would start the grid's delayed editing,
        // which swallows quick keys: the current cell is typed into as it is.
        const QModelIndex cell = grid->model()->index(0, column.column);
        if (grid->currentIndex() != cell)
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        grid->setFocus();
        type(QString::fromLatin1(c.typed));
        press(Qt::Key_Return);

        QString shown = QString::fromLatin1(c.typed);
        if (c.refusal) {
            ASSERT_EQ(prompts.requests().size(), 1u);
            EXPECT_EQ(prompts.requests()[0].text, QString::fromLatin1(c.refusal));
            EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("Invalid Number"));
            EXPECT_EQ(grid->item(0, column.column)->text(), QLatin1String(column.earlier));
            auto* open = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(open, nullptr) << "the editor closed";
            EXPECT_EQ(open->text(), shown);
            press(Qt::Key_A, Qt::ControlModifier);
            shown = QString::fromLatin1(c.corrected);
            type(shown);
            press(Qt::Key_Return);
        }
        EXPECT_EQ(prompts.requests().size(), c.refusal ? 1u : 0u);
        EXPECT_EQ(grid->item(0, column.column)->text(), shown);
        QTest::mouseClick(form->OkBtn, Qt::LeftButton);
        EXPECT_EQ(form->result(), QDialog::Accepted);
        EXPECT_EQ(column.stored(lists), c.stored);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryNumberColumn, NumberCellsTest, ::testing::ValuesIn(kColumns),
                         [](const auto& info) { return std::string(info.param.name); });
