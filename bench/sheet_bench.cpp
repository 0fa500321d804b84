// Speed of the sheet readers and the sheet import, each beside a floor in
// the same program:
// - an .xlsx of 100,000 rows x 20 columns (numbers, dates, shared strings,
//   formula texts) into the sheet model, beside a libzip + pugixml reader
//   that only counts the cells;
// - a CSV of the same cells (10,000 and 100,000 rows), beside one pass over
//   its bytes;
// - an .xls of 20,000 and 200,000 cells (ten columns: two of shared
//   strings, two of dates, the rest numbers) opened and its first sheet read
//   into the sheet model, as the import dialog loads it (FreeXL in its child
//   process), beside FreeXL called in this process for the sheet names and
//   every cell of the sheet;
// - a sheet of 1,000, 5,000 and 10,000 rows (as far down as a range reaches)
//   read and evaluated through a script of 40 ranges, beside reading it
//   alone; and the whole import of that sheet split into its steps (read,
//   ranges, build, store into a database file), the store beside bare
//   SQLCipher inserting the same rows;
// - the longest import script (1,000 header and 1,000 result rows) and one
//   ten times as long, written beside read back.
// Peak memory is measured in a fresh process per reader (the program runs
// itself with --peak=<kind>) and given per cell.
#include "data/DataContext.h"
#include "data/LabResult.h"
#include "data/ORVOLists.h"
#include "data/SSettings.h"
#include "data/Schema.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "sheetimport/ImportFields.h"
#include "sheetimport/ImportScripts.h"
#include "sheetimport/LabImport.h"
#include "sheetimport/SheetGrid.h"
#include "sheets/Workbook.h"
#include "support/BareRows.h"
#include "support/HeapUse.h"
#include "support/XlsFile.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <freexl.h>
#include <pugixml.hpp>
#include <sqlcipher/sqlite3.h>
#include <zip.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kColumns = 20;

const char* const kWords[] = {"Benzo(a)pyrene", "Lead", "Zinc", "mg/kg", "EPA 8270D", "ND", "Cadmium", "pH"};

std::string letters(int column)
{
    std::string s;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        s.insert(s.begin(), char('A' + (n - 1) % 26));
    return s;
}

// Columns 0-7 numbers, 8-11 dates (style 1), 12-15 shared strings, 16-19
// formula texts (t="str").
void writeXlsx(const QString& path, int rows)
{
    std::string sheet =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\""
        "http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    for (int r = 0; r < rows; ++r) {
        sheet += "<row r=\"" + std::to_string(r + 1) + "\">";
        for (int c = 0; c < kColumns; ++c) {
            const std::string ref = letters(c) + std::to_string(r + 1);
            if (c < 8)
                sheet += "<c r=\"" + ref + "\"><v>" + std::to_string(r * 0.25 + c) + "</v></c>";
            else if (c < 12)
                sheet += "<c r=\"" + ref + "\" s=\"1\"><v>" + std::to_string(45000 + r % 3000) + "</v></c>";
            else if (c < 16)
                sheet += "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string((r * 7 + c) % 1000) + "</v></c>";
            else
                sheet += "<c r=\"" + ref + "\" t=\"str\"><f>A1</f><v>" + kWords[(r + c) % 8] + "</v></c>";
        }
        sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>";
    std::string strings = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    for (int i = 0; i < 1000; ++i)
        strings += "<si><t>Sample " + std::to_string(i) + " " + kWords[i % 8] + "</t></si>";
    strings += "</sst>";
    const std::string rels =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
    const std::string book =
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\""
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
        "<sheet name=\"Results\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    const std::string styles =
        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>";
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    const std::pair<const char*, const std::string*> parts[] = {
        {"xl/worksheets/sheet1.xml", &sheet}, {"xl/sharedStrings.xml", &strings}, {"xl/_rels/workbook.xml.rels", &rels},
        {"xl/workbook.xml", &book},           {"xl/styles.xml", &styles},
    };
    for (const auto& [name, data] : parts)
        zip_file_add(zip, name, zip_source_buffer(zip, data->data(), data->size(), 0), ZIP_FL_OVERWRITE);
    zip_close(zip);
}

