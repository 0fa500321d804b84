#include "lab/CriteriaLimits.h"
#include "lab/QAQCRows.h"
#include "lab/ResultRows.h"
#include "support/AnalysisBuilder.h"
#include "support/CpuTime.h"

#include <gtest/gtest.h>

using namespace orvo;
using orvo::test::ParameterResult;

namespace {

const QString kMicroL = QStringLiteral("\u00B5g/L");
const QString kND = QStringLiteral("ND");
const QLocale kC = QLocale::c();

SParameterCriteriaLimits limit(int limitID, const char* cas, const char* name, double value, QString units)
{
    return {1, limitID, 0, QString::fromLatin1(cas), QString::fromLatin1(name), value, units};
}

// A row as the grid shows it: parameter, concentration, limit, units, ID.
struct Shown {
    QString Parameter;
    QString Concentration;
    QString Limit;
    QString Units;
    QString ParameterID;
    bool operator==(const Shown&) const = default;
    friend void PrintTo(const Shown& s, std::ostream* os)
    {
        *os << '{' << s.Parameter.toStdString() << ", " << s.Concentration.toStdString() << ", "
            << s.Limit.toStdString() << ", " << s.Units.toStdString() << ", " << s.ParameterID.toStdString() << '}';
    }
};

Shown shown(const ResultRow& row)
{
    return {row.Parameter, ConcentrationCellText(row, kND, kC), LimitCellText(row, kC), row.Units,
            QString::number(row.ParameterID)};
}

std::vector<Shown> shown(const std::vector<ResultRow>& rows)
{
    std::vector<Shown> all;
    for (const ResultRow& row : rows)
        all.push_back(shown(row));
    return all;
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
            limit(10, "7440-38-2", "Arsenic (total)", 5, kMicroL),           // by CAS number
            limit(11, "7440-38-2", "Arsenic", 100, QStringLiteral("mg/L")),  // another limit set
            limit(10, "", "Lead", 3, kMicroL),                               // by name
            limit(10, "", "Turbidity", 1, QStringLiteral("NTU")),            // no CAS number either
            limit(10, "", "pH", 0, QStringLiteral("6.5 - 8.5")),
            limit(10, "7440-66-6", "Zinc", 2, QStringLiteral("mg/kg")),  // no conversion from mg/L
        };
        data.Matrix = QStringLiteral("Water");
        options.RegID = 1;
        options.LimitID = 10;
        options.Matrix = data.Matrix;
    }

    std::vector<ResultRow> build(const char* selection)
    {
        options.Selection = QString::fromLatin1(selection);
        return BuildResultRows(lists, data, options);
    }

    ORVOLists lists;
    TLabData data;
    ResultGridOptions options;
};

TEST_F(LimitsTest, ConvertsIntoTheLimitsUnitsAndHighlightsAFailure)
{
    data.Results = {ParameterResult("Arsenic", 1, 0.004, "mg/L"), ParameterResult("Lead", 2, 0.004, "mg/L")};
    options.ShowAnalysed = true;
    const auto rows = build("Metals");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(shown(rows[0]), (Shown{"Arsenic", "4", "5", kMicroL, "1"}));  // matched by CAS number
    EXPECT_EQ(shown(rows[1]), (Shown{"Lead", "4", "3", kMicroL, "2"}));     // matched by name
    EXPECT_FALSE(RowHighlighted(rows[0]));
    EXPECT_TRUE(RowHighlighted(rows[1]));

    StoreResultRows(rows, true, options.Selection, data);
    EXPECT_DOUBLE_EQ(data.Results[0].Concentration, 4);
    EXPECT_EQ(data.Results[0].Units, kMicroL);
    EXPECT_EQ(data.Results[0].Limit, 5);
    EXPECT_EQ(data.Parameters, QStringLiteral("Metals"));
}

