#include "ListsFixture.h"

#include "lists/CountryCodeForm.h"
#include "lists/ListGrid.h"
#include "platform/ui/DialogRunner.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace orvo;
using orvo::test::ListsFixture;

namespace {

class CountryCodeFormTest : public ListsFixture {
protected:
    // The country codes as the table holds them, loaded into the lists.
    void open(const std::vector<std::pair<const char*, int>>& codes)
    {
        for (const auto& [country, code] : codes)
            db->prepare(QStringLiteral("INSERT INTO \"LKP_CountryCodes\" (\"Country\", \"Code\") VALUES (?, ?)"))
                .bindAll(QString::fromUtf8(country), code)
                .run();
        lists.LoadCountryCodes();
        form = std::make_unique<TORVOCountryCodeForm>();
        form->Lists = &lists;
        form->FormActivate();
    }

    std::unique_ptr<TORVOCountryCodeForm> form;
};

}  // namespace

TEST_F(CountryCodeFormTest, ShowsTheListInStoredOrderReadOnly)
{
    open({{"Sweden", 46}, {"Canada", 1}, {"Österreich", 43}});
    QTableWidget& grid = *form->CountryGrid;
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Select Country Code"));
    EXPECT_EQ(grid.horizontalHeaderItem(0)->text(), QStringLiteral("Country"));
    EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), QStringLiteral("Code"));
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(GridRows(grid), (std::vector<QStringList>{{"Sweden", "46"}, {"Canada", "1"}, {"Österreich", "43"}}));
    EXPECT_FALSE(grid.item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(grid.item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(grid.item(0, 1)->textAlignment(), int(Qt::AlignCenter));
    EXPECT_EQ(form->Code, 0);
}

// The two columns share the grid's width: nothing to scroll sideways, and
// the codes and the countries show whole.
TEST_F(CountryCodeFormTest, TheColumnsFitWithoutASidewaysScrollBar)
{
    std::vector<std::pair<const char*, int>> codes;
    for (int i = 0; i < 40; ++i)
        codes.push_back({i == 7 ? "Saint Vincent and the Grenadines" : "Sweden", 1000 + i});
    open(codes);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QTableWidget& grid = *form->CountryGrid;
    EXPECT_FALSE(grid.horizontalScrollBar()->isVisible());
    EXPECT_EQ(grid.horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(grid.columnWidth(1), grid.fontMetrics().horizontalAdvance(QStringLiteral("1039")));
    EXPECT_GT(grid.columnWidth(0), grid.fontMetrics().horizontalAdvance(QStringLiteral("Saint Vincent and the")));
}

TEST_F(CountryCodeFormTest, OkReturnsTheCodeOfTheCurrentRowAlsoWhenNeverMoved)
{
    open({{"Sweden", 46}, {"Canada", 1}});
    form->OkBtn->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->Code, 46);

    TORVOCountryCodeForm other;
    other.Lists = &lists;
    other.FormActivate();
    other.CountryGrid->setCurrentCell(1, 0);
    other.OkBtnClick();
    EXPECT_EQ(other.Code, 1);
}

TEST_F(CountryCodeFormTest, DoubleClickChoosesAndCloses)
{
    open({{"Sweden", 46}, {"Canada", 1}});
    form->CountryGrid->setCurrentCell(1, 1);
    form->CountryGridDblClick();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->Code, 1);
}

// A picker's grid is read-only, so Enter on it chooses the current row as
// OK does; it does not move down as in a grid that is typed into.
TEST_F(CountryCodeFormTest, EnterOnTheGridChoosesTheCurrentRow)
{
    open({{"Sweden", 46}, {"Canada", 1}, {"Chile", 56}});
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->CountryGrid->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->Code, 1);
}

// With no country in the list there is nothing to choose: OK keeps the
// dialog open, and Cancel returns with the code unchanged.
TEST_F(CountryCodeFormTest, AnEmptyListChoosesNothing)
{
    open({});
    EXPECT_EQ(form->CountryGrid->rowCount(), 0);
    bool accepted = false;
    QObject::connect(form.get(), &QDialog::accepted, [&] { accepted = true; });
    form->OkBtnClick();
    EXPECT_FALSE(accepted);
    form->CancelBtn->click();
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(form->Code, 0);
    EXPECT_TRUE(prompts.requests().empty());
}

TEST_F(CountryCodeFormTest, HelpOpensItsPage)
{
    open({});
    form->HelpBtnClick();
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("7560.html")});
}

// As a caller runs it: the dialog is shown (first fill), the person picks a
// row, and the caller gets that row's code; Cancel gives nothing.
TEST_F(CountryCodeFormTest, PickCountryCodeReturnsTheChosenCode)
{
    open({{"Sweden", 46}, {"Canada", 1}, {"Japan", 81}});
    for (const bool confirm : {true, false}) {
        ScopedDialogRunner runner([&](QDialog& dialog) {
            auto& picker = static_cast<TORVOCountryCodeForm&>(dialog);
            EXPECT_EQ(ORVOCountryCodeForm, &picker);
            dialog.show();
            picker.CountryGrid->setCurrentCell(2, 0);
            (confirm ? picker.OkBtn : picker.CancelBtn)->click();
            return dialog.result();
        });
        EXPECT_EQ(PickCountryCode(nullptr, &lists), confirm ? std::optional<int>(81) : std::nullopt) << confirm;
    }
}
