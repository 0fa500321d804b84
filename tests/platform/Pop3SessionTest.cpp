/*
 * Tests Pop3Session against Pop3Peer, a local test mail server, and ReadReceivedMessage on raw
 * message bytes. ServerOf and TestOptions build the connection settings for a peer, with its CA
 * file and the shared test time limits. ErrorOf runs a step and returns the message of a thrown
 * Pop3Error. The session tests call Open, Messages, Retrieve, Delete and Close in that order, then
 * check what the peer still holds or has logged. The failure tests check the error wording and
 * that neither the password nor an injected command shows in it.
 */
#include "platform/Pop3Session.h"

#include "support/Pop3Peer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>

#include <functional>

namespace orvo {
namespace {

using test::Pop3Peer;

// The loopback address, the peer's port and the peer's own user and password, so the login
// succeeds unless a test changes them; tls only sets UseTLS.
Pop3Server ServerOf(const Pop3Peer& peer, bool tls = false)
{
    Pop3Server server;
    server.Host = QStringLiteral("127.0.0.1");
    server.Port = peer.port();
    server.Username = peer.options().user;
    server.Password = peer.options().password;
    server.UseTLS = tls;
    return server;
}

// The peer's CA file, so its certificate verifies, and connect and stall limits from the shared
// test constants.
Pop3Options TestOptions()
{
    Pop3Options options;
    options.CaFile = Pop3Peer::CaFile();
    options.ConnectTimeoutMs = test::kPeerWaitMs;
    options.LowSpeedTime = test::kPeerStallSeconds;
    return options;
}

// A minimal message with CRLF line ends; the empty line ends the header block.
QByteArray Mail(const QByteArray& subject, const QByteArray& body)
{
    return "From: client@example.com\r\nTo: lab@orvo.test\r\nSubject: " + subject + "\r\n\r\n" + body;
}

// What the caller throws, as text; empty when nothing was thrown.
QString ErrorOf(const std::function<void()>& step)
{
    // Only Pop3Error is caught; any other exception leaves the test as an error.
    try {
        step();
    } catch (const Pop3Error& e) {
        return e.message();
    }
    return QString();
}

TEST(Pop3Session, ListsRetrievesAndDeletesInOneSession)
{
    Pop3Peer peer;
    // The body has lines starting with one and two dots, which POP3 escapes in transfer by
    // doubling a leading dot.
    const QByteArray first = Mail("one", "first line\r\n.starts with a dot\r\n..two dots\r\n");
    peer.addMessage(first);
    peer.addMessage(Mail("two", "second\r\n"));
    peer.addMessage(Mail("three", "third\r\n"));

    // After Open, Messages lists the peer's three messages numbered from 1, with Size equal to the
    // stored byte count.
    Pop3Session session(ServerOf(peer), TestOptions());
    session.Open();
    ASSERT_EQ(session.Messages().size(), 3u);
    EXPECT_EQ(session.Messages()[0].Number, 1);
    EXPECT_EQ(session.Messages()[2].Number, 3);
    EXPECT_EQ(session.Messages()[0].Size, first.size());

    // Dot-stuffing is undone: the bytes are the stored ones.
    EXPECT_EQ(session.Retrieve(1), first);
    // Message 2 is only marked here; the peer's store is checked after Close.
    session.Delete(2);
    // Numbers stay fixed after a deletion.
    EXPECT_TRUE(session.Retrieve(3).contains("Subject: three"));
    session.Close();

    // After Close the peer holds messages one and three, in their first order.
    const auto left = peer.messages();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_TRUE(left[0].contains("Subject: one"));
    EXPECT_TRUE(left[1].contains("Subject: three"));
}

TEST(Pop3Session, EmptyMailbox)
{
    Pop3Peer peer;
    Pop3Session session(ServerOf(peer), TestOptions());
    session.Open();
    EXPECT_TRUE(session.Messages().empty());
    session.Close();
}

TEST(Pop3Session, DeletionsTakeEffectWhenTheSessionEndsWithoutClose)
{
    Pop3Peer peer;
    peer.addMessage(Mail("one", "x\r\n"));
    {
        // The session leaves its block without Close, and the peer is still empty afterwards, so
        // ending it through destruction also commits the deletion.
        Pop3Session session(ServerOf(peer), TestOptions());
        session.Open();
        session.Delete(1);
    }
    EXPECT_TRUE(peer.messages().empty());
}

// TLS when ticked is required and verified; the password never shows.
struct TlsCase {
    const char* name;
    // None: the peer offers no TLS; StartTls: it does.
    Pop3Peer::Tls serverTls;
    QString certificate;  // the server's
    QString trusted;      // the certificate the client trusts
    bool implicitPort;
    QString expectedError;  // empty: the session works
};

// Lets gtest show a failing case by its name.
void PrintTo(const TlsCase& c, std::ostream* os)
{
    *os << c.name;
}

class Pop3SessionTls : public ::testing::TestWithParam<TlsCase> {};

TEST_P(Pop3SessionTls, IsRequiredAndVerifiedBeforeTheLogin)
{
    const TlsCase& c = GetParam();
    Pop3Peer::Options peerOptions;
    peerOptions.tls = c.serverTls;
    peerOptions.certificate = c.certificate;
    Pop3Peer peer(peerOptions);
    peer.addMessage(Mail("secret", "x\r\n"));

    // UseTLS is on in every case; only the server's TLS, the certificates and the port vary.
    Pop3Server server = ServerOf(peer, true);
    Pop3Options options = TestOptions();
    options.CaFile = Pop3Peer::CaFile(c.trusted);
    // For implicit TLS the client is sent to the peer's TLS port, and ImplicitTlsPort names that
    // same port.
    if (c.implicitPort) {
        server.Port = peer.tlsPort();
        options.ImplicitTlsPort = peer.tlsPort();
    }
    QByteArray got;
    const QString error = ErrorOf([&] {
        Pop3Session session(server, options);
        session.Open();
        got = session.Retrieve(1);
        session.Close();
    });
    // Success needs no error, the message read over the session, and TLS in the peer's log.
    if (c.expectedError.isEmpty()) {
        EXPECT_EQ(error, QString());
        EXPECT_TRUE(got.contains("Subject: secret"));
        EXPECT_TRUE(peer.logShows(QStringLiteral("TLS"))) << peer.log().toStdString();
    } else {
        // A failure must carry the case's fragment and must not show the peer's password.
        EXPECT_TRUE(error.contains(c.expectedError)) << error.toStdString();
        EXPECT_FALSE(error.contains(peer.options().password));
        // The login was never sent.
        EXPECT_FALSE(peer.log().contains(QStringLiteral("Login: user="))) << peer.log().toStdString();
        EXPECT_FALSE(peer.log().contains(QStringLiteral("auth failed"))) << peer.log().toStdString();
    }
}

// STLS on the plain port and implicit TLS both work. A server without STLS is refused. A
// certificate not trusted by the client, and one trusted but issued to another host, are refused,
// the latter on both kinds of port.
INSTANTIATE_TEST_SUITE_P(
    All, Pop3SessionTls,
    ::testing::Values(
        TlsCase{"StlsOnPlainPort",
                Pop3Peer::Tls::StartTls,
                QStringLiteral("server"),
                QStringLiteral("server"),
                false,
                {}},
        TlsCase{"ImplicitTls", Pop3Peer::Tls::StartTls, QStringLiteral("server"), QStringLiteral("server"), true, {}},
        TlsCase{"ServerWithoutStls", Pop3Peer::Tls::None, QStringLiteral("server"), QStringLiteral("server"), false,
                QStringLiteral("does not offer TLS")},
        TlsCase{"UntrustedCertificate", Pop3Peer::Tls::StartTls, QStringLiteral("otherhost"), QStringLiteral("server"),
                false, QStringLiteral("could not be verified")},
        // Trusted, but issued to another host name.
        TlsCase{"CertificateForAnotherHost", Pop3Peer::Tls::StartTls, QStringLiteral("otherhost"),
                QStringLiteral("otherhost"), false, QStringLiteral("could not be verified")},
        TlsCase{"ImplicitTlsCertificateForAnotherHost", Pop3Peer::Tls::StartTls, QStringLiteral("otherhost"),
                QStringLiteral("otherhost"), true, QStringLiteral("could not be verified")}),
    [](const ::testing::TestParamInfo<TlsCase>& info) { return std::string(info.param.name); });

TEST(Pop3Session, RefusedLoginNamesTheCauseButNotThePassword)
{
    Pop3Peer peer;
    Pop3Server server = ServerOf(peer);
    // The password differs from the peer's, so the peer refuses it; neither the wrong nor the
    // right one may show in the error.
    server.Password = QStringLiteral("Wr0ng secret");
    const QString error = ErrorOf([&] {
        Pop3Session session(server, TestOptions());
        session.Open();
    });
    EXPECT_TRUE(error.contains(QStringLiteral("refused the login"))) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("Wr0ng")));
    EXPECT_FALSE(error.contains(peer.options().password));
}