TEST_F(LimitsTest, RowsWithoutAConvertibleValue)
{
    SParameterResult notDetected = ParameterResult("Arsenic", 1, 0.2, "mg/L");
    notDetected.Detectable = false;
    SParameterResult empty = ParameterResult("Lead", 2, -1.0, "mg/L");  // an empty imported result
    data.Results = {notDetected, empty, ParameterResult("Zinc", 5, 0.5, "mg/L")};
    auto rows = build("Metals");
    ASSERT_EQ(rows.size(), 3u);
    // Not detected: the non-detect text with the limit's units, never highlighted.
    EXPECT_EQ(shown(rows[0]), (Shown{"Arsenic", "ND", "5", kMicroL, "1"}));
    EXPECT_FALSE(RowHighlighted(rows[0]));
    EXPECT_EQ(shown(rows[1]), (Shown{"Lead", "", "3", kMicroL, "2"}));
    // No conversion from mg/L into mg/kg: the row keeps its own value and
    // units, and says that it was not compared.
    EXPECT_EQ(shown(rows[2]), (Shown{"Zinc", "0.5", "not compared", "mg/L", "5"}));
    EXPECT_TRUE(RowNotCompared(rows[2]));
    EXPECT_EQ(NotComparedReason(rows[2], kC),
              QStringLiteral("Not compared with the limit of 2 mg/kg: mg/L does not convert to mg/kg."));
    EXPECT_FALSE(RowNotCompared(rows[0]));  // a non-detect is never compared
    EXPECT_FALSE(RowNotCompared(rows[1]));
    rows[2].Units.clear();
    EXPECT_EQ(NotComparedReason(rows[2], kC),
              QStringLiteral("Not compared with the limit of 2 mg/kg: the result has no units."));
}

