// Field tables: which column of a table holds which member of a record. One
// table serves to read a record and to write it; the SQL made from it names
// only columns that the schema has.
#pragma once

#include "data/PrivilegeLevel.h"
#include "platform/Database.h"

#include <QString>
#include <QStringList>

#include <type_traits>
#include <variant>
#include <vector>

namespace orvo {

// One column and the record member it holds.
template <typename R>
struct Field {
    const char* column;
    std::variant<QString R::*, int R::*, double R::*, bool R::*, PrivilegeLevel R::*> member;
};

template <typename R>
using Fields = std::vector<Field<R>>;

template <typename R>
QStringList ColumnNames(const Fields<R>& fields)
{
    QStringList names;
    for (const Field<R>& f : fields)
        names << QLatin1String(f.column);
    return names;
}

// Binds the record's members to the parameters from `index` on, in the
// table's order, a level as its number; returns the index after the last.
template <typename R>
int BindFields(Statement& statement, int index, const Fields<R>& fields, const std::type_identity_t<R>& record)
{
    for (const Field<R>& f : fields) {
        std::visit(
            [&](auto member) {
                const auto& value = record.*member;
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>, PrivilegeLevel>)
                    statement.bind(index++, LevelNumber(value));
                else
                    statement.bind(index++, value);
            },
            f.member);
    }
    return index;
}

// Where the fields' columns are in the statement's rows; a missing column is
// an error.
template <typename R>
std::vector<int> FieldColumns(const Statement& rows, const Fields<R>& fields)
{
    std::vector<int> columns;
    columns.reserve(fields.size());
    for (const Field<R>& f : fields)
        columns.push_back(rows.column(QLatin1String(f.column)));
    return columns;
}

// Fills the record's members from the current row, the columns as
// FieldColumns found them.
template <typename R>
void ReadFields(const Statement& rows, const std::vector<int>& columns, const Fields<R>& fields, R& record)
{
    for (size_t i = 0; i < fields.size(); ++i) {
        const int c = columns[i];
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(record.*member)>;
                if constexpr (std::is_same_v<T, QString>)
                    record.*member = rows.text(c);
                else if constexpr (std::is_same_v<T, int>)
                    record.*member = rows.integer(c);
                else if constexpr (std::is_same_v<T, bool>)
                    record.*member = rows.flag(c);
                else if constexpr (std::is_same_v<T, PrivilegeLevel>)
                    record.*member = LevelFromNumber(rows.integer(c));
                else
                    record.*member = rows.real(c);
            },
            fields[i].member);
    }
}

// INSERT INTO "table" ("a", "b") VALUES (?, ?). Every name must be one of the
// table's columns in the schema; any other is refused with DatabaseError.
QString InsertSql(const char* table, const QStringList& columns);
// UPDATE "table" SET "a" = ?, "b" = ? WHERE "key" = ?, the names checked the same way.
QString UpdateSql(const char* table, const QStringList& columns, const char* keyColumn);

}  // namespace orvo
