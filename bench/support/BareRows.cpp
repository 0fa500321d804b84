/*
 * Inserts an analysis's result rows and each result's descriptor rows into the caller's open
 * transaction. Two prepared statements are reused for every row. Each row carries the analysis's
 * project, client and LabSampleID, together with 1-based positions.
 */
#include "BareRows.h"

#include <sqlcipher/sqlite3.h>

#include <string>

namespace orvo::bench {

void InsertResultRows(sqlite3* db, const TLabData& data)
{
    // Converted once outside the loop. Each text bind uses SQLITE_TRANSIENT, so SQLite copies the
    // bytes at bind time and the per-row strings may go out of scope after each iteration.
    const std::string key = data.LabSampleID.toStdString();
    sqlite3_stmt* results = nullptr;
    // Neither INSERT names its columns, so values go in table column order: 14 for LX_LabResults
    // and 8 for LX_LabDescriptors. The binds below must follow that order.
    sqlite3_prepare_v2(db, "INSERT INTO LX_LabResults VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &results, nullptr);
    sqlite3_stmt* descriptors = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO LX_LabDescriptors VALUES (?,?,?,?,?,?,?,?)", -1, &descriptors, nullptr);
    const std::string project = data.ProjectID.toStdString();
    for (size_t r = 0; r < data.Results.size(); ++r) {
        const SParameterResult& res = data.Results[r];
        const std::string parameter = res.Parameter.toStdString();
        const std::string units = res.Units.toStdString();
        const std::string am = res.AnalyticMethod.toStdString();
        const std::string pm = res.PrepMethod.toStdString();
        // A stepped statement must be reset before it can run again. Every parameter is rebound
        // each row, so no value carries over from the previous one.
        sqlite3_reset(results);
        sqlite3_bind_text(results, 1, project.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(results, 2, data.ClientID);
        sqlite3_bind_text(results, 3, key.c_str(), -1, SQLITE_TRANSIENT);
        // Results are numbered from 1, so r = 2 is stored as 3. Its descriptors repeat that number
        // and add their own 1-based index, so the first descriptor gets d + 1 = 1.
        sqlite3_bind_int(results, 4, int(r + 1));
        sqlite3_bind_int(results, 5, res.ParameterID);
        sqlite3_bind_text(results, 6, parameter.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(results, 7, res.Concentration);
        sqlite3_bind_double(results, 8, res.Limit);
        sqlite3_bind_text(results, 9, units.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(results, 10, res.Detectable);
        sqlite3_bind_text(results, 11, am.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(results, 12, pm.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(results, 13, res.EQL);
        sqlite3_bind_double(results, 14, res.MDL);
        sqlite3_step(results);
        for (size_t d = 0; d < res.Descriptors.size(); ++d) {
            const std::string name = res.Descriptors[d].Descriptor.toStdString();
            const std::string value = res.Descriptors[d].Description.toStdString();
            sqlite3_reset(descriptors);
            sqlite3_bind_int(descriptors, 1, data.ClientID);
            sqlite3_bind_text(descriptors, 2, project.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(descriptors, 3, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(descriptors, 4, int(r + 1));
            sqlite3_bind_int(descriptors, 5, int(d + 1));
            sqlite3_bind_text(descriptors, 6, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(descriptors, 7, value.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(descriptors, 8, res.Descriptors[d].DescriptorID);
            sqlite3_step(descriptors);
        }
    }
    // With no results, the descriptor statement is prepared and finalized without ever running.
    sqlite3_finalize(results);
    sqlite3_finalize(descriptors);
}

}  // namespace orvo::bench
