// Small helpers shared by the test programs.
#pragma once

#include <QByteArray>
#include <QLocale>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace orvo::test {

// A fresh folder removed at the end of the test.
class TempFolder {
public:
    TempFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// Runs a test under a given display locale and restores the previous one.
class ScopedLocale {
public:
    explicit ScopedLocale(const QLocale& locale)
        : m_previous(QLocale())
    {
        QLocale::setDefault(locale);
    }
    ~ScopedLocale() { QLocale::setDefault(m_previous); }

private:
    QLocale m_previous;
};

QByteArray ReadFileBytes(const QString& path);
void WriteFileBytes(const QString& path, const QByteArray& bytes);
// Path of a file under tests/fixtures.
QString FixturePath(const QString& relative);
// Every file under a folder, as paths relative to it, sorted; none for a
// folder that does not exist.
QStringList FilesUnder(const QString& folder);

// How long a test lets a local peer or a child process take over what it
// does in milliseconds when all is well: far above any honest wait on a busy
// machine, so that only a hang reaches it.
inline constexpr int kPeerWaitMs = 30000;
// The same for a transfer that stalls: seconds without a byte.
inline constexpr int kPeerStallSeconds = 30;
// A peer's start: an interpreter, its modules and, for POP3, a whole server.
inline constexpr int kPeerStartMs = 60000;

// Starts a test peer script of tests/peers with Debian's /usr/bin/python3 and
// hands each line it prints to `ready` until that returns true. The peers end
// when their standard input closes, so the write channel stays open for as
// long as the process runs. Throws, with what the peer printed, when it does
// not get ready in time.
void StartPeer(QProcess& process, const QString& script, const QStringList& arguments,
               const std::function<bool(const QByteArray& line)>& ready, int timeoutMs = kPeerStartMs);
// StartPeer for a peer that prints "PORT <n>" once it listens: returns n.
int StartPortPeer(QProcess& process, const QString& script, const QStringList& arguments);
// Closes the peer's standard input and waits for it to end, killing it when it does not.
void StopPeer(QProcess& process, int graceMs = 5000);

}  // namespace orvo::test
