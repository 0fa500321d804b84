// The local HTTPS server of the tests (peers/https_peer.py on 127.0.0.1): it
// answers every GET with one file's bytes, over TLS with the test certificate.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace orvo::test {

class HttpsPeer {
public:
    // Starts the server and waits until it listens; throws when it cannot.
    explicit HttpsPeer(const QByteArray& body, int status = 200);
    ~HttpsPeer();
    HttpsPeer(const HttpsPeer&) = delete;
    HttpsPeer& operator=(const HttpsPeer&) = delete;

    QString url(const QString& path = QStringLiteral("/version.txt")) const;
    // The certificate that verifies the server.
    static QString CaFile();

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};

}  // namespace orvo::test
