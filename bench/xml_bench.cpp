// Speed and memory of the XML reader and writer on generated table-data files
// (20 MiB and 200 MiB), each beside its peers in the same run: pugixml's
// load_file building its DOM, libxml2's xmlReadFile building its tree, and
// QXmlStreamReader building the same tree as ours; the writer beside one
// buffered write of the same bytes (plain, and through the same
// temporary-file save the writer uses); and the three XML imports (a lab
// analysis, a regulation, the predefined lists) of files of 3.2 and 32 MB
// into a keyed database, each beside its floor: pugixml's DOM of the same
// file and the same rows inserted through one prepared statement per table.
// Run: build/bench/xml_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include "support/HeapUse.h"
#include "support/ImportFiles.h"
#include "support/TableDataFile.h"

#include "data/Schema.h"
#include "exchange/TableDataXml.h"
#include "platform/Database.h"
#include "xml/ZEMOXmlParser.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <pugixml.hpp>
#include <sqlcipher/sqlite3.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using orvo::ZEMOXmlParser;
using orvo::bench::HeapInUse;

struct Sample {
    QString path;
    qint64 bytes = 0;
};

QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

// range 0: the 20 MiB file; 1: the 200 MiB file.
const Sample& TableData(int which)
{
    static Sample samples[2];
    Sample& sample = samples[which];
    if (sample.bytes == 0) {
        const qint64 target = which == 0 ? 20ll << 20 : 200ll << 20;
        sample.path = Folder().filePath(QStringLiteral("tables-%1.xml").arg(which));
        sample.bytes = orvo::bench::WriteTableDataFile(sample.path, target);
        if (sample.bytes <= 0)
            qFatal("cannot write the sample file");
    }
    return sample;
}

void Report(benchmark::State& state, const Sample& sample, std::size_t heap)
{
    state.counters["file_MiB"] = double(sample.bytes) / (1 << 20);
    state.counters["heap_per_input_byte"] = double(heap) / double(sample.bytes);
    state.SetBytesProcessed(state.iterations() * sample.bytes);
}

// Each reader benchmark times the read alone, and measures (untimed) the heap
// its tree holds; freeing the tree is untimed here and timed on its own in
// Free (a fixed number of times: the untimed read around each free is far longer).
template <typename Reader>
void Read(benchmark::State& state, Reader&& read)
{
    const Sample& sample = TableData(int(state.range(0)));
    std::size_t heap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::size_t before = HeapInUse();
        state.ResumeTiming();
        auto tree = read(sample);
        state.PauseTiming();
        heap = HeapInUse() - before;
        tree.reset();
        state.ResumeTiming();
    }
    Report(state, sample, heap);
}

template <typename Reader>
void Free(benchmark::State& state, Reader&& read)
{
    const Sample& sample = TableData(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = read(sample);
        state.ResumeTiming();
        tree.reset();
    }
    state.counters["file_MiB"] = double(sample.bytes) / (1 << 20);
}

std::unique_ptr<ZEMOXmlParser> ReadOurs(const Sample& sample)
{
    auto document = std::make_unique<ZEMOXmlParser>();
    if (!document->LoadFromFile(sample.path))
        qFatal("load failed");
    benchmark::DoNotOptimize(document->GetElementCount());
    return document;
}

std::unique_ptr<pugi::xml_document> ReadPugi(const Sample& sample)
{
    auto document = std::make_unique<pugi::xml_document>();
    if (!document->load_file(sample.path.toLocal8Bit().constData()))
        qFatal("pugixml: load failed");
    return document;
}

struct XmlDocFree {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
using LibXmlTree = std::unique_ptr<xmlDoc, XmlDocFree>;

LibXmlTree ReadLibXml(const Sample& sample)
{
    // Blank text between elements is left out, as our tree leaves it out.
    LibXmlTree document(
        xmlReadFile(sample.path.toLocal8Bit().constData(), nullptr, XML_PARSE_NOBLANKS | XML_PARSE_HUGE));
    if (!document)
        qFatal("libxml2: load failed");
    return document;
}

// The tree QXmlStreamReader is asked to build: what ZEMOXmlParser holds.
struct QtNode {
    QString name;
    QString value;
    std::vector<std::pair<QString, QString>> attributes;
    std::vector<std::unique_ptr<QtNode>> children;
};
using QtTree = std::unique_ptr<std::vector<std::unique_ptr<QtNode>>>;

QtTree ReadWithQt(const Sample& sample)
{
    QFile file(sample.path);
    file.open(QIODevice::ReadOnly);
    // Handing it the whole file at once is its fastest way in.
    QXmlStreamReader xml(file.readAll());
    auto roots = std::make_unique<std::vector<std::unique_ptr<QtNode>>>();
    std::vector<QtNode*> open;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            auto node = std::make_unique<QtNode>();
            node->name = xml.name().toString();
            for (const auto& attribute : xml.attributes())
                node->attributes.emplace_back(attribute.name().toString(), attribute.value().toString());
            QtNode* raw = node.get();
            (open.empty() ? *roots : open.back()->children).push_back(std::move(node));
            open.push_back(raw);
            break;
        }
        case QXmlStreamReader::Characters:
            if (!open.empty() && open.back()->children.empty())
                open.back()->value += xml.text();
            break;
        case QXmlStreamReader::EndElement:
            open.back()->value = open.back()->value.trimmed();
            open.pop_back();
            break;
        default:
            break;
        }
    }
    if (xml.hasError())
        qFatal("QXmlStreamReader: %s", qPrintable(xml.errorString()));
    return roots;
}

