/*
 * Checks the helpers that turn sheet text into import values: the header and result labels, dates
 * read per locale or as day numbers, numbers, integers, temperature units, and the disposed and
 * detectable flags. Each table pairs input text with the expected value, and nullopt, -1 or 0 mark
 * text that gives no value.
 */
#include "sheetimport/ImportFields.h"

#include <gtest/gtest.h>

#include <QDate>

using namespace orvo;

namespace {

// The two locales differ in date order and decimal separator: "3/15/2023" and "0.125" in the US
// one, "15.03.2023" and "1,5" in the German one.
const QLocale kUs(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);

TEST(ImportFields, LabelsOfTheHeaderRowsAndResultColumns)
{
    const QStringList header = ImportHeaderLabels();
    ASSERT_EQ(header.size(), kImportHeaderRows);
    EXPECT_EQ(header.first(), QStringLiteral("Lab Reference ID"));
    EXPECT_EQ(header[kImportShippingCompanyRow - 1], QStringLiteral("Shipping Company"));
    EXPECT_EQ(header[kImportStoragePeriodUnitsRow - 1], QStringLiteral("Storage Period Units"));
    EXPECT_EQ(header.last(), QStringLiteral("Disposal Method"));
    // A normal descriptor and a yes/no descriptor are added after the seven fixed result labels,
    // in the order given.
    const TLabResultDescriptors definitions{{DescriptorNormal, QStringLiteral("Analyst"), {}},
                                            {DescriptorYesNo, QStringLiteral("Diluted"), {}}};
    EXPECT_EQ(ImportResultLabels(definitions),
              QStringList({"Parameter", "Parameter ID", "Result", "Units", "Detectable", "Analytic Method",
                           "Preparation Method", "Analyst", "Diluted"}));
    // With no descriptors, the label count equals kImportResultRows.
    EXPECT_EQ(ImportResultLabels({}).size(), kImportResultRows);
}

TEST(ImportFields, DatesAreReadAsTheSheetShowsThemOrAsDayNumbers)
{
    // march15 is the day number the test expects for 15 March 2023. A time adds a fraction of the
    // day: 6:00 PM is 18/24 = 0.75, 06:00 is 0.25 and noon is 0.5.
    const double march15 = 45000;
    const struct {
        const char* text;
        const QLocale* locale;
        std::optional<double> day;
    } cases[] = {
        {"3/15/2023", &kUs, march15},
        {" 3/15/2023 ", &kUs, march15},
        {"3/15/2023 6:00 PM", &kUs, march15 + 0.75},
        {"3/15/2023 18:00", &kUs, march15 + 0.75},
        {"15.03.2023", &kGerman, march15},
        {"15.03.2023 06:00", &kGerman, march15 + 0.25},
        {"2023-03-15", &kUs, march15},
        {"2023-03-15T12:00:00", &kGerman, march15 + 0.5},
        // A number cell without a date format gives its day number.
        {"45000", &kUs, march15},
        {"45000.5", &kUs, march15 + 0.5},
        {"45000,5", &kGerman, march15 + 0.5},
        {"", &kUs, std::nullopt},
        {"soon", &kUs, std::nullopt},
        {"15/03/2023", &kUs, std::nullopt},
        {"3/15/2023 later", &kUs, std::nullopt},
        {"1e300", &kUs, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<TDateTime> day = ImportDate(QString::fromUtf8(c.text), *c.locale);
        ASSERT_EQ(day.has_value(), c.day.has_value());
        if (day) {
            // Times become fractions of a day held as doubles, so they are compared within 1e-6.
            EXPECT_NEAR(*day, *c.day, 1e-6);
        }
    }
}

TEST(ImportFields, NumbersIntegersAndFlags)
{
    const struct {
        const char* text;
        const QLocale* locale;
        double number;  // with -1 for "no number"
    } numbers[] = {
        {"45000", &kUs, 45000}, {"0.125", &kUs, 0.125},  {"1,5", &kGerman, 1.5}, {"0.125", &kGerman, 0.125},
        {"1,5", &kUs, -1},      {"1,000.5", &kUs, -1},   {"n.d.", &kUs, -1},     {"", &kUs, -1},
        {" 4.5 ", &kUs, 4.5},   {"-2E-3", &kUs, -0.002}, {"inf", &kUs, -1},
    };
    for (const auto& c : numbers)
        EXPECT_DOUBLE_EQ(ImportNumber(QString::fromUtf8(c.text), -1, *c.locale), c.number) << c.text;

    // Text that is not a whole number, including "1.5", gives 0. So does "99999999999", which is
    // beyond int's range.
    const std::pair<const char*, int> integers[] = {{"12", 12}, {" 7 ", 7}, {"abc", 0},        {"", 0},
                                                    {"1.5", 0}, {"-3", -3}, {"99999999999", 0}};
    for (const auto& [text, value] : integers)
        EXPECT_EQ(ImportInteger(QLatin1String(text)), value) << text;

    const std::pair<const char*, const char*> temperatures[] = {
        {"\u00b0C", "Celsius"}, {"c", "Celsius"},   {"Celsius", "Celsius"},
        {"F", "Fahrenheit"},    {"", "Fahrenheit"}, {"Kelvin", "Fahrenheit"},
    };
    // Only the Celsius spellings give Celsius; any other text, the empty string included, gives
    // Fahrenheit.
    for (const auto& [text, units] : temperatures)
        EXPECT_EQ(ImportTemperatureUnits(QString::fromUtf8(text)), QLatin1String(units)) << text;

    const std::pair<QStringList, bool> disposed[] = {
        {{"Yes"}, true}, {{"y"}, true}, {{"Maybe"}, true}, {{"No"}, false}, {{}, false}, {{"", "Yes"}, false},
    };
    // The expected flag follows the first value: an empty list, an empty first value or "No" gives
    // false, and any other text, even "Maybe", gives true.
    for (const auto& [values, flag] : disposed)
        EXPECT_EQ(ImportDisposed(values), flag) << values.join(QLatin1Char(',')).toStdString();

    const std::pair<const char*, bool> detectable[] = {{"YES", true},   {"y", true},   {"Yes", true},
                                                       {"true", false}, {"No", false}, {"yes!", false}};
    // Only "yes" or "y" in any letter case counts as detectable; "true" and "yes!" do not.
    for (const auto& [text, flag] : detectable)
        EXPECT_EQ(ImportDetectable(QLatin1String(text)), flag) << text;
}

}  // namespace
