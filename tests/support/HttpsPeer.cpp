/*
 * Writes the reply body to a file in a temporary folder and starts https_peer.py with that file,
 * the status and the test certificate, keeping the port for url().
 */
#include "support/HttpsPeer.h"

#include "support/TestSupport.h"

#include <QDir>

#include <stdexcept>

namespace orvo::test {

HttpsPeer::HttpsPeer(const QByteArray& body, int status)
{
    const QString bodyFile = m_dir.filePath(QStringLiteral("body"));
    WriteFileBytes(bodyFile, body);
    m_port = StartPortPeer(m_process, QStringLiteral("https_peer.py"),
                           {QStringLiteral("--cert"), FixturePath(QStringLiteral("mail/server.pem")),
                            QStringLiteral("--key"), FixturePath(QStringLiteral("mail/server.key")),
                            QStringLiteral("--body-file"), bodyFile, QStringLiteral("--status"),
                            QString::number(status)});
}

HttpsPeer::~HttpsPeer()
{
    StopPeer(m_process);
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