void writeCsv(const QString& path, int rows)
{
    std::string csv;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (c)
                csv += ',';
            if (c < 8)
                csv += std::to_string(r * 0.25 + c);
            else if (c < 12)
                csv += "15/03/2023";
            else if (c < 16)
                csv += "Sample " + std::to_string((r * 7 + c) % 1000);
            else
                csv += kWords[(r + c) % 8];
        }
        csv += '\n';
    }
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(csv.data(), qint64(csv.size()));
}

struct Files {
    QTemporaryDir folder;
    QString xlsx = folder.filePath("big.xlsx");
    QString csv = folder.filePath("big.csv");
    Files()
    {
        writeXlsx(xlsx, 100000);
        writeCsv(csv, 100000);
    }

    // A CSV and an .xlsx of that many rows, made on first use.
    const QString& csvOf(int rows) { return made(rows, "rows-%1.csv", writeCsv); }
    const QString& sheetOf(int rows) { return made(rows, "rows-%1.xlsx", writeXlsx); }

private:
    std::map<std::pair<int, bool>, QString> m_made;
    const QString& made(int rows, const char* pattern, void (*write)(const QString&, int))
    {
        QString& path = m_made[{rows, write == writeCsv}];
        if (path.isEmpty()) {
            path = folder.filePath(QString::fromLatin1(pattern).arg(rows));
            write(path, rows);
        }
        return path;
    }
};

Files& files()
{
    static Files f;
    return f;
}

// The floor: libzip and pugixml, the sheet and the shared strings parsed,
// cells counted.
std::size_t countCells(const QString& path)
{
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    auto read = [&](const char* name) {
        zip_stat_t stat;
        zip_stat(zip, name, 0, &stat);
        std::string bytes(stat.size, '\0');
        zip_file_t* file = zip_fopen(zip, name, 0);
        zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
        return bytes;
    };
    std::string strings = read("xl/sharedStrings.xml");
    pugi::xml_document stringsDoc;
    stringsDoc.load_buffer_inplace(strings.data(), strings.size());
    std::string sheet = read("xl/worksheets/sheet1.xml");
    pugi::xml_document doc;
    doc.load_buffer_inplace(sheet.data(), sheet.size());
    std::size_t cells = 0;
    for (pugi::xml_node row : doc.document_element().child("sheetData").children("row"))
        for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling())
            ++cells;
    zip_discard(zip);
    return cells;
}

std::size_t readModel(const QString& path, bool csv)
{
    orvo::Workbook book = csv ? orvo::Workbook::openCsv(path) : orvo::Workbook::openExcel(path);
    return book.sheet(0).cellCount();
}

std::size_t onePass(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    std::size_t fields = 0;
    for (const char c : bytes)
        fields += c == ',' || c == '\n';
    return fields;
}

void Xlsx_SheetModel(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readModel(files().xlsx, false));
    state.counters["cells"] = double(readModel(files().xlsx, false));
}

void Xlsx_LibzipPugixmlCount(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(countCells(files().xlsx));
    state.counters["cells"] = double(countCells(files().xlsx));
}

