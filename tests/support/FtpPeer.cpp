#include "support/FtpPeer.h"

#include "support/TestSupport.h"

#include <QDir>

#include <stdexcept>

namespace orvo::test {

FtpPeer::FtpPeer(const QString& user, const QString& password, Security security)
{
    QDir(m_dir.path()).mkdir(QStringLiteral("home"));
    WriteFileBytes(m_dir.filePath(QStringLiteral("commands.log")), QByteArray());
    QStringList arguments{QStringLiteral("--home"), home(),
                          QStringLiteral("--user"), user,
                          QStringLiteral("--password"), password,
                          QStringLiteral("--command-log"), m_dir.filePath(QStringLiteral("commands.log"))};
    if (security == Security::ExplicitTls)
        arguments << QStringLiteral("--cert") << FixturePath(QStringLiteral("mail/server.pem"))
                  << QStringLiteral("--key") << FixturePath(QStringLiteral("mail/server.key"));
    StartPeer(m_process, QStringLiteral("ftp_peer.py"), arguments, [this](const QByteArray& line) {
        if (line.startsWith("PORT "))
            m_port = line.mid(5).toInt();
        return m_port > 0;
    });
}

FtpPeer::~FtpPeer()
{
    StopPeer(m_process);
}

QString FtpPeer::home() const
{
    return m_dir.filePath(QStringLiteral("home"));
}

QStringList FtpPeer::commands() const
{
    QStringList names;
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
