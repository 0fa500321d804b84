// Reading a mailbox over POP3 (libcurl): list, retrieve and delete messages in
// one session, with TLS required when asked for; and the reading of a
// retrieved message into its sender, subject and plain-text body.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <stdexcept>
#include <vector>

namespace orvo {

// A session step that failed: no connection, no TLS, a refused login, a lost
// connection, a refusal by the server. The text names the cause and the
// server's reply, never the password.
class Pop3Error : public std::runtime_error {
public:
    explicit Pop3Error(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// The incoming mail server and its account.
struct Pop3Server {
    QString Host;
    int Port = 110;
    QString Username;
    QString Password;
    // TLS required: implicit TLS on the implicit-TLS port, otherwise STLS that
    // must succeed; the server's certificate and host name are verified.
    bool UseTLS = false;
};

struct Pop3Options {
    int ConnectTimeoutMs = 10000;  // also covers the greeting, TLS set-up and login
    // A transfer slower than LowSpeedLimit bytes per second for LowSpeedTime
    // seconds fails; the same time bounds the wait for each server reply.
    int LowSpeedLimit = 1;
    int LowSpeedTime = 10;
    int ImplicitTlsPort = 995;
    QString CaFile;  // empty: the system's certificate authorities
};

struct Pop3MessageInfo {
    int Number = 0;  // 1-based, fixed for the session
    qint64 Size = 0;
    // The name the server keeps for the message across sessions (UIDL);
    // empty when the server gives none.
    QString Uid;
};

// One session with the server. Deletions take effect when the session ends
// normally (Close or the destructor); the message numbers stay as they were
// until then.
class Pop3Session {
public:
    Pop3Session(Pop3Server server, Pop3Options options = {});
    ~Pop3Session();
    Pop3Session(const Pop3Session&) = delete;
    Pop3Session& operator=(const Pop3Session&) = delete;

    // Connects, logs in and reads the list of waiting messages with their
    // lasting names. Throws
    // Pop3Error; the input is checked before any connection is made.
    void Open();
    const std::vector<Pop3MessageInfo>& Messages() const { return m_messages; }
    // The message's bytes as stored, line ends as the server sent them.
    QByteArray Retrieve(int number);
    void Delete(int number);
    // Logs out, which makes the deletions take effect.
    void Close();

private:
    QByteArray perform(const QByteArray& path, const char* command, bool wantBody);

    struct Handle;
    Pop3Server m_server;
    Pop3Options m_options;
    std::unique_ptr<Handle> m_handle;
    std::vector<Pop3MessageInfo> m_messages;
    QByteArray m_baseUrl;
    QString m_where;
};

// A retrieved message as a mail client shows it.
struct ReceivedMessage {
    // The one address of the From header (addr-spec only); empty when there
    // is none, more than one, or it is not a plain address.
    QString Sender;
    QString Subject;  // encoded words decoded
    // The first plain-text part, transfer encoding and character set undone;
    // empty when the message has none.
    QString Body;
};

// Never throws: what cannot be read is left empty.
ReceivedMessage ReadReceivedMessage(const QByteArray& raw);

}  // namespace orvo
