#include "lab/UnitConversion.h"

#include <gtest/gtest.h>

using namespace orvo;

namespace {

const QString kMicro = QString(QChar(0x00B5));

QString units(const char* text)
{
    // "u" in these test texts stands for the micro sign.
    QString result = QString::fromLatin1(text);
    if (result.startsWith(QLatin1Char('u')))
        result.replace(0, 1, kMicro);
    return result;
}

struct Row {
    const char* from;
    const char* to;
    double factor;
};

// The whole conversion table, row by row.
const Row kTable[] = {
    {"ug/L", "mg/L", 0.001},   {"ppm", "mg/L", 0.998859}, {"ppb", "mg/L", 0.000998859}, {"mg/L", "ug/L", 1000},
    {"ppm", "ug/L", 998.859},  {"ppb", "ug/L", 0.998859}, {"ug/L", "ppm", 0.001001142}, {"mg/L", "ppm", 1.001142303},
    {"ppb", "ppm", 0.001},     {"ug/L", "ppb", 1.001142}, {"mg/L", "ppb", 1001.142303}, {"ppm", "ppb", 1000},
    {"ug/kg", "ug/g", 0.001},  {"mg/kg", "ug/g", 1},      {"ppm", "ug/g", 1},           {"ppb", "ug/g", 0.001},
    {"ug/g", "ug/kg", 1000},   {"mg/kg", "ug/kg", 1000},  {"ppm", "ug/kg", 1000},       {"ppb", "ug/kg", 1},
    {"ug/kg", "mg/kg", 0.001}, {"ug/g", "mg/kg", 1},      {"ppm", "mg/kg", 1},          {"ppb", "mg/kg", 0.001},
    {"ug/kg", "ppm", 0.001},   {"ug/g", "ppm", 1},        {"mg/kg", "ppm", 1},          {"ppb", "ppm", 0.001},
    {"ug/g", "ppb", 1000},     {"mg/kg", "ppb", 1000},    {"ppm", "ppb", 1000},         {"ug/kg", "ppb", 1},
};

TEST(UnitConversion, EveryRowOfTheTable)
{
    for (const Row& row : kTable) {
        const QString from = units(row.from);
        const QString to = units(row.to);
        EXPECT_DOUBLE_EQ(ConvertUnits(2.5, from, to), 2.5 * row.factor) << row.from << " -> " << row.to;
        ASSERT_TRUE(TryConvertUnits(2.5, from, to).has_value());
    }
}

TEST(UnitConversion, Examples)
{
    EXPECT_DOUBLE_EQ(ConvertUnits(5, QStringLiteral("mg/L"), QStringLiteral("mg/L")), 5);
    EXPECT_DOUBLE_EQ(ConvertUnits(2, QStringLiteral("mg/L"), units("ug/L")), 2000);
    EXPECT_DOUBLE_EQ(ConvertUnits(1000, units("ug/L"), QStringLiteral("ppm")), 1.001142);
    EXPECT_DOUBLE_EQ(ConvertUnits(1, QStringLiteral("ppb"), QStringLiteral("ppm")), 0.001);
    // Equal texts need no row, whatever they are.
    EXPECT_DOUBLE_EQ(ConvertUnits(3, QStringLiteral("NTU"), QStringLiteral("NTU")), 3);
}

TEST(UnitConversion, PairsWithoutARow)
{
    struct Pair {
        QString from;
        QString to;
    };
    const Pair pairs[] = {
        {QStringLiteral("mg/L"), QStringLiteral("mg/kg")},  // liquid to solid
        {QStringLiteral("mg/kg"), QStringLiteral("mg/L")},
        {QStringLiteral("ug/L"), QStringLiteral("ppm")},       // the table has the micro sign only
        {QStringLiteral("\u03BCg/L"), QStringLiteral("ppb")},  // Greek mu
        {QStringLiteral("ng/L"), QStringLiteral("ppb")},       // no row, and ppb has no prefix
        {QStringLiteral("ng/L"), QStringLiteral("ng/kg")},     // a mass per volume and one per mass
        {QStringLiteral("ng/g"), QStringLiteral("mg/L")},
        {QStringLiteral("\u00B5g/mL"), QStringLiteral("mg/kg")},
        {QStringLiteral("mg/l"), QStringLiteral("mg/L")},
        {QStringLiteral("mg/ml"), QStringLiteral("mg/mL")},
        {QStringLiteral("kg/L"), QStringLiteral("g/L")},
        {QStringLiteral("mg/dL"), QStringLiteral("mg/L")},
        {QStringLiteral("mg/L/"), QStringLiteral("mg/L")},
        {QStringLiteral("pg/L"), QStringLiteral("ng/L")},
        {QStringLiteral("MG/L"), QStringLiteral("ppm")},   // letter case counts
        {QStringLiteral("mg/L "), QStringLiteral("ppm")},  // so do blanks
        {QStringLiteral("ng/L "), QStringLiteral("mg/L")},
        {QStringLiteral("/L"), QStringLiteral("mg/L")},
        {QString(), QStringLiteral("mg/L")},
    };
    for (const Pair& pair : pairs) {
        EXPECT_EQ(ConvertUnits(3, pair.from, pair.to), -1.0) << pair.from.toStdString();
        EXPECT_FALSE(TryConvertUnits(3, pair.from, pair.to).has_value());
    }
}

// Besides the table: units of one kind, a mass per volume (per L or per mL)
// or a mass per mass (per kg or per g), convert into one another by their
// powers of ten. The micro sign, the Greek mu and a plain "u" all read as
// micro.
TEST(UnitConversion, UnitsOfOneKindConvertByTheirPowersOfTen)
{
    struct Pair {
        double value;
        const char* from;  // UTF-8
        const char* to;
        double converted;
    };
    const Pair pairs[] = {
        {50000, "ng/L", "mg/L", 0.05},        {0.05, "mg/L", "ng/L", 50000},   {3, "ng/L", "\xC2\xB5g/L", 0.003},
        {2, "g/L", "\xC2\xB5g/L", 2e6},       {7, "ng/L", "g/L", 7e-9},        {40, "ug/L", "mg/L", 0.04},
        {40, "\xCE\xBCg/L", "mg/L", 0.04},    {40, "ug/L", "\xC2\xB5g/L", 40}, {40, "\xCE\xBCg/L", "ug/L", 40},
        {250, "ng/kg", "\xC2\xB5g/kg", 0.25}, {3, "g/kg", "mg/kg", 3000},      {4, "ug/kg", "g/kg", 4e-6},
        {500, "ng/g", "\xC2\xB5g/g", 0.5},    {2, "mg/g", "ng/g", 2e6},        {0.5, "ug/g", "mg/g", 0.0005},
        {500000, "ng/g", "mg/kg", 500},       {20000, "ng/g", "mg/kg", 20},    {400, "mg/kg", "ng/g", 400000},
        {2, "mg/g", "mg/kg", 2000},           {1, "g/g", "mg/kg", 1e6},        {3, "ng/kg", "g/g", 3e-12},
        {1, "\xC2\xB5g/mL", "mg/L", 1},       {3, "mg/mL", "g/L", 3},          {0.5, "ug/mL", "ng/L", 5e5},
        {2, "ng/L", "g/mL", 2e-12},           {7, "mg/L", "\xC2\xB5g/mL", 7},
    };
    for (const Pair& pair : pairs) {
        const QString from = QString::fromUtf8(pair.from);
        const QString to = QString::fromUtf8(pair.to);
        EXPECT_DOUBLE_EQ(ConvertUnits(pair.value, from, to), pair.converted) << pair.from << " -> " << pair.to;
    }
    // By an exact power of ten: what is shown and stored is 0.05 itself.
    EXPECT_EQ(ConvertUnits(50000, QStringLiteral("ng/L"), QStringLiteral("mg/L")), 0.05);
    EXPECT_EQ(ConvertUnits(20000, QStringLiteral("ng/g"), QStringLiteral("mg/kg")), 20);
    // The table still decides the pairs it has.
    EXPECT_DOUBLE_EQ(ConvertUnits(1000, units("ug/L"), QStringLiteral("ppm")), 1.001142);
}

TEST(UnitConversion, MinusOneIsAValueForTheOptionalForm)
{
    // The -1.0 of ConvertUnits cannot tell this apart from "no conversion".
    const auto converted = TryConvertUnits(-1, QStringLiteral("mg/L"), QStringLiteral("mg/L"));
    ASSERT_TRUE(converted.has_value());
    EXPECT_EQ(*converted, -1.0);
}

}  // namespace
