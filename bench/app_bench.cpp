// The analysis picker on a catalogue of 100,000 analyses (2,000 clients),
// from the Open command to its first painted rows, beside a bare QTableView
// showing a ready-made model of the same rows; with the process's memory
// while the picker is open and after it has closed, and the first showing in
// the process apart. Offscreen unless QT_QPA_PLATFORM says otherwise.
// Also the start's look for leftover temporary copies in a folder of 10,000
// and 100,000 files of the user's, beside the bare reading of its names.
// Run: build/bench/app_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include "support/CatalogueDb.h"
#include "support/HeapUse.h"
#include "support/PaintWatch.h"

#include "app/MainForm.h"
#include "app/OpenLabForm.h"
#include "platform/DateText.h"
#include "platform/Folders.h"
#include "platform/ui/DialogRunner.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <malloc.h>

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

using namespace orvo;

namespace {

constexpr int kAnalyses = 100000;
constexpr int kClients = 2000;
constexpr double kMiB = 1024.0 * 1024.0;

struct World {
    QTemporaryDir folder;
    TMainForm form;

    World()
    {
        form.SetDatabase(bench::MakeCatalogueDatabase(folder.filePath("catalogue.db"), kAnalyses, kClients));
        form.LoadListsAndCatalogue();
        if (form.LabResults->Count() != kAnalyses || int(form.Lists->Clients.size()) != kClients)
            qFatal("the catalogue did not load");
    }
};

// Made once the heap is set up, gone before the application object.
std::unique_ptr<World> g_world;

World& TheWorld()
{
    if (!g_world)
        g_world = std::make_unique<World>();
    return *g_world;
}

using bench::HeapInUse;
using bench::PaintWatch;
using bench::ResidentBytes;

// The process's memory at one moment.
struct Memory {
    std::size_t heap = HeapInUse();
    std::size_t resident = ResidentBytes();
};

void ReportMemory(benchmark::State& state, const Memory& before, const Memory& open, const Memory& after)
{
    state.counters["open_heap_MiB"] = (double(open.heap) - double(before.heap)) / kMiB;
    state.counters["open_rss_MiB"] = (double(open.resident) - double(before.resident)) / kMiB;
    state.counters["closed_heap_MiB"] = (double(after.heap) - double(before.heap)) / kMiB;
    state.counters["closed_rss_MiB"] = (double(after.resident) - double(before.resident)) / kMiB;
}

// The first showing in the process, apart: it pays for fonts, styles and
// fresh pages that later showings reuse.
struct FirstShowing {
    bool done = false;
    double ms = 0;
    Memory before, open, after;

    void report(benchmark::State& state) const
    {
        state.counters["first_ms"] = ms;
        state.counters["first_open_rss_MiB"] = (double(open.resident) - double(before.resident)) / kMiB;
        state.counters["first_closed_rss_MiB"] = (double(after.resident) - double(before.resident)) / kMiB;
        state.counters["first_open_heap_MiB"] = (double(open.heap) - double(before.heap)) / kMiB;
        state.counters["first_closed_heap_MiB"] = (double(after.heap) - double(before.heap)) / kMiB;
    }
};

// Times each showing (the picker or the view made, shown until painted,
// and gone again), with the memory before it, while open (noted by the
// showing in open) and after it.
template <typename Show>
void TimeShowings(benchmark::State& state, const Memory& open, Show&& show)
{
    static FirstShowing first;
    Memory before, after;
    for (auto _ : state) {
        state.PauseTiming();
        QCoreApplication::processEvents();
        before = Memory();
        QElapsedTimer timer;
        timer.start();
        state.ResumeTiming();
        show();
        state.PauseTiming();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        QCoreApplication::processEvents();
        after = Memory();
        if (!first.done)
            first = {true, ms, before, open, after};
        state.ResumeTiming();
    }
    ReportMemory(state, before, open, after);
    first.report(state);
}

void Picker_OpenCommand(benchmark::State& state)
{
    TMainForm& form = TheWorld().form;
    Memory open;
    ScopedDialogRunner runner([&open, &state](QDialog& dialog) {
        auto& picker = dynamic_cast<TORVOOpenLabForm&>(dialog);
        PaintWatch watch(picker.ResultGrid->viewport());
        dialog.show();
        watch.wait();
        state.PauseTiming();
        open = Memory();
        state.ResumeTiming();
        return int(QDialog::Rejected);
    });
    TimeShowings(state, open, [&form] { form.FileOpen1Execute(); });
}

// The same rows, made beforehand, behind the plainest model.
class ReadyRows : public QAbstractTableModel {
public:
    std::vector<std::array<QString, 7>> rows;