void Csv_SheetModel(benchmark::State& state)
{
    const QString& csv = files().csvOf(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(readModel(csv, true));
}

void Csv_OnePassOverBytes(benchmark::State& state)
{
    const QString& csv = files().csvOf(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(onePass(csv));
}

// An .xls of that many rows of ten cells, made on first use.
const QString& xlsOf(int rows)
{
    static std::map<int, QString> made;
    QString& path = made[rows];
    if (path.isEmpty()) {
        path = files().folder.filePath(QStringLiteral("rows-%1.xls").arg(rows));
        if (!orvo::bench::WriteXlsFile(path, rows, 10))
            qFatal("cannot write the .xls file");
    }
    return path;
}

void Xls_SheetModel(benchmark::State& state)
{
    const QString& xls = xlsOf(int(state.range(0)));
    std::size_t cells = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(cells = readModel(xls, false));
    state.counters["cells"] = double(cells);
}

// The floor: FreeXL in this process, the workbook opened, its sheet names
// and every cell of the first sheet read.
std::size_t freexlCells(const QString& path)
{
    const void* handle = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK)
        return 0;
    unsigned int sheets = 0;
    freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets);
    for (unsigned short i = 0; i < sheets; ++i) {
        const char* name = nullptr;
        freexl_get_worksheet_name(handle, i, &name);
        benchmark::DoNotOptimize(name);
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    std::size_t cells = 0;
    if (freexl_select_active_worksheet(handle, 0) == FREEXL_OK
        && freexl_worksheet_dimensions(handle, &rows, &columns) == FREEXL_OK) {
        for (unsigned int row = 0; row < rows; ++row) {
            for (unsigned short column = 0; column < columns; ++column) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(handle, row, column, &value) == FREEXL_OK && value.type != FREEXL_CELL_NULL)
                    ++cells;
            }
        }
    }
    freexl_close(handle);
    return cells;
}

void Xls_FreexlInProcess(benchmark::State& state)
{
    const QString& xls = xlsOf(int(state.range(0)));
    std::size_t cells = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(cells = freexlCells(xls));
    state.counters["cells"] = double(cells);
}

// The 32 header fields as single cells and 8 result columns down all rows.
QStringList scriptRanges(int rows)
{
    QStringList ranges;
    for (int i = 0; i < 32; ++i)
        ranges << QStringLiteral("[1]%1%2:%1%2").arg(QChar(u'A' + i % 20)).arg(i + 1);
    for (int i = 0; i < 8; ++i)
        ranges << QStringLiteral("[1]%1%2:%1%3").arg(QChar(u'A' + 8 + i)).arg(1).arg(rows);
    return ranges;
}

void Import_ReadOnce(benchmark::State& state)
{
    const QString& sheet = files().sheetOf(int(state.range(0)));
    for (auto _ : state) {
        orvo::SheetGrid grid;
        grid.LoadWorkbook(sheet);
        benchmark::DoNotOptimize(grid.RowCount());
    }
}

void Import_ReadAnd40Ranges(benchmark::State& state)
{
    const QString& sheet = files().sheetOf(int(state.range(0)));
    const QStringList ranges = scriptRanges(int(state.range(0)));
    for (auto _ : state) {
        orvo::SheetGrid grid;
        grid.LoadWorkbook(sheet);
        qsizetype values = 0;
        for (const QString& range : ranges)
            values += grid.EvaluateCellRange(range).size();
        benchmark::DoNotOptimize(values);
    }
}