void Writer_ZEMOXmlParser(benchmark::State& state)
{
    const Sample& sample = TableData(0);
    ZEMOXmlParser document;
    document.LoadFromFile(sample.path);
    const QString out = Folder().filePath("written.xml");
    for (auto _ : state)
        if (!document.SaveToFile(out))
            state.SkipWithError("save failed");
    QFile written(out);
    QFile original(sample.path);
    written.open(QIODevice::ReadOnly);
    original.open(QIODevice::ReadOnly);
    if (written.readAll() != original.readAll())
        state.SkipWithError("the writer's bytes differ from the sample");
    state.SetBytesProcessed(state.iterations() * sample.bytes);
}

QByteArray SampleBytes()
{
    QFile file(TableData(0).path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void Writer_PlainWrite(benchmark::State& state)
{
    const QByteArray bytes = SampleBytes();
    const QString out = Folder().filePath("plain.xml");
    for (auto _ : state) {
        QFile file(out);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// The same single write through the temporary file, flush to disk and rename
// that every save of the writer makes, so that the writer's own cost shows apart.
void Writer_PlainWriteAtomic(benchmark::State& state)
{
    const QByteArray bytes = SampleBytes();
    const QString out = Folder().filePath("plain-atomic.xml");
    for (auto _ : state) {
        QSaveFile file(out);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// The import files, by kind and size in units of 100 kB.
const Sample& ImportFile(orvo::bench::ImportFileKind kind, int size)
{
    static std::map<std::pair<int, int>, Sample> samples;
    Sample& sample = samples[{int(kind), size}];
    if (sample.bytes == 0) {
        sample.path = Folder().filePath(QStringLiteral("import-%1-%2.xml").arg(int(kind)).arg(size));
        sample.bytes = orvo::bench::WriteImportFile(sample.path, kind, qint64(size) * 100'000);
        if (sample.bytes <= 0)
            qFatal("cannot write the import file");
    }
    return sample;
}

orvo::ImportKind KindOf(orvo::bench::ImportFileKind kind)
{
    switch (kind) {
    case orvo::bench::ImportFileKind::LabAnalysis:
        return orvo::ImportKind::LabAnalysis;
    case orvo::bench::ImportFileKind::Regulation:
        return orvo::ImportKind::Regulation;
    case orvo::bench::ImportFileKind::PredefinedLists:
        break;
    }
    return orvo::ImportKind::PredefinedLists;
}

// One keyed database per kind, as a laboratory keeps it.
orvo::Database& ImportDatabase(orvo::ImportKind kind)
{
    static std::map<int, std::unique_ptr<orvo::Database>> databases;
    std::unique_ptr<orvo::Database>& db = databases[int(kind)];
    if (!db)
        db = orvo::Database::create(Folder().filePath(QStringLiteral("import-%1.db").arg(int(kind))),
                                    QStringLiteral("bench"), orvo::SchemaStatements());
    return *db;
}

void EmptyImportTables(orvo::Database& db, orvo::ImportKind kind)
{
    orvo::Transaction tx(db);
    for (const char* table : orvo::ImportTableNames(kind))
        db.exec(QStringLiteral("DELETE FROM %1").arg(orvo::Quoted(table)));
    tx.commit();
}

bool ImportOurs(orvo::Database& db, const QString& path, orvo::ImportKind kind)
{
    return orvo::ImportXMLData(db, path, kind);
}

// The floor: pugixml's DOM of the file, and each row inserted through one
// prepared statement per table and set of columns, its values bound by the
// column's type, all in one transaction (the predefined lists' tables
// emptied first, as the import does).
bool ImportFloor(orvo::Database& db, const QString& path, orvo::ImportKind kind)
{
    pugi::xml_document document;
    if (!document.load_file(QFile::encodeName(path).constData()))
        return false;
    orvo::Transaction tx(db);
    if (kind == orvo::ImportKind::PredefinedLists) {
        for (const char* table : orvo::ImportTableNames(kind))
            db.exec(QStringLiteral("DELETE FROM %1").arg(orvo::Quoted(table)));
    }
    struct Insert {
        sqlite3_stmt* statement = nullptr;
        std::vector<orvo::ColumnType> types;
    };
    std::map<std::string, Insert> inserts;
    bool stored = true;
    for (const pugi::xml_node root : document.children()) {
        const pugi::xml_node tables = std::string_view(root.name()) == "tables" ? root : root.child("tables");
        for (const pugi::xml_node table : tables.children("table")) {
            const orvo::TableDef* def = orvo::FindTable(QString::fromUtf8(table.attribute("name").value()));
            if (!def)
                continue;
            for (const pugi::xml_node entry : table.children("entry")) {
                std::string key = def->name;
                for (const pugi::xml_node column : entry.children())
                    key.append(1, '|').append(column.attribute("name").value());
                Insert& insert = inserts[key];
                if (!insert.statement) {
                    QStringList names;
                    QStringList marks;
                    for (const pugi::xml_node column : entry.children()) {
                        const orvo::ColumnDef* c = def->findColumn(QString::fromUtf8(column.attribute("name").value()));
                        if (!c)
                            return false;
                        names << orvo::Quoted(c->name);
                        marks << QStringLiteral("?");
                        insert.types.push_back(c->type);
                    }
                    const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                               .arg(orvo::Quoted(def->name), names.join(QLatin1Char(',')),
                                                    marks.join(QLatin1Char(',')))
                                               .toUtf8();
                    if (sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &insert.statement, nullptr) != SQLITE_OK)
                        return false;
                }
                int index = 1;
                for (const pugi::xml_node column : entry.children()) {
                    const char* text = column.child_value();
                    switch (insert.types[std::size_t(index - 1)]) {
                    case orvo::ColumnType::Text:
                        sqlite3_bind_text(insert.statement, index, text, -1, SQLITE_STATIC);
                        break;
                    case orvo::ColumnType::Double:
                        sqlite3_bind_double(insert.statement, index, std::strtod(text, nullptr));
                        break;
                    case orvo::ColumnType::Integer:
                    case orvo::ColumnType::Boolean:
                        sqlite3_bind_int64(insert.statement, index, std::strtoll(text, nullptr, 10));
                        break;
                    }
                    ++index;
                }
                stored = stored && sqlite3_step(insert.statement) == SQLITE_DONE;
                sqlite3_reset(insert.statement);
            }
        }
    }
    for (auto& [key, insert] : inserts)
        sqlite3_finalize(insert.statement);
    if (stored)
        tx.commit();
    return stored;
}

// Each import starts from its kind's tables emptied (untimed), so that every
// run stores the whole file into the same database.
template <typename Import>
void ImportBench(benchmark::State& state, orvo::bench::ImportFileKind fileKind, Import&& import)
{
    const Sample& sample = ImportFile(fileKind, int(state.range(0)));
    const orvo::ImportKind kind = KindOf(fileKind);
    orvo::Database& db = ImportDatabase(kind);
    for (auto _ : state) {
        state.PauseTiming();
        EmptyImportTables(db, kind);
        state.ResumeTiming();
        if (!import(db, sample.path, kind))
            state.SkipWithError("import failed");
    }
    state.counters["file_MiB"] = double(sample.bytes) / (1 << 20);
    state.SetBytesProcessed(state.iterations() * sample.bytes);
}

}  // namespace

BENCHMARK_CAPTURE(Read, ZEMOXmlParser, ReadOurs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(Read, pugixml, ReadPugi)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(Read, libxml2, ReadLibXml)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(Read, QXmlStreamReader, ReadWithQt)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2);
// Each free of the large file waits on a read of several seconds: fewer of them.
BENCHMARK_CAPTURE(Free, ZEMOXmlParser, ReadOurs)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(Free, ZEMOXmlParser, ReadOurs)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Free, pugixml, ReadPugi)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(Free, pugixml, ReadPugi)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Free, libxml2, ReadLibXml)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(Free, libxml2, ReadLibXml)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Writer_ZEMOXmlParser)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(Writer_PlainWrite)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(Writer_PlainWriteAtomic)->Unit(benchmark::kMillisecond)->MinTime(2);
// 3.2 MB and ten times as much, just under the imports' size limit.
#define IMPORT_SIZES ->Arg(32)->Arg(320)->Unit(benchmark::kMillisecond)
BENCHMARK_CAPTURE(ImportBench, LabAnalysis_Ours, orvo::bench::ImportFileKind::LabAnalysis, ImportOurs) IMPORT_SIZES;
BENCHMARK_CAPTURE(ImportBench, LabAnalysis_Floor, orvo::bench::ImportFileKind::LabAnalysis, ImportFloor) IMPORT_SIZES;
BENCHMARK_CAPTURE(ImportBench, Regulation_Ours, orvo::bench::ImportFileKind::Regulation, ImportOurs) IMPORT_SIZES;
BENCHMARK_CAPTURE(ImportBench, Regulation_Floor, orvo::bench::ImportFileKind::Regulation, ImportFloor) IMPORT_SIZES;
BENCHMARK_CAPTURE(ImportBench, Lists_Ours, orvo::bench::ImportFileKind::PredefinedLists, ImportOurs) IMPORT_SIZES;
BENCHMARK_CAPTURE(ImportBench, Lists_Floor, orvo::bench::ImportFileKind::PredefinedLists, ImportFloor) IMPORT_SIZES;

int main(int argc, char** argv)
{
    return orvo::bench::RunBenchmarks(argc, argv);
}
