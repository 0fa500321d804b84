/*
 * Exercises the criteria limits dialog, which shows the parameter limits of one regulation and one
 * limit set at a time, chosen through two drop-downs. The fixture stores regulations, limit sets,
 * parameters and limits, then reloads every list, so saved can compare against what a separate
 * ORVOLists reads from the table. Tests switch groups with the combo boxes, type into cells as a
 * committed edit would, and close with OK or Cancel, checking the in-memory list, the table and
 * the prompts. For pH parameters the limit is edited in the pH entry dialog, which
 * ScopedDialogRunner answers in place of a person.
 */
#include "ListsFixture.h"

#include "lists/CriteriaLimitRows.h"
#include "lists/CriteriaLimitsForm.h"
#include "lists/ListGrid.h"
#include "lists/pHEntryForm.h"
#include "platform/ui/DialogRunner.h"
#include "support/WidgetSupport.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace orvo;
using orvo::test::ListsFixture;

namespace {

// Takes parameter before CAS number and the ID last, then reorders them into the struct's field
// order: regulation, set, ID, CAS, parameter, value, units.
SParameterCriteriaLimits Limit(int reg, int set, const char* parameter, const char* cas, double value,
                               const char* units, int id)
{
    return {reg, set, id, QString::fromUtf8(cas), QString::fromUtf8(parameter), value, QString::fromUtf8(units)};
}

// Only the ID, name and CAS number are set; the other fields keep their defaults.
SParameters Parameter(int id, const char* name, const char* cas)
{
    SParameters p;
    p.ParameterID = id;
    p.Parameter = QString::fromUtf8(name);
    p.CASRegistryNumber = QString::fromUtf8(cas);
    return p;
}

// Two regulations; the first has two limit sets, the second none.
const TParameterCriteriaLimits kStored{
    Limit(10000, 1, "Lead", "7439-92-1", 5, "ug/L", 5),
    Limit(10000, 2, "Zinc", "7440-66-6", 3, "mg/L", 11),
    Limit(10000, 1, "Soil pH (field)", "", 0, "6.5 - 8.5", 7),
};

class CriteriaLimitsFormTest : public ListsFixture {
protected:
    CriteriaLimitsFormTest()
    {
        // Regulation 10000 gets limit sets below; 10001 gets none, which the
        // regulation-without-sets test relies on.
        lists.Regulations = {{10000, "EPA", "", "US", "2020-01-01", "", "Soil standards"},
                             {10001, "CCME", "", "CA", "2019-05-01", "", "Water guidelines"}};
        lists.SaveRegulations();
        // The middle set belongs to regulation 10006 (10001 + 5), which is not stored, so it
        // appears under neither regulation.
        lists.RegLimits = {{10000, 1, "Soil", "Residential", "Fine", "0-1 m", "R"},
                           {10001 + 5, 9, "Other", "", "", "", ""},
                           {10000, 2, "Soil", "Industrial", "Coarse", "0-3 m", "I"}};
        lists.SaveRegLimits();
        // "Lead (dissolved)" shares Lead's CAS number, yet picking that number fills Lead. "pH"
        // and "PH" differ only in case, so one is a pH parameter and the other is not.
        lists.Parameters = {Parameter(5, "Lead", "7439-92-1"),   Parameter(6, "Lead (dissolved)", "7439-92-1"),
                            Parameter(7, "Soil pH (field)", ""), Parameter(8, "pH", ""),
                            Parameter(9, "PH", "x-9"),           Parameter(11, "Zinc", "7440-66-6")};
        lists.SaveParameters();
        lists.ParameterCriteriaLimits = kStored;
        lists.SaveParameterCriteriaLimits();
        // Reloading after the saves puts every list in its stored form, which is what kStored and
        // saved() are compared against.
        lists.LoadAllLists();
    }

    void open()
    {
        // A new form per open, so each pass of a loop starts unactivated.
        form = std::make_unique<TORVOCriteriaLimitsForm>();
        form->Lists = &lists;
        form->FormActivate();
    }

    QTableWidget& grid() { return *form->LimitGrid; }
    std::vector<QStringList> rows() { return GridRows(grid()); }
    void type(int r, int column, const QString& text) { grid().item(r, column)->setText(text); }

