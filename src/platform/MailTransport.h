// Sending one e-mail over SMTP (libcurl): a plain-text UTF-8 body, attachments
// sent under a given name, a read-receipt request, TLS required when asked for.
#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

namespace orvo {

// A send that did not happen: refused input, no connection, no TLS, a refusal
// by the server. The text names the cause and the server's reply, never a
// password.
class MailError : public std::runtime_error {
public:
    explicit MailError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// The outgoing mail server and its account.
struct MailServer {
    QString Host;
    int Port = 25;
    QString Username;  // empty: no login
    QString Password;
    // TLS required: implicit TLS on the implicit-TLS port, otherwise STARTTLS
    // that must succeed; the server's certificate and host name are verified.
    bool UseTLS = false;
};

struct MailAttachment {
    QString Path;  // the file sent; it is read where it lies, never copied
    QString Name;  // the name the recipient sees; empty: the file's own name
};

struct MailMessage {
    QString From;  // one plain address (local@domain)
    // The setting From was taken from, as the user finds it (page, group,
    // field); a refused sender names it. Empty: From was not a setting.
    QString FromSetting;
    QStringList To;            // each one plain address
    bool ReadReceipt = false;  // asks for a read receipt to From
    QString Subject;
    QString Body;  // plain text; line ends go out as CR LF
    std::vector<MailAttachment> Attachments;
};

struct MailTransportOptions {
    int ConnectTimeoutMs = 30000;  // also covers the greeting, TLS set-up and login
    // A transfer slower than LowSpeedLimit bytes per second for LowSpeedTime
    // seconds fails; the same time bounds the wait for each server reply.
    int LowSpeedLimit = 1;
    int LowSpeedTime = 60;
    int ImplicitTlsPort = 465;
    QString CaFile;  // empty: the system's certificate authorities
};

class MailTransport {
public:
    explicit MailTransport(MailTransportOptions options = {});

    // Sends one message over a new connection; throws MailError on any failure.
    // Every check on the message runs before the connection is opened.
    void Send(const MailServer& server, const MailMessage& message) const;

    const MailTransportOptions& options() const { return m_options; }

private:
    MailTransportOptions m_options;
};

// One plain addr-spec: dot-atom local part, "@", a domain name or an address
// literal; nothing else (no display name, no list, no line break).
bool IsPlainMailAddress(const QString& address);

// A header value as it goes on the wire: unchanged when it is printable ASCII,
// otherwise RFC 2047 encoded words (UTF-8, base64), folded between words.
QByteArray EncodeMailHeaderText(const QString& text);

}  // namespace orvo