// The import of the sheet through a script of 40 ranges: the 32 header
// fields as single cells, the 7 result columns and one descriptor down all
// its rows. The lists know the client, shipping company and storage period
// it names, as they do once a laboratory has imported before, and hold 2,000
// parameters for the names to be looked up in.
class ImportRun {
public:
    explicit ImportRun(int rows)
        : sheet(files().sheetOf(rows))
    {
        db = orvo::Database::create(folder.filePath("import.db"), QString(), orvo::SchemaStatements());
        data.db = db.get();
        data.LabID = 7;
        settings.LabID = 7;
        settings.RegID = 10000;
        settings.LimitID = 1;
        lists.LabResultDescriptors.push_back({orvo::DescriptorNormal, QStringLiteral("Analyst"), {}});
        for (int i = 0; i < 2000; ++i) {
            orvo::SParameters parameter;
            parameter.ParameterID = i + 1;
            parameter.Parameter = QStringLiteral("Parameter %1").arg(i);
            lists.Parameters.push_back(parameter);
        }
        const QStringList labels = orvo::ImportHeaderLabels();
        for (int row = 1; row <= orvo::kImportHeaderRows; ++row) {
            // Dates from a date column, numbers from a number column, texts
            // from a shared-string column.
            const bool isDate = row == orvo::kImportDateAnalysedRow
                                || (row >= orvo::kImportDateCollectedRow && row <= orvo::kImportDateReceivedRow)
                                || row == orvo::kImportExtractionDateRow || row == orvo::kImportDateAnalysisSentRow
                                || row == orvo::kImportDateAnalysisReceivedRow || row == orvo::kImportDateStoredRow
                                || row == orvo::kImportDateDisposedRow;
            const bool isNumber = row == orvo::kImportClientIDRow || row == orvo::kImportContainerVolumeRow
                                  || row == orvo::kImportArrivalTemperatureRow || row == orvo::kImportStoragePeriodRow;
            const QChar column = isDate ? u'I' : isNumber ? u'B' : u'M';
            script.HeaderRows.push_back({labels[row - 1], QStringLiteral("[1]%1%2:%1%2").arg(column).arg(row)});
        }
        resultLabels = orvo::ImportResultLabels(lists.LabResultDescriptors);
        const char columns[] = {'Q', 'H', 'A', 'R', 'S', 'N', 'O', 'T'};
        for (int i = 0; i < resultLabels.size(); ++i)
            script.ResultRows.push_back(
                {resultLabels[i], QStringLiteral("[1]%1%2:%1%3").arg(QLatin1Char(columns[i])).arg(2).arg(rows)});
        grid.LoadWorkbook(sheet);
        values = ranges(grid);
        const auto text = [&](int row) { return values.Header[size_t(row - 1)].value(0); };
        orvo::SCompanies client;
        client.CompanyID = 1;
        client.CompanyName = text(orvo::kImportClientRow);
        lists.Clients.push_back(client);
        orvo::SCompanies shipper;
        shipper.CompanyID = 1;
        shipper.CompanyName = text(orvo::kImportShippingCompanyRow);
        lists.ShippingCompanies.push_back(shipper);
        lists.StoragePeriods.push_back(
            {1, orvo::ImportNumber(text(orvo::kImportStoragePeriodRow), 0), text(orvo::kImportStoragePeriodUnitsRow)});
        built = *importer().Build(values, resultLabels);
    }

    orvo::SImportValues ranges(orvo::SheetGrid& sheet) const
    {
        return orvo::EvaluateImportRanges(sheet, script, int(lists.LabResultDescriptors.size()));
    }

    // Takes the stored analysis out again, so that every store meets the
    // same database.
    void unstore(orvo::LabResult* stored)
    {
        if (!stored || !catalogue.Remove(stored->GetLabSampleID()))
            qFatal("the import was not stored");
    }

    orvo::LabImport importer()
    {
        orvo::LabContext context;
        context.Data = &data;
        context.Lists = &lists;
        context.LabResults = &catalogue;
        context.Settings = &settings;
        return orvo::LabImport(context, {});
    }

    QString sheet;
    QTemporaryDir folder;
    std::unique_ptr<orvo::Database> db;
    orvo::DataContext data;
    orvo::ORVOLists lists{&data};
    orvo::LabResultList catalogue{&data};
    orvo::SSettings settings;
    orvo::SImportScript script;
    QStringList resultLabels;
    orvo::SheetGrid grid;
    orvo::SImportValues values;
    orvo::TLabData built;
};

ImportRun& importRun(const benchmark::State& state)
{
    static std::map<int, std::unique_ptr<ImportRun>> runs;
    std::unique_ptr<ImportRun>& run = runs[int(state.range(0))];
    if (!run)
        run = std::make_unique<ImportRun>(int(state.range(0)));
    return *run;
}