    TParameterCriteriaLimits saved()
    {
        ORVOLists fresh(&context);
        fresh.LoadParameterCriteriaLimits();
        return fresh.ParameterCriteriaLimits;
    }

    std::unique_ptr<TORVOCriteriaLimitsForm> form;
};

// The micro sign form of "ug/L", which is how stored "ug" units are shown.
const QString kMicroL = QString::fromUtf8("\u00B5g/L");

}  // namespace

TEST_F(CriteriaLimitsFormTest, FirstActivationShowsTheFirstRegulationAndSet)
{
    open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Criteria Limits"));
    EXPECT_EQ(form->RegComboBox->toolTip(), QStringLiteral("Select regulation to display"));
    EXPECT_EQ(form->LimitComboBox->toolTip(), QStringLiteral("Select limit of regulation"));
    EXPECT_EQ(form->AddBtn->toolTip(), QStringLiteral("Add a new criteria limit"));
    EXPECT_EQ(form->RemoveBtn->toolTip(), QStringLiteral("Remove the selected criteria limit"));
    EXPECT_EQ(form->FooterLabel->text(), QStringLiteral("      0 = No limit assigned"));
    QStringList headers;
    for (int c = 0; c < grid().columnCount(); ++c)
        headers << grid().horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers, (QStringList{"Parameter", "CAS Registry Number", "Limit", "Units", "ParameterID"}));
    EXPECT_TRUE(grid().isColumnHidden(kLimitParameterIDColumn));

    EXPECT_EQ(form->RegID, 10000);
    EXPECT_EQ(form->LimitID, 1);
    EXPECT_EQ(form->RegComboBox->count(), 2);
    ASSERT_EQ(form->LimitComboBox->count(), 2);
    // The set's fields are joined in an order unlike their stored one: description, matrix,
    // texture, code, then depth.
    EXPECT_EQ(form->LimitComboBox->currentText(), QStringLiteral("Residential, Soil, Fine, R, 0-1 m"));
    EXPECT_TRUE(grid().isEnabled());
    // Set 1 holds Lead and the pH row; Zinc is in set 2. The pH row's range text is kept in its
    // stored units and shows in the Limit column, with "pH units" shown as its units.
    EXPECT_EQ(rows(), (std::vector<QStringList>{{"Lead", "7439-92-1", "5", kMicroL, "5"},
                                                {"Soil pH (field)", "", "6.5 - 8.5", "pH units", "7"}}));

    // Later activations (when the pH dialog closes) fill nothing.
    type(0, kLimitValueColumn, QStringLiteral("6"));
    // A second activation leaves the typed "6" in place instead of refilling the grid.
    form->FormActivate();
    EXPECT_EQ(grid().item(0, kLimitValueColumn)->text(), QStringLiteral("6"));
}

// The two drop-downs open lists as wide as their columns, however narrow
// the closed boxes and however long the texts.
TEST_F(CriteriaLimitsFormTest, DropDownListsAreAsWideAsTheirColumns)
{
    // Long descriptions that would be cut off if each drop-down list were only as wide as its
    // closed box.
    lists.Regulations[0].Description = QStringLiteral(
        "Soil, Ground Water and Sediment Standards for Use under Part XV.1 of the Act");
    lists.RegLimits[0].Description = QStringLiteral("Residential/Parkland/Institutional Property Use, Potable");
    open();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    test::ExpectPopupColumnsFit(*form->RegComboBox);
    test::ExpectPopupColumnsFit(*form->LimitComboBox);
}

TEST_F(CriteriaLimitsFormTest, SwitchingSetsKeepsEditsAndCancelRestoresTheTable)
{
    open();
    type(0, kLimitValueColumn, QStringLiteral("4.5"));
    // Switching to set 2 keeps set 1's edit in memory; switching back shows "4.5" again.
    form->LimitComboBox->setCurrentIndex(1);
    EXPECT_EQ(form->LimitID, 2);
    EXPECT_EQ(rows(), (std::vector<QStringList>{{"Zinc", "7440-66-6", "3", "mg/L", "11"}}));
    form->LimitComboBox->setCurrentIndex(0);
    EXPECT_EQ(grid().item(0, kLimitValueColumn)->text(), QStringLiteral("4.5"));
    form->CancelBtn->click();
    EXPECT_EQ(form->result(), QDialog::Rejected);
    // Cancel restores both the in-memory list and the table to the stored limits.
    EXPECT_EQ(lists.ParameterCriteriaLimits, kStored);
    EXPECT_EQ(saved(), kStored);
}

