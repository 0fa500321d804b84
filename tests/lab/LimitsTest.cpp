#include "lab/CriteriaLimits.h"
#include "lab/ResultRows.h"
#include "platform/NumberText.h"

#include <gtest/gtest.h>

using namespace orvo;

namespace {

const QString kMicroL = QStringLiteral("\u00B5g/L");
const QLocale kC = QLocale::c();

SParameterResult detected(const char* name, int id, double concentration, const char* units)
{
    SParameterResult result;
    result.Parameter = QString::fromLatin1(name);
    result.ParameterID = id;
    result.Concentration = concentration;
    result.Units = QString::fromLatin1(units);
    result.Detectable = true;
    return result;
}

SParameterCriteriaLimits limit(int limitID, const char* cas, const char* name, double value, QString units)
{
    return {1, limitID, 0, QString::fromLatin1(cas), QString::fromLatin1(name), value, units};
}

class LimitsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lists.ParameterGroups = {QStringLiteral("General"), QStringLiteral("Metals")};
        lists.Parameters = {
            {1, QStringLiteral("7440-38-2"), QStringLiteral("Arsenic"), {}, {}, QStringLiteral("Metals"), 0, 0},
            {3, QString(), QStringLiteral("Conductivity"), {}, {}, QStringLiteral("General"), 0, 0},
            {2, QStringLiteral("7439-92-1"), QStringLiteral("Lead"), {}, {}, QStringLiteral("Metals"), 0, 0},
            {4, QString(), QStringLiteral("pH"), {}, {}, QStringLiteral("General"), 0, 0},
            {5, QStringLiteral("7440-66-6"), QStringLiteral("Zinc"), {}, {}, QStringLiteral("Metals"), 0, 0},
        };
        lists.ParameterCriteriaLimits = {
            limit(10, "7440-38-2", "Arsenic (total)", 5, kMicroL),     // by CAS number
            limit(11, "7440-38-2", "Arsenic", 100, QStringLiteral("mg/L")),  // another limit set
            limit(10, "", "Lead", 3, kMicroL),                          // by name
            limit(10, "", "Turbidity", 1, QStringLiteral("NTU")),       // no CAS number either
            limit(10, "", "pH", 0, QStringLiteral("6.5 - 8.5")),
            limit(10, "7440-66-6", "Zinc", 2, QStringLiteral("mg/kg")),  // no conversion from mg/L
        };
        data.Matrix = QStringLiteral("Water");
        options.RegID = 1;
        options.LimitID = 10;
        options.Matrix = data.Matrix;
        options.NonDetect = QStringLiteral("ND");
    }

    std::vector<ResultRow> build(const char* selection)
    {
        options.Selection = QString::fromLatin1(selection);
        return BuildResultRows(lists, data, options, kC);
    }

    static const ResultRow* row(const std::vector<ResultRow>& rows, const char* name)
    {
        for (const ResultRow& r : rows) {
            if (r.Parameter == QLatin1String(name))
                return &r;
        }
        return nullptr;
    }

    ORVOLists lists;
    TLabData data;
    ResultGridOptions options;
};

TEST_F(LimitsTest, ConvertsIntoTheLimitsUnitsAndHighlightsAFailure)
{
    data.Results = {detected("Arsenic", 1, 0.004, "mg/L"), detected("Lead", 2, 0.004, "mg/L")};
    options.ShowAnalysed = true;
    const auto rows = build("Metals");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (ResultRow{"Arsenic", "4", "5", kMicroL, "1"}));  // matched by CAS number
    EXPECT_EQ(rows[1], (ResultRow{"Lead", "4", "3", kMicroL, "2"}));     // matched by name
    EXPECT_FALSE(ConcentrationHighlighted(rows[0].Concentration, rows[0].Limit, options.NonDetect, kC));
    EXPECT_TRUE(ConcentrationHighlighted(rows[1].Concentration, rows[1].Limit, options.NonDetect, kC));

    StoreResultRows(rows, true, options.Selection, options.NonDetect, data, kC);
    EXPECT_DOUBLE_EQ(data.Results[0].Concentration, 4);
    EXPECT_EQ(data.Results[0].Units, kMicroL);
    EXPECT_EQ(data.Results[0].Limit, 5);
    EXPECT_EQ(data.Parameters, QStringLiteral("Metals"));
}

