#include "lab/UnitConversion.h"

#include <QStringView>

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

// A mass per litre, per kilogram or per gram, split into its mass's power of
// ten and its base. Gram per gram is no concentration and is not read.
struct PrefixedUnit {
    int exponent = 0;
    QStringView base;
};

std::optional<PrefixedUnit> ReadPrefixedUnit(QStringView unit)
{
    const qsizetype slash = unit.indexOf(u'/');
    if (slash < 0)
        return std::nullopt;
    const QStringView base = unit.mid(slash + 1);
    if (base != u"L" && base != u"kg" && base != u"g")
        return std::nullopt;
    const QStringView mass = unit.left(slash);
    for (const MassPrefix& prefix : kMasses) {
        if (prefix.mass == mass) {
            if (base == u"g" && prefix.exponent == 0)
                return std::nullopt;
            return PrefixedUnit{prefix.exponent, base};
        }
    }
    return std::nullopt;
}

// By an exact power of ten, multiplied or divided, so that 50000 ng/L comes
// out as 0.05 mg/L and not one rounding step beside it.
std::optional<double> ConvertByPrefix(double value, QStringView from, QStringView to)
{
    constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    const std::optional<PrefixedUnit> source = ReadPrefixedUnit(from);
    const std::optional<PrefixedUnit> target = ReadPrefixedUnit(to);
    if (!source || !target || source->base != target->base)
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
    return ConvertByPrefix(value, from, to);
}

double ConvertUnits(double value, const QString& from, const QString& to)
{
    return TryConvertUnits(value, from, to).value_or(-1.0);
}

}  // namespace orvo
