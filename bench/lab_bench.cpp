// The lab editor against the data layer, and the data layer against bare
// SQLCipher, on one stored analysis of 200 and of 2,000 results with 3
// descriptors each: LoadDetails beside two statements reading the same rows;
// opening it until the editor is painted beside LoadDetails; saving it from
// the editor beside SaveLab.
// Run: build/bench/lab_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include "BenchLab.h"
#include "support/HeapUse.h"
#include "support/PaintWatch.h"

#include "lab/EditorGridView.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QTabWidget>

using namespace orvo;
using orvo::bench::Lab;
using orvo::bench::OpenIn;
using orvo::bench::PaintWatch;

namespace {

// One stored analysis per size.
Lab& lab(const benchmark::State& state)
{
    return bench::OfSize<Lab>(int(state.range(0)));
}

void BM_LoadDetails(benchmark::State& state)
{
    LabResult& entry = lab(state).entry();
    for (auto _ : state) {
        entry.LoadDetails();
        benchmark::DoNotOptimize(entry.Results.data());
    }
    state.counters["results"] = double(entry.Results.size());
}

// The floor: the same result and descriptor rows read by two bare
// statements into plain rows of the program's text type.
struct PlainResult {
    int parameterID = 0;
    QString parameter;
    double concentration = 0, limit = 0;
    QString units;
    bool detectable = false;
    QString analyticMethod, prepMethod;
    double eql = 0, mdl = 0;
    int resultID = 0;
};

struct PlainDescriptor {
    int resultID = 0;
    QString descriptor, description;
    int descriptorID = 0;
};

QString columnText(sqlite3_stmt* st, int c)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, c)) : QString();
}

void BM_LoadDetailsFloor(benchmark::State& state)
{
    Lab& l = lab(state);
    sqlite3* db = l.db->handle();
    const QByteArray key = l.entry().GetLabSampleID().toUtf8();
    for (auto _ : state) {
        std::vector<PlainResult> results;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(
            db,
            "SELECT ParameterID, Parameter, Concentration, \"Limit\", Units, Detectable, AnalyticMethod, "
            "PrepMethod, EQL, MDL, ResultID FROM LX_LabResults WHERE LabSampleID = ? ORDER BY rowid",
            -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key.constData(), int(key.size()), SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW) {
            PlainResult& r = results.emplace_back();
            r.parameterID = sqlite3_column_int(st, 0);
            r.parameter = columnText(st, 1);
            r.concentration = sqlite3_column_double(st, 2);
            r.limit = sqlite3_column_double(st, 3);
            r.units = columnText(st, 4);
            r.detectable = sqlite3_column_int(st, 5) != 0;
            r.analyticMethod = columnText(st, 6);
            r.prepMethod = columnText(st, 7);
            r.eql = sqlite3_column_double(st, 8);
            r.mdl = sqlite3_column_double(st, 9);
            r.resultID = sqlite3_column_int(st, 10);
        }
        sqlite3_finalize(st);
        std::vector<PlainDescriptor> descriptors;
        sqlite3_prepare_v2(db,
                           "SELECT ResultID, Descriptor, Description, DescriptorID FROM LX_LabDescriptors "
                           "WHERE LabSampleID = ? ORDER BY rowid",
                           -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key.constData(), int(key.size()), SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW) {
            PlainDescriptor& d = descriptors.emplace_back();
            d.resultID = sqlite3_column_int(st, 0);
            d.descriptor = columnText(st, 1);
            d.description = columnText(st, 2);
            d.descriptorID = sqlite3_column_int(st, 3);
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(results.data());
        benchmark::DoNotOptimize(descriptors.data());
    }
}

// Load, then the editor's set-up for an opened analysis: the lists into the
// drop-downs, the results grid with its limits, the QA/QC, tracking and
// access controls. The window itself is made once.
void BM_OpenInEditor(benchmark::State& state)
{
    Lab& l = lab(state);
    LabResult& entry = l.entry();
    TORVOLabForm editor(l.context());
    for (auto _ : state) {
        entry.LoadDetails();
        OpenIn(editor, entry);
        benchmark::DoNotOptimize(editor.LabData.Results.data());
    }
    state.counters["rows"] = double(editor.LabData.Results.size());
}

// The same with the window made for each opening, as the main window does.
void BM_OpenNewEditorWindow(benchmark::State& state)
{
    Lab& l = lab(state);
    LabResult& entry = l.entry();
    for (auto _ : state) {
        entry.LoadDetails();
        TORVOLabForm editor(l.context());
        OpenIn(editor, entry);
        benchmark::DoNotOptimize(editor.LabData.Results.data());
    }
}

// Open as the main window does it, until the editor has painted; closing
// it is not timed.
void BM_OpenUntilPainted(benchmark::State& state)
{
    Lab& l = lab(state);
    LabResult& entry = l.entry();
    for (auto _ : state) {
        entry.LoadDetails();
        auto editor = std::make_unique<TORVOLabForm>(l.context());
        OpenIn(*editor, entry);
        PaintWatch watch(editor.get());
        editor->show();
        watch.wait();
        state.PauseTiming();
        editor.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// Of an opened editor, the "Results" tab chosen until its grid has painted.
void BM_ResultsTabUntilPainted(benchmark::State& state)
{
    Lab& l = lab(state);
    LabResult& entry = l.entry();
    for (auto _ : state) {
        state.PauseTiming();
        entry.LoadDetails();
        auto editor = std::make_unique<TORVOLabForm>(l.context());
        OpenIn(*editor, entry);
        PaintWatch shown(editor.get());
        editor->show();
        shown.wait();
        PaintWatch grid(editor->LimitGrid->viewport());
        state.ResumeTiming();
        editor->PageControl->setCurrentWidget(editor->ResultsSheet);
        grid.wait();
        state.PauseTiming();
        editor.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_SaveLab(benchmark::State& state)
{
    LabResult& entry = lab(state).entry();
    entry.LoadDetails();
    for (auto _ : state) {
        if (!entry.SaveLab())
            state.SkipWithError("SaveLab failed");
    }
}

// Validation, the controls into a copy of the analysis, the catalogue entry
// and SaveLab, as the Save command runs it.
void BM_SaveFromEditor(benchmark::State& state)
{
    Lab& l = lab(state);
    LabResult& entry = l.entry();
    entry.LoadDetails();
    TORVOLabForm editor(l.context());
    OpenIn(editor, entry);
    for (auto _ : state) {
        if (!editor.SaveData())
            state.SkipWithError("SaveData failed");
    }
}

}  // namespace

// n and 10 n results.
#define SIZES ->Arg(bench::kResults)->Arg(10 * bench::kResults)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_LoadDetails) SIZES;
BENCHMARK(BM_LoadDetailsFloor) SIZES;
BENCHMARK(BM_OpenInEditor) SIZES;
BENCHMARK(BM_OpenNewEditorWindow) SIZES;
BENCHMARK(BM_OpenUntilPainted) SIZES;
BENCHMARK(BM_ResultsTabUntilPainted) SIZES;
BENCHMARK(BM_SaveLab) SIZES;
BENCHMARK(BM_SaveFromEditor) SIZES;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform says this once per dialog shown; it would bury the results.
    static const QtMessageHandler standard = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (!message.contains(QLatin1String("propagateSizeHints")))
                standard(type, context, message);
        });
    QApplication app(argc, argv);
    return bench::RunBenchmarks(argc, argv);
}