TEST_F(LimitsTest, RowsWithoutAConvertibleValue)
{
    SParameterResult notDetected = detected("Arsenic", 1, 0.2, "mg/L");
    notDetected.Detectable = false;
    SParameterResult empty = detected("Lead", 2, -1.0, "mg/L");  // an empty imported result
    data.Results = {notDetected, empty, detected("Zinc", 5, 0.5, "mg/L")};
    const auto rows = build("Metals");
    ASSERT_EQ(rows.size(), 3u);
    // Not detected: the non-detect text with the limit's units, never highlighted.
    EXPECT_EQ(rows[0], (ResultRow{"Arsenic", "ND", "5", kMicroL, "1"}));
    EXPECT_FALSE(ConcentrationHighlighted(rows[0].Concentration, rows[0].Limit, options.NonDetect, kC));
    EXPECT_EQ(rows[1], (ResultRow{"Lead", "", "3", kMicroL, "2"}));
    // No conversion from mg/L into mg/kg: the row keeps its own value and units.
    EXPECT_EQ(rows[2], (ResultRow{"Zinc", "0.5", "2", "mg/L", "5"}));
}

TEST_F(LimitsTest, AnEmptyCasNumberMatchesByNameOnly)
{
    options.ShowAnalysed = false;
    const auto rows = build("General");
    ASSERT_EQ(rows.size(), 2u);
    // Turbidity's limit has no CAS number either; it is not Conductivity's.
    EXPECT_EQ(rows[0], (ResultRow{"Conductivity", "", "", "mg/L", "3"}));
    // A pH limit is a text: shown as it stands, in pH units.
    EXPECT_EQ(rows[1], (ResultRow{"pH", "", "6.5 - 8.5", "pH units", "4"}));
}

TEST_F(LimitsTest, ThePHLimitTextDecidesTheHighlight)
{
    data.Results = {detected("pH", 4, 9, "")};
    options.ShowAnalysed = true;
    const auto rows = build("General");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (ResultRow{"pH", "9", "6.5 - 8.5", "", "4"}));
    EXPECT_TRUE(ConcentrationHighlighted(rows[0].Concentration, rows[0].Limit, options.NonDetect, kC));

    // Storing keeps the result's numeric Limit: the range text is no number.
    data.Results[0].Limit = 42;
    StoreResultRows(rows, true, options.Selection, options.NonDetect, data, kC);
    EXPECT_EQ(data.Results[0].Limit, 42);
}

TEST_F(LimitsTest, TheLastMatchingLimitDecides)
{
    lists.ParameterCriteriaLimits.push_back(limit(10, "7439-92-1", "Lead (dissolved)", 0.01, QStringLiteral("mg/L")));
    data.Results = {detected("Lead", 2, 4, "")};
    data.Results[0].Units = kMicroL;
    options.ShowAnalysed = true;
    const auto rows = build("Metals");
    ASSERT_EQ(rows.size(), 1u);
    // Each conversion starts from the stored value: 4 µg/L is 0.004 mg/L.
    EXPECT_EQ(rows[0], (ResultRow{"Lead", "0.004", "0.01", "mg/L", "2"}));
}

TEST_F(LimitsTest, DefaultUnitsFollowTheMatrix)
{
    options.ShowAnalysed = false;
    options.DisplayLimits = false;
    struct Case {
        const char* matrix;
        const char* units;
    };
    for (const Case c : {Case{"Water", "mg/L"}, Case{"Fluid", "mg/L"}, Case{"Soil", "mg/kg"}, Case{"water", "mg/kg"},
                         Case{"", "mg/kg"}}) {
        options.Matrix = QString::fromLatin1(c.matrix);
        const auto rows = build("All Parameters");
        ASSERT_EQ(rows.size(), 5u);
        for (const ResultRow& r : rows) {
            EXPECT_EQ(r.Units, QLatin1String(c.units)) << c.matrix;
            EXPECT_TRUE(r.Limit.isEmpty());
        }
    }
}

