// Converting a concentration between units of liquids (1 ppm taken as
// 0.998859 mg/L) and of solids (mg/kg, µg/g and ppm equal; µg/kg equals ppb),
// and among the units of one kind: a mass per volume (ng, µg, mg or g per L
// or per mL) into any other, and a mass per mass (the same masses per kg or
// per g) into any other, so that 500000 ng/g is 500 mg/kg. The table's unit
// texts are compared exactly, "µ" being the micro sign U+00B5; the rule of
// kinds also reads the Greek mu and a plain "u" as micro, as sheets and
// typed lists write it. A mass per volume never converts into a mass per mass.
#pragma once

#include <QString>

#include <optional>

namespace orvo {

// The value in `to` units: unchanged when the texts are equal, else by the
// first row of the conversion table for the pair, else by the powers of ten
// of a pair of one kind; nothing for a pair that has no conversion.
std::optional<double> TryConvertUnits(double value, const QString& from, const QString& to);

// As TryConvertUnits, with -1.0 for a pair that has no conversion.
double ConvertUnits(double value, const QString& from, const QString& to);

}  // namespace orvo
