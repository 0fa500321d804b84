/*
 * Tests the pH limit entry dialog. setLimitText reads a stored limit text into a type and one or
 * two value edits, and limitText composes the text back; ReadPHLimit and ComposePHLimit do the
 * same without a dialog. EditPHLimit runs the dialog and returns the composed text only when OK is
 * clicked. Each dialog run is driven by a ScopedDialogRunner, whose callback acts on the shown
 * dialog and returns its result. The locale tests set QLocale::setDefault for each case and check
 * refusals through the fixture's prompts.
 */
#include "ListsFixture.h"

#include "lists/pHEntryForm.h"
#include "lists/pHLimit.h"
#include "platform/ui/DialogRunner.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace orvo;
using orvo::test::ListsFixture;

namespace {

// Adds nothing to ListsFixture; the tests use its prompts and opened records.
class PHEntryFormTest : public ListsFixture {};

// One stored text and what the dialog shows after reading it, plus the text limitText gives back
// when nothing is edited.
struct ReadCase {
    const char* text;
    // The index of the type button, in the order the first test checks: 0 Equal, 1 Between, 2 Less
    // Than, 3 Greater Than.
    int type;
    const char* value1;
    const char* value2;  // the second edit keeps "0.00" unless the text is a range
    const char* label1;
    const char* composed;  // OK without a change
};

}  // namespace

TEST_F(PHEntryFormTest, StartsAsEqualWithOneValue)
{
    TORVOpHEntryForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("pH Limit Entry"));
    EXPECT_EQ(form.TypeGroup->title(), QStringLiteral("Type"));
    QStringList texts;
    for (QAbstractButton* button : form.TypeButtons->buttons())
        texts << button->text();
    EXPECT_EQ(texts, (QStringList{"Equal", "Between", "Less Than", "Greater Than"}));
    EXPECT_EQ(form.typeIndex(), 0);
    EXPECT_EQ(form.Value1Edit->text(), QStringLiteral("0.00"));
    EXPECT_EQ(form.Value1Label->text(), QStringLiteral("Value:"));
    EXPECT_TRUE(form.Value2Edit->isHidden());
    // Constructing a form points ORVOpHEntryForm at it.
    EXPECT_EQ(ORVOpHEntryForm, &form);
    {
        // While this second form lives, the global points at it; once it is destroyed, the global
        // points at the first form again.
        TORVOpHEntryForm forOneLimit;
        EXPECT_EQ(ORVOpHEntryForm, &forOneLimit);
    }
    EXPECT_EQ(ORVOpHEntryForm, &form);  // the long-lived instance keeps its pointer
}

// The four forms of the text, read into the dialog and composed back.
TEST_F(PHEntryFormTest, ReadsAndComposesTheFourForms)
{
    // The dash is tested before a leading sign, so "-1" becomes Between with an empty lower value
    // and an upper value of "1", composing " - 1". Texts written without blanks come back in the
    // spaced form, so "6.5-8.5" becomes "6.5 - 8.5".
    for (const ReadCase& c : {
             ReadCase{"6.5 - 8.5", 1, "6.5", "8.5", "Lower Value:", "6.5 - 8.5"},
             ReadCase{"< 9", 2, "9", "0.00", "Upper Value:", "< 9"},
             ReadCase{"> 4", 3, "4", "0.00", "Lower Value:", "> 4"},
             ReadCase{"7", 0, "7", "0.00", "Value:", "7"},
             ReadCase{"-1", 1, "", "1", "Lower Value:", " - 1"},  // the dash is tested first
             ReadCase{"", 0, "", "0.00", "Value:", ""},
             // Without the blank after the sign the value is still read.
             ReadCase{"<9", 2, "9", "0.00", "Upper Value:", "< 9"},
             ReadCase{"6.5-8.5", 1, "6.5", "8.5", "Lower Value:", "6.5 - 8.5"},
         }) {
        // A new form for each case, so no type or value from an earlier case carries over.
        TORVOpHEntryForm form;
        form.setLimitText(QString::fromUtf8(c.text));
        EXPECT_EQ(form.typeIndex(), c.type) << c.text;
        EXPECT_EQ(form.Value1Edit->text(), QString::fromUtf8(c.value1)) << c.text;
        EXPECT_EQ(form.Value2Edit->text(), QString::fromUtf8(c.value2)) << c.text;
        EXPECT_EQ(form.Value1Label->text(), QString::fromUtf8(c.label1)) << c.text;
        // Only Between (type 1) shows the second edit.
        EXPECT_EQ(form.Value2Edit->isHidden(), c.type != 1) << c.text;
        EXPECT_EQ(form.limitText(), QString::fromUtf8(c.composed)) << c.text;
    }
}

