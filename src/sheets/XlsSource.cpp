#include "sheets/XlsSource.h"

#include "sheets/MemoryBudget.h"
#include "sheets/XlsCellStream.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

extern char** environ;

namespace orvo {

namespace {

QString helperPath()
{
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/orvo-xls-cells");
        if (QFileInfo(beside).isExecutable())
            return beside;
    }
    return QStringLiteral(ORVO_XLS_CELLS);
}

// The descriptor the child finds the file under, and the name it opens it by.
constexpr int kChildFileFd = 3;
constexpr char kChildFileName[] = "/dev/fd/3";

QString MemoryReason()
{
    return QStringLiteral("it needs more memory than a workbook may use (%1 MB).")
        .arg(kMaxWorkbookMemory / (1024 * 1024));
}

[[noreturn]] void FailMemory(const QString& path)
{
    FailWorkbook(path, MemoryReason());
}

std::atomic<int> g_waitSeconds{xlsstream::kWaitSeconds};

using Clock = std::chrono::steady_clock;

// How long after SIGKILL a child is waited for: one that the kernel holds
// in a read that does not return is left to be reaped later.
constexpr auto kKillGrace = std::chrono::seconds(5);

// Children that had not ended within the grace after they were killed.
std::mutex g_unreapedMutex;
std::vector<pid_t> g_unreaped;

void ReapLeftChildren()
{
    const std::lock_guard lock(g_unreapedMutex);
    std::erase_if(g_unreaped, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

// Reaps the child into *status once it has ended, waiting for it until
// `deadline` at the most; false when it was still running then.
bool ReapBy(pid_t pid, int* status, Clock::time_point deadline)
{
    // A descriptor that polls readable once the child has ended, where the
    // kernel offers one; else short naps between looks.
    const int ended = int(syscall(SYS_pidfd_open, pid, 0));
    bool reaped = false;
    for (;;) {
        const pid_t done = waitpid(pid, status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) {
            reaped = true;
            break;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{ended, POLLIN, 0};
        if (ended >= 0)
            poll(&p, 1, int(left.count()));
        else
            poll(nullptr, 0, int(std::min<long long>(left.count(), 10)));
    }
    if (ended >= 0)
        close(ended);
    return reaped;
}

// What one run of the child wrote, and why the run did not end cleanly
// within its limits (empty when it did).
struct HelperRun {
    SheetBytes bytes;
    QString failure;
};

// Runs the child on the opened file and gathers what it writes, within the
// budget and the limits.
HelperRun runHelper(const SheetFile& source, const std::shared_ptr<MemoryBudget>& budget, const QStringList& arguments)
{
    const QString& path = source.path();
    ReapLeftChildren();
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        FailWorkbook(path, QStringLiteral("no process could be started to read it."));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, source.fd(), kChildFileFd);
    const QByteArray program = QFile::encodeName(helperPath());
    std::vector<QByteArray> args{program, kChildFileName};
    for (const QString& a : arguments)
        args.push_back(a.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        FailWorkbook(path, QStringLiteral("the reader of .xls files (%1) cannot be started.").arg(helperPath()));
    }

    SheetBytes out{BudgetAllocator<char>(budget)};
    bool overBudget = false;
    const int waitSeconds = XlsWaitSeconds();
    const auto deadline = Clock::now() + std::chrono::seconds(waitSeconds);
    bool timedOut = false;
    bool tooLarge = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{pipeFds[0], POLLIN, 0};
        const int ready = poll(&p, 1, int(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            timedOut = ready == 0;
            break;
        }
        char buffer[1 << 16];
        const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        if (qint64(out.size()) + got > kMaxWorkbookBytes) {
            tooLarge = true;
            break;
        }
        try {
            out.append(buffer, std::size_t(got));
        } catch (const MemoryBudgetExceeded&) {
            overBudget = true;
            break;
        }
    }
    close(pipeFds[0]);
    // A child that closed its output may still not end: blocked, it uses no
    // processor time and its own limit never stops it. Its end is waited
    // for within the same deadline as its answer.
    int status = 0;
    if (!timedOut && !tooLarge && !overBudget && !ReapBy(pid, &status, deadline))
        timedOut = true;
    if (timedOut || tooLarge || overBudget) {
        kill(pid, SIGKILL);
        if (!ReapBy(pid, &status, Clock::now() + kKillGrace)) {
            const std::lock_guard lock(g_unreapedMutex);
            g_unreaped.push_back(pid);
        }
    }
    HelperRun run{std::move(out), QString()};
    if (timedOut) {
        run.failure = QStringLiteral("reading it took longer than %1 seconds.").arg(waitSeconds);
    } else if (tooLarge) {
        run.failure = QStringLiteral("it holds more than %1 MB of cells.").arg(kMaxWorkbookBytes / (1024 * 1024));
    } else if (overBudget) {
        run.failure = MemoryReason();
    } else if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        run.failure = signal == SIGXCPU || signal == SIGKILL
                          ? QStringLiteral("reading it took longer than %1 seconds.").arg(xlsstream::kCpuSeconds)
                          : QStringLiteral("it is damaged (its reader stopped with signal %1).").arg(signal);
    }
    return run;
}

// runHelper for a run whose every fault is an error naming the file.
SheetBytes runHelperWhole(const SheetFile& source, const std::shared_ptr<MemoryBudget>& budget,
                          const QStringList& arguments)
{
    HelperRun run = runHelper(source, budget, arguments);
    if (!run.failure.isEmpty())
        FailWorkbook(source.path(), run.failure);
    return std::move(run.bytes);
}

class Stream {
public:
    Stream(QByteArrayView bytes, const QString& path)
        : m_bytes(bytes)
        , m_path(path)
    {
    }
    bool atEnd() const { return m_at >= m_bytes.size(); }
    qsizetype position() const { return m_at; }
    [[noreturn]] void cut() const { FailWorkbook(m_path, QStringLiteral("it is damaged (its reader stopped early).")); }
    quint64 take(int size)
    {
        if (m_bytes.size() - m_at < size)
            cut();
        quint64 v = 0;
        for (int i = size - 1; i >= 0; --i)
            v = v << 8 | quint8(m_bytes[m_at + i]);
        m_at += size;
        return v;
    }
    QString text()
    {
        const quint64 size = take(4);
        if (quint64(m_bytes.size() - m_at) < size)
            cut();
        const QString t = QString::fromUtf8(m_bytes.constData() + m_at, qsizetype(size));
        m_at += qsizetype(size);
        return t;
    }
    double number()
    {
        const quint64 bits = take(8);
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

private:
    QByteArrayView m_bytes;
    QString m_path;
    qsizetype m_at = 0;
};

// The names and the first sheet come from one run of the child, since each
// run reads the whole workbook: the first sheet is the one a range reads
// unless it names another, and the import shows it as the file is loaded.
// Any other sheet takes a run of its own when it is asked for.
class XlsSource : public WorkbookSource {
public:
    XlsSource(SheetFile file, std::shared_ptr<MemoryBudget> budget)
        : m_file(std::move(file))
        , m_budget(std::move(budget))
    {
        const QString& path = m_file.path();
        try {
            const HelperRun run = runHelper(m_file, m_budget,
                                            {QStringLiteral("names"), QStringLiteral("sheet"), QStringLiteral("0")});
            const QByteArrayView stream(run.bytes.data(), qsizetype(run.bytes.size()));
            std::optional<qsizetype> cellsAt;
            try {
                cellsAt = ReadXlsStream(stream, path, &m_names, nullptr, m_budget.get());
            } catch (const WorkbookError&) {
                // Short of the names' end, a run stopped at its limits says
                // so rather than that its answer was cut.
                if (!run.failure.isEmpty())
                    FailWorkbook(path, run.failure);
                throw;
            }
            if (cellsAt)
                readFirstSheet(stream.sliced(*cellsAt), run.failure);
        } catch (const MemoryBudgetExceeded&) {
            FailMemory(path);
        }
    }
    QStringList sheetNames() override { return m_names; }
    Sheet readSheet(int index) override
    {
        // What the first run found of the first sheet is handed out once;
        // asking again reads it again.
        if (index == 0 && m_first) {
            Sheet sheet = std::move(*m_first);
            m_first.reset();
            return sheet;
        }
        if (index == 0 && m_firstFailure)
            std::rethrow_exception(std::exchange(m_firstFailure, nullptr));
        Sheet sheet(m_names.value(index), m_budget);
        try {
            const SheetBytes stream = runHelperWhole(m_file, m_budget,
                                                     {QStringLiteral("sheet"), QString::number(index)});
            ReadXlsStream(QByteArrayView(stream.data(), qsizetype(stream.size())), m_file.path(), nullptr, &sheet);
        } catch (const MemoryBudgetExceeded&) {
            FailMemory(m_file.path());
        }
        sheet.finish();
        return sheet;
    }

private:
    // The cells after the names, or why they cannot be read: a first sheet
    // that fails is refused when it is asked for, as it would be on its own,
    // and the workbook stays open.
    void readFirstSheet(QByteArrayView cells, const QString& runFailure)
    {
        try {
            try {
                if (!runFailure.isEmpty())
                    FailWorkbook(m_file.path(), runFailure);
                Sheet sheet(m_names.value(0), m_budget);
                ReadXlsStream(cells, m_file.path(), nullptr, &sheet);
                sheet.finish();
                m_first = std::move(sheet);
            } catch (const MemoryBudgetExceeded&) {
                FailMemory(m_file.path());
            }
        } catch (const WorkbookError&) {
            m_firstFailure = std::current_exception();
        }
    }

    SheetFile m_file;
    std::shared_ptr<MemoryBudget> m_budget;
    QStringList m_names;
    std::optional<Sheet> m_first;
    std::exception_ptr m_firstFailure;
};

// The text Excel shows for an error value of a cell, by its code in the
// file; empty for a code it does not have.
QString XlsErrorText(quint8 code)
{
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    case 0x2A:
        return QStringLiteral("#N/A");
    default:
        return QString();
    }
}

}  // namespace

std::optional<qsizetype> ReadXlsStream(QByteArrayView bytes, const QString& path, QStringList* names, Sheet* sheet,
                                       MemoryBudget* budget)
{
    Stream in(bytes, path);
    for (;;) {
        if (in.atEnd())
            in.cut();
        const char kind = char(in.take(1));
        if (kind == xlsstream::kEnd)
            return std::nullopt;
        if (kind == xlsstream::kSheet && names && !sheet)
            return in.position();
        if (kind == xlsstream::kError)
            FailWorkbook(path, in.text());
        if (kind == xlsstream::kName && names) {
            const QString name = in.text();
            // Its text and its places in the workbook's lists.
            if (budget)
                budget->take(std::size_t(name.size()) * 2 + 128);
            *names << name;
            continue;
        }
        if (kind != xlsstream::kCell || !sheet)
            in.cut();
        const auto row = quint32(in.take(4));
        const auto column = quint16(in.take(2));
        const char cellKind = char(in.take(1));
        if (row >= quint32(kMaxSheetRows) || column >= kMaxSheetColumns)
            FailWorkbook(path, QStringLiteral("it has a cell outside the sheet's limits."));
        const bool formula = cellKind >= 'A' && cellKind <= 'Z';
        switch (cellKind) {
        case 'f':
        case 'd':
        case 'F':
        case 'D': {
            const double n = in.number();
            if (!std::isfinite(n))
                FailWorkbook(path, QStringLiteral("it has a number that cannot be read."));
            sheet->addNumber(column, int(row), formula ? CellType::FloatFormula : CellType::Float, n,
                             cellKind == 'd' || cellKind == 'D');
            break;
        }
        case 'b':
        case 'B':
            sheet->addBoolean(column, int(row), formula ? CellType::BooleanFormula : CellType::Boolean,
                              in.take(1) != 0);
            break;
        case 'e':
        case 'X': {
            const CellType type = formula ? CellType::ErrorFormula : CellType::Error;
            const QString text = XlsErrorText(quint8(in.take(1)));
            if (text.isEmpty())
                sheet->addEmpty(column, int(row), type);
            else
                sheet->addText(column, int(row), type, text);
            break;
        }
        case 's':
        case 'S':
            sheet->addText(column, int(row), formula ? CellType::StringFormula : CellType::String, in.text());
            break;
        default:
            in.cut();
        }
    }
}

int XlsWaitSeconds()
{
    return g_waitSeconds;
}

void SetXlsWaitSeconds(int seconds)
{
    g_waitSeconds = seconds;
}

std::unique_ptr<WorkbookSource> OpenXlsSource(SheetFile file, std::shared_ptr<MemoryBudget> budget)
{
    return std::make_unique<XlsSource>(std::move(file), std::move(budget));
}

}  // namespace orvo
