// The values of typed cells that an analysis keeps as text (its result
// descriptors). They are stored in one form free of the locale, numbers as
// files write them ("2.5"), dates as 2024-04-12 and times as 14:05, and shown
// in the user's, so that an analysis saved under one locale reads under any
// other. A text in the user's own form, as analyses saved before hold it,
// reads as well; one that reads in neither is shown and kept as it stands.
#pragma once

#include "lab/CellEditor.h"

#include <QLocale>
#include <QString>
#include <QVariant>

namespace orvo {

// Whether the kind's values are read as a number, a date or a time; the
// other kinds hold any text.
bool IsTypedKind(CellKind kind);

// The stored form of a value of the kind: a number (double), a whole number
// (int), a QDate or a QTime. The text of any other value.
QString StoredValueText(const QVariant& value, CellKind kind);

// The value a stored text holds for a cell of a typed kind, read in the
// stored form or in the locale's; invalid when it reads in neither, and for
// the kinds that hold any text.
QVariant ReadStoredValue(const QString& text, CellKind kind, const QLocale& locale = QLocale());

// What the cell shows for a stored text: its value as the locale writes it,
// or the text as it stands when it reads as none.
QString ShownValueText(const QString& text, CellKind kind, const QLocale& locale = QLocale());

}  // namespace orvo
