// What kind of editor a grid cell of the lab editor opens: plain text, a
// drop-down list (only its items can be chosen), a decimal or whole number,
// a date or a time.
#pragma once

#include <QStringList>

namespace orvo {

enum class CellKind { Text, Choice, Decimal, Integer, Date, Time };

struct CellEditor {
    CellKind Kind = CellKind::Text;
    QStringList Choices;  // the items of a drop-down list

    bool operator==(const CellEditor&) const = default;
};

inline CellEditor ChoiceEditor(QStringList choices)
{
    return {CellKind::Choice, std::move(choices)};
}

}  // namespace orvo
