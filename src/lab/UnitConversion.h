// Converting a concentration between units of liquids (1 ppm taken as
// 0.998859 mg/L) and of solids (mg/kg, µg/g and ppm equal; µg/kg equals ppb).
// Unit texts are compared exactly; "µ" is the micro sign U+00B5.
#pragma once

#include <QString>

#include <optional>

namespace orvo {

// The value in `to` units: unchanged when the texts are equal, else the first
// row of the conversion table for the pair; nothing for a pair with no row.
std::optional<double> TryConvertUnits(double value, const QString& from, const QString& to);

// As TryConvertUnits, with -1.0 for a pair that has no conversion.
double ConvertUnits(double value, const QString& from, const QString& to);

}  // namespace orvo