// The group edited last ends up at the end of the list, in grid order; the
// micro sign replaces "ug", and a pH limit is kept as its text with 0.
TEST_F(CriteriaLimitsFormTest, OkStoresTheShownGroupAtTheEnd)
{
    open();
    form->AddBtnClick();
    // "pH" is a pH parameter, so its limit "< 9" is stored as text with a value of 0, and the name
    // fills in ID 8.
    type(2, kLimitParameterColumn, QStringLiteral("pH"));
    type(2, kLimitValueColumn, QStringLiteral("< 9"));
    form->OkBtn->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // Zinc, from the untouched set 2, comes first; set 1 follows in grid order, and Lead's units
    // are now stored with the micro sign.
    const TParameterCriteriaLimits expected{
        Limit(10000, 2, "Zinc", "7440-66-6", 3, "mg/L", 11),
        Limit(10000, 1, "Lead", "7439-92-1", 5, "\u00B5g/L", 5),
        Limit(10000, 1, "Soil pH (field)", "", 0, "6.5 - 8.5", 7),
        Limit(10000, 1, "pH", "", 0, "< 9", 8),
    };
    EXPECT_EQ(saved(), expected);
    EXPECT_EQ(lists.ParameterCriteriaLimits, expected);
    EXPECT_TRUE(prompts.requests().empty());
}

TEST_F(CriteriaLimitsFormTest, PHParametersByName)
{
    // "pH" counts only as a separate word in exact case: "PH" and "pH7" are not pH parameters.
    for (const auto& [name, pH] : std::vector<std::pair<const char*, bool>>{{"pH", true},
                                                                            {"Soil pH (field)", true},
                                                                            {"pH (lab)", true},
                                                                            {"PH", false},
                                                                            {"pH7", false},
                                                                            {"Lead", false},
                                                                            {"", false}})
        EXPECT_EQ(IsPHParameter(QString::fromUtf8(name)), pH) << name;
    EXPECT_EQ(NormaliseUnits(QStringLiteral("ug/kg")), QString::fromUtf8("\u00B5g/kg"));
    // Not every unit beginning with "ug" is rewritten; "ug/G" stays as it was.
    EXPECT_EQ(NormaliseUnits(QStringLiteral("ug/G")), QStringLiteral("ug/G"));
    EXPECT_EQ(NormaliseUnits(QStringLiteral("mg/L")), QStringLiteral("mg/L"));
}

// Selecting the limit of a pH row opens the pH dialog over the cell's text;
// its units cannot be selected; ordinary rows open nothing.
TEST_F(CriteriaLimitsFormTest, PHLimitCellsAreEditedInTheirDialog)
{
    open();
    std::vector<QString> shown;
    bool confirm = true;
    // Records the two values the dialog opens with, then sets the upper one to 9 and confirms or
    // cancels as the current value of confirm says.
    ScopedDialogRunner runner([&](QDialog& dialog) {
        auto& entry = static_cast<TORVOpHEntryForm&>(dialog);
        shown.push_back(entry.Value1Edit->text() + QLatin1Char('|') + entry.Value2Edit->text());
        dialog.show();
        entry.Value2Edit->setText(QStringLiteral("9"));
        (confirm ? entry.OkBtn : entry.CancelBtn)->click();
        return dialog.result();
    });
    grid().setCurrentCell(0, kLimitParameterColumn);
    // The pH row's units cell cannot be selected, so the current cell stays on row 0's parameter.
    grid().setCurrentCell(1, kLimitUnitsColumn);
    EXPECT_EQ(grid().currentRow(), 0);
    EXPECT_EQ(grid().currentColumn(), kLimitParameterColumn);
    EXPECT_FALSE(grid().item(1, kLimitUnitsColumn)->flags() & Qt::ItemIsEditable);

    confirm = false;
    // Cancelling the dialog leaves the cell's text unchanged.
    grid().setCurrentCell(1, kLimitValueColumn);
    EXPECT_EQ(grid().item(1, kLimitValueColumn)->text(), QStringLiteral("6.5 - 8.5"));
    EXPECT_EQ(grid().currentColumn(), kLimitValueColumn);
    confirm = true;
    // Leaving the pH row's limit and selecting it again opens the dialog a second time; Lead's
    // limit opens none.
    grid().setCurrentCell(0, kLimitValueColumn);  // Lead: no dialog
    grid().setCurrentCell(1, kLimitValueColumn);
    EXPECT_EQ(grid().item(1, kLimitValueColumn)->text(), QStringLiteral("6.5 - 9"));
    // Both openings split "6.5 - 8.5" into 6.5 and 8.5, since the cancelled entry changed nothing.
    EXPECT_EQ(shown, (std::vector<QString>{"6.5|8.5", "6.5|8.5"}));
    // The form stays marked as activated after the pH dialogs close.
    EXPECT_TRUE(form->Activated);
}

