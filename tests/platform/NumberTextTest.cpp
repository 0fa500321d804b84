#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using namespace orvo;

namespace {

// The general form as rounding to 15 significant digits gives it, the
// slow way: the reference for the fast one.
QString RoundedTo15(double value, const QString& decimalPoint)
{
    if (value == 0)
        return QStringLiteral("0");
    QString text = QString::number(value, 'g', 15);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    if (e >= 0)
        text = text.left(e) + QLatin1Char('E') + QString::number(text.mid(e + 1).toInt());
    return text.replace(QLatin1Char('.'), decimalPoint);
}

// Values of every kind: the edges of the plain form, the smallest and
// largest doubles and the subnormal ones, whole numbers, sheet-like decimals and random bit patterns.
TEST(GeneralNumbers, SameTextAsRoundingTo15Digits)
{
    std::vector<double> values = {
        1, -1, 0.5, 1e-4, 1e-5, 9.99999999999999e-5, 1.5e-5, 1e14, 99999999999999.9, 1e15, 999999999999999,
        1e16, 123456789012345, 1234567890123456, 1.0 / 3, 2.0 / 3, 0.1 + 0.2, 45000, 46000.5, 1e21, 1e100,
        5e-324, 2.2250738585072014e-308, std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(), 0.000123, 120000, 1.2e11, 3e-4, 9.5, 0.05, 100, 1e-300, 1e-310, -3e-320,
    };
    std::mt19937_64 random(19);
    for (int i = 0; i < 200000; ++i) {
        double v = 0;
        switch (i % 4) {
        case 0: {
            const std::uint64_t bits = random();
            std::memcpy(&v, &bits, sizeof v);
            break;
        }
        case 1: v = double(std::int64_t(random() % 2000000000) - 1000000000) / double(1 << (random() % 12)); break;
        case 2: v = double(random() % 100000000) * std::pow(10.0, int(random() % 44) - 22); break;
        default: v = std::round(double(random() % 100000000)) / 1000; break;
        }
        values.push_back(v);
    }
    for (const QString& point : {QStringLiteral("."), QStringLiteral(",")}) {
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

}  // namespace