    int rowCount(const QModelIndex& = QModelIndex()) const override { return int(rows.size()); }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return 7; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return QVariant();
        return rows[std::size_t(index.row())][std::size_t(index.column())];
    }
};

std::unique_ptr<ReadyRows> g_rows;

ReadyRows& SameRows()
{
    if (g_rows)
        return *g_rows;
    g_rows = std::make_unique<ReadyRows>();
    const TMainForm& form = TheWorld().form;
    QHash<int, QString> clients;
    for (const SCompanies& client : form.Lists->Clients)
        clients.insert(client.CompanyID, client.CompanyName);
    for (int i = 0; i < form.LabResults->Count(); ++i) {
        const LabResult& a = (*form.LabResults)[i];
        g_rows->rows.push_back({a.GetLabSampleID(), a.GetLabReferenceID(), clients.value(a.GetClientID()),
                                a.GetProjectID(), a.GetSampleNumber(), a.GetParameters(),
                                ShortDateText(a.GetDateAnalysed())});
    }
    return *g_rows;
}

void Picker_BareTableView(benchmark::State& state)
{
    ReadyRows& rows = SameRows();
    Memory open;
    TimeShowings(state, open, [&rows, &open, &state] {
        QTableView view;
        view.setModel(&rows);
        view.resize(1036, 400);
        PaintWatch watch(view.viewport());
        view.show();
        watch.wait();
        state.PauseTiming();
        open = Memory();
        state.ResumeTiming();
    });
}

// A folder of n empty files of the user's, none of them a leftover, made
// once for each n.
QString FolderOfFiles(int n)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
    std::unique_ptr<QTemporaryDir>& folder = folders[n];
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>();
        for (int i = 0; i < n; ++i) {
            QFile file(folder->filePath(QStringLiteral("sample %1.dat").arg(i)));
            if (!file.open(QIODevice::WriteOnly))
                qFatal("the folder of files could not be made");
        }
    }
    return folder->path();
}

void Start_RemoveLeftovers(benchmark::State& state)
{
    const QString settings = QDir(FolderOfFiles(int(state.range(0)))).filePath(QStringLiteral("Settings.ini"));
    for (auto _ : state)
        benchmark::DoNotOptimize(RemoveLeftoverTempFiles(settings));
}

// The floor: every name of the folder read and compared with the mark's
// prefix, nothing more.
void Start_ReadNamesFloor(benchmark::State& state)
{
    const QByteArray folder = QFile::encodeName(FolderOfFiles(int(state.range(0))));
    for (auto _ : state) {
        int seen = 0;
        DIR* names = ::opendir(folder.constData());
        while (const dirent* entry = ::readdir(names))
            seen += std::strncmp(entry->d_name, ".Settings.ini.tmp-", 18) == 0 ? 1 : 0;
        ::closedir(names);
        benchmark::DoNotOptimize(seen);
    }
}

}  // namespace

BENCHMARK(Start_RemoveLeftovers)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Start_ReadNamesFloor)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Picker_OpenCommand)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(Picker_BareTableView)->Unit(benchmark::kMillisecond)->MinTime(1);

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
    const int result = bench::RunBenchmarks(argc, argv, [] {
        TheWorld();
        SameRows();
    });
    g_rows.reset();
    g_world.reset();
    return result;
}