TEST(Pop3Session, SilentServerFailsWithinTheTimeOut)
{
    // Listens but never greets: the kernel accepts the connection, nobody answers.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    Pop3Server server;
    server.Host = QStringLiteral("127.0.0.1");
    server.Port = silent.serverPort();
    server.Username = QStringLiteral("lab@orvo.test");
    server.Password = QStringLiteral("Rec3ipt pass!");
    Pop3Options options;
    // 1000 ms to connect and 2 for LowSpeedTime, set in seconds elsewhere from kPeerStallSeconds,
    // so a working time-out ends far below kPeerWaitMs.
    options.ConnectTimeoutMs = 1000;
    options.LowSpeedTime = 2;

    QElapsedTimer clock;
    clock.start();
    const QString error = ErrorOf([&] {
        Pop3Session session(server, options);
        session.Open();
    });
    // Only a hang comes near this.
    EXPECT_LT(clock.elapsed(), test::kPeerWaitMs);
    EXPECT_TRUE(error.contains(QStringLiteral("did not answer in time"))) << error.toStdString();
}

TEST(Pop3Session, RefusesBadInputBeforeConnecting)
{
    struct Case {
        QString host;
        int port;
        QString user;
        QString password;
        QString expected;
    };
    // Empty host, port 0, empty user, a CR or LF in the password or the user, and a host with a
    // blank and a slash. The password "p\r\nDELE 1" would add a command if it were sent, and the
    // check below keeps "DELE" out of the error.
    const Case cases[] = {
        {QString(), 110, QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("no incoming mail server")},
        {QStringLiteral("127.0.0.1"), 0, QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("port 0")},
        {QStringLiteral("127.0.0.1"), 110, QString(), QStringLiteral("p"), QStringLiteral("no mailbox user")},
        {QStringLiteral("127.0.0.1"), 110, QStringLiteral("u"), QStringLiteral("p\r\nDELE 1"),
         QStringLiteral("line break")},
        {QStringLiteral("127.0.0.1"), 110, QStringLiteral("u\nx"), QStringLiteral("p"), QStringLiteral("line break")},
        {QStringLiteral("bad host/name"), 110, QStringLiteral("u"), QStringLiteral("p"),
         QStringLiteral("is not valid")},
    };
    for (const Case& c : cases) {
        const QString error = ErrorOf([&] {
            // Built with default options from a brace list of host, port, user, password and the
            // TLS flag.
            Pop3Session session(Pop3Server{c.host, c.port, c.user, c.password, false});
            session.Open();
        });
        EXPECT_TRUE(error.contains(c.expected)) << c.expected.toStdString() << " / " << error.toStdString();
        EXPECT_FALSE(error.contains(QStringLiteral("DELE")));
    }
}