TEST_F(LimitsTest, SingleParameterSelections)
{
    data.Results = {detected("Lead", 2, 0.002, "mg/L")};
    EXPECT_EQ(build("Lead"), (std::vector<ResultRow>{{"Lead", "2", "3", kMicroL, "2"}}));

    // A cancelled pick and an empty selection each give one row without a name.
    EXPECT_EQ(build("Individual Parameter"), (std::vector<ResultRow>{{"", "", "", "mg/L", "0"}}));
    EXPECT_EQ(build(""), (std::vector<ResultRow>{{"", "", "", "mg/L", "0"}}));

    options.Picked = {QStringLiteral("Arsenic"), QStringLiteral("7440-38-2"), 1};
    EXPECT_EQ(build("Individual Parameter"), (std::vector<ResultRow>{{"Arsenic", "", "5", kMicroL, "1"}}));

    // Only analysed parameters, none analysed: no row; the grid shows the placeholder.
    options.ShowAnalysed = true;
    EXPECT_TRUE(build("General").empty());
    EXPECT_EQ(PlaceholderRow(QStringLiteral("Soil")), (ResultRow{"", "", "", "mg/kg", "0"}));
}

TEST_F(LimitsTest, StoringNeverRemovesAResult)
{
    data.Results = {detected("Arsenic", 1, 0.5, "mg/L"), detected("Lead", 2, 0.7, "mg/L")};
    const std::vector<ResultRow> rows = {
        {"Arsenic", "", "", "mg/L", "1"},    // emptied: keeps its stored value
        {"Lead", "ND", "", "mg/L", "2"},     // not detected
        {"Zinc", "<0.5", "2", "mg/kg", "5"}, // below detection: a new, non-detected result
        {"Conductivity", "12.5", "", "uS/cm", "3"},
    };
    StoreResultRows(rows, true, QStringLiteral("All Parameters"), QStringLiteral("ND"), data, kC);
    ASSERT_EQ(data.Results.size(), 4u);
    EXPECT_EQ(data.Results[0], detected("Arsenic", 1, 0.5, "mg/L"));
    EXPECT_FALSE(data.Results[1].Detectable);
    EXPECT_EQ(data.Results[1].Concentration, 0.0);
    EXPECT_EQ(data.Results[2].Parameter, QStringLiteral("Zinc"));
    EXPECT_FALSE(data.Results[2].Detectable);
    EXPECT_EQ(data.Results[2].Limit, 2);
    EXPECT_EQ(data.Results[3].ParameterID, 3);
    EXPECT_TRUE(data.Results[3].Detectable);
    EXPECT_DOUBLE_EQ(data.Results[3].Concentration, 12.5);

    // A disabled grid (no row for the selection) keeps every result.
    const TParameterResults before = data.Results;
    StoreResultRows({PlaceholderRow(data.Matrix)}, false, QStringLiteral("General"), QStringLiteral("ND"), data, kC);
    EXPECT_EQ(data.Results, before);
    EXPECT_EQ(data.Parameters, QStringLiteral("General"));
}

TEST(LimitText, FormsOfTheLimit)
{
    struct Case {
        const char* limit;
        double value;
        bool fails;
    };
    const Case cases[] = {
        {"5-10", 4, true},     {"5-10", 11, true},     {"5-10", 5, false},     {"5-10", 7.5, false},
        {"5-10", 10, false},   {"6.5 - 8.5", 9, true}, {"6.5 - 8.5", 7, false}, {"> 6.5", 6, true},
        {"> 6.5", 6.5, false}, {">6.5", 6, true},      {"< 8.5", 9, true},     {"< 8.5", 8.5, false},
        {"2.5", 2.6, true},    {"2.5", 2.5, false},    {"1E-5", 2E-5, true},   {"1E-5", 1E-6, false},
        {"-1", 0, true},       {"-2 - 3", -1, false},  {"-2 - 3", -3, true},   {"1E-5 - 1E-3", 1E-2, true},
        {"> -1", -2, true},    {"abc", 100, false},    {"-", 1, false},        {"< ", 1, false},
        {"1,000", 5, false},   // a group separator is no number
    };
    for (const Case& c : cases)
        EXPECT_EQ(LimitFails(c.value, QString::fromLatin1(c.limit), kC), c.fails) << c.limit << " with " << c.value;
}

