#include "support/FtpPeer.h"

#include "support/TestSupport.h"

#include <QDir>

#include <stdexcept>

namespace orvo::test {

FtpPeer::FtpPeer(const QString& user, const QString& password, Security security)
{
    QDir(m_dir.path()).mkdir(QStringLiteral("home"));
    WriteFileBytes(m_dir.filePath(QStringLiteral("commands.log")), QByteArray());
    QStringList arguments{QDir(QStringLiteral(ORVO_TEST_PEERS)).filePath(QStringLiteral("ftp_peer.py")),
                          QStringLiteral("--home"), home(),
                          QStringLiteral("--user"), user,
                          QStringLiteral("--password"), password,
                          QStringLiteral("--command-log"), m_dir.filePath(QStringLiteral("commands.log"))};
    if (security == Security::ExplicitTls)
        arguments << QStringLiteral("--cert") << FixturePath(QStringLiteral("mail/server.pem"))
                  << QStringLiteral("--key") << FixturePath(QStringLiteral("mail/server.key"));
    m_process.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!m_process.waitForStarted(10000))
        throw std::runtime_error("the FTP test server did not start");
    while (m_port == 0 && m_process.waitForReadyRead(10000)) {
        const QByteArray line = m_process.readLine().trimmed();
        if (line.startsWith("PORT "))
            m_port = line.mid(5).toInt();
    }
    if (m_port == 0)
        throw std::runtime_error(("the FTP test server did not listen: " + m_process.readAllStandardError())
                                     .toStdString());
}

FtpPeer::~FtpPeer()
{
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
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
