// IDs for new list entries: one more than the largest ID in use, both in the
// list and in every stored column that refers to the list, so that an ID of a
// removed entry is never handed out again while stored rows still name it.
#pragma once

#include <initializer_list>

namespace orvo {

class Database;

// A stored column that holds IDs of a list; both names are the schema's.
struct IdColumn {
    const char* table;
    const char* column;
};

// One more than the largest of `largestInList` and every value stored in the
// given columns (no database: of `largestInList` alone). A name that is not
// in the schema is an error (std::invalid_argument); a failed query is a
// DatabaseError.
int NextFreeID(Database* db, int largestInList, std::initializer_list<IdColumn> columns);

// The same for IDs numbered within an owner (the limit sets of one
// regulation): only stored rows whose `keyColumn` holds `key` count. Every
// table named must have that column.
int NextFreeIDWithin(Database* db, int largestInList, const char* keyColumn, int key,
                     std::initializer_list<IdColumn> columns);

}  // namespace orvo
