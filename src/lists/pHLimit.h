// The limit text of a pH parameter: a value ("7"), a range ("6.5 - 8.5") or
// a bound ("< 9", "> 4"), read into a type and two values and composed back.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

enum PHLimitType { PHEqual = 0, PHBetween = 1, PHLessThan = 2, PHGreaterThan = 3 };

// The type texts in index order: "Equal", "Between", "Less Than", "Greater Than".
QStringList PHLimitTypeTexts();

struct PHLimit {
    int Type = PHEqual;
    QString Value1;  // the value, or the lower value of a range
    QString Value2;  // the upper value of a range
};

// Reads a limit text into `limit`. A "-" makes a range (split at the first
// one), otherwise "<" and ">" make bounds, otherwise the whole text is the
// value. Values are read without surrounding blanks, so that a text composed
// here reads back to itself. A value the text does not name is kept.
void ReadPHLimit(const QString& text, PHLimit& limit);

// Composes the text of a type and its values; a type other than 0 to 2 gives
// the "Greater Than" form.
QString ComposePHLimit(const PHLimit& limit);

// The label of the first value for a type: "Value:", "Lower Value:" or "Upper Value:".
QString PHValue1Label(int type);

// A value of a stored limit text, written with "." or "," as its decimal
// separator: a limit typed under one locale reads the same under any other.
// Group separators, words and empty texts are refused (*ok false).
double ReadPHLimitValue(const QString& text, bool* ok);

// The least and the greatest value a limit text allows: a range "a - b"
// gives both, "> n" the least, "< n" and a plain number the greatest. The
// separator of a range is the first dash with a number on both sides, so
// that negative bounds and exponents (1E-5) read too. Nothing for a text of
// none of these forms.
struct PHLimitBounds {
    std::optional<double> Least;
    std::optional<double> Greatest;
};
std::optional<PHLimitBounds> ReadPHLimitBounds(const QString& text);

}  // namespace orvo
