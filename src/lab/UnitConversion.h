// Converting a concentration between units of liquids (1 ppm taken as
// 0.998859 mg/L) and of solids (mg/kg, µg/g and ppm equal; µg/kg equals ppb),
// and between the units of one base that differ by a metric prefix (ng/L,
// µg/L, mg/L, g/L; the same per kg; ng/g, µg/g, mg/g). The table's unit texts
// are compared exactly, "µ" being the micro sign U+00B5; the prefix rule also
// reads the Greek mu and a plain "u" as micro, as sheets and typed lists write it.
#pragma once

#include <QString>

#include <optional>

namespace orvo {

// The value in `to` units: unchanged when the texts are equal, else by the
// first row of the conversion table for the pair, else by the prefixes of a
// pair of one base; nothing for a pair that has no conversion.
std::optional<double> TryConvertUnits(double value, const QString& from, const QString& to);

// As TryConvertUnits, with -1.0 for a pair that has no conversion.
double ConvertUnits(double value, const QString& from, const QString& to);

}  // namespace orvo