TEST(LimitText, OnlyNumbersAreHighlighted)
{
    const QString nd = QStringLiteral("ND");
    EXPECT_TRUE(ConcentrationHighlighted(QStringLiteral("6"), QStringLiteral("5"), nd, kC));
    EXPECT_FALSE(ConcentrationHighlighted(QStringLiteral("ND"), QStringLiteral("5"), nd, kC));
    EXPECT_FALSE(ConcentrationHighlighted(QString(), QStringLiteral("5"), nd, kC));
    EXPECT_FALSE(ConcentrationHighlighted(QStringLiteral("6"), QString(), nd, kC));
    EXPECT_FALSE(ConcentrationHighlighted(QStringLiteral("<0.5"), QStringLiteral("0.1"), nd, kC));
}

TEST(LimitText, PHParameterNames)
{
    for (const char* name : {"pH", "pH (field)", "Soil pH (field)", "pH lab"})
        EXPECT_TRUE(IsPHParameter(QString::fromLatin1(name))) << name;
    for (const char* name : {"PH", "pH7", "Soil pH", "", "ph"})
        EXPECT_FALSE(IsPHParameter(QString::fromLatin1(name))) << name;
}

TEST(ResultText, CellsInTheUsersLocale)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    SParameterResult result = detected("Lead", 2, 0.25, "mg/L");
    EXPECT_EQ(ConcentrationText(result, QStringLiteral("ND"), german), QStringLiteral("0,25"));
    EXPECT_EQ(ConcentrationText(result, QStringLiteral("ND"), kC), QStringLiteral("0.25"));
    result.Concentration = 0.00001;
    EXPECT_EQ(ConcentrationText(result, QStringLiteral("ND"), kC), QStringLiteral("1E-5"));
    result.Concentration = -1.0;
    EXPECT_EQ(ConcentrationText(result, QStringLiteral("ND"), kC), QString());
    result.Detectable = false;
    EXPECT_EQ(ConcentrationText(result, QStringLiteral("<DL"), kC), QStringLiteral("<DL"));
    EXPECT_EQ(ScreenNumberText(-0.0, kC), QStringLiteral("0"));
    EXPECT_EQ(ScreenNumberText(1234567.5, german), QStringLiteral("1234567,5"));

    struct Read {
        const char* text;
        bool ok;
        double value;
    };
    for (const Read r : {Read{"2,5", true, 2.5}, Read{"2.5", true, 2.5}, Read{" 7 ", true, 7}, Read{"1.000,5", false, 0},
                         Read{"1,000,5", false, 0}, Read{"", false, 0}, Read{"inf", false, 0}, Read{"x", false, 0}}) {
        bool ok = true;
        EXPECT_EQ(ReadNumber(QString::fromLatin1(r.text), &ok, german), r.value) << r.text;
        EXPECT_EQ(ok, r.ok) << r.text;
    }
    bool ok = true;
    ReadNumber(QStringLiteral("2,5"), &ok, kC);
    EXPECT_FALSE(ok);  // a comma is a decimal separator only where the locale writes one

    EXPECT_TRUE(ConcentrationEntryAccepted(QStringLiteral("ND"), QStringLiteral("ND"), german));
    EXPECT_TRUE(ConcentrationEntryAccepted(QString(), QStringLiteral("ND"), german));
    EXPECT_TRUE(ConcentrationEntryAccepted(QStringLiteral("<0,5"), QStringLiteral("ND"), german));
    EXPECT_TRUE(ConcentrationEntryAccepted(QStringLiteral("0,5"), QStringLiteral("ND"), german));
    EXPECT_FALSE(ConcentrationEntryAccepted(QStringLiteral("five"), QStringLiteral("ND"), german));
}

}  // namespace
