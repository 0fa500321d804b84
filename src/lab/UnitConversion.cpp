#include "lab/UnitConversion.h"

#include <QStringView>

#include <algorithm>
#include <iterator>

namespace orvo {

namespace {

struct Conversion {
    QStringView from;
    QStringView to;
    double factor;
};

// Tested in this order, the first equal row wins. The solid rows repeat two
// liquid pairs (ppb and ppm); the earlier rows give the same factors.
constexpr Conversion kConversions[] = {
    {u"\u00B5g/L", u"mg/L", 0.001},
    {u"ppm", u"mg/L", 0.998859},
    {u"ppb", u"mg/L", 0.000998859},
    {u"mg/L", u"\u00B5g/L", 1000},
    {u"ppm", u"\u00B5g/L", 998.859},
    {u"ppb", u"\u00B5g/L", 0.998859},
    {u"\u00B5g/L", u"ppm", 0.001001142},
    {u"mg/L", u"ppm", 1.001142303},
    {u"ppb", u"ppm", 0.001},
    {u"\u00B5g/L", u"ppb", 1.001142},
    {u"mg/L", u"ppb", 1001.142303},
    {u"ppm", u"ppb", 1000},
    {u"\u00B5g/kg", u"\u00B5g/g", 0.001},
    {u"mg/kg", u"\u00B5g/g", 1},
    {u"ppm", u"\u00B5g/g", 1},
    {u"ppb", u"\u00B5g/g", 0.001},
    {u"\u00B5g/g", u"\u00B5g/kg", 1000},
    {u"mg/kg", u"\u00B5g/kg", 1000},
    {u"ppm", u"\u00B5g/kg", 1000},
    {u"ppb", u"\u00B5g/kg", 1},
    {u"\u00B5g/kg", u"mg/kg", 0.001},
    {u"\u00B5g/g", u"mg/kg", 1},
    {u"ppm", u"mg/kg", 1},
    {u"ppb", u"mg/kg", 0.001},
    {u"\u00B5g/kg", u"ppm", 0.001},
    {u"\u00B5g/g", u"ppm", 1},
    {u"mg/kg", u"ppm", 1},
    {u"ppb", u"ppm", 0.001},
    {u"\u00B5g/g", u"ppb", 1000},
    {u"mg/kg", u"ppb", 1000},
    {u"ppm", u"ppb", 1000},
    {u"\u00B5g/kg", u"ppb", 1},
};

// The masses a unit of concentration is written with, as powers of ten of
// the gram.
struct MassPrefix {
    QStringView mass;
    int exponent;
};

constexpr MassPrefix kMasses[] = {
    {u"g", 0}, {u"mg", -3}, {u"\u00B5g", -6}, {u"\u03BCg", -6}, {u"ug", -6}, {u"ng", -9},
};

// What a unit of concentration is a mass per, with that litre's or gram's
// power of ten: a volume (per litre, per millilitre) or a mass (per
// kilogram, per gram).
struct Denominator {
    QStringView text;
    bool mass;
    int exponent;
};

constexpr Denominator kDenominators[] = {
    {u"L", false, 0},
    {u"mL", false, -3},
    {u"kg", true, 3},
    {u"g", true, 0},
};

// A mass per volume as a power of ten of grams per litre, or a mass per mass
// as one of grams per gram: the units of one kind differ by that power alone.
struct ConcentrationUnit {
    int exponent = 0;
    bool perMass = false;
};

std::optional<ConcentrationUnit> ReadConcentrationUnit(QStringView unit)
{
    const qsizetype slash = unit.indexOf(u'/');
    if (slash < 0)
        return std::nullopt;
    const QStringView per = unit.mid(slash + 1);
    const auto denominator = std::find_if(std::begin(kDenominators), std::end(kDenominators),
                                          [per](const Denominator& d) { return d.text == per; });
    if (denominator == std::end(kDenominators))
        return std::nullopt;
    const QStringView mass = unit.left(slash);
    for (const MassPrefix& prefix : kMasses) {
        if (prefix.mass == mass)
            return ConcentrationUnit{prefix.exponent - denominator->exponent, denominator->mass};
    }
    return std::nullopt;
}

// By an exact power of ten, multiplied or divided, so that 50000 ng/L comes
// out as 0.05 mg/L and not one rounding step beside it.
std::optional<double> ConvertByPowerOfTen(double value, QStringView from, QStringView to)
{
    // The widest shifts: ng/L to g/mL, and ng/kg to g/g.
    constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
    const std::optional<ConcentrationUnit> source = ReadConcentrationUnit(from);
    const std::optional<ConcentrationUnit> target = ReadConcentrationUnit(to);
    if (!source || !target || source->perMass != target->perMass)
        return std::nullopt;
    const int shift = source->exponent - target->exponent;
    return shift >= 0 ? value * kPowers[shift] : value / kPowers[-shift];
}

}  // namespace

std::optional<double> TryConvertUnits(double value, const QString& from, const QString& to)
{
    if (from == to)
        return value;
    for (const Conversion& row : kConversions) {
        if (row.from == from && row.to == to)
            return value * row.factor;
    }
    return ConvertByPowerOfTen(value, from, to);
}

double ConvertUnits(double value, const QString& from, const QString& to)
{
    return TryConvertUnits(value, from, to).value_or(-1.0);
}

}  // namespace orvo
