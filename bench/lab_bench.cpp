// The lab editor against the data layer alone, on one stored analysis of 200
// results with 3 descriptors each: opening it until the editor's grids are
// filled against LoadDetails, and saving it from the editor against SaveLab.
// Run: build/bench/lab_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include "BenchLab.h"

#include <benchmark/benchmark.h>

#include <QApplication>

using namespace orvo;
using orvo::bench::Lab;
using orvo::bench::OpenIn;

namespace {

Lab& lab()
{
    static Lab instance;
    return instance;
}

void BM_LoadDetails(benchmark::State& state)
{
    LabResult& entry = lab().entry();
    for (auto _ : state) {
        entry.LoadDetails();
        benchmark::DoNotOptimize(entry.Results.data());
    }
}

// Load, then the editor's set-up for an opened analysis: the lists into the
// drop-downs, the results grid with its limits, the QA/QC, tracking and
// access controls. The window itself is made once.
void BM_OpenInEditor(benchmark::State& state)
{
    LabResult& entry = lab().entry();
    TORVOLabForm editor(lab().context());
    for (auto _ : state) {
        entry.LoadDetails();
        OpenIn(editor, entry);
        benchmark::DoNotOptimize(editor.LabData.Results.data());
    }
    state.counters["rows"] = editor.LabData.Results.size();
}

// The same with the window made for each opening, as the main window does.
void BM_OpenNewEditorWindow(benchmark::State& state)
{
    LabResult& entry = lab().entry();
    for (auto _ : state) {
        entry.LoadDetails();
        TORVOLabForm editor(lab().context());
        OpenIn(editor, entry);
        benchmark::DoNotOptimize(editor.LabData.Results.data());
    }
}

void BM_SaveLab(benchmark::State& state)
{
    LabResult& entry = lab().entry();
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
    LabResult& entry = lab().entry();
    entry.LoadDetails();
    TORVOLabForm editor(lab().context());
    OpenIn(editor, entry);
    for (auto _ : state) {
        if (!editor.SaveData())
            state.SkipWithError("SaveData failed");
    }
}

}  // namespace

BENCHMARK(BM_LoadDetails)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenInEditor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenNewEditorWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLab)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFromEditor)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
