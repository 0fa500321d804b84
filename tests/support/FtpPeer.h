// The local FTP server of the tests (peers/ftp_peer.py, pyftpdlib on
// 127.0.0.1): one account whose login folder is a temporary folder, plain or
// with explicit TLS and the test certificate. It notes the commands it gets
// and every byte of the control connection.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace orvo::test {

class FtpPeer {
public:
    enum class Security { Plain, ExplicitTls };
    // Where a session starts: at the top of the account, where ".." leads
    // nowhere; or in a login folder with the results folders "ORVO" /
    // "LabResults" beside it, or with nothing beside it.
    enum class Layout { LoginAtTop, ResultsBesideLogin, NothingBesideLogin };

    // Starts the server and waits until it listens; throws when it cannot.
    // An upload of a name ending in refusedSuffix is answered "452" (no room
    // left), as a full server answers; none is refused when it is empty.
    explicit FtpPeer(const QString& user, const QString& password, Security security = Security::Plain,
                     Layout layout = Layout::LoginAtTop, const QString& refusedSuffix = QString());
    ~FtpPeer();
    FtpPeer(const FtpPeer&) = delete;
    FtpPeer& operator=(const FtpPeer&) = delete;

    int port() const { return m_port; }
    // The account's login folder on disk.
    QString home() const;
    // The top of the account on disk (the login folder's parent, or the login
    // folder itself at the top).
    QString top() const;
    // The names of the commands the server received so far, in order.
    QStringList commands() const;
    // Every byte received on the control connections so far.
    QByteArray wire() const;
    // The certificate that verifies the TLS server.
    static QString CaFile();

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    Layout m_layout;
};

}  // namespace orvo::test