TEST_F(LimitsTest, NoFalseExceedance)
{
    // Each case: a result, the set's criteria limit for it, and whether it is highlighted.
    struct Case {
        const char* what;
        double concentration;
        const char* units;
        double limit;
        QString limitUnits;
        bool highlighted;
        const char* shownLimit;
    };
    const Case cases[] = {
        {"a limit of 0 is no limit", 0.3, "mg/L", 0, QStringLiteral("mg/L"), false, ""},
        {"units that do not convert", 6, "mg/L", 5, QStringLiteral("mg/kg"), false, "not compared"},
        {"a metric prefix apart and over", 50000, "ng/L", 0.03, QStringLiteral("mg/L"), true, "0.03"},
        {"converted and over", 6, "mg/kg", 5, QStringLiteral("ppm"), true, "5"},
        {"converted and under", 4000, "\xC2\xB5g/L", 5, QStringLiteral("mg/L"), false, "5"},
        {"converted from \xC2\xB5g/L and over", 6000, "\xC2\xB5g/L", 5, QStringLiteral("mg/L"), true, "5"},
        {"same units, over", 5.5, "mg/L", 5, QStringLiteral("mg/L"), true, "5"},
        {"same units, at the limit", 5, "mg/L", 5, QStringLiteral("mg/L"), false, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lists.ParameterCriteriaLimits = {limit(10, "7440-66-6", "Zinc", c.limit, c.limitUnits)};
        data.Results = {ParameterResult("Zinc", 5, c.concentration, c.units)};
        data.Results[0].Units = QString::fromUtf8(c.units);
        options.ShowAnalysed = true;
        const auto rows = build("Metals");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(RowHighlighted(rows[0]), c.highlighted);
        EXPECT_EQ(LimitCellText(rows[0], kC), QString::fromLatin1(c.shownLimit));
    }
    // A limit of 0 after a real one does not take it away.
    lists.ParameterCriteriaLimits = {limit(10, "", "Zinc", 5, QStringLiteral("mg/L")),
                                     limit(10, "", "Zinc", 0, QStringLiteral("mg/L"))};
    data.Results = {ParameterResult("Zinc", 5, 6, "mg/L")};
    EXPECT_TRUE(RowHighlighted(build("Metals")[0]));
}

TEST_F(LimitsTest, AnEmptyCasNumberMatchesByNameOnly)
{
    options.ShowAnalysed = false;
    const auto rows = build("General");
    ASSERT_EQ(rows.size(), 2u);
    // Turbidity's limit has no CAS number either; it is not Conductivity's.
    EXPECT_EQ(shown(rows[0]), (Shown{"Conductivity", "", "", "mg/L", "3"}));
    // A pH limit is a text: shown as it stands, in pH units.
    EXPECT_EQ(shown(rows[1]), (Shown{"pH", "", "6.5 - 8.5", "pH units", "4"}));
}

TEST_F(LimitsTest, ThePHLimitTextDecidesTheHighlight)
{
    struct Case {
        const char* limitText;
        double value;
        bool highlighted;
    };
    const Case cases[] = {{"6.5 - 8.5", 9, true}, {"6.5 - 8.5", 7, false}, {"< 8.5", 9, true},
                          {"> 6.5", 6, true},     {"> 6.5", 7, false},     {"7", 7.5, true}};
    for (const Case& c : cases) {
        lists.ParameterCriteriaLimits = {limit(10, "", "pH", 0, QString::fromLatin1(c.limitText))};
        data.Results = {ParameterResult("pH", 4, c.value, "")};
        options.ShowAnalysed = true;
        const auto rows = build("General");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(shown(rows[0]).Limit, QString::fromLatin1(c.limitText));
        EXPECT_EQ(RowHighlighted(rows[0]), c.highlighted) << c.limitText << " with " << c.value;
    }

    // Storing keeps the result's numeric Limit: the range text is no number.
    data.Results[0].Limit = 42;
    StoreResultRows(build("General"), true, options.Selection, data);
    EXPECT_EQ(data.Results[0].Limit, 42);
}

// A pH limit reads the same under every locale, whichever decimal separator
// it was typed with; one that does not read is not compared, and its row
// says so where a pass would otherwise be assumed.
TEST_F(LimitsTest, APHLimitReadsUnderEveryLocaleAndOneThatDoesNotSaysSo)
{
    struct Case {
        const char* limitText;
        double value;
        bool highlighted;
        const char* limitCell;
    };
    const Case cases[] = {
        {"6,5 - 8,5", 9.2, true, "6,5 - 8,5"},
        {"6,5 - 8,5", 7, false, "6,5 - 8,5"},
        {"6.5 - 8.5", 9.2, true, "6.5 - 8.5"},
        {"> 6,5", 6, true, "> 6,5"},
        {"7,5", 7.6, true, "7,5"},
        {"6.5 -", 9.2, false, "not compared"},
        {"neutral", 9.2, false, "not compared"},
    };
    const QLocale saved;
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German)}) {
        QLocale::setDefault(locale);
        for (const Case& c : cases) {
            SCOPED_TRACE(locale.name().toStdString() + " " + c.limitText);
            lists.ParameterCriteriaLimits = {limit(10, "", "pH", 0, QString::fromLatin1(c.limitText))};
            data.Results = {ParameterResult("pH", 4, c.value, "")};
            options.ShowAnalysed = true;
            const auto rows = build("General");
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(RowHighlighted(rows[0]), c.highlighted);
            EXPECT_EQ(shown(rows[0]).Limit, QString::fromLatin1(c.limitCell));
            const bool notCompared = QLatin1String(c.limitCell) == QLatin1String("not compared");
            EXPECT_EQ(RowNotCompared(rows[0]), notCompared);
            if (notCompared) {
                EXPECT_EQ(NotComparedReason(rows[0]),
                          QStringLiteral("Not compared with the pH limit \"%1\": it is not written as 7, 6.5 - 8.5, "
                                         "< 9 or > 4.")
                              .arg(QLatin1String(c.limitText)));
            }
        }
    }
    QLocale::setDefault(saved);
    // Without a value the limit text is only shown.
    data.Results = {ParameterResult("pH", 4, -1.0, "")};
    EXPECT_FALSE(RowNotCompared(build("General")[0]));
}

TEST_F(LimitsTest, TheLastMatchingLimitDecides)
{
    lists.ParameterCriteriaLimits.push_back(limit(10, "7439-92-1", "Lead (dissolved)", 0.01, QStringLiteral("mg/L")));
    data.Results = {ParameterResult("Lead", 2, 4, "")};
    data.Results[0].Units = kMicroL;
    options.ShowAnalysed = true;
    const auto rows = build("Metals");
    ASSERT_EQ(rows.size(), 1u);
    // Each conversion starts from the stored value: 4 µg/L is 0.004 mg/L.
    EXPECT_EQ(shown(rows[0]), (Shown{"Lead", "0.004", "0.01", "mg/L", "2"}));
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
            EXPECT_FALSE(r.HasLimit);
        }
    }
}