// ------------------------------------------------------------ message reading

TEST(ReadReceivedMessage, BodiesInTheirEncodings)
{
    struct Case {
        const char* name;
        QByteArray raw;
        QString subject;
        QString body;
    };
    // Each case gives raw bytes and the decoded subject and body. There are encoded-word subjects
    // in Q and B form, a quoted-printable body where "=" at a line end joins lines and =XX escapes
    // decode, and a base64 Latin-1 body. A folded header joins with a blank. A nested multipart
    // picks the text/plain part of the alternative over HTML and over a text attachment. Without a
    // text part, or with only headers, the body is empty.
    const Case cases[] = {
        {"plain, no content type", "Subject: Hello\r\n\r\nline 1\r\nline 2\r\n", QStringLiteral("Hello"),
         QStringLiteral("line 1\r\nline 2\r\n")},
        {"quoted-printable UTF-8 with a soft break",
         "Subject: =?UTF-8?Q?Gr=C3=BC=C3=9Fe?=\r\nContent-Type: text/plain; charset=\"utf-8\"\r\n"
         "Content-Transfer-Encoding: quoted-printable\r\n\r\nDate Received: 42394=2C5 =\r\nend=3D\r\n",
         QStringLiteral("Grüße"), QStringLiteral("Date Received: 42394,5 end=\r\n")},
        {"base64 Latin-1",
         "Subject: =?iso-8859-1?B?TOl0dGVy?= =?iso-8859-1?B?IG9rZQ==?=\r\nContent-Type: text/plain; "
         "charset=ISO-8859-1\r\nContent-Transfer-Encoding: BASE64\r\n\r\n"
             + QByteArray("caf\xe9\r\n").toBase64() + "\r\n",
         QStringLiteral("Létter oke"), QStringLiteral("café\r\n")},
        {"folded subject", "Subject: Lab Analysis\r\n Received by Client\r\n\r\nx",
         QStringLiteral("Lab Analysis Received by Client"), QStringLiteral("x")},
        {"multipart: the plain-text part, not the HTML or the attachment",
         "Subject: m\r\nContent-Type: multipart/mixed; boundary=\"outer\"\r\n\r\npreamble\r\n--outer\r\n"
         "Content-Type: multipart/alternative; boundary=inner\r\n\r\n--inner\r\nContent-Type: text/html\r\n\r\n"
         "<p>html</p>\r\n--inner\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: "
         "quoted-printable\r\n\r\nthe text=\r\n part\r\n--inner--\r\n--outer\r\nContent-Type: text/plain\r\n"
         "Content-Disposition: attachment; filename=a.txt\r\n\r\nattached\r\n--outer--\r\n",
         QStringLiteral("m"), QStringLiteral("the text part")},
        {"no text part", "Subject: m\r\nContent-Type: application/pdf\r\n\r\n%PDF", QStringLiteral("m"), QString()},
        {"broken multipart", "Subject: m\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n--b", QStringLiteral("m"),
         QString()},
        {"headers only", "Subject: m", QStringLiteral("m"), QString()},
    };
    for (const Case& c : cases) {
        const ReceivedMessage m = ReadReceivedMessage(c.raw);
        EXPECT_EQ(m.Subject, c.subject) << c.name;
        EXPECT_EQ(m.Body, c.body) << c.name;
    }
}

