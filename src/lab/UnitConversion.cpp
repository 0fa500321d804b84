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

}  // namespace

std::optional<double> TryConvertUnits(double value, const QString& from, const QString& to)
{
    if (from == to)
        return value;
    for (const Conversion& row : kConversions) {
        if (row.from == from && row.to == to)
            return value * row.factor;
    }
    return std::nullopt;
}

double ConvertUnits(double value, const QString& from, const QString& to)
{
    return TryConvertUnits(value, from, to).value_or(-1.0);
}

}  // namespace orvo
