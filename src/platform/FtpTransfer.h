// Putting files on a client's FTP server (libcurl): log in, create a remote
// folder when it is missing, upload a file under a remote name; TLS required
// when asked for.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

namespace orvo {

// A step that failed: bad input, no connection, no TLS, a refused login, a
// refusal by the server, a file that cannot be read. The text names the cause
// and the server's reply, never the password.
class FtpError : public std::runtime_error {
public:
    explicit FtpError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// The FTP account.
struct FtpServer {
    QString Host;
    int Port = 21;
    QString Username;
    QString Password;
    // TLS required: implicit TLS on the implicit-TLS port, otherwise AUTH TLS
    // that must succeed before the login; the server's certificate and host
    // name are verified, and the file transfers are protected too.
    bool UseTLS = false;
    // The setting that allows a session without TLS, as the user writes it;
    // a server refused for offering no TLS names it. Empty: none to name.
    QString PlainSessionSetting;
};

struct FtpOptions {
    int ConnectTimeoutMs = 10000;  // also covers the greeting, TLS set-up and login
    // A transfer slower than LowSpeedLimit bytes per second for LowSpeedTime
    // seconds fails; the same time bounds the wait for each server reply.
    int LowSpeedLimit = 1;
    int LowSpeedTime = 30;
    int ImplicitTlsPort = 990;
    QString CaFile;  // empty: the system's certificate authorities
    // Whether Upload creates the folders on the way that are missing; without
    // it a missing folder fails the upload with the server's refusal.
    bool CreateMissingFolders = true;
};

// A remote folder as seen from the login folder: one folder name a part,
// ".." for the parent folder; empty for the login folder itself. Every other
// part must be one plain name (no "/", "\", ":", control characters, "." or
// "..").
using FtpFolder = QStringList;

// One connection to the server, opened on first use and reused by the
// following steps; passive mode, binary transfers.
class FtpTransfer {
public:
    explicit FtpTransfer(FtpServer server, FtpOptions options = {});
    ~FtpTransfer();
    FtpTransfer(const FtpTransfer&) = delete;
    FtpTransfer& operator=(const FtpTransfer&) = delete;

    // Connects and logs in; on its own, the test of an account. Throws
    // FtpError; the input is checked before any connection is made.
    void Open();
    // Creates the folder and the missing folders on the way to it.
    void CreateFolder(const FtpFolder& folder);
    // Puts the local file into the folder (created when missing, if the
    // options say so) under remoteName, which must be one plain name; an
    // existing file is replaced.
    void Upload(const QString& localFile, const FtpFolder& folder, const QString& remoteName);
    // Logs out. The destructor does the same.
    void Close();

private:
    void perform(const QByteArray& path, bool upload, bool createFolders, const QString& what);
    QByteArray folderPath(const FtpFolder& folder) const;

    struct Handle;
    FtpServer m_server;
    FtpOptions m_options;
    std::unique_ptr<Handle> m_handle;
    QByteArray m_baseUrl;
    QString m_where;
};

}  // namespace orvo
