#include "lists/StoragePeriodRows.h"

#include "lists/ListConversions.h"
#include "lists/ListGrid.h"

namespace orvo {

QStringList StoragePeriodUnits()
{
    return {QStringLiteral("hours"), QStringLiteral("days"), QStringLiteral("weeks"), QStringLiteral("months"),
            QStringLiteral("years")};
}

QStringList EmptyStoragePeriodRow()
{
    return {QString(), QString(), QStringLiteral("1")};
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

int NextStoragePeriodID(const std::vector<QStringList>& rows)
{
    return NextIDInColumn(rows, kStorageIDColumn);
}

TStoragePeriods StoragePeriodsFromRows(const std::vector<QStringList>& rows, const QLocale& locale)
{
    TStoragePeriods periods;
    for (const QStringList& row : rows) {
        const QString period = row.value(kStoragePeriodColumn);
        if (period.trimmed().isEmpty())
            continue;
        SStoragePeriods stored;
        stored.StoragePeriod = StrictFloat(period, locale);
        stored.Units = row.value(kStorageUnitsColumn);
        stored.PeriodID = StrictInteger(row.value(kStorageIDColumn));
        periods.push_back(stored);
    }
    return periods;
}

}  // namespace orvo
