/*
 * Tests the platform's number text functions. FileNumberText and GeneralNumberText write a double
 * in a general form with at most 15 significant digits, and ScreenNumberText writes one for a
 * given locale. ReadNumber, ReadEnteredNumber, IsLocaleGroupedNumber and ReadInteger parse text
 * back. The writer is checked against RoundedTo15, a slow reference built on QString::number, over
 * hand-picked edge values and 200000 generated ones. The reading tables fix which separators each
 * locale takes and which texts are refused. Each check starts ok at the opposite of the expected
 * flag, so a reader that never sets it fails.
 */
#include "platform/NumberText.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

using namespace orvo;
using orvo::test::ScopedLocale;

namespace {

// Three fixed locales: C, US English with a decimal point, and German, whose decimal separator is
// the comma that the reading cases below accept.
const QLocale kC = QLocale::c();
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);

TEST(NumberText, GeneralFormWithPointInEveryLocale)
{
    // The German locale stays in scope for the whole loop, yet every expected text has a point, so
    // the file form must not follow the locale in scope.
    const ScopedLocale german(kGerman);
    // The cases trace the switch to exponent form. 0.0001 stays plain but 0.00001 becomes 1E-5.
    // The 15-digit 123456789012345 stays plain while 1e15 becomes 1E15. 1.0 / 3 shows the cut at
    // 15 significant digits, and -0.0 loses its sign.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {0.5, "0.5"},
        {-2.5, "-2.5"},
        {250, "250"},
        {46000.5, "46000.5"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {1.5e-7, "1.5E-7"},
        {1.0 / 3, "0.333333333333333"},
        {123456789012345678.0, "1.23456789012346E17"},
        {1e15, "1E15"},
        {123456789012345.0, "123456789012345"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileNumberText(c.value), QLatin1String(c.text)) << c.text;
}

// The general form as rounding to 15 significant digits gives it, the
// slow way: the reference for the fast one.
QString RoundedTo15(double value, const QString& decimalPoint)
{
    // Zero is answered directly, and -0.0 compares equal to 0, so it too gives "0" with no sign.
    if (value == 0)
        return QStringLiteral("0");
    // With 'g' and precision 15, the exponent form is chosen for exponents below -4 or from 15 up;
    // the plain form is used in between, as the cases above expect.
    QString text = QString::number(value, 'g', 15);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    if (e >= 0)
        text = text.left(e) + QLatin1Char('E') + QString::number(text.mid(e + 1).toInt());
    // Only the decimal point is replaced, which lets the same reference serve for ","; exponents
    // contain no point.
    return text.replace(QLatin1Char('.'), decimalPoint);
}

// Values of every kind: the edges of the plain form, the smallest and
// largest doubles and the subnormal ones, whole numbers, sheet-like decimals and random bit patterns.
TEST(NumberText, SameTextAsRoundingTo15Digits)
{
    // Hand-picked values cover the plain/exponent borders around 1e-4/1e-5 and 1e14/1e15/1e16, and
    // 15- and 16-digit whole numbers. They include sums like 0.1 + 0.2 with long binary tails, the
    // smallest subnormal and smallest normal doubles, the largest double, both infinities and NaN.
    std::vector<double> values = {
        1,
        -1,
        0.5,
        1e-4,
        1e-5,
        9.99999999999999e-5,
        1.5e-5,
        1e14,
        99999999999999.9,
        1e15,
        999999999999999,
        1e16,
        123456789012345,
        1234567890123456,
        1.0 / 3,
        2.0 / 3,
        0.1 + 0.2,
        45000,
        46000.5,
        1e21,
        1e100,
        5e-324,
        2.2250738585072014e-308,
        std::numeric_limits<double>::max(),
        -std::numeric_limits<double>::max(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
        0.000123,
        120000,
        1.2e11,
        3e-4,
        9.5,
        0.05,
        100,
        1e-300,
        1e-310,
        -3e-320,
    };
    // A fixed seed, so a failure shows the same values on every run.
    std::mt19937_64 random(19);
    for (int i = 0; i < 200000; ++i) {
        double v = 0;
        // Four generators in turn, 50000 values each. First, raw 64-bit patterns, which can be any
        // double including NaN and subnormals. Second, integers in [-1e9, 1e9) divided by
        // 2^0..2^11, so exact binary fractions. Third, up to eight-digit integers scaled by 10^-22
        // to 10^21. Fourth, up to eight-digit integers divided by 1000, like sheet data with three
        // decimals.
        switch (i % 4) {
        case 0: {
            const std::uint64_t bits = random();
            std::memcpy(&v, &bits, sizeof v);
            break;
        }
        case 1:
            v = double(std::int64_t(random() % 2000000000) - 1000000000) / double(1 << (random() % 12));
            break;
        case 2:
            v = double(random() % 100000000) * std::pow(10.0, int(random() % 44) - 22);
            break;
        default:
            v = std::round(double(random() % 100000000)) / 1000;
            break;
        }
        values.push_back(v);
    }
    // Every value is checked with both "." and "," as the decimal point.
    for (const QString& point : {QStringLiteral("."), QStringLiteral(",")}) {
        // Only the first 10 mismatches per point are printed, but wrong counts them all, so the
        // EXPECT_EQ below reports the total.
        int wrong = 0;
        for (const double v : values) {
            const QString expected = RoundedTo15(v, point);
            if (GeneralNumberText(v, point) != expected && ++wrong <= 10)
                ADD_FAILURE() << QString::number(v, 'g', 17).toStdString() << " gives "
                              << GeneralNumberText(v, point).toStdString() << ", not " << expected.toStdString();
        }
        EXPECT_EQ(wrong, 0);
    }
}

// -0.0 loses its sign in C, and the German text of 1234567.5 has the decimal comma and no group
// separator.
TEST(NumberText, ScreenTextInTheUsersLocale)
{
    EXPECT_EQ(ScreenNumberText(-0.0, kC), QStringLiteral("0"));
    EXPECT_EQ(ScreenNumberText(1234567.5, kGerman), QStringLiteral("1234567,5"));
}

// "." always, the locale's decimal comma where it writes one, never a group
// separator.
TEST(NumberText, ReadNumberTakesThePointOrTheLocalesDecimalComma)
{
    // German takes both "2,5" and "2.5" but refuses "1.000,5" and "1,000,5". C and English refuse
    // any comma, even as a thousands separator in "1,000". "inf", "nan", the overflowing "1e999"
    // and a bare "1e" fail, while "1." and a blank-padded " 7 " read.
    const struct {
        const char* text;
        const QLocale& locale;
        bool ok;
        double value;
    } cases[] = {
        {"2,5", kGerman, true, 2.5},
        {"2.5", kGerman, true, 2.5},
        {" 7 ", kGerman, true, 7},
        {"1.000,5", kGerman, false, 0},
        {"1,000,5", kGerman, false, 0},
        {"", kGerman, false, 0},
        {"inf", kGerman, false, 0},
        {"x", kGerman, false, 0},
        {"2,5", kC, false, 0},
        {"0.5", kEnglish, true, 0.5},
        {"0.5", kGerman, true, 0.5},
        {"0,5", kGerman, true, 0.5},
        {"0,5", kEnglish, false, 0},
        {"1,000.5", kEnglish, false, 0},
        {"1,000", kEnglish, false, 0},
        {"1E-5", kEnglish, true, 1e-5},
        {"-2.5e3", kGerman, true, -2500},
        {" 7 ", kEnglish, true, 7},
        {"", kEnglish, false, 0},
        {"high", kEnglish, false, 0},
        {"inf", kEnglish, false, 0},
        {"nan", kEnglish, false, 0},
        {"0,5,1", kGerman, false, 0},
        // The forms files hold on every row, and their near misses.
        {"45231.4375", kC, true, 45231.4375},
        {"-0.000125", kC, true, -0.000125},
        {"1E+05", kC, true, 1e5},
        {"1e", kC, false, 0},
        {"1.", kC, true, 1},
        {"1e999", kC, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.locale.name().toStdString());
        // ok starts at the opposite of the expected flag, so only a write by ReadNumber makes the
        // second check pass.
        bool ok = !c.ok;
        // A refused text is expected to return 0.
        EXPECT_EQ(ReadNumber(QString::fromLatin1(c.text), &ok, c.locale), c.value);
        EXPECT_EQ(ok, c.ok);
    }
}

// A typed or sheet text in the grouped form of a locale whose decimal
// separator is "," has two readings and is refused; a file's "1.000" is
// still 1, and under any other locale nothing changes.
TEST(NumberText, ReadEnteredNumberRefusesTheLocalesGroupedForm)
{
    const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    const QLocale french(QLocale::French, QLocale::France);
    // Under German, texts whose points split digits into groups of three are grouped, including a
    // negative one and one with a decimal comma. "1.5", "1.2345", "12.34" and "0.400" are not, and
    // "1,000" reads as 1. Under English, C and French the same "1.000" reads as 1.
    const struct {
        const char* text;
        const QLocale& locale;
        bool grouped;
        double value;  // when not grouped; 0 for a text that does not read
    } cases[] = {
        {"1.000", kGerman, true, 0},      {"12.345", kGerman, true, 0},   {"1.000.000", kGerman, true, 0},
        {"-1.000", kGerman, true, 0},     {" 1.000 ", kGerman, true, 0},  {"1.000,5", kGerman, true, 0},
        {"100.000", spanish, true, 0},    {"1.5", kGerman, false, 1.5},   {"1.2345", kGerman, false, 1.2345},
        {"0.400", kGerman, false, 0.4},   {"1000", kGerman, false, 1000}, {"1,000", kGerman, false, 1},
        {"1.000", kEnglish, false, 1},    {"1.000", kC, false, 1},        {"1.000", french, false, 1},
        {"12.34", kGerman, false, 12.34},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.locale.name().toStdString());
        EXPECT_EQ(IsLocaleGroupedNumber(QString::fromLatin1(c.text), c.locale), c.grouped);
        // ok starts opposite to the expected result. A grouped text must give 0 with ok false; any
        // other text gives the value in the table.
        bool ok = c.grouped;
        EXPECT_EQ(ReadEnteredNumber(QString::fromLatin1(c.text), &ok, c.locale), c.value);
        EXPECT_EQ(ok, !c.grouped);
    }
    // ReadNumber itself still reads the German "1.000" as 1, the form a file holds.
    bool ok = false;
    EXPECT_EQ(ReadNumber(QStringLiteral("1.000"), &ok, kGerman), 1);
    EXPECT_TRUE(ok);
}

// A whole number reads the same whatever the user's locale: digits with an
// optional sign, blanks around; no decimals, exponents or group separators,
// and nothing beyond 32 bits.
TEST(NumberText, ReadIntegerTakesPlainWholeNumbersOnly)
{
    // Accepted are digits with one optional sign and whitespace around, leading zeros and "-0",
    // and exactly the 32-bit int range. A point, comma, exponent, hex prefix, inner blank, narrow
    // no-break space, apostrophe, second sign or trailing text fails, as does one past INT_MAX or
    // INT_MIN.
    const struct {
        const char* text;  // UTF-8
        bool ok;
        int value;
    } cases[] = {
        {"0", true, 0},
        {"42", true, 42},
        {" 42\t", true, 42},
        {"\n7 ", true, 7},
        {"007", true, 7},
        {"+7", true, 7},
        {"-7", true, -7},
        {"-0", true, 0},
        {"999999999", true, 999999999},
        {"-1000000000", true, -1000000000},
        {"2147483647", true, INT_MAX},
        {"-2147483648", true, INT_MIN},
        {"", false, 0},
        {"   ", false, 0},
        {"-", false, 0},
        {"- 7", false, 0},
        {"--7", false, 0},
        {"+-7", false, 0},
        {"7-", false, 0},
        {"4 2", false, 0},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"1.5", false, 0},
        {"1,5", false, 0},
        {"1.0", false, 0},
        {"7.", false, 0},
        {"1e3", false, 0},
        {"0x1A", false, 0},
        {"1,000", false, 0},
        {"1.000", false, 0},
        {"1 000", false, 0},
        {"1\u202f000", false, 0},
        {"1\u2019000", false, 0},
        {"1'000", false, 0},
        {"12abc", false, 0},
        {"abc", false, 0},
    };
    const QLocale french(QLocale::French, QLocale::France);
    const QLocale swiss(QLocale::German, QLocale::Switzerland);
    // Every case runs under five locales in scope, so the result must not depend on which one is
    // set.
    for (const QLocale& locale : {kC, kEnglish, kGerman, french, swiss}) {
        const ScopedLocale scoped(locale);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string("\"") + c.text + "\" " + locale.name().toStdString());
            bool ok = !c.ok;
            EXPECT_EQ(ReadInteger(QString::fromUtf8(c.text), &ok), c.value);
            EXPECT_EQ(ok, c.ok);
        }
    }
}

}  // namespace
