/*
 * Holds the file helpers the tests share and the start and stop of the Python peer processes.
 * StartPeer launches a script and reads its standard output line by line until a caller's
 * predicate accepts one; StartPortPeer builds on it to pull out the listening port. StopPeer ends
 * the process by closing its standard input. Failures to make a folder, read, write or start a
 * peer throw std::runtime_error.
 */
#include "support/TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <stdexcept>

namespace orvo::test {

TempFolder::TempFolder()
    : m_dir(QDir::tempPath() + QStringLiteral("/orvo-test-XXXXXX"))
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot make a temporary folder");
}

QByteArray ReadFileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + path).toStdString());
    return file.readAll();
}

void WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure, so a partly written file does not pass unnoticed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error(("cannot write " + path).toStdString());
}

QString FixturePath(const QString& relative)
{
    return QDir(QStringLiteral(ORVO_TEST_FIXTURES)).filePath(relative);
}

QStringList FilesUnder(const QString& folder)
{
    QStringList files;
    // Hidden files are included and subfolders are walked; a folder that does not exist yields no
    // entries rather than an error.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

void StartPeer(QProcess& process, const QString& script, const QStringList& arguments,
               const std::function<bool(const QByteArray& line)>& ready, int timeoutMs)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    // Forwarding stderr sends the peer's errors straight to the test's log while stdout stays free
    // for the ready lines.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(python, QStringList{QDir(QStringLiteral(ORVO_TEST_PEERS)).filePath(script)} + arguments);
    if (!process.waitForStarted(kPeerWaitMs))
        throw std::runtime_error(("cannot start " + python + ": " + process.errorString()).toStdString());
    QDeadlineTimer deadline(timeoutMs);
    QByteArray output;
    while (!deadline.hasExpired()) {
        // Lines already buffered are handled before waiting again, since waitForReadyRead would
        // block for data that has already arrived.
        if (process.canReadLine() || process.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            while (process.canReadLine()) {
                const QByteArray line = process.readLine().trimmed();
                output += line + '\n';
                if (ready(line))
                    return;
            }
        } else if (process.state() != QProcess::Running) {
            break;
        }
    }
    // Killing the half-started peer keeps a failed start from leaving a process behind; the
    // collected output goes into the exception.
    process.kill();
    process.waitForFinished(3000);
    throw std::runtime_error(
        ("the test peer " + script + " did not start (its errors are above): " + output).toStdString());
}

int StartPortPeer(QProcess& process, const QString& script, const QStringList& arguments)
{
    int port = 0;
    StartPeer(process, script, arguments, [&port](const QByteArray& line) {
        // For "PORT 2525" mid(5) is "2525", giving 2525; a line that gives no positive port keeps
        // the wait going.
        if (line.startsWith("PORT "))
            port = line.mid(5).toInt();
        return port > 0;
    });
    return port;
}

void StopPeer(QProcess& process, int graceMs)
{
    if (process.state() == QProcess::NotRunning)
        return;
    // Closing standard input is what the peers end on; the kill comes only after graceMs pass
    // without an exit.
    process.closeWriteChannel();
    if (!process.waitForFinished(graceMs)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

}  // namespace orvo::test
