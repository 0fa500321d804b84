// The local SMTP server of the tests (peers/smtp_peer.py on 127.0.0.1): starts
// it on a free port, stops it, and reads back every message it received.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace orvo::test {

struct ReceivedAttachment {
    QString fileName;  // as a mail client reads it
    QString contentType;
    QByteArray data;  // decoded
};

// One message as the server got it: envelope, the raw data and what a mail
// client (Python's e-mail parser) makes of it.
struct ReceivedMail {
    QString mailFrom;
    QStringList rcptTos;
    QString login;  // the authenticated user, empty without login
    bool tls = false;
    QByteArray raw;
    QString subject;                                   // decoded
    std::vector<std::pair<QString, QString>> headers;  // top-level, decoded
    QByteArray body;                                   // the decoded bytes of the text part
    QString bodyCharset;
    QString bodyEncoding;
    std::vector<ReceivedAttachment> attachments;

    // The decoded value of the first top-level header of that name, or a null string.
    QString header(const QString& name) const;
    // The raw header block, up to the empty line, CR LF included.
    QByteArray rawHeaders() const;
};

class SmtpPeer {
public:
    enum class Tls { None, StartTls, Implicit };
    struct Options {
        Tls tls = Tls::None;
        QString user;  // when set, the server requires this login
        QString password;
        QString certificate = QStringLiteral("server");  // fixtures/mail/<name>.pem and .key
    };

    // Starts the server and waits until it listens; throws when it cannot.
    explicit SmtpPeer(const Options& options);
    SmtpPeer();
    ~SmtpPeer();
    SmtpPeer(const SmtpPeer&) = delete;
    SmtpPeer& operator=(const SmtpPeer&) = delete;

    int port() const { return m_port; }
    std::vector<ReceivedMail> messages() const;
    // Every byte the server received before TLS started.
    QByteArray clearTraffic() const;
    // The seconds the server spent storing each message, in order (its own
    // time, which a client waits for before the message counts as sent).
    std::vector<double> storeSeconds() const;

    // The certificate file of fixtures/mail that verifies the server.
    static QString CaFile(const QString& certificate = QStringLiteral("server"));

private:
    QTemporaryDir m_out;
    QProcess m_process;
    int m_port = 0;
};

}  // namespace orvo::test
