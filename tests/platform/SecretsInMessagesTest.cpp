// The passwords of the mail and FTP accounts never reach an error text, even
// from a server that repeats them, and the texts are never mended by masking:
// a password that is also a word of the message leaves the message whole.
#include "platform/FtpTransfer.h"
#include "platform/MailTransport.h"
#include "platform/Pop3Session.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <functional>

namespace orvo {
namespace {

// peers/echo_login_peer.py: refuses every login, quoting what it was sent.
class EchoLoginPeer {
public:
    explicit EchoLoginPeer(const char* protocol)
    {
        m_port = test::StartPortPeer(m_process, QStringLiteral("echo_login_peer.py"),
                                     {QStringLiteral("--protocol"), QLatin1String(protocol)});
    }
    ~EchoLoginPeer() { test::StopPeer(m_process); }
    int port() const { return m_port; }

private:
    QProcess m_process;
    int m_port = 0;
};

// Each transport's options, with time-outs that only a hang reaches.
template <typename Options>
Options PeerWaits()
{
    Options options;
    options.ConnectTimeoutMs = test::kPeerWaitMs;
    options.LowSpeedTime = test::kPeerStallSeconds;
    return options;
}

QString Pop3Failure(int port, const QString& password)
{
    Pop3Session session(Pop3Server{QStringLiteral("127.0.0.1"), port, QStringLiteral("lab"), password, false},
                        PeerWaits<Pop3Options>());
    try {
        session.Open();
    } catch (const Pop3Error& e) {
        return e.message();
    }
    return QStringLiteral("(logged in)");
}

QString SmtpFailure(int port, const QString& password)
{
    MailMessage message;
    message.From = QStringLiteral("lab@lab.test");
    message.To = {QStringLiteral("client@client.test")};
    message.Subject = QStringLiteral("Test");
    message.Body = QStringLiteral("Test message");
    try {
        MailTransport(PeerWaits<MailTransportOptions>())
            .Send(MailServer{QStringLiteral("127.0.0.1"), port, QStringLiteral("lab"), password, false}, message);
    } catch (const MailError& e) {
        return e.message();
    }
    return QStringLiteral("(sent)");
}

QString FtpFailure(int port, const QString& password)
{
    FtpTransfer transfer(FtpServer{QStringLiteral("127.0.0.1"), port, QStringLiteral("lab"), password, false, {}},
                         PeerWaits<FtpOptions>());
    try {
        transfer.Open();
    } catch (const FtpError& e) {
        return e.message();
    }
    return QStringLiteral("(logged in)");
}

TEST(SecretsInMessages, ALoginRefusalNeverCarriesThePassword)
{
    struct Case {
        const char* protocol;
        std::function<QString(int, const QString&)> failure;
        QString server;  // how the message names the server
        QString status;  // the refusal's status, which stays
    };
    const Case cases[] = {
        {"pop3", Pop3Failure, QStringLiteral("the mail server 127.0.0.1"), QStringLiteral("Server reply: -ERR")},
        {"smtp", SmtpFailure, QStringLiteral("the mail server 127.0.0.1"), QStringLiteral("Server reply: 535")},
        {"ftp", FtpFailure, QStringLiteral("the FTP server 127.0.0.1"), QStringLiteral("Server reply: 530")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.protocol);
        EchoLoginPeer peer(c.protocol);
        // The server repeats the password; the message keeps only its status.
        const QString secret = QStringLiteral("Echo-Secret-9");
        const QString echoed = c.failure(peer.port(), secret);
        EXPECT_TRUE(echoed.contains(c.server)) << echoed.toStdString();
        EXPECT_TRUE(echoed.endsWith(c.status)) << echoed.toStdString();
        EXPECT_FALSE(echoed.contains(secret)) << echoed.toStdString();
        EXPECT_FALSE(echoed.contains(QStringLiteral("Secret"))) << echoed.toStdString();

        // Passwords that are words of the message: nothing is searched for and
        // masked, so the text stays as it was written.
        for (const QString& word : {QStringLiteral("server"), QStringLiteral("mail"), QStringLiteral("the")}) {
            const QString text = c.failure(peer.port(), word);
            EXPECT_TRUE(text.contains(c.server)) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("****"))) << text.toStdString();
        }
    }
}

}  // namespace
}  // namespace orvo
