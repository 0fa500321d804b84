#include "platform/ui/CellEntry.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace orvo;
using orvo::test::ScopedLocale;

namespace {

// A number cell takes a text that reads as a number in the user's locale,
// "." also accepted, and shows every other text to refuse it: no keystroke
// is dropped, and no group separator makes another number of the text.
TEST(CellEntry, ANumberCellTakesWhatReadsAndShowsTheRestToRefuseIt)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    const struct {
        const QLocale& locale;
        bool whole;
        const char* text;
        bool taken;
    } cases[] = {
        {english, false, "", true},
        {english, false, " 0.4 ", true},
        {english, false, "1E-5", true},
        {english, false, "0,4", false},
        {english, false, "1,000", false},
        {english, false, "1 000", false},
        {english, false, "abc", false},
        {german, false, "0,4", true},
        {german, false, "0.4", true},
        {german, false, "1.000,5", false},
        {english, true, "12", true},
        {english, true, "2.5", false},
        {english, true, "1,000", false},
        {german, true, "1.000", false},
        // Where "," is the decimal separator, the grouped form is refused.
        {german, false, "1.000", false},
        {german, false, "12.345", false},
        {german, false, "1.2345", true},
        {english, false, "1.000", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 '%3'").arg(c.locale.name()).arg(c.whole).arg(c.text).toStdString());
        const ScopedLocale locale(c.locale);
        const NumberValidator validator(c.whole);
        QString text = QString::fromLatin1(c.text);
        int position = static_cast<int>(text.size());
        EXPECT_EQ(validator.takes(text), c.taken);
        EXPECT_EQ(validator.validate(text, position), c.taken ? QValidator::Acceptable : QValidator::Intermediate);
        EXPECT_EQ(text, QString::fromLatin1(c.text));
    }
}

TEST(CellEntry, TheRefusalShowsTheFormExpected)
{
    const ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(NumberValidator(false).refusal(QStringLiteral("0,4,5")),
              QStringLiteral("'0,4,5' is not a valid number. Write numbers like 0,4 or 1500, without thousands "
                             "separators."));
    // A grouped number: the forms of both numbers it can mean, or of the
    // one it means when the separator cannot be a decimal point.
    EXPECT_EQ(NumberValidator(false).refusal(QStringLiteral("1.000")),
              QStringLiteral("'1.000' can be read as 1000 or as 1,000. Write it as one of them, without thousands "
                             "separators."));
    EXPECT_EQ(NumberValidator(false).refusal(QStringLiteral("1.000,5")),
              QStringLiteral("'1.000,5' is written with thousands separators. Write it as 1000,5."));
    EXPECT_EQ(NumberValidator(true).refusal(QStringLiteral("2,5")),
              QStringLiteral("'2,5' is not a valid whole number. Write whole numbers like 1500, without thousands "
                             "separators."));
    EXPECT_EQ(NumberValidator(true).refusalCaption(), QStringLiteral("Invalid Number"));
}

}  // namespace