TEST(ReadReceivedMessage, OneSenderAddressOrNone)
{
    struct Case {
        QByteArray from;
        QString sender;
    };
    // Sender is the one address of a single From header. The angle-bracket address wins over a
    // display name, even a quoted one holding another address or an encoded word; a trailing
    // comment is dropped and case is kept. Two addresses, two From headers, no address or no From
    // give an empty Sender.
    const Case cases[] = {
        {"From: client@example.com\r\n", QStringLiteral("client@example.com")},
        {"From: Client Lab <Client@Example.com>\r\n", QStringLiteral("Client@Example.com")},
        {"From: \"Smith, J <x@evil.test>\" <j@example.com>\r\n", QStringLiteral("j@example.com")},
        {"From: =?UTF-8?B?w4RsaWNl?= <alice@example.com>\r\n", QStringLiteral("alice@example.com")},
        {"From: j@example.com (the client)\r\n", QStringLiteral("j@example.com")},
        {"From: a@example.com, b@example.com\r\n", QString()},
        {"From: a@example.com\r\nFrom: b@example.com\r\n", QString()},
        {"From: not an address\r\n", QString()},
        {"", QString()},
    };
    // A subject and body follow each From header, so only the header varies between cases.
    for (const Case& c : cases)
        EXPECT_EQ(ReadReceivedMessage(c.from + "Subject: s\r\n\r\nbody").Sender, c.sender) << c.from.constData();
}

}  // namespace
}  // namespace orvo
