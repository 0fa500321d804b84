// The floor of storing an analysis's results: bare SQLCipher statements
// inserting the same result and descriptor rows the data layer writes.
#pragma once

#include "data/LabData.h"

struct sqlite3;

namespace orvo::bench {

// Inserts the analysis's result and descriptor rows under its key, inside
// the caller's transaction.
void InsertResultRows(sqlite3* db, const TLabData& data);

}  // namespace orvo::bench
