/*
 * Checks the plain-text pieces that lab e-mails are built from: the laboratory block, the analysis
 * lines, the confidentiality notice, and the date and number texts that follow the locale. Where
 * the output depends on the locale, a ScopedLocale fixes it for that block, so each expected
 * string is exact.
 */
#include "delivery/MailTexts.h"
#include "support/AnalysisBuilder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace orvo;

namespace {

using test::ScopedLocale;

// Only the Laboratory line is always written, and it is written even when the name is empty.
// Street2 without Street1 is appended to the name line after ", ". Fax and PostalCode are set in
// all but do not appear in the expected text.
TEST(MailTexts, LaboratoryBlockWritesOnlyTheFieldsThatAreSet)
{
    SSettings onlyName;
    onlyName.CompanyName = QStringLiteral("ZEMO");
    SSettings street2Only = onlyName;
    street2Only.Street2 = QStringLiteral("Unit 4");
    SSettings all = onlyName;
    all.ContactName = QStringLiteral("J. Doe");
    all.Phone = QStringLiteral("555-1234");
    all.Street1 = QStringLiteral("1 Main St");
    all.Street2 = QStringLiteral("Unit 4");
    all.City = QStringLiteral("Halifax");
    all.State = QStringLiteral("NS");
    all.Country = QStringLiteral("Canada");
    all.Fax = QStringLiteral("555-9999");
    all.PostalCode = QStringLiteral("B3H");

    EXPECT_EQ(LaboratoryBlock(SSettings()), "\n\nProvided by:\n\n  Laboratory: ");
    EXPECT_EQ(LaboratoryBlock(onlyName), "\n\nProvided by:\n\n  Laboratory: ZEMO");
    EXPECT_EQ(LaboratoryBlock(street2Only), "\n\nProvided by:\n\n  Laboratory: ZEMO, Unit 4");
    EXPECT_EQ(LaboratoryBlock(all),
              "\n\nProvided by:\n\n  Laboratory: ZEMO\n  Contact Name: J. Doe\n  Phone: 555-1234"
              "\n  Street: 1 Main St, Unit 4\n  City: Halifax\n  State: NS\n  Country: Canada");
}

TEST(MailTexts, AnalysisLinesAndNotice)
{
    ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    TLabData d = test::AnalysisBuilder(QString(), QStringLiteral("R-3"))
                     .Sample(QStringLiteral("P-1"), QStringLiteral("S 2"))
                     .Analysed(QStringLiteral("Metals"));
    // With no analysed date set, the Date Analysed line is still written, with an empty value.
    EXPECT_EQ(AnalysisLines(d),
              "\n   Project ID: P-1\n   Sample Number: S 2\n   Lab Reference ID: R-3"
              "\n   Parameters: Metals\n   Date Analysed: ");
    // A fraction just short of the next whole day is dropped rather than rounded, so the day
    // printed is still the day of the whole part.
    d.DateAnalysed = 45658.999;
    EXPECT_EQ(AnalysisLines(d).section('\n', -1), "   Date Analysed: 1/1/2025");
    // AnalysisLines is SampleLines with the Date Analysed line appended.
    EXPECT_EQ(SampleLines(d) + "\n   Date Analysed: 1/1/2025", AnalysisLines(d));

    EXPECT_EQ(ConfidentialityNotice(),
              "\n\n\nThis message contains confidential information intended for a specific individual and "
              "purpose. If you are not the intended recipient, you should delete this message and are hereby "
              "notified that any disclosure, copying, or distribution of this message, or the taking of any "
              "action based on it, is strictly prohibited.");
}

TEST(MailTexts, DatesAndNumbersFollowTheUsersLocale)
{
    {
        ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(MailDateText(45835), "6/27/2025");
        // Zero and negative day numbers give empty text instead of a date.
        EXPECT_EQ(MailDateText(0), "");
        EXPECT_EQ(MailDateText(-3), "");
        EXPECT_EQ(MailDecimalText(3.5), "3.5");
        EXPECT_EQ(MailDecimalText(500), "500");
        EXPECT_EQ(MailDecimalText(0), "0");
        EXPECT_EQ(MailDecimalText(-0.25), "-0.25");
        // 0.1 + 0.2 is stored as 0.30000000000000004 but is printed as "0.3", so fewer than all
        // significant digits are shown.
        EXPECT_EQ(MailDecimalText(0.1 + 0.2), "0.3");
        // The change to exponent form lies between 1e-4 and 1e-5: a capital E with no padded
        // exponent, as in "1E-5".
        EXPECT_EQ(MailDecimalText(0.00001), "1E-5");
        EXPECT_EQ(MailDecimalText(0.0001), "0.0001");
        EXPECT_EQ(MailDecimalText(1.5e20), "1.5E20");
    }
    // The German locale changes the date order and separators and uses a comma as the decimal
    // mark, also inside exponent form.
    ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(MailDateText(45835), "27.06.2025");
    EXPECT_EQ(MailDecimalText(3.5), "3,5");
    EXPECT_EQ(MailDecimalText(2.5e-7), "2,5E-7");
}

}  // namespace