TEST_F(LimitsTest, SingleParameterSelections)
{
    data.Results = {ParameterResult("Lead", 2, 0.002, "mg/L")};
    const Shown lead = {"Lead", "2", "3", kMicroL, "2"};
    EXPECT_EQ(shown(build("Lead")), std::vector<Shown>{lead});

    // A cancelled pick gives no row of its own, never an enabled row
    // without a name; the stored result keeps its row.
    EXPECT_EQ(shown(build("Individual Parameter")), std::vector<Shown>{lead});
    // An empty selection (an analysis stored without one) hides no result.
    EXPECT_EQ(shown(build("")), std::vector<Shown>{lead});

    options.Picked = {QStringLiteral("Arsenic"), QStringLiteral("7440-38-2"), 1};
    EXPECT_EQ(shown(build("Individual Parameter")), (std::vector<Shown>{{"Arsenic", "", "5", kMicroL, "1"}, lead}));

    // Only analysed parameters, none of the group analysed: only the result
    // of another group, in its own row.
    options.ShowAnalysed = true;
    EXPECT_EQ(shown(build("General")), std::vector<Shown>{lead});
    EXPECT_EQ(shown(PlaceholderRow(QStringLiteral("Soil"))), (Shown{"", "", "", "mg/kg", "0"}));
    // No result, as in a new analysis: no row; the grid shows the placeholder.
    data.Results.clear();
    options.Picked = {};
    for (const char* selection : {"", "General", "Individual Parameter"})
        EXPECT_TRUE(build(selection).empty()) << selection;
}

// Results that no row of the selection shows (a parameter in another group,
// one the list lacks, a second result of one parameter, an unknown group)
// follow in rows of their own, in their order, and go back into the
// analysis as they are unless their concentration was typed, with the limit
// their row shows.
TEST_F(LimitsTest, ResultsWithoutARowOfTheSelectionFollowInRowsOfTheirOwn)
{
    data.Results = {ParameterResult("Conductivity", 3, 250, "uS/cm"), ParameterResult("Lead", 2, 0.002, "mg/L"),
                    ParameterResult("Benzene", 0, 0.5, "mg/L"), ParameterResult("Lead", 2, 0.004, "mg/L"),
                    ParameterResult("Arsenic", 1, 0.01, "mg/L")};
    const Shown conductivity = {"Conductivity", "250", "", "uS/cm", "3"};
    const Shown benzene = {"Benzene", "0.5", "", "mg/L", "0"};
    const Shown secondLead = {"Lead", "4", "3", kMicroL, "2"};
    options.ShowAnalysed = true;
    EXPECT_EQ(shown(build("Metals")), (std::vector<Shown>{{"Arsenic", "10", "5", kMicroL, "1"},
                                                          {"Lead", "2", "3", kMicroL, "2"},
                                                          conductivity,
                                                          benzene,
                                                          secondLead}));
    // A group the list does not have shows every result, and no row named
    // after the group.
    const std::vector<ResultRow> rows = build("Volatiles");
    EXPECT_EQ(shown(rows), (std::vector<Shown>{{"Conductivity", "250", "", "uS/cm", "3"},
                                               {"Lead", "2", "3", kMicroL, "2"},
                                               benzene,
                                               secondLead,
                                               {"Arsenic", "10", "5", kMicroL, "1"}}));
    for (const ResultRow& row : rows)
        EXPECT_TRUE(row.Unlisted) << row.Parameter.toStdString();

    // Shown in the limits' units, stored in their own, each with the limit
    // its row shows put into those units (none where it shows none); the
    // typed one as typed.
    TParameterResults expected = data.Results;
    const double limits[] = {0, 0.003, 0, 0.003, 0.005};
    for (size_t k = 0; k < expected.size(); ++k)
        expected[k].Limit = limits[k];
    StoreResultRows(rows, true, options.Selection, data);
    EXPECT_EQ(data.Results, expected);
    std::vector<ResultRow> typed = rows;
    typed[1].Kind = ConcentrationKind::Detected;
    typed[1].Concentration = 7;
    typed[1].ConcentrationEdited = true;
    typed[4].QAQC.EQL = 0.5;
    typed[4].QAQCEdited = true;
    StoreResultRows(typed, true, options.Selection, data);
    EXPECT_EQ(data.Results[1].Concentration, 7);
    EXPECT_EQ(data.Results[1].Units, kMicroL);
    EXPECT_EQ(data.Results[4].EQL, 0.5);
    EXPECT_EQ(data.Results[4].Concentration, 0.01);
    EXPECT_EQ(data.Results[4].Units, QStringLiteral("mg/L"));
    EXPECT_EQ(data.Parameters, QStringLiteral("Volatiles"));
}

