#include "support/HttpsPeer.h"

#include "support/TestSupport.h"

#include <QDir>

#include <stdexcept>

namespace orvo::test {

HttpsPeer::HttpsPeer(const QByteArray& body, int status)
{
    const QString bodyFile = m_dir.filePath(QStringLiteral("body"));
    WriteFileBytes(bodyFile, body);
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    {QDir(QStringLiteral(ORVO_TEST_PEERS)).filePath(QStringLiteral("https_peer.py")),
                     QStringLiteral("--cert"), FixturePath(QStringLiteral("mail/server.pem")),
                     QStringLiteral("--key"), FixturePath(QStringLiteral("mail/server.key")),
                     QStringLiteral("--body-file"), bodyFile, QStringLiteral("--status"), QString::number(status)});
    if (!m_process.waitForStarted(10000))
        throw std::runtime_error("the HTTPS test server did not start");
    while (m_port == 0 && m_process.waitForReadyRead(10000)) {
        const QByteArray line = m_process.readLine().trimmed();
        if (line.startsWith("PORT "))
            m_port = line.mid(5).toInt();
    }
    if (m_port == 0)
        throw std::runtime_error(("the HTTPS test server did not listen: " + m_process.readAllStandardError())
                                     .toStdString());
}

HttpsPeer::~HttpsPeer()
{
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

QString HttpsPeer::url(const QString& path) const
{
    return QStringLiteral("https://127.0.0.1:%1%2").arg(m_port).arg(path);
}

QString HttpsPeer::CaFile()
{
    return FixturePath(QStringLiteral("mail/server.pem"));
}

}  // namespace orvo::test