TEST_F(CriteriaLimitsFormTest, PickingANameOrCASNumberFillsTheParameter)
{
    open();
    struct Case {
        int column;
        const char* text;
        QStringList row;
    };
    // A CAS number fills in the name and ID, a known name fills in the CAS number and ID, and an
    // unknown name clears both, leaving ID 0.
    for (const Case& c :
         {Case{kLimitCASColumn, "7439-92-1", {"Lead", "7439-92-1", "0", "", "5"}},
          Case{kLimitParameterColumn, "Lead (dissolved)", {"Lead (dissolved)", "7439-92-1", "0", "", "6"}},
          Case{kLimitParameterColumn, "Unknown", {"Unknown", "", "0", "", "0"}}}) {
        form->AddBtnClick();
        const int r = grid().currentRow();
        type(r, c.column, QString::fromUtf8(c.text));  // as the drop-down editor commits it
        EXPECT_EQ(GridRowTexts(grid(), r), c.row) << c.text;
    }
    // Picking "PH" is an ordinary parameter: its limit stays a number.
    form->AddBtnClick();
    type(grid().currentRow(), kLimitParameterColumn, QStringLiteral("pH"));
    // The limit of the "pH" row is not editable in the grid; it is edited only through the pH
    // dialog.
    EXPECT_FALSE(grid().item(grid().currentRow(), kLimitValueColumn)->flags() & Qt::ItemIsEditable);
}

TEST_F(CriteriaLimitsFormTest, AddAndRemoveOnAnEmptyGroup)
{
    open();
    // Set 2 holds only Zinc, so removing its one row leaves the group empty.
    form->LimitComboBox->setCurrentIndex(1);
    grid().setCurrentCell(0, kLimitParameterColumn);
    form->RemoveBtnClick();  // the only row: the placeholder comes back
    EXPECT_FALSE(grid().isEnabled());
    EXPECT_EQ(rows(), std::vector<QStringList>{CriteriaLimitPlaceholder()});
    form->AddBtnClick();
    EXPECT_TRUE(grid().isEnabled());
    EXPECT_EQ(rows(), (std::vector<QStringList>{{"", "", "0", "", "0"}}));
    // This row has a limit but no parameter, and the next added row has neither, so neither is
    // stored.
    type(0, kLimitValueColumn, QStringLiteral("12"));  // a limit without a parameter is dropped
    form->AddBtnClick();
    EXPECT_EQ(grid().rowCount(), 2);
    form->OkBtnClick();
    // Set 1 was stored when set 2 was chosen; set 2 is gone.
    const TParameterCriteriaLimits expected{Limit(10000, 1, "Lead", "7439-92-1", 5, "\u00B5g/L", 5), kStored[2]};
    EXPECT_EQ(saved(), expected);
}