void Import_Ranges(benchmark::State& state)
{
    ImportRun& run = importRun(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(run.ranges(run.grid));
}

void Import_Build(benchmark::State& state)
{
    ImportRun& run = importRun(state);
    orvo::LabImport import = run.importer();
    for (auto _ : state)
        benchmark::DoNotOptimize(import.Build(run.values, run.resultLabels));
}

void Import_Store(benchmark::State& state)
{
    ImportRun& run = importRun(state);
    orvo::LabImport import = run.importer();
    for (auto _ : state) {
        orvo::LabResult* stored = import.Store(run.built);
        state.PauseTiming();
        run.unstore(stored);
        state.ResumeTiming();
    }
}

// The floor of the store: the same rows inserted by bare SQLCipher
// statements in one transaction, and taken out again untimed.
void Import_StoreFloor(benchmark::State& state)
{
    ImportRun& run = importRun(state);
    sqlite3* db = run.db->handle();
    orvo::TLabData data = run.built;
    data.LabSampleID = QStringLiteral("7_floor");
    const auto exec = [db](const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); };
    const auto text = [](sqlite3_stmt* st, int at, const QString& value) {
        const QByteArray utf8 = value.toUtf8();
        sqlite3_bind_text(st, at, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    };
    for (auto _ : state) {
        exec("BEGIN");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO LX_Lab (ProjectID, ClientID, LabID, LabSampleID) VALUES (?,?,?,?)", -1, &st,
                           nullptr);
        text(st, 1, data.ProjectID);
        sqlite3_bind_int(st, 2, data.ClientID);
        sqlite3_bind_int(st, 3, 7);
        sqlite3_bind_text(st, 4, "7_floor", -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_finalize(st);
        orvo::bench::InsertResultRows(db, data);
        exec("COMMIT");
        state.PauseTiming();
        exec(
            "BEGIN; DELETE FROM LX_Lab WHERE LabSampleID = '7_floor'; DELETE FROM LX_LabResults WHERE LabSampleID = "
            "'7_floor'; DELETE FROM LX_LabDescriptors WHERE LabSampleID = '7_floor'; COMMIT");
        state.ResumeTiming();
    }
}

// Read, ranges, build and store, as Import does after the file was chosen.
void Import_Whole(benchmark::State& state)
{
    ImportRun& run = importRun(state);
    orvo::LabImport import = run.importer();
    for (auto _ : state) {
        orvo::SheetGrid grid;
        grid.LoadWorkbook(run.sheet);
        const std::optional<orvo::TLabData> data = import.Build(run.ranges(grid), run.resultLabels);
        orvo::LabResult* stored = import.Store(*data);
        state.PauseTiming();
        run.unstore(stored);
        state.ResumeTiming();
    }
}

// An import script with that many header and result rows, as the dialog
// keeps it.
orvo::SImportScript longScript(int rows)
{
    orvo::SImportScript script;
    for (int i = 1; i <= rows; ++i) {
        script.HeaderRows.push_back({QStringLiteral("Field %1").arg(i), QStringLiteral("[1]B%1:B%1").arg(i)});
        script.ResultRows.push_back({QStringLiteral("Column %1").arg(i), QStringLiteral("[2]C2:C%1").arg(i + 10)});
    }
    return script;
}

struct ScriptFolder {
    QTemporaryDir folder;
};

// A script's name of its own for each size: a script written over a longer
// one keeps the longer one's rows past its own, so sizes sharing a file
// would read and rewrite more than they say.
QString scriptName(int rows)
{
    return QStringLiteral("Long %1").arg(rows);
}

// Writing the script as a new file.
void Script_Write(benchmark::State& state)
{
    static ScriptFolder data;
    const int rows = int(state.range(0));
    const orvo::SImportScript script = longScript(rows);
    const QString path = orvo::ImportScriptFilePath(data.folder.path(), scriptName(rows));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        state.ResumeTiming();
        orvo::WriteScript(data.folder.path(), scriptName(rows), script);
    }
}

// Writing it over itself, every key found and replaced.
void Script_Rewrite(benchmark::State& state)
{
    static ScriptFolder data;
    const int rows = int(state.range(0));
    const orvo::SImportScript script = longScript(rows);
    orvo::WriteScript(data.folder.path(), scriptName(rows), script);
    for (auto _ : state)
        orvo::WriteScript(data.folder.path(), scriptName(rows), script);
}

