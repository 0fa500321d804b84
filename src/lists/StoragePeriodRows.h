// The storage-period editor's rows as texts, apart from the grid: how the
// list is shown, the empty row, the ID of an added row and the list that OK
// rebuilds from the rows.
#pragma once

#include "data/ListRecords.h"

#include <QLocale>
#include <QStringList>

#include <vector>

namespace orvo {

class Database;

enum StoragePeriodColumn {
    kStoragePeriodColumn = 0,
    kStorageUnitsColumn = 1,
    kStorageIDColumn = 2,
    kStorageColumnCount = 3,
};

// The units offered by the Units column, in their order.
QStringList StoragePeriodUnits();

// The row of an empty list and of a removed last row: no period, no units,
// and the given ID (1 in a new database).
QStringList EmptyStoragePeriodRow(int id = 1);

// One row per period in list order; an empty list gives the empty row.
std::vector<QStringList> StoragePeriodRows(const TStoragePeriods& periods, const QLocale& locale = QLocale());

// One more than the largest ID of the rows (the empty row's ID counts). With a
// database, also past every stored period ID: of the period table and of
// the analyses' tracking, so that old analyses never name a new period.
int NextStoragePeriodID(const std::vector<QStringList>& rows, Database* db = nullptr);

// The list that OK stores: every row with a period, in row order. Throws
// ConversionError for a period or ID that is not a number; nothing is
// returned then.
TStoragePeriods StoragePeriodsFromRows(const std::vector<QStringList>& rows, const QLocale& locale = QLocale());

}  // namespace orvo