// A composed text opens as itself, so editing a limit again and again does
// not change it.
TEST_F(PHEntryFormTest, ComposedTextsReadBackUnchanged)
{
    // A text already in composed form survives reading and composing unchanged, and a second round
    // changes nothing more.
    for (const char* text : {"6.5 - 8.5", "< 9", "> 4.25", "7"}) {
        PHLimit limit;
        ReadPHLimit(QString::fromUtf8(text), limit);
        const QString once = ComposePHLimit(limit);
        EXPECT_EQ(once, QString::fromUtf8(text));
        ReadPHLimit(once, limit);
        EXPECT_EQ(ComposePHLimit(limit), once);
    }
    // A limit built from its three fields, not read from any text, composes as "> 3".
    EXPECT_EQ(ComposePHLimit({9, QStringLiteral("3"), QString()}), QStringLiteral("> 3"));
}

TEST_F(PHEntryFormTest, ChoosingATypeSetsTheLabelsAndTheSecondEdit)
{
    TORVOpHEntryForm form;
    // The form is shown because isVisible is false for every widget of an unshown window, while
    // the checks below need the real visibility.
    form.show();
    struct Case {
        int type;
        const char* label1;
        bool second;
    };
    // Between comes after Less Than, so the second edit must reappear after it was hidden, and
    // Greater Than keeps "Lower Value:".
    for (const Case& c : {Case{1, "Lower Value:", true}, Case{2, "Upper Value:", false}, Case{1, "Lower Value:", true},
                          Case{3, "Lower Value:", false}, Case{0, "Value:", false}}) {
        form.TypeButtons->button(c.type)->click();
        EXPECT_EQ(form.Value1Label->text(), QString::fromUtf8(c.label1));
        EXPECT_EQ(form.Value2Edit->isVisible(), c.second);
        if (c.second) {
            EXPECT_EQ(form.Value2Label->text(), QStringLiteral("Upper Value:"));
        }
    }
    // Changing the type keeps the typed value: "6" under Less Than composes "< 6".
    form.Value1Edit->setText(QStringLiteral("6"));
    form.TypeButtons->button(2)->click();
    EXPECT_EQ(form.limitText(), QStringLiteral("< 6"));
}

TEST_F(PHEntryFormTest, EditPHLimitReturnsTheTextOnOkOnly)
{
    for (const bool confirm : {true, false}) {
        // The runner acts as the user does: it sets the upper bound to "9", then clicks OK or
        // Cancel. The dialog opens on "6.5 - 8.5", so OK gives "6.5 - 9", and Cancel gives no
        // value even though an edit was changed.
        ScopedDialogRunner runner([&](QDialog& dialog) {
            auto& entry = static_cast<TORVOpHEntryForm&>(dialog);
            dialog.show();
            entry.Value2Edit->setText(QStringLiteral("9"));
            (confirm ? entry.OkBtn : entry.CancelBtn)->click();
            return dialog.result();
        });
        const std::optional<QString> text = EditPHLimit(QStringLiteral("6.5 - 8.5"));
        EXPECT_EQ(text, confirm ? std::optional<QString>(QStringLiteral("6.5 - 9")) : std::nullopt);
    }
}

