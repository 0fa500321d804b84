// The data layer against bare SQLCipher loops doing the same work, side by side:
// loading the catalogue and the lookup lists, saving one large analysis (200
// and 2,000 results) and one large list. Run: build/bench/data_bench
#include "support/BareRows.h"
#include "support/CatalogueDb.h"
#include "support/HeapUse.h"

#include "data/LabResult.h"
#include "data/ORVOLists.h"
#include "data/Schema.h"
#include "platform/Database.h"
#include "platform/Prompt.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <string>

using namespace orvo;

namespace {

// Size of the shared catalogue; every per-analysis counter and items-processed figure below
// divides or multiplies by it, so it has to match the count passed to MakeCatalogueDatabase.
constexpr int kAnalyses = 100000;
// Rows made in each lookup table; the list benchmarks report 17 tables of this many rows, so
// 34,000 rows per iteration.
constexpr int kListRows = 2000;
// The smaller saved analysis; the registrations also run ten times this, 2,000 results.
constexpr int kResults = 200;
constexpr int kDescriptorsPerResult = 3;
// Entries in the parameter list that the list-save benchmarks write.
constexpr int kParameters = 5000;

// One folder for the whole run, made on first call and removed at exit, holding both the catalogue
// and the save database.
QTemporaryDir& tempDir()
{
    static QTemporaryDir dir;
    return dir;
}

// A database with 100,000 analysis headers and 2,000 rows in each lookup table.
Database& catalogueDb()
{
    // Built on first call and kept for the run, so every catalogue and list benchmark reads the
    // same file.
    static std::unique_ptr<Database> db = bench::MakeCatalogueDatabase(tempDir().filePath("catalogue.db"), kAnalyses,
                                                                       kListRows);
    return *db;
}

// The bare loops read into plain structs of the program's own text type, so
// that both sides decode the same UTF-8 into the same strings.
struct PlainHeader {
    int clientID = 0;
    QString labReferenceID, labSampleID, projectID, sampleNumber, matrix, usid, parameters;
    double dateAnalysed = 0;
    int regID = 0, limitID = 0;
    QString sequence, container;
    double containerVolume = 0;
    QString containerVolumeUnits, preservative;
    double arrivalTemperature = 0;
    QString arrivalTemperatureUnits, coc;
};

// Reads column c of the current row as text; a NULL column gives a null QString, and the length
// comes from sqlite3_column_bytes, called after sqlite3_column_text, so the text is not scanned
// again for its end.
QString columnText(sqlite3_stmt* st, int c)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, c)) : QString();
}

// A new list each iteration, so every LoadAll starts from empty and the count reported is the
// whole catalogue.
void BM_CatalogueLoadAll(benchmark::State& state)
{
    // The same database and 7 that the other catalogue benchmarks pass.
    DataContext context{&catalogueDb(), 7};
    for (auto _ : state) {
        LabResultList list(&context);
        list.LoadAll();
        benchmark::DoNotOptimize(list.Count());
    }
    state.SetItemsProcessed(state.iterations() * kAnalyses);
}

// The baseline reader: the 19 header columns of LX_Lab in rowid order; the indices in the loop
// follow the order of the SELECT list, so a column added there has to shift every index after it.
std::vector<PlainHeader> bareLoop(sqlite3* db)
{
    std::vector<PlainHeader> rows;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT ClientID, LabReferenceID, LabSampleID, ProjectID, SampleNumber, Matrix, USID, "
                       "Parameters, DateAnalysed, RegID, LimitID, Sequence, Container, ContainerVolume, "
                       "ContainerVolumeUnits, Preservative, ArrivalTemperature, ArrivalTemperatureUnits, COC "
                       "FROM LX_Lab ORDER BY rowid",
                       -1, &st, nullptr);
    // One PlainHeader per row, until SQLite reports anything but a row.
    while (sqlite3_step(st) == SQLITE_ROW) {
        PlainHeader h;
        h.clientID = sqlite3_column_int(st, 0);
        h.labReferenceID = columnText(st, 1);
        h.labSampleID = columnText(st, 2);
        h.projectID = columnText(st, 3);
        h.sampleNumber = columnText(st, 4);
        h.matrix = columnText(st, 5);
        h.usid = columnText(st, 6);
        h.parameters = columnText(st, 7);
        h.dateAnalysed = sqlite3_column_double(st, 8);
        h.regID = sqlite3_column_int(st, 9);
        h.limitID = sqlite3_column_int(st, 10);
        h.sequence = columnText(st, 11);
        h.container = columnText(st, 12);
        h.containerVolume = sqlite3_column_double(st, 13);
        h.containerVolumeUnits = columnText(st, 14);
        h.preservative = columnText(st, 15);
        h.arrivalTemperature = sqlite3_column_double(st, 16);
        h.arrivalTemperatureUnits = columnText(st, 17);
        h.coc = columnText(st, 18);
        // Moved so the row's strings are not copied into the vector.
        rows.push_back(std::move(h));
    }
    sqlite3_finalize(st);
    return rows;
}

