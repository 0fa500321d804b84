// A database of many analysis headers and full lookup tables, made for the
// benchmarks and for trying the program on a large catalogue.
#pragma once

#include "platform/Database.h"

#include <QString>

#include <memory>

namespace orvo::bench {

// Creates the database file at path (no password) with every table: the
// analyses' headers in LX_Lab, and listRows rows in each lookup table
// (clients among them), all in one transaction.
std::unique_ptr<Database> MakeCatalogueDatabase(const QString& path, int analyses, int listRows);

}  // namespace orvo::bench
