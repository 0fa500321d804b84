// Speed of the XML reader and writer on a 20 MB table-data file, each beside
// a yardstick: QXmlStreamReader building the same tree, and the same bytes
// written with one buffered write (plain, and through the same temporary-file
// save the writer uses).
#include "xml/ZEMOXmlParser.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using orvo::ZEMOXmlParser;

constexpr qint64 TargetBytes = 20 * 1024 * 1024;

struct Sample {
    QTemporaryDir folder;
    QString path;
    QByteArray bytes;
};

// The table-data layout the lab-analysis export writes: "tables" > "table" >
// "entry" > "column", with typical column names and values.
const Sample& TableData()
{
    static const std::unique_ptr<Sample> sample = [] {
        auto s = std::make_unique<Sample>();
        s->path = s->folder.filePath("tables.xml");
        const char* tableNames[] = {"LX_Lab", "LX_LabResults", "LX_LabDescriptors", "LX_LabTracking"};
        const char* columns[][2] = {
            {"LabSampleID", "7_10342"}, {"ParameterName", "Benzo(a)pyrene"}, {"CASNumber", "50-32-8"},
            {"Concentration", "0.000125"}, {"Units", "mg/kg"}, {"DetectionLimit", "1E-5"},
            {"Qualifier", "<DL & est."}, {"AnalysisMethod", "EPA 8270D"}, {"DateAnalysed", "45231.4375"},
            {"Dilution", "1"}, {"Validated", "1"}, {"Comment", "Sample received cool, intact"},
        };
        ZEMOXmlParser document;
        auto* tables = document.AddElement("tables");
        qint64 estimate = 0;
        for (int t = 0; estimate < TargetBytes; t = (t + 1) % 4) {
            auto* table = tables->AddElement("table");
            table->AddAttribute("name", tableNames[t]);
            for (int row = 0; row < 500 && estimate < TargetBytes; ++row) {
                auto* entry = table->AddElement("entry");
                for (const auto& column : columns) {
                    auto* element = entry->AddElement("column");
                    element->AddAttribute("name", column[0]);
                    element->SetValue(QByteArray(column[1]) + (row % 7 ? "" : " (repeat)"));
                    estimate += 33 + qint64(qstrlen(column[0]) + qstrlen(column[1]));
                }
                estimate += 22;
            }
        }
        if (!document.SaveToFile(s->path))
            qFatal("cannot write the sample file");
        QFile file(s->path);
        file.open(QIODevice::ReadOnly);
        s->bytes = file.readAll();
        return s;
    }();
    return *sample;
}

// The tree QXmlStreamReader is asked to build: what ZEMOXmlParser holds.
struct QtNode {
    QString name;
    QString value;
    std::vector<std::pair<QString, QString>> attributes;
    std::vector<std::unique_ptr<QtNode>> children;
};

std::vector<std::unique_ptr<QtNode>> ReadWithQt(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    // Handing it the whole file at once is its fastest way in.
    QXmlStreamReader xml(file.readAll());
    std::vector<std::unique_ptr<QtNode>> roots;
    std::vector<QtNode*> open;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            auto node = std::make_unique<QtNode>();
            node->name = xml.name().toString();
            for (const auto& attribute : xml.attributes())
                node->attributes.emplace_back(attribute.name().toString(), attribute.value().toString());
            QtNode* raw = node.get();
            (open.empty() ? roots : open.back()->children).push_back(std::move(node));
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

void Reader_ZEMOXmlParser(benchmark::State& state)
{
    const Sample& sample = TableData();
    for (auto _ : state) {
        auto document = std::make_unique<ZEMOXmlParser>();
        if (!document->LoadFromFile(sample.path))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(document->GetElementCount());
        state.PauseTiming();
        state.counters["elements"] = document->CountAllElements();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["file_bytes"] = double(sample.bytes.size());
    state.SetBytesProcessed(state.iterations() * sample.bytes.size());
}

void Reader_QXmlStreamReader(benchmark::State& state)
{
    const Sample& sample = TableData();
    for (auto _ : state) {
        auto roots = ReadWithQt(sample.path);
        benchmark::DoNotOptimize(roots.size());
        state.PauseTiming();
        roots.clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * sample.bytes.size());
}

void Writer_ZEMOXmlParser(benchmark::State& state)
{
    const Sample& sample = TableData();
    ZEMOXmlParser document;
    document.LoadFromFile(sample.path);
    const QString out = sample.folder.filePath("written.xml");
    for (auto _ : state)
        if (!document.SaveToFile(out))
            state.SkipWithError("save failed");
    QFile written(out);
    written.open(QIODevice::ReadOnly);
    if (written.readAll() != sample.bytes)
        state.SkipWithError("the writer's bytes differ from the sample");
    state.SetBytesProcessed(state.iterations() * sample.bytes.size());
}

void Writer_PlainWrite(benchmark::State& state)
{
    const Sample& sample = TableData();
    const QString out = sample.folder.filePath("plain.xml");
    for (auto _ : state) {
        QFile file(out);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(sample.bytes) != sample.bytes.size())
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * sample.bytes.size());
}

// The same single write through the temporary file, flush to disk and rename
// that every save of the writer makes, so that the writer's own cost shows apart.
void Writer_PlainWriteAtomic(benchmark::State& state)
{
    const Sample& sample = TableData();
    const QString out = sample.folder.filePath("plain-atomic.xml");
    for (auto _ : state) {
        QSaveFile file(out);
        if (!file.open(QIODevice::WriteOnly) || file.write(sample.bytes) != sample.bytes.size() || !file.commit())
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * sample.bytes.size());
}

}  // namespace

BENCHMARK(Reader_ZEMOXmlParser)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(Reader_QXmlStreamReader)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(Writer_ZEMOXmlParser)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(Writer_PlainWrite)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(Writer_PlainWriteAtomic)->Unit(benchmark::kMillisecond)->MinTime(2);

BENCHMARK_MAIN();
