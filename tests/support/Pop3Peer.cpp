/*
 * Starts pop3_peer.py with a private folder and the chosen TLS mode, certificate and account, and
 * learns its ports from the lines it prints; messages are put into and read back from the Maildir
 * in that folder, ordered by file name, and the server's log file there is read on demand.
 */
#include "support/Pop3Peer.h"

#include "support/TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <stdexcept>

namespace orvo::test {

namespace {

// Debian's interpreter; another python3 may come first on the PATH.

}  // namespace

Pop3Peer::Pop3Peer()
    : Pop3Peer(Options{})
{
}

Pop3Peer::Pop3Peer(const Options& options)
    : m_options(options)
{
    if (!m_folder.isValid())
        throw std::runtime_error("cannot make the POP3 peer's folder");

    QStringList args{QStringLiteral("--folder"),
                     m_folder.path(),
                     QStringLiteral("--tls"),
                     options.tls == Tls::StartTls ? QStringLiteral("starttls") : QStringLiteral("none"),
                     QStringLiteral("--cert"),
                     FixturePath(QStringLiteral("mail/%1.pem").arg(options.certificate)),
                     QStringLiteral("--key"),
                     FixturePath(QStringLiteral("mail/%1.key").arg(options.certificate)),
                     QStringLiteral("--user"),
                     options.user,
                     QStringLiteral("--password"),
                     options.password};

    // The lambda notes each port it is told of, so "PORT 40123" gives 40123, and answers true only
    // for READY once a plain port is known; tlsPort() stays 0 unless a TLSPORT line came.
    StartPeer(m_process, QStringLiteral("pop3_peer.py"), args, [this](const QByteArray& line) {
        if (line.startsWith("PORT "))
            m_port = line.mid(5).toInt();
        else if (line.startsWith("TLSPORT "))
            m_tlsPort = line.mid(8).toInt();
        return line == "READY" && m_port > 0;
    });
}

Pop3Peer::~Pop3Peer()
{
    StopPeer(m_process, 10000);
}

void Pop3Peer::addMessage(const QByteArray& raw)
{
    // Written aside and moved in, as Maildir wants; the names sort in the
    // order the messages were added, which is the order the server lists them.
    ++m_added;
    // The first message is named 1700000001.M1.orvo and the second 1700000002.M2.orvo; while the
    // names have equal length, name order and number order agree.
    const QString name = QStringLiteral("%1.M%2.orvo").arg(1700000000 + m_added).arg(m_added);
    const QDir maildir(QDir(m_folder.path()).filePath(QStringLiteral("Maildir")));
    const QString aside = maildir.filePath(QStringLiteral("tmp/") + name);
    WriteFileBytes(aside, raw);
    QFile::setPermissions(aside, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther
                                     | QFile::WriteGroup | QFile::WriteOther);
    // A failed rename throws and leaves the file in tmp.
    if (!QFile::rename(aside, maildir.filePath(QStringLiteral("new/") + name)))
        throw std::runtime_error("cannot put a message into the POP3 peer's mailbox");
}

std::vector<QByteArray> Pop3Peer::messages() const
{
    const QDir maildir(QDir(m_folder.path()).filePath(QStringLiteral("Maildir")));
    std::vector<QString> paths;
    for (const char* sub : {"new", "cur"}) {
        const QDir dir(maildir.filePath(QLatin1String(sub)));
        for (const QString& name : dir.entryList(QDir::Files))
            paths.push_back(dir.filePath(name));
    }
    // Sorting is by file name alone, not by path, so messages in new and cur fall into one
    // sequence of addition instead of being grouped by folder.
    std::sort(paths.begin(), paths.end(),
              [](const QString& a, const QString& b) { return QFileInfo(a).fileName() < QFileInfo(b).fileName(); });
    std::vector<QByteArray> result;
    for (const QString& path : paths)
        result.push_back(ReadFileBytes(path));
    return result;
}

QString Pop3Peer::log() const
{
    const QString path = QDir(m_folder.path()).filePath(QStringLiteral("dovecot.log"));
    // Empty until the server has written its log file.
    return QFile::exists(path) ? QString::fromUtf8(ReadFileBytes(path)) : QString();
}

bool Pop3Peer::logShows(const QString& text) const
{
    QDeadlineTimer deadline(kPeerWaitMs);
    // The whole log is reread every 20 ms until it holds the text or kPeerWaitMs has passed.
    while (!log().contains(text)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

QString Pop3Peer::CaFile(const QString& certificate)
{
    return FixturePath(QStringLiteral("mail/%1.pem").arg(certificate));
}

}  // namespace orvo::test
