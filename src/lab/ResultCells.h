// The cells of one row of the lab editor's results grid and the texts they
// show: a concentration, the non-detect text, the default units.
#pragma once

#include "data/LabData.h"

#include <QLocale>
#include <QString>

namespace orvo {

// One data row of the results grid, as text.
struct ResultRow {
    QString Parameter;
    QString Concentration;  // a number, the non-detect text, or empty
    QString Limit;
    QString Units;
    QString ParameterID;

    bool operator==(const ResultRow&) const = default;
};

// What a result shows as concentration: the non-detect text when it was not
// detected, empty for the -1.0 that marks an empty imported result, else the
// number in the user's locale.
QString ConcentrationText(const SParameterResult& result, const QString& nonDetect,
                          const QLocale& locale = QLocale());

// Units of a row without a result: "mg/L" for a "Water" or "Fluid" sample,
// "mg/kg" for any other matrix.
QString DefaultUnits(const QString& matrix);

// Whether a typed concentration is taken: the non-detect text, empty text,
// a text holding "<" (a below-detection entry) or a number.
bool ConcentrationEntryAccepted(const QString& entry, const QString& nonDetect, const QLocale& locale = QLocale());

}  // namespace orvo