// Reading it back: the file, and every key looked up as ReadScript does,
// all of them (ReadScript itself stops at 1,000 rows).
void Script_Read(benchmark::State& state)
{
    static ScriptFolder data;
    const int rows = int(state.range(0));
    orvo::WriteScript(data.folder.path(), scriptName(rows), longScript(rows));
    const QString path = orvo::ImportScriptFilePath(data.folder.path(), scriptName(rows));
    for (auto _ : state) {
        const orvo::IniFile ini(path);
        orvo::SImportScript script;
        for (const auto& [section, list] : {std::pair{QStringLiteral("HeaderInfo"), &script.HeaderRows},
                                            std::pair{QStringLiteral("ResultInfo"), &script.ResultRows}}) {
            const int count = ini.readString(section, QStringLiteral("Number")).toInt();
            for (int i = 1; i <= count; ++i) {
                const QString n = QString::number(i);
                list->push_back({ini.readString(section, QStringLiteral("Header ") + n),
                                 ini.readString(section, QStringLiteral("Cell Range ") + n)});
            }
        }
        if (script.ResultRows.size() != size_t(rows))
            state.SkipWithError("the script did not read back");
        benchmark::DoNotOptimize(script.HeaderRows.data());
    }
}

BENCHMARK(Xlsx_SheetModel)->Unit(benchmark::kMillisecond);
BENCHMARK(Xlsx_LibzipPugixmlCount)->Unit(benchmark::kMillisecond);
BENCHMARK(Csv_SheetModel)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Csv_OnePassOverBytes)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// 20,000 and 200,000 cells; the reading child's time is the parent's wall time.
BENCHMARK(Xls_SheetModel)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Xls_FreexlInProcess)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
// 1,000 and 10,000 rows, and the 5,000 between them that earlier figures used.
#define ROWS ->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)
BENCHMARK(Import_ReadOnce) ROWS;
BENCHMARK(Import_ReadAnd40Ranges) ROWS;
BENCHMARK(Import_Ranges) ROWS;
BENCHMARK(Import_Build) ROWS;
BENCHMARK(Import_Store) ROWS;
BENCHMARK(Import_StoreFloor) ROWS;
BENCHMARK(Import_Whole) ROWS;
// The longest script the import reads (1,000 rows of each kind), and ten times that.
BENCHMARK(Script_Write)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(Script_Rewrite)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(Script_Read)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The process's own high-water mark (getrusage would count the parent's
// from before the exec).
long peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Run in a fresh process: read one file one way, print the peak.
int measurePeak(const char* kind, const char* path)
{
    const QString file = QString::fromLocal8Bit(path);
    std::size_t cells = 0;
    if (std::strcmp(kind, "model") == 0)
        cells = readModel(file, false);
    else if (std::strcmp(kind, "floor") == 0)
        cells = countCells(file);
    else if (std::strcmp(kind, "csv") == 0)
        cells = readModel(file, true);
    std::printf("%ld %zu\n", peakKiB(), cells);
    return 0;
}

void reportPeaks(const char* self)
{
    const struct {
        const char* kind;
        QString path;
    } runs[] = {{"none", files().xlsx}, {"model", files().xlsx}, {"floor", files().xlsx}, {"csv", files().csv}};
    long base = 0;
    for (const auto& run : runs) {
        QProcess process;
        process.start(QString::fromLocal8Bit(self),
                      {QStringLiteral("--peak=%1").arg(QLatin1String(run.kind)), run.path});
        process.waitForFinished(-1);
        long kib = 0;
        unsigned long cells = 0;
        std::sscanf(process.readAllStandardOutput().constData(), "%ld %lu", &kib, &cells);
        if (std::strcmp(run.kind, "none") == 0) {
            base = kib;
            std::printf("peak memory of a process that reads nothing: %ld KiB\n", kib);
            continue;
        }
        std::printf("peak memory, %-5s: %ld KiB above that, %.1f bytes per cell (%lu cells)\n", run.kind, kib - base,
                    cells ? (kib - base) * 1024.0 / double(cells) : 0.0, cells);
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strncmp(argv[1], "--peak=", 7) == 0)
        return measurePeak(argv[1] + 7, argv[2]);
    orvo::bench::SetUpHeap();
    benchmark::Initialize(&argc, argv);
    reportPeaks(argv[0]);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
