// The lab editor against the data layer alone, on one stored analysis of 200
// results with 3 descriptors each: opening it until the editor's grids are
// filled against LoadDetails, and saving it from the editor against SaveLab.
// Run: build/bench/lab_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include "data/LabResult.h"
#include "data/ORVOLists.h"
#include "data/SSettings.h"
#include "data/Schema.h"
#include "lab/LabContext.h"
#include "lab/LabForm.h"
#include "platform/Database.h"
#include "platform/Prompt.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

using namespace orvo;

namespace {

constexpr int kResults = 200;
constexpr int kDescriptorsPerResult = 3;

// One database, lists with a parameter and a criteria limit for each result,
// and the catalogue holding the stored analysis.
struct Lab {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    DataContext data;
    ORVOLists lists{&data};
    LabResultList catalogue{&data};
    SSettings settings;
    RecordingPrompter prompts;
    ScopedPrompter scope{prompts};

    Lab()
        : db(Database::create(dir.filePath(QStringLiteral("ORVO_Lab.db")), QString(), SchemaStatements()))
    {
        data.db = db.get();
        data.LabID = 7;
        settings.LabID = 7;
        settings.NonDetect = QStringLiteral("ND");
        settings.RegID = 10000;
        settings.LimitID = 1;
        settings.Datastore = dir.filePath(QStringLiteral("Datastore"));
        SCompanies client;
        client.CompanyID = 1;
        client.CompanyName = QStringLiteral("Acme");
        lists.Clients = {client};
        lists.Regulations = {{10000, QStringLiteral("EPA"), {}, {}, {}, {}, QStringLiteral("Water")}};
        lists.RegLimits = {{10000, 1, QStringLiteral("Water"), QStringLiteral("MCL"), {}, {}, {}}};
        lists.ParameterGroups = {QStringLiteral("Metals")};
        for (int d = 0; d < kDescriptorsPerResult; ++d)
            lists.LabResultDescriptors.push_back({DescriptorNormal, QStringLiteral("D%1").arg(d), {}});

        TLabData analysis;
        analysis.LabSampleID = QStringLiteral("7_1");
        analysis.LabReferenceID = QStringLiteral("REF-1");
        analysis.ClientID = 1;
        analysis.ProjectID = QStringLiteral("P-1");
        analysis.SampleNumber = QStringLiteral("S-1");
        analysis.Matrix = QStringLiteral("Water");
        analysis.Parameters = QStringLiteral("All Parameters");
        analysis.RegID = 10000;
        analysis.LimitID = 1;
        for (int r = 0; r < kResults; ++r) {
            const QString name = QStringLiteral("Parameter %1").arg(r, 3, 10, QLatin1Char('0'));
            lists.Parameters.push_back({r + 1, QStringLiteral("100-%1-0").arg(r), name, {}, {}, QStringLiteral("Metals"), 0, 0});
            lists.ParameterCriteriaLimits.push_back(
                {10000, 1, r + 1, QStringLiteral("100-%1-0").arg(r), name, 0.5, QStringLiteral("mg/L")});
            SParameterResult result;
            result.Parameter = name;
            result.ParameterID = r + 1;
            result.Concentration = r * 0.01;
            result.Units = QStringLiteral("mg/L");
            result.Detectable = true;
            result.AnalyticMethod = QStringLiteral("200.8");
            result.EQL = 0.01;
            for (int d = 0; d < kDescriptorsPerResult; ++d)
                result.Descriptors.push_back({QStringLiteral("D%1").arg(d), QStringLiteral("value %1").arg(r), d});
            analysis.Results.push_back(result);
        }
        LabResult stored(analysis, &data);
        stored.SaveLab();
        catalogue.LoadAll();
    }

    LabContext context()
    {
        LabContext c;
        c.Data = &data;
        c.Lists = &lists;
        c.LabResults = &catalogue;
        c.Settings = &settings;
        return c;
    }

    LabResult& entry() { return catalogue[0]; }
};

Lab& lab()
{
    static Lab instance;
    return instance;
}

// The set-up of an opened analysis, as the main window's Open runs it.
void OpenIn(TORVOLabForm& editor, LabResult& entry)
{
    editor.IsNewAnalysis = false;
    editor.CurrentLabResult = &entry;
    editor.InitializeForm();
    editor.LoadAnalysis();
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
