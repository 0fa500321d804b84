/*
 * Converts between the storage-period list and the editor's three-column rows of period, units and
 * hidden ID, and gives the offered units and the next free ID. A period goes out through FloatText
 * and comes back through StrictFloatCell with the same locale.
 */
#include "lists/StoragePeriodRows.h"

#include "data/NewIds.h"
#include "data/Schema.h"
#include "lists/ListConversions.h"
#include "lists/ListGrid.h"

namespace orvo {

QStringList StoragePeriodUnits()
{
    return {QStringLiteral("hours"), QStringLiteral("days"), QStringLiteral("weeks"), QStringLiteral("months"),
            QStringLiteral("years")};
}

QStringList EmptyStoragePeriodRow(int id)
{
    return {QString(), QString(), IntegerText(id)};
}

std::vector<QStringList> StoragePeriodRows(const TStoragePeriods& periods, const QLocale& locale)
{
    if (periods.empty())
        return {EmptyStoragePeriodRow()};
    std::vector<QStringList> rows;
    rows.reserve(periods.size());
    for (const SStoragePeriods& period : periods)
        rows.push_back({FloatText(period.StoragePeriod, locale), period.Units, IntegerText(period.PeriodID)});
    return rows;
}

int NextStoragePeriodID(const std::vector<QStringList>& rows, Database* db)
{
    // No floor is given here. Rows with IDs 1 and 4 give 5, unless the database holds a higher
    // period or tracking ID.
    return NextFreeID(db, NextIDInColumn(rows, kStorageIDColumn) - 1,
                      {{Tables::StoragePeriods, "PeriodID"}, {Tables::LabTracking, "StoragePeriodID"}});
}

TStoragePeriods StoragePeriodsFromRows(const std::vector<QStringList>& rows, const QLocale& locale)
{
    TStoragePeriods periods;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const QStringList& row = rows[index];
        const QString period = row.value(kStoragePeriodColumn);
        // A blank period drops its units and ID too. The index passed on is the row's place in
        // rows, skipped rows included.
        if (period.trimmed().isEmpty())
            continue;
        SStoragePeriods stored;
        stored.StoragePeriod = StrictFloatCell(row, static_cast<int>(index), kStoragePeriodColumn, locale);
        stored.Units = row.value(kStorageUnitsColumn);
        stored.PeriodID = StrictIntegerCell(row, static_cast<int>(index), kStorageIDColumn);
        periods.push_back(stored);
    }
    return periods;
}

}  // namespace orvo