// The values are typed in the user's locale ("." also taken) and the limit
// keeps them with ".", so that it reads under every locale; a value that
// does not read, and an empty bound, are refused where they stand, with the
// typing kept and the dialog open.
TEST_F(PHEntryFormTest, TypedValuesReadInTheUsersLocaleAndAreKeptWithAPoint)
{
    struct Case {
        const char* locale;
        int type;
        const char* value1;
        const char* value2;
        const char* composed;  // empty: refused
        const char* refusal;
    };
    // A null composed text means the dialog refuses the input. An empty one, as in the en_US Equal
    // row, is an accepted empty limit.
    const Case cases[] = {
        {"en_US", PHBetween, "6.5", "8.5", "6.5 - 8.5", ""},
        {"de_DE", PHBetween, "6,5", "8,5", "6.5 - 8.5", ""},
        {"de_DE", PHBetween, "6.5", "8,50", "6.5 - 8.5", ""},
        {"de_DE", PHGreaterThan, "4", "", "> 4", ""},
        {"en_US", PHEqual, "", "", "", ""},  // an empty limit is no limit
        {"en_US", PHBetween, "6,5", "8,5", nullptr,
         "'6,5' is not a valid number. Write numbers like 0.4 or 1500, without thousands separators."},
        {"en_US", PHBetween, "6.5", "8,5", nullptr,
         "'8,5' is not a valid number. Write numbers like 0.4 or 1500, without thousands separators."},
        {"en_US", PHLessThan, "9-", "", nullptr,
         "'9-' is not a valid number. Write numbers like 0.4 or 1500, without thousands separators."},
        {"de_DE", PHBetween, "", "8,5", nullptr, "Lower Value needs a number, like 0,4."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.value1 + " | " + c.value2);
        // The default locale decides which decimal separator the edits read and which example the
        // refusal shows, such as "0,4" in the last de_DE row.
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        // Cleared for each case so that the single refusal counted is this case's own.
        prompts.clear();
        QString typed1;
        QString typed2;
        bool open = false;
        ScopedDialogRunner runner([&](QDialog& dialog) {
            auto& entry = static_cast<TORVOpHEntryForm&>(dialog);
            dialog.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            // On its circle: a wide radio button takes no click far from it.
            QAbstractButton* type = entry.TypeButtons->button(c.type);
            // For a button 20 pixels high, the click lands at (10, 10).
            QTest::mouseClick(type, Qt::LeftButton, {}, QPoint(type->height() / 2, type->height() / 2));
            EXPECT_EQ(entry.typeIndex(), c.type);
            for (const auto& [edit, text] :
                 {std::pair{entry.Value1Edit, c.value1}, std::pair{entry.Value2Edit, c.value2}}) {
                // Hidden edits are skipped, so for Equal, Less Than and Greater Than the second
                // value is never typed.
                if (edit->isHidden())
                    continue;
                edit->setFocus();
                // Selecting all and pressing Delete clears the "0.00" default. Typing key by key
                // then lets the validator see every partial text.
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Delete);
                QTest::keyClicks(edit, QString::fromLatin1(text));
            }
            QTest::keyClick(entry.Value1Edit, Qt::Key_Return);
            typed1 = entry.Value1Edit->text();
            typed2 = entry.Value2Edit->text();
            // Read inside the callback, while the dialog still exists: a refused value leaves the
            // result short of Accepted.
            open = entry.result() != QDialog::Accepted;
            return entry.result();
        });
        // Opens on an empty text, so every value in the edits comes from the keys typed.
        const std::optional<QString> composed = EditPHLimit(QString());
        // The typing stays in the edit even when it is refused.
        EXPECT_EQ(typed1, QString::fromLatin1(c.value1));  // every keystroke shows
        if (c.composed) {
            EXPECT_EQ(composed, std::optional<QString>(QString::fromLatin1(c.composed)));
            EXPECT_TRUE(prompts.requests().empty());
            continue;
        }
        EXPECT_TRUE(open);
        EXPECT_EQ(composed, std::nullopt);
        ASSERT_EQ(prompts.requests().size(), 1u);
        EXPECT_EQ(prompts.requests()[0].text, QString::fromLatin1(c.refusal));
        EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("Invalid Number"));
        // Only Between has a visible second edit whose typing can be compared.
        if (c.type == PHBetween) {
            EXPECT_EQ(typed2, QString::fromLatin1(c.value2));
        }
    }
}

// A stored limit opens with its numbers in the user's locale, whichever
// separator it was typed with, and OK keeps it with ".".
TEST_F(PHEntryFormTest, AStoredLimitOpensInTheUsersLocale)
{
    struct Case {
        const char* locale;
        const char* stored;
        const char* value1;
        const char* value2;
        const char* composed;
    };
    // "about 7" matches none of the forms, so the whole text goes into the first edit as Equal and
    // composes unchanged. "9" has no separator, so it shows the same under de_DE.
    for (const Case& c :
         {Case{"en_US", "6,5 - 8,5", "6.5", "8.5", "6.5 - 8.5"}, Case{"de_DE", "6.5 - 8.5", "6,5", "8,5", "6.5 - 8.5"},
          Case{"de_DE", "< 9", "9", "0.00", "< 9"}, Case{"en_US", "about 7", "about 7", "0.00", "about 7"}}) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.stored);
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        TORVOpHEntryForm form;
        form.setLimitText(QString::fromLatin1(c.stored));
        EXPECT_EQ(form.Value1Edit->text(), QString::fromLatin1(c.value1));
        EXPECT_EQ(form.Value2Edit->text(), QString::fromLatin1(c.value2));
        EXPECT_EQ(form.limitText(), QString::fromLatin1(c.composed));
    }
}

TEST_F(PHEntryFormTest, HelpOpensItsPage)
{
    TORVOpHEntryForm form;
    // Help opens page "129.html", which the fixture records in opened.
    form.HelpBtnClick();
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("129.html")});
}