// Reports the same items as BM_CatalogueLoadAll, so the two items-per-second figures compare
// directly.
void BM_CatalogueBareLoop(benchmark::State& state)
{
    sqlite3* db = catalogueDb().handle();
    for (auto _ : state) {
        std::vector<PlainHeader> rows = bareLoop(db);
        benchmark::DoNotOptimize(rows.size());
    }
    state.SetItemsProcessed(state.iterations() * kAnalyses);
}

// Heap held by a loaded 100,000-analysis catalogue, the allocations its load
// makes, and the process's peak.
void BM_CatalogueMemory(benchmark::State& state)
{
    DataContext context{&catalogueDb(), 7};
    for (auto _ : state) {
        // Taken before the list is made, so the list object itself counts toward the heap growth;
        // the allocation count covers LoadAll alone.
        const size_t before = bench::HeapInUse();
        LabResultList list(&context);
        bench::StartCountingAllocations();
        list.LoadAll();
        const size_t allocations = bench::StopCountingAllocations();
        const size_t after = bench::HeapInUse();
        // Heap growth over the load; for example 50 MiB of growth gives 52,428,800 / 100,000,
        // about 524 bytes per analysis.
        state.counters["catalogue_MiB"] = double(after - before) / (1024.0 * 1024.0);
        state.counters["bytes_per_analysis"] = double(after - before) / kAnalyses;
        state.counters["allocations_per_analysis"] = double(allocations) / kAnalyses;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        // ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives MiB.
        state.counters["peak_rss_MiB"] = double(usage.ru_maxrss) / 1024.0;
    }
}

// The same for the bare loop's rows.
void BM_CatalogueBareLoopMemory(benchmark::State& state)
{
    // Same measure as BM_CatalogueMemory, minus the catalogue size and peak, so bytes and
    // allocations per analysis line up with the data layer's.
    for (auto _ : state) {
        const size_t before = bench::HeapInUse();
        bench::StartCountingAllocations();
        std::vector<PlainHeader> rows = bareLoop(catalogueDb().handle());
        const size_t allocations = bench::StopCountingAllocations();
        const size_t after = bench::HeapInUse();
        state.counters["bytes_per_analysis"] = double(after - before) / kAnalyses;
        state.counters["allocations_per_analysis"] = double(allocations) / kAnalyses;
        benchmark::DoNotOptimize(rows.size());
    }
}

// A fresh ORVOLists each iteration loads every lookup list; Parameters is only read to keep the
// work from being dropped.
void BM_ListsLoadAll(benchmark::State& state)
{
    DataContext context{&catalogueDb(), 7};
    for (auto _ : state) {
        ORVOLists lists(&context);
        lists.LoadAllLists();
        benchmark::DoNotOptimize(lists.Parameters.size());
    }
    state.SetItemsProcessed(state.iterations() * 17 * kListRows);
}

