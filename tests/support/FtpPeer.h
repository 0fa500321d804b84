// The local FTP server of the tests (peers/ftp_peer.py, pyftpdlib on
// 127.0.0.1): one account whose login folder is a temporary folder, plain or
// with explicit TLS and the test certificate.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace orvo::test {

class FtpPeer {
public:
    enum class Security { Plain, ExplicitTls };

    // Starts the server and waits until it listens; throws when it cannot.
    explicit FtpPeer(const QString& user, const QString& password, Security security = Security::Plain);
    ~FtpPeer();
    FtpPeer(const FtpPeer&) = delete;
    FtpPeer& operator=(const FtpPeer&) = delete;

    int port() const { return m_port; }
    // The account's login folder on disk.
    QString home() const;
    // The names of the commands the server received so far, in order.
    QStringList commands() const;
    // The certificate that verifies the TLS server.
    static QString CaFile();

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};

}  // namespace orvo::test
