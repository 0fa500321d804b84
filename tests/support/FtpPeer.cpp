/*
 * Starts ftp_peer.py over a temporary folder built for the chosen layout, passing the account,
 * logs, login folder, refused suffix and certificate as arguments; home() and top() map the layout
 * onto that folder, and commands() and wire() reread the logs the server writes, so each call
 * shows what had arrived by then.
 */
#include "support/FtpPeer.h"

#include "support/TestSupport.h"

#include <QDir>

#include <stdexcept>

namespace orvo::test {

FtpPeer::FtpPeer(const QString& user, const QString& password, Security security, Layout layout,
                 const QString& refusedSuffix)
    : m_layout(layout)
{
    // LoginAtTop makes only "home"; both other layouts make "home/login", which the server is told
    // below to use as the login folder.
    QDir(m_dir.path()).mkpath(layout == Layout::LoginAtTop ? QStringLiteral("home") : QStringLiteral("home/login"));
    if (layout == Layout::ResultsBesideLogin)
        QDir(m_dir.path()).mkpath(QStringLiteral("home/ORVO/LabResults"));
    // Both logs are created empty before the server starts, so they are there to read before any
    // session writes to them.
    WriteFileBytes(m_dir.filePath(QStringLiteral("commands.log")), QByteArray());
    WriteFileBytes(m_dir.filePath(QStringLiteral("wire.log")), QByteArray());
    QStringList arguments{QStringLiteral("--home"),        top(),
                          QStringLiteral("--user"),        user,
                          QStringLiteral("--password"),    password,
                          QStringLiteral("--command-log"), m_dir.filePath(QStringLiteral("commands.log")),
                          QStringLiteral("--wire-log"),    m_dir.filePath(QStringLiteral("wire.log"))};
    if (layout != Layout::LoginAtTop)
        arguments << QStringLiteral("--login-folder") << QStringLiteral("login");
    if (!refusedSuffix.isEmpty())
        arguments << QStringLiteral("--refuse-stor-suffix") << refusedSuffix;
    if (security == Security::ExplicitTls)
        arguments << QStringLiteral("--cert") << FixturePath(QStringLiteral("mail/server.pem"))
                  << QStringLiteral("--key") << FixturePath(QStringLiteral("mail/server.key"));
    m_port = StartPortPeer(m_process, QStringLiteral("ftp_peer.py"), arguments);
}

FtpPeer::~FtpPeer()
{
    StopPeer(m_process);
}

QString FtpPeer::home() const
{
    return m_layout == Layout::LoginAtTop ? top() : QDir(top()).filePath(QStringLiteral("login"));
}

QString FtpPeer::top() const
{
    return m_dir.filePath(QStringLiteral("home"));
}

QByteArray FtpPeer::wire() const
{
    return ReadFileBytes(m_dir.filePath(QStringLiteral("wire.log")));
}

QStringList FtpPeer::commands() const
{
    QStringList names;
    // The log holds one command name per line; blank lines and surrounding spaces are dropped, so
    // "USER\n\nPASS\n" gives USER, PASS.
    for (const QByteArray& line : ReadFileBytes(m_dir.filePath(QStringLiteral("commands.log"))).split('\n'))
        if (!line.trimmed().isEmpty())
            names << QString::fromLatin1(line.trimmed());
    return names;
}

QString FtpPeer::CaFile()
{
    return FixturePath(QStringLiteral("mail/server.pem"));
}

}  // namespace orvo::test
