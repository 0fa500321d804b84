// The local POP3 server of the tests (peers/pop3_peer.py runs dovecot on
// 127.0.0.1 with one mailbox in a private folder): starts it on free ports,
// fills the mailbox, reads back what is left in it, and stops it.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <vector>

namespace orvo::test {

class Pop3Peer {
public:
    enum class Tls {
        None,      // no TLS at all: STLS is not offered
        StartTls,  // STLS on port(), implicit TLS on tlsPort()
    };
    struct Options {
        Tls tls = Tls::None;
        QString user = QStringLiteral("lab@orvo.test");
        QString password = QStringLiteral("Rec3ipt pass!");
        QString certificate = QStringLiteral("server");  // fixtures/mail/<name>.pem and .key
    };

    // Starts the server and waits until it greets; throws when it cannot.
    explicit Pop3Peer(const Options& options);
    Pop3Peer();
    ~Pop3Peer();
    Pop3Peer(const Pop3Peer&) = delete;
    Pop3Peer& operator=(const Pop3Peer&) = delete;

    int port() const { return m_port; }
    int tlsPort() const { return m_tlsPort; }
    const Options& options() const { return m_options; }

    // Puts a message into the mailbox; messages are numbered in the order
    // they were added.
    void addMessage(const QByteArray& raw);
    // The messages still in the mailbox, in that order.
    std::vector<QByteArray> messages() const;
    // The server's log (logins, TLS, deletions).
    QString log() const;
    // Waits, up to kPeerWaitMs, for the log to hold the text: the server
    // writes a session's summary a moment after the client has gone.
    bool logShows(const QString& text) const;

    static QString CaFile(const QString& certificate = QStringLiteral("server"));

private:
    Options m_options;
    QTemporaryDir m_folder;
    QProcess m_process;
    int m_port = 0;
    int m_tlsPort = 0;
    int m_added = 0;
};

}  // namespace orvo::test