// Each lookup table read into rows of plain values, column by column.
void BM_ListsBareLoop(benchmark::State& state)
{
    sqlite3* db = catalogueDb().handle();
    // One slot per column; only the member that matches the column's declared type is filled.
    struct PlainValue {
        QString text;
        long long integer = 0;
        double real = 0;
    };
    for (auto _ : state) {
        size_t total = 0;
        // Every schema table except the LX_ analysis tables, which leaves the lookup tables that
        // LoadAllLists reads.
        for (const TableDef& table : DatabaseTables()) {
            if (QLatin1String(table.name).startsWith(QLatin1String("LX_")))
                continue;
            // SELECT * returns columns in table order, which is what lets the switch below index
            // table.columns by the result column number.
            const std::string sql = std::string("SELECT * FROM \"") + table.name + "\" ORDER BY rowid";
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
            std::vector<std::vector<PlainValue>> rows;
            const int columns = sqlite3_column_count(st);
            while (sqlite3_step(st) == SQLITE_ROW) {
                std::vector<PlainValue> row(columns);
                for (int c = 0; c < columns; ++c) {
                    // The type comes from the schema's TableDef, not from what SQLite stored; any
                    // type but Text or Double is read as a 64-bit integer.
                    switch (table.columns[c].type) {
                    case ColumnType::Text:
                        row[c].text = columnText(st, c);
                        break;
                    case ColumnType::Double:
                        row[c].real = sqlite3_column_double(st, c);
                        break;
                    default:
                        row[c].integer = sqlite3_column_int64(st, c);
                        break;
                    }
                }
                rows.push_back(std::move(row));
            }
            sqlite3_finalize(st);
            total += rows.size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * 17 * kListRows);
}

// One header, LabSampleID "7_1", with the given number of results of three descriptors each; 200
// results make 200 result rows plus 600 descriptor rows, 800 in all.
TLabData largeAnalysis(int results)
{
    TLabData data;
    data.LabSampleID = QStringLiteral("7_1");
    data.ProjectID = QStringLiteral("Project");
    data.ClientID = 3;
    for (int r = 0; r < results; ++r) {
        SParameterResult result;
        result.Parameter = QStringLiteral("Parameter %1").arg(r);
        result.Concentration = r * 0.5;
        result.Units = QStringLiteral("mg/L");
        result.ParameterID = r;
        result.AnalyticMethod = QStringLiteral("EPA 200.8");
        result.PrepMethod = QStringLiteral("EPA 3015");
        for (int d = 0; d < kDescriptorsPerResult; ++d)
            result.Descriptors.push_back({QStringLiteral("Descriptor %1").arg(d), QStringLiteral("Value"), d});
        data.Results.push_back(result);
    }
    return data;
}

Database& saveDb()
{
    // An empty database of the program's schema, apart from the catalogue, shared by the analysis
    // and parameter saves.
    static std::unique_ptr<Database> db = Database::create(tempDir().filePath("save.db"), QString(),
                                                           SchemaStatements());
    return *db;
}

void BM_SaveLab(benchmark::State& state)
{
    // Prompts are recorded rather than shown; a failed save's message is taken from the last one.
    RecordingPrompter prompts;
    ScopedPrompter scope(prompts);
    DataContext context{&saveDb(), 7};
    saveDb().exec(QStringLiteral("DELETE FROM \"LX_Lab\";"));  // each run starts with a new analysis
    LabResultList list(&context);
    // The list owns the entry and outlives the loop, so every iteration saves the same analysis
    // again, replacing its rows after the first.
    LabResult* entry = list.Add(largeAnalysis(int(state.range(0))));
    for (auto _ : state) {
        if (!entry->SaveLab()) {
            state.SkipWithError(prompts.requests().back().text.toStdString().c_str());
            break;
        }
    }
    // Rows written per save: each result plus its descriptors, 4 × 200 = 800 or 4 × 2,000 = 8,000.
    state.SetItemsProcessed(state.iterations() * state.range(0) * (1 + kDescriptorsPerResult));
}

void exec(sqlite3* db, const char* sql)
{
    // Any error is ignored; the bare loops check nothing.
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Does what a repeated save does to the rows: in one transaction, removes the key's results and
// descriptors and inserts them again; the header row is not touched.
void BM_SaveLabBareLoop(benchmark::State& state)
{
    sqlite3* db = saveDb().handle();
    const TLabData data = largeAnalysis(int(state.range(0)));
    // Converted once, outside the timed loop; SQLITE_TRANSIENT makes SQLite take its own copy on
    // each bind.
    const std::string key = data.LabSampleID.toStdString();
    for (auto _ : state) {
        // One transaction, so the thousands of inserts share a single commit.
        exec(db, "BEGIN");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "DELETE FROM LX_LabResults WHERE LabSampleID = ?", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_finalize(st);
        sqlite3_prepare_v2(db, "DELETE FROM LX_LabDescriptors WHERE LabSampleID = ?", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_finalize(st);
        bench::InsertResultRows(db, data);
        exec(db, "COMMIT");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * (1 + kDescriptorsPerResult));
}

// IDs 1 to 5,000, each in group "Metals" with GroupIndex i and Dissolved 1.
TParameters manyParameters()
{
    TParameters parameters;
    for (int i = 0; i < kParameters; ++i)
        parameters.push_back({i + 1, QStringLiteral("CAS-%1").arg(i), QStringLiteral("Parameter %1").arg(i),
                              QStringLiteral("Alias"), QStringLiteral("A%1").arg(i), QStringLiteral("Metals"), i, 1});
    return parameters;
}

// The lists start with only the made parameters, nothing loaded; a failure shows only as a
// recorded prompt, checked once after the loop.
void BM_SaveParameters(benchmark::State& state)
{
    RecordingPrompter prompts;
    ScopedPrompter scope(prompts);
    DataContext context{&saveDb(), 7};
    ORVOLists lists(&context);
    lists.Parameters = manyParameters();
    for (auto _ : state)
        lists.SaveParameters();
    if (!prompts.requests().empty())
        state.SkipWithError("SaveParameters failed");
    state.SetItemsProcessed(state.iterations() * kParameters);
}

// Replaces the whole table each iteration: delete everything, then one prepared insert reused for
// all 5,000 rows, all inside one transaction.
void BM_SaveParametersBareLoop(benchmark::State& state)
{
    sqlite3* db = saveDb().handle();
    const TParameters parameters = manyParameters();
    for (auto _ : state) {
        exec(db, "BEGIN");
        exec(db, "DELETE FROM LKP_Parameters");
        sqlite3_stmt* st = nullptr;
        // Eight positional values, so the bind order below has to follow the table's column order.
        sqlite3_prepare_v2(db, "INSERT INTO LKP_Parameters VALUES (?,?,?,?,?,?,?,?)", -1, &st, nullptr);
        for (const SParameters& p : parameters) {
            // The UTF-8 conversions are inside the loop, as part of the timed work, like the data
            // layer's own encoding.
            const std::string cas = p.CASRegistryNumber.toStdString();
            const std::string name = p.Parameter.toStdString();
            const std::string alias = p.AliasName.toStdString();
            const std::string code = p.AliasCode.toStdString();
            const std::string group = p.Group.toStdString();
            // Resets the statement after the previous row's step so it can run again; each bind
            // then replaces the old value.
            sqlite3_reset(st);
            sqlite3_bind_int(st, 1, p.ParameterID);
            sqlite3_bind_text(st, 2, cas.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 4, alias.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 5, code.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 6, group.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 7, p.GroupIndex);
            sqlite3_bind_int(st, 8, p.Dissolved);
            sqlite3_step(st);
        }
        sqlite3_finalize(st);
        exec(db, "COMMIT");
    }
    state.SetItemsProcessed(state.iterations() * kParameters);
}

}  // namespace

BENCHMARK(BM_CatalogueLoadAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatalogueBareLoop)->Unit(benchmark::kMillisecond);
// One iteration only: the counters describe a single load, and a second would stack another list
// on the heap figures.
BENCHMARK(BM_CatalogueMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CatalogueBareLoopMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ListsLoadAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListsBareLoop)->Unit(benchmark::kMillisecond);
// 200 and 2,000 results.
BENCHMARK(BM_SaveLab)->Arg(kResults)->Arg(10 * kResults)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLabBareLoop)->Arg(kResults)->Arg(10 * kResults)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveParameters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveParametersBareLoop)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return orvo::bench::RunBenchmarks(argc, argv);
}