TEST_F(LimitsTest, ResultLookupIgnoresIDZeroAndEmptyNames)
{
    const TParameterResults results = {ParameterResult("", 0, 1, "mg/L"), ParameterResult("Lead", 2, 2, "mg/L"),
                                       ParameterResult("Zinc", 0, 3, "mg/L")};
    struct Case {
        int id;
        const char* name;
        int found;
    };
    const Case cases[] = {{0, "", -1}, {0, "Lead", 1}, {2, "", 1}, {0, "Zinc", 2}, {5, "", -1}, {9, "Copper", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(FindResult(results, c.id, QString::fromLatin1(c.name)), c.found) << c.id << " " << c.name;
}

// Storing can give a result another ID or name; later rows find it by the
// new ones only.
TEST_F(LimitsTest, StoringFindsResultsByWhatEarlierRowsGaveThem)
{
    data.Results = {ParameterResult("Lead", 1, 1, "mg/L"), ParameterResult("Zinc", 0, 2, "mg/L")};
    const auto row = [](const char* name, int id, double concentration) {
        ResultRow r;
        r.Parameter = QString::fromLatin1(name);
        r.ParameterID = id;
        r.Kind = ConcentrationKind::Detected;
        r.Concentration = concentration;
        return r;
    };
    StoreResultRows({row("Lead II", 1, 10), row("Lead", 0, 20), row("Lead II", 0, 30), row("Zinc", 7, 40),
                     row("", 7, 50), row("Zinc", 0, 60)},
                    true, QStringLiteral("All Parameters"), data);
    ASSERT_EQ(data.Results.size(), 4u);
    const struct {
        const char* name;
        int id;
        double concentration;
    } expected[] = {{"Lead II", 0, 30}, {"", 7, 50}, {"Lead", 0, 20}, {"Zinc", 0, 60}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(data.Results[i].Parameter, QLatin1String(expected[i].name)) << i;
        EXPECT_EQ(data.Results[i].ParameterID, expected[i].id) << i;
        EXPECT_EQ(data.Results[i].Concentration, expected[i].concentration) << i;
    }
}

// The grid of an analysis with thousands of results is built and stored
// back without a walk through the results or the limit set per row: ten
// times the rows take about ten times the processor time, where a walk per
// row takes a hundred times (and took seconds at 20,000 rows). The sizes
// stay small enough that the memory caches do not make the difference.
TEST(ResultGrid, ThousandsOfRowsTakeLinearTime)
{
    struct Analysis {
        ORVOLists lists;
        TLabData data;
    };
    const auto analysis = [](int size) {
        Analysis a;
        for (int i = 0; i < size; ++i) {
            // Names of one length, as a laboratory's numbered parameters have.
            const QString name = QStringLiteral("Parameter %1").arg(i, 5, 10, QLatin1Char('0'));
            const QString cas = QStringLiteral("100-%1-0").arg(i, 5, 10, QLatin1Char('0'));
            a.lists.Parameters.push_back({i + 1, cas, name, {}, {}, QStringLiteral("Metals"), 0, 0});
            a.lists.ParameterCriteriaLimits.push_back({1, 10, i + 1, cas, name, 0.5, QStringLiteral("mg/L")});
            a.data.Results.push_back(ParameterResult("", i + 1, i, "mg/L"));
            a.data.Results.back().Parameter = name;
        }
        return a;
    };
    constexpr int kRows = 3000;
    Analysis small = analysis(kRows / 10);
    Analysis large = analysis(kRows);
    ResultGridOptions options;
    options.Selection = QStringLiteral("All Parameters");
    options.ShowAnalysed = true;
    options.RegID = 1;
    options.LimitID = 10;
    const auto buildAndStore = [&options](const Analysis& a) {
        return [&a, &options] {
            TLabData data = a.data;
            StoreResultRows(BuildResultRows(a.lists, data, options), true, options.Selection, data);
        };
    };
    const double stored = test::CpuTimeRatio(buildAndStore(small), buildAndStore(large));
    EXPECT_LT(stored, 30) << "ten times the rows took " << stored << " times the processor time";
    const std::vector<ResultRow> rows = BuildResultRows(large.lists, large.data, options);
    StoreResultRows(rows, true, options.Selection, large.data);
    ASSERT_EQ(rows.size(), size_t(kRows));
    EXPECT_TRUE(rows.back().HasLimit);
    EXPECT_EQ(large.data.Results.size(), size_t(kRows));

    // An analysis stored without a selection shows every result with the
    // CAS number of its parameter, here found by name.
    for (Analysis* a : {&small, &large})
        for (SParameterResult& result : a->data.Results)
            result.ParameterID = 0;
    options.Selection.clear();
    const auto build = [&options](const Analysis& a) {
        return [&a, &options] { BuildResultRows(a.lists, a.data, options); };
    };
    const double built = test::CpuTimeRatio(build(small), build(large));
    EXPECT_LT(built, 30) << "ten times the rows took " << built << " times the processor time";
    const std::vector<ResultRow> all = BuildResultRows(large.lists, large.data, options);
    ASSERT_EQ(all.size(), size_t(kRows));
    EXPECT_EQ(all.back().CASRegistryNumber, large.lists.Parameters.back().CASRegistryNumber);
    EXPECT_TRUE(all.back().HasLimit);
}

// Every limit of the set with the row's CAS number or name decides in list
// order, each once, the last one counting.
TEST(LimitLookup, LimitsOfTheCasNumberAndTheNameInListOrder)
{
    const TParameterCriteriaLimits limits = {
        {1, 10, 0, QStringLiteral("X"), QStringLiteral("Other"), 5, QStringLiteral("mg/L")},
        {1, 10, 0, QString(), QStringLiteral("Lead"), 7, QStringLiteral("mg/L")},
        {1, 10, 0, QStringLiteral("X"), QStringLiteral("Lead"), 9, QStringLiteral("mg/L")},
        {1, 10, 0, QStringLiteral("Y"), QStringLiteral("Lead"), 0, QStringLiteral("mg/L")},
        {1, 11, 0, QStringLiteral("X"), QStringLiteral("Lead"), 13, QStringLiteral("mg/L")},
        {1, 10, 0, QString(), QString(), 17, QStringLiteral("mg/L")},
    };
    const struct {
        const char* cas;
        const char* name;
        bool hasLimit;
        double limit;
    } cases[] = {
        {"X", "Lead", true, 9},                         // 5, 7, 9, then 0 is no limit
        {"X", "Nickel", true, 9},                       // by CAS number alone: 5, then 9
        {"", "Other", true, 5},                         // by name alone
        {"Z", "Nickel", false, 0}, {"", "", true, 17},  // an empty name is a name too
    };
    for (const auto& c : cases) {
        ResultRow row;
        row.CASRegistryNumber = QLatin1String(c.cas);
        row.Parameter = QLatin1String(c.name);
        row.Units = QStringLiteral("mg/L");
        LookupLimit(row, limits, 1, 10);
        EXPECT_EQ(row.HasLimit, c.hasLimit) << c.cas << " " << c.name;
        EXPECT_EQ(row.Limit, c.limit) << c.cas << " " << c.name;
    }
}

TEST_F(LimitsTest, StoringNeverRemovesAResult)
{
    data.Results = {ParameterResult("Arsenic", 1, 0.5, "mg/L"), ParameterResult("Lead", 2, 0.7, "mg/L")};
    options.DisplayLimits = false;
    std::vector<ResultRow> rows = build("All Parameters");
    ASSERT_EQ(rows.size(), 5u);                   // Arsenic, Conductivity, Lead, pH, Zinc
    rows[0].Kind = ConcentrationKind::Empty;      // emptied: keeps its stored value
    rows[2].Kind = ConcentrationKind::NonDetect;  // not detected, keeps 0.7 as its detection limit
    rows[4].Kind = ConcentrationKind::NonDetect;  // "<0.5": a new, non-detected result
    rows[4].Concentration = 0.5;
    rows[1].Kind = ConcentrationKind::Detected;
    rows[1].Concentration = 12.5;
    rows[1].Units = QStringLiteral("uS/cm");
    StoreResultRows(rows, true, QStringLiteral("All Parameters"), data);
    ASSERT_EQ(data.Results.size(), 4u);
    EXPECT_EQ(data.Results[0], ParameterResult("Arsenic", 1, 0.5, "mg/L"));
    EXPECT_FALSE(data.Results[1].Detectable);
    EXPECT_EQ(data.Results[1].Concentration, 0.7);
    EXPECT_EQ(data.Results[2].Parameter, QStringLiteral("Conductivity"));
    EXPECT_EQ(data.Results[2].ParameterID, 3);
    EXPECT_TRUE(data.Results[2].Detectable);
    EXPECT_DOUBLE_EQ(data.Results[2].Concentration, 12.5);
    EXPECT_EQ(data.Results[3].Parameter, QStringLiteral("Zinc"));
    EXPECT_FALSE(data.Results[3].Detectable);
    EXPECT_EQ(data.Results[3].Concentration, 0.5);

    // A disabled grid (no row for the selection) keeps every result.
    const TParameterResults before = data.Results;
    StoreResultRows({PlaceholderRow(data.Matrix)}, false, QStringLiteral("General"), data);
    EXPECT_EQ(data.Results, before);
    EXPECT_EQ(data.Parameters, QStringLiteral("General"));
}

TEST_F(LimitsTest, ANonDetectKeepsItsConcentrationThroughRebuildAndStore)
{
    SParameterResult lead = ParameterResult("Lead", 2, 0.002, "mg/L");
    lead.Detectable = false;
    data.Results = {lead};
    options.ShowAnalysed = true;
    for (int round = 0; round < 3; ++round) {
        const auto rows = build("Metals");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(shown(rows[0]).Concentration, kND);
        StoreResultRows(rows, true, options.Selection, data);
    }
    // Moved into the limit's units together with its number.
    EXPECT_FALSE(data.Results[0].Detectable);
    EXPECT_DOUBLE_EQ(data.Results[0].Concentration, 2);
    EXPECT_EQ(data.Results[0].Units, kMicroL);
}

TEST_F(LimitsTest, QAQCValuesGoWithTheirRow)
{
    lists.LabResultDescriptors = {{DescriptorNormal, QStringLiteral("Lab"), {}},
                                  {DescriptorYesNo, QStringLiteral("Diluted"), {}}};
    SParameterResult empty = ParameterResult("Lead", 2, -1.0, "mg/L");  // a result without a concentration
    data.Results = {empty};
    options.ShowAnalysed = false;
    options.DisplayLimits = false;
    std::vector<ResultRow> rows = build("Metals");
    ASSERT_EQ(rows.size(), 3u);  // Arsenic (no result), Lead, Zinc (no result)
    // A brand-new result takes the QA/QC values typed for it.
    rows[0].Kind = ConcentrationKind::Detected;
    rows[0].Concentration = 1;
    rows[0].QAQC.AnalyticMethod = QStringLiteral("200.8 \"ICP-MS\"");
    rows[0].QAQC.Descriptors[1].Description = QStringLiteral("Yes");
    rows[0].QAQCEdited = true;
    // A result with an empty concentration takes them too.
    rows[1].QAQC.EQL = 0.5;
    rows[1].QAQCEdited = true;
    // A row with neither a result nor a concentration has nowhere to put them.
    rows[2].QAQC.MDL = 9;
    rows[2].QAQCEdited = true;
    StoreResultRows(rows, true, options.Selection, data);
    ASSERT_EQ(data.Results.size(), 2u);
    EXPECT_EQ(data.Results[0].EQL, 0.5);
    EXPECT_EQ(data.Results[0].Concentration, -1.0);
    EXPECT_EQ(data.Results[1].Parameter, QStringLiteral("Arsenic"));
    EXPECT_EQ(data.Results[1].AnalyticMethod, QStringLiteral("200.8 \"ICP-MS\""));
    EXPECT_EQ(data.Results[1].Descriptors, (TDescriptors{{QStringLiteral("Lab"), QString(), 0},
                                                         {QStringLiteral("Diluted"), QStringLiteral("Yes"), 1}}));

    // Unchanged QA/QC values of a stored result are left alone: a result
    // without descriptors does not get the empty ones.
    const TParameterResults before = data.Results;
    data.Results[0].Descriptors.clear();
    const TDescriptors none;
    std::vector<ResultRow> again = build("Metals");
    StoreResultRows(again, true, options.Selection, data);
    EXPECT_EQ(data.Results[0].Descriptors, none);
}

TEST(LimitText, FormsOfTheLimit)
{
    struct Case {
        const char* limit;
        double value;
        bool fails;
    };
    // A stored limit reads "," as a decimal separator too, whatever the
    // locale ("1,000" is one); both separators in one number are no number.
    const Case cases[] = {
        {"5-10", 4, true},      {"5-10", 11, true},      {"5-10", 5, false},      {"5-10", 7.5, false},
        {"5-10", 10, false},    {"6.5 - 8.5", 9, true},  {"6.5 - 8.5", 7, false}, {"> 6.5", 6, true},
        {"> 6.5", 6.5, false},  {">6.5", 6, true},       {"< 8.5", 9, true},      {"< 8.5", 8.5, false},
        {"2.5", 2.6, true},     {"2.5", 2.5, false},     {"1E-5", 2E-5, true},    {"1E-5", 1E-6, false},
        {"-1", 0, true},        {"-2 - 3", -1, false},   {"-2 - 3", -3, true},    {"1E-5 - 1E-3", 1E-2, true},
        {"> -1", -2, true},     {"abc", 100, false},     {"-", 1, false},         {"< ", 1, false},
        {"6,5 - 8,5", 9, true}, {"6,5-8,5", 8.5, false}, {"< 8,5", 9, true},      {"1,000", 5, true},
        {"1.000,5", 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LimitFails(c.value, QString::fromLatin1(c.limit)), c.fails) << c.limit << " with " << c.value;
}

TEST(LimitText, OnlyDetectedValuesAreHighlighted)
{
    ResultRow row;
    row.HasLimit = true;
    row.Limit = 5;
    row.LimitUnits = QStringLiteral("mg/L");
    row.Units = QStringLiteral("mg/L");
    row.Concentration = 6;
    struct Case {
        ConcentrationKind kind;
        bool highlighted;
    };
    for (const Case c : {Case{ConcentrationKind::Detected, true}, Case{ConcentrationKind::NonDetect, false},
                         Case{ConcentrationKind::Empty, false}}) {
        row.Kind = c.kind;
        EXPECT_EQ(RowHighlighted(row), c.highlighted) << int(c.kind);
    }
    row.Kind = ConcentrationKind::Detected;
    row.HasLimit = false;
    EXPECT_FALSE(RowHighlighted(row));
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
    ResultRow row;
    row.Kind = ConcentrationKindOf(ParameterResult("Lead", 2, 0.25, "mg/L"));
    row.Concentration = 0.25;
    EXPECT_EQ(ConcentrationCellText(row, kND, german), QStringLiteral("0,25"));
    EXPECT_EQ(ConcentrationCellText(row, kND, kC), QStringLiteral("0.25"));
    row.Concentration = 0.00001;
    EXPECT_EQ(ConcentrationCellText(row, kND, kC), QStringLiteral("1E-5"));
    EXPECT_EQ(ConcentrationKindOf(ParameterResult("Lead", 2, -1.0, "mg/L")), ConcentrationKind::Empty);
    SParameterResult notDetected = ParameterResult("Lead", 2, -1.0, "mg/L");
    notDetected.Detectable = false;
    row.Kind = ConcentrationKindOf(notDetected);
    EXPECT_EQ(ConcentrationCellText(row, QStringLiteral("<DL"), kC), QStringLiteral("<DL"));
}

TEST(ResultText, TypedConcentrations)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    using K = ConcentrationKind;
    struct Case {
        const char* entry;
        bool accepted;
        K kind;
        double value;  // -1: no value of its own
    };
    const Case cases[] = {
        {"ND", true, K::NonDetect, -1}, {"", true, K::Empty, -1},        {"<0,5", true, K::NonDetect, 0.5},
        {"< 2", true, K::NonDetect, 2}, {"0,5", true, K::Detected, 0.5}, {"<", false, K::Empty, -1},
        {"< ", false, K::Empty, -1},    {"<abc", false, K::Empty, -1},   {"five", false, K::Empty, -1},
        {"1<2", false, K::Empty, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const auto entry = ReadConcentrationEntry(QString::fromLatin1(c.entry), kND, german);
        EXPECT_EQ(ConcentrationEntryAccepted(QString::fromLatin1(c.entry), kND, german), c.accepted);
        ASSERT_EQ(entry.has_value(), c.accepted);
        if (!entry)
            continue;
        EXPECT_EQ(entry->Kind, c.kind);
        EXPECT_EQ(entry->Value.value_or(-1), c.value);
    }
}

}  // namespace