TEST_F(CriteriaLimitsFormTest, ARegulationWithoutSetsShowsThePlaceholder)
{
    open();
    type(0, kLimitValueColumn, QStringLiteral("1"));
    // Moves to the regulation with no sets while holding an edit in set 1, which must survive the
    // round trip.
    form->RegComboBox->setCurrentIndex(1);
    EXPECT_EQ(form->RegID, 10001);
    // With no sets the limit ID becomes -1 and the set drop-down is empty.
    EXPECT_EQ(form->LimitID, -1);
    EXPECT_EQ(form->LimitComboBox->count(), 0);
    EXPECT_EQ(form->LimitComboBox->currentText(), QString());
    EXPECT_FALSE(grid().isEnabled());
    EXPECT_EQ(rows(), std::vector<QStringList>{CriteriaLimitPlaceholder()});
    EXPECT_TRUE(form->Activated);
    // No limit set, nowhere to add: Add is off, and even run it adds nothing
    // that could be stored under LimitID -1.
    EXPECT_FALSE(form->AddBtn->isEnabled());
    form->AddBtnClick();
    EXPECT_FALSE(grid().isEnabled());
    form->RegComboBox->setCurrentIndex(0);
    EXPECT_TRUE(form->AddBtn->isEnabled());
    EXPECT_EQ(form->LimitID, 1);
    EXPECT_EQ(grid().item(0, kLimitValueColumn)->text(), QStringLiteral("1"));
    form->OkBtnClick();
    // Same count as stored: the edited Lead limit replaces its old row, and no row is added under
    // set -1.
    EXPECT_EQ(saved().size(), kStored.size());
    EXPECT_EQ(saved().back().CriteriaLimit, 0);  // the pH row, now last
    for (const SParameterCriteriaLimits& limit : saved())
        EXPECT_NE(limit.LimitID, -1);
}

// A limit that is not a number is reported and stores nothing: the list, the
// table and the shown group stay as they were, and the dialog stays open.
TEST_F(CriteriaLimitsFormTest, ALimitThatIsNotANumberChangesNothing)
{
    // Empty text, a word, and a thousands separator are all refused as limits.
    for (const char* bad : {"", "five", "1,000"}) {
        prompts.clear();
        open();
        type(0, kLimitValueColumn, QString::fromUtf8(bad));
        bool accepted = false;
        QObject::connect(form.get(), &QDialog::accepted, [&] { accepted = true; });
        form->OkBtn->click();
        EXPECT_FALSE(accepted) << bad;
        // With the bad value still in the grid, switching set or regulation is refused too, and
        // each refusal prompts again, giving three prompts in all.
        form->LimitComboBox->setCurrentIndex(1);
        EXPECT_EQ(form->LimitComboBox->currentIndex(), 0) << bad;
        form->RegComboBox->setCurrentIndex(1);
        EXPECT_EQ(form->RegComboBox->currentIndex(), 0) << bad;
        EXPECT_EQ(form->LimitID, 1);
        ASSERT_EQ(prompts.requests().size(), 3u) << bad;
        EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("ORVO Lab"));
        // Row 1 is grid row 0 counted from one, and the cell to mend is made current.
        EXPECT_TRUE(prompts.requests()[0].text.endsWith(QStringLiteral(" (row 1, column \"Limit\")."))) << bad;
        EXPECT_EQ(grid().currentRow(), 0);
        EXPECT_EQ(grid().currentColumn(), kLimitValueColumn);
        EXPECT_EQ(lists.ParameterCriteriaLimits, kStored);
        EXPECT_EQ(saved(), kStored);
    }
}

TEST_F(CriteriaLimitsFormTest, HelpOpensItsPage)
{
    open();
    form->HelpBtnClick();
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("7437.html")});
}

TEST_F(CriteriaLimitsFormTest, EveryHeadingFitsItsColumnInBold)
{
    open();
    // Bold metrics are used, so each heading still fits if the header draws it in bold.
    QFont bold = grid().horizontalHeader()->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (int column = 0; column < grid().columnCount(); ++column) {
        // The hidden ParameterID column has no shown width to check.
        if (grid().isColumnHidden(column))
            continue;
        const QString heading = grid().horizontalHeaderItem(column)->text();
        EXPECT_GE(grid().columnWidth(column), metrics.horizontalAdvance(heading)) << heading.toStdString();
    }
}
