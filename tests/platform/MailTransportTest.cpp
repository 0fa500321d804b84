/*
 * Runs MailTransport end to end against a local SmtpPeer and checks what the peer received: the
 * envelope, headers, CRLF line ends, UTF-8 encoding, and attachments compared byte for byte with
 * libcurl's own MIME encoder. Further tests cover input that is refused before any connection, the
 * plain, STARTTLS and implicit TLS modes, certificate checks, refusals whose texts never carry the
 * password, and time-outs. Shared helpers build a transport trusting the peer's CA
 * (PeerTransport), a server entry aimed at the peer (ServerAt) and a default message (Message).
 * SendError turns a thrown MailError into its text, so each case can assert on a substring of it.
 */
#include "platform/MailTransport.h"
#include "support/SmtpPeer.h"
#include "support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTcpServer>

#include <curl/curl.h>

#include <algorithm>
#include <functional>

using namespace orvo;
using test::SmtpPeer;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Error texts and clear wire traffic are searched for this password, in plain form and in each
// login encoding that LoginTraces lists.
const QString kPassword = QStringLiteral("Pa55-w0rd!secret");

// Time-outs no honest answer of the local peer comes near, however busy the
// machine: only a hang reaches them.
MailTransport PeerTransport(int implicitTlsPort = 465)
{
    MailTransportOptions options;
    options.ConnectTimeoutMs = test::kPeerWaitMs;
    options.LowSpeedTime = test::kPeerStallSeconds;
    // Lets the transport verify the certificate the TLS variants of the peer present.
    options.CaFile = SmtpPeer::CaFile();
    // The implicit TLS test passes the peer's own port here, so the transport opens TLS at once on
    // that port.
    options.ImplicitTlsPort = implicitTlsPort;
    return MailTransport(options);
}

MailServer ServerAt(const SmtpPeer& peer, bool useTls = false, const QString& user = QString())
{
    MailServer server;
    server.Host = QStringLiteral("127.0.0.1");
    server.Port = peer.port();
    server.UseTLS = useTls;
    server.Username = user;
    // A password is set only along with a user, so ServerAt(peer, true) asks for TLS with no login
    // at all.
    server.Password = user.isEmpty() ? QString() : kPassword;
    return server;
}

MailMessage Message(const QString& subject = QStringLiteral("Lab sample stored"),
                    const QString& body = QStringLiteral("\n   Project ID: P-1"))
{
    MailMessage m;
    m.From = QStringLiteral("lab@lab.test");
    m.To = {QStringLiteral("client@client.test")};
    m.Subject = subject;
    m.Body = body;
    return m;
}

std::string SendError(const MailTransport& transport, const MailServer& server, const MailMessage& message)
{
    try {
        transport.Send(server, message);
    } catch (const MailError& e) {
        return e.what();
    }
    // A send that should have failed gives this text, so the substring checks fail visibly instead
    // of throwing out of the test.
    return "(sent)";
}

// Each LF must follow a CR and each CR must precede an LF. For example, "a\r\nb" passes, "a\nb"
// fails at index 1, a trailing "\r" fails, and an empty array passes.
bool OnlyCrLfLineEnds(const QByteArray& bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            return false;
        if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))
            return false;
    }
    return true;
}

// What a login of the test account would put on the wire, in any mechanism.
std::vector<QByteArray> LoginTraces()
{
    const QByteArray password = kPassword.toUtf8();
    // Covers the AUTH command itself, the raw password, its base64 form, and the SASL PLAIN
    // response (NUL, user, NUL, password) in base64.
    return {"AUTH", password, password.toBase64(), QByteArray("\0lab\0", 5).append(password).toBase64()};
}

TEST(MailTransport, SendsOneMessageWithItsHeadersAndCrLfOnTheWire)
{
    SmtpPeer peer;
    MailMessage message = Message(QStringLiteral("Lab sample stored"),
                                  QStringLiteral("\n   Project ID: P-1\n   Date Disposed: \n   Laboratory: ZEMO"));
    // A second recipient checks that the To header joins the addresses with ", " and that each one
    // gets its own RCPT.
    message.To << QStringLiteral("second@client.test");
    PeerTransport().Send(ServerAt(peer), message);

    const auto mails = peer.messages();
    ASSERT_EQ(mails.size(), 1u);
    const auto& mail = mails[0];
    EXPECT_EQ(mail.mailFrom, "lab@lab.test");
    EXPECT_EQ(mail.rcptTos, QStringList({"client@client.test", "second@client.test"}));
    EXPECT_TRUE(OnlyCrLfLineEnds(mail.raw));

    const QByteArray headers = mail.rawHeaders();
    EXPECT_THAT(headers.toStdString(), HasSubstr("\r\nSubject: Lab sample stored\r\n"));
    EXPECT_THAT(headers.toStdString(), HasSubstr("\r\nFrom: lab@lab.test\r\n"));
    EXPECT_THAT(headers.toStdString(), HasSubstr("\r\nTo: client@client.test, second@client.test\r\n"));
    // ReadReceipt is left unset, so no receipt header may appear.
    EXPECT_EQ(mail.header("Disposition-Notification-To"), QString());
    // The Message-ID must be one angle-bracketed id whose domain is the sender's domain, lab.test.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^<[^<>@\\s]+@lab\\.test>$")).match(mail.header("Message-ID")).hasMatch())
        << mail.header("Message-ID").toStdString();
    const QDateTime date = QDateTime::fromString(mail.header("Date"), Qt::RFC2822Date);
    ASSERT_TRUE(date.isValid()) << mail.header("Date").toStdString();
    // The Date header must parse as RFC 2822 and lie within two minutes of the local clock.
    EXPECT_LT(qAbs(date.secsTo(QDateTime::currentDateTime())), 120);

    EXPECT_EQ(mail.bodyCharset, "utf-8");
    // The trailing blank after "Date Disposed:" must survive the transfer encoding.
    EXPECT_EQ(mail.body, "\r\n   Project ID: P-1\r\n   Date Disposed: \r\n   Laboratory: ZEMO");
    EXPECT_TRUE(mail.attachments.empty());
}

TEST(MailTransport, AttachesFilesUnderTheGivenNamesWithoutCopyingThem)
{
    SmtpPeer peer;
    test::TempFolder dir;
    // The bytes hold CRLF-dot-CRLF, the SMTP end-of-data marker, plus a NUL, a 0xff and a final
    // bare LF and dot. sizeof minus 1 drops only the literal's closing NUL and keeps the one
    // inside.
    static const char kPdf[] = "%PDF-1.4\r\n.\r\n\0\xff binary\n.";
    const QByteArray pdf(kPdf, sizeof kPdf - 1);
    test::WriteFileBytes(dir.file("R-9_7_3.pdf"), pdf);
    test::WriteFileBytes(dir.file("7_3.xml"), "<LabResult/>");

    MailMessage message = Message();
    message.ReadReceipt = true;
    // An empty name falls back to the file's own name ("7_3.xml" arrives). The same PDF goes
    // twice, once under a name with quotes and once under a non-ASCII name.
    message.Attachments = {{dir.file("7_3.xml"), QString()},
                           {dir.file("R-9_7_3.pdf"), QStringLiteral("P \"1\"_7_3.pdf")},
                           {dir.file("R-9_7_3.pdf"), QStringLiteral("Prüfbericht_7_3.pdf")}};
    PeerTransport().Send(ServerAt(peer), message);

    const auto mails = peer.messages();
    ASSERT_EQ(mails.size(), 1u);
    const auto& mail = mails[0];
    EXPECT_EQ(mail.header("Disposition-Notification-To"), "lab@lab.test");
    ASSERT_EQ(mail.attachments.size(), 3u);
    EXPECT_EQ(mail.attachments[0].fileName, "7_3.xml");
    EXPECT_EQ(mail.attachments[0].data, "<LabResult/>");
    EXPECT_EQ(mail.attachments[1].fileName, "P \"1\"_7_3.pdf");
    EXPECT_EQ(mail.attachments[1].contentType, "application/pdf");
    EXPECT_EQ(mail.attachments[1].data, pdf);
    EXPECT_EQ(mail.attachments[2].fileName, QStringLiteral("Prüfbericht_7_3.pdf"));
    EXPECT_EQ(mail.attachments[2].data, pdf);
    EXPECT_TRUE(OnlyCrLfLineEnds(mail.raw));
    // The folder holds only the two source files, so sending left no copies or renamed files
    // beside them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"7_3.xml", "R-9_7_3.pdf"}));
}

// The reference for a message's bytes: the same headers, text part and
// files sent through libcurl's own MIME file parts and base64 encoder.
struct ReferenceFile {
    QString path;
    const char* contentType;
    QByteArray disposition;
};

// Sends a second message to the same peer through bare libcurl and returns the raw bytes the peer
// received for it. The header lines the transport wrote are reused, except MIME-Version and
// Content-Type, which are left to libcurl's MIME layer.
QByteArray SentThroughCurlsEncoder(const SmtpPeer& peer, const QByteArray& headerBlock, const QByteArray& body,
                                   const std::vector<ReferenceFile>& files)
{
    CURL* h = curl_easy_init();
    const QByteArray url = "smtp://127.0.0.1:" + QByteArray::number(peer.port());
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, "<lab@lab.test>");
    curl_slist* recipients = curl_slist_append(nullptr, "<client@client.test>");
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, recipients);
    curl_slist* headers = nullptr;
    for (const QByteArray& line : headerBlock.split('\n')) {
        // Splitting on LF and trimming strips the CR, so each header line is passed without its
        // line end.
        const QByteArray header = line.trimmed();
        if (!header.isEmpty() && !header.startsWith("MIME-Version:") && !header.startsWith("Content-Type:"))
            headers = curl_slist_append(headers, header.constData());
    }
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
    curl_mime* mime = curl_mime_init(h);
    curl_mimepart* text = curl_mime_addpart(mime);
    curl_mime_data(text, body.constData(), size_t(body.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "quoted-printable");
    for (const ReferenceFile& file : files) {
        curl_mimepart* part = curl_mime_addpart(mime);
        curl_mime_filedata(part, QFile::encodeName(file.path).constData());
        // Clears the file name that curl_mime_filedata takes from the path, so the part's only
        // disposition is the custom header two lines down.
        curl_mime_filename(part, nullptr);
        curl_mime_type(part, file.contentType);
        curl_mime_encoder(part, "base64");
        // The last argument hands the list to the part, which frees it together with the mime
        // structure.
        curl_mime_headers(part, curl_slist_append(nullptr, file.disposition.constData()), 1);
    }
    curl_easy_setopt(h, CURLOPT_MIMEPOST, mime);
    const CURLcode result = curl_easy_perform(h);
    curl_mime_free(mime);
    curl_slist_free_all(headers);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(h);
    EXPECT_EQ(result, CURLE_OK);
    // The message just sent is the last one the peer holds.
    return peer.messages().back().raw;
}

// The multipart boundary is drawn at random for each message.
QByteArray WithoutBoundary(QByteArray raw)
{
    const qsizetype at = raw.indexOf("boundary=");
    if (at < 0)
        return raw;
    const qsizetype end = raw.indexOf("\r\n", at);
    // Takes the text from after "boundary=" (9 characters) up to the line end, then replaces every
    // occurrence of it, so two messages with different random boundaries can be compared.
    const QByteArray boundary = raw.mid(at + 9, end - at - 9);
    return raw.replace(boundary, "BOUNDARY");
}

// Attachments go out byte for byte as libcurl's base64 encoder lays them out:
// files of every length around the encoder's groups of 3 bytes and lines of
// 57, and large ones sent in many blocks.
TEST(MailTransport, AttachmentsGoOutAsLibcurlsOwnEncoderWritesThem)
{
    SmtpPeer peer;
    test::TempFolder dir;
    MailMessage message = Message(QStringLiteral("Lab analysis attached for Project P-1"),
                                  QStringLiteral(
                                      "The following lab analysis has been completed:\n   Project ID: P-1\n"));
    message.ReadReceipt = true;
    std::vector<ReferenceFile> reference;
    quint32 seed = 7;
    // The sizes sit around the encoder's groups of 3 bytes (0 to 3) and its lines of 57 bytes (56
    // to 58). Larger files go to several multiples of 57*1024 and beyond.
    const struct {
        const char* name;
        const char* contentType;
        int size;
    } files[] = {
        {"empty.bin", "application/octet-stream", 0},
        {"a.xml", "application/xml", 1},
        {"b.xml", "application/xml", 2},
        {"c.xml", "application/xml", 3},
        {"d.pdf", "application/pdf", 56},
        {"e.pdf", "application/pdf", 57},
        {"f.pdf", "application/pdf", 58},
        {"g.bin", "application/octet-stream", 57 * 1024 * 2},
        {"h.txt", "text/plain", 57 * 1024 * 3 + 100},
        {"i.bin", "application/octet-stream", 480001},
    };
    for (const auto& f : files) {
        QByteArray bytes(f.size, '\0');
        for (char& c : bytes) {
            // A fixed linear congruential step with seed 7 gives the same bytes on every run. Each
            // byte takes bits from the top of the 32-bit state.
            seed = seed * 1103515245u + 12345u;
            c = char(seed >> 23);
        }
        const QString path = dir.file(QLatin1String(f.name));
        test::WriteFileBytes(path, bytes);
        message.Attachments.push_back({path, QString()});
        reference.push_back(
            {path, f.contentType, "Content-Disposition: attachment; filename=\"" + QByteArray(f.name) + '"'});
    }
    PeerTransport().Send(ServerAt(peer), message);
    const test::ReceivedMail sent = peer.messages().back();
    ASSERT_EQ(sent.attachments.size(), std::size(files));
    // Checks that the largest file arrived whole before the byte comparison.
    EXPECT_EQ(sent.attachments.back().data.size(), 480001);

    const QByteArray expected = SentThroughCurlsEncoder(
        peer, sent.rawHeaders(), "The following lab analysis has been completed:\r\n   Project ID: P-1\r\n", reference);
    // Comparing with EXPECT_TRUE keeps the large buffers out of the failure output. The size check
    // on the next line still prints two numbers.
    EXPECT_TRUE(WithoutBoundary(sent.raw) == WithoutBoundary(expected));
    EXPECT_EQ(WithoutBoundary(sent.raw).size(), WithoutBoundary(expected).size());
}

TEST(MailTransport, SubjectsAndBodiesAreUtf8)
{
    SmtpPeer peer;
    // The subjects are plain ASCII, accented text, ASCII that looks like an encoded word and must
    // come back literally, and a long accented one whose encoded form runs past one line.
    const QStringList subjects = {
        QStringLiteral("Lab sample received"),
        QStringLiteral("Probe eingelagert – Müller"),
        QStringLiteral("=?not an encoded word?="),
        QStringLiteral("Ünïcödé ") + QString(40, QChar(0x00E9)) + QStringLiteral(" €€€ end"),
    };
    for (const QString& subject : subjects)
        PeerTransport().Send(ServerAt(peer), Message(subject, QStringLiteral("Grüße\nÄrger €")));

    const auto mails = peer.messages();
    ASSERT_EQ(mails.size(), size_t(subjects.size()));
    for (size_t i = 0; i < mails.size(); ++i) {
        SCOPED_TRACE(subjects[i].toStdString());
        EXPECT_EQ(mails[i].subject, subjects[i]);
        EXPECT_EQ(mails[i].body, QStringLiteral("Grüße\r\nÄrger €").toUtf8());
        const QByteArray headers = mails[i].rawHeaders();
        // Any byte with its high bit set means non-ASCII text reached the headers without being
        // encoded.
        EXPECT_TRUE(std::all_of(headers.begin(), headers.end(), [](char c) { return (c & 0x80) == 0; }))
            << "8-bit byte in the headers";
        for (const QByteArray& line : mails[i].rawHeaders().split('\n'))
            EXPECT_LE(line.size(), 998);
    }
    EXPECT_THAT(mails[0].rawHeaders().toStdString(), HasSubstr("Subject: Lab sample received\r\n"));
    // A non-ASCII subject must go out as a base64 encoded word.
    EXPECT_THAT(mails[1].rawHeaders().toStdString(), HasSubstr("Subject: =?UTF-8?B?"));
}

TEST(MailTransport, RefusesLineBreaksAndForeignAddressesBeforeConnecting)
{
    SmtpPeer peer;
    const MailServer server = ServerAt(peer);
    test::TempFolder dir;
    test::WriteFileBytes(dir.file("coa.pdf"), "%PDF");

    struct Case {
        const char* what;
        std::function<void(MailMessage&)> change;
        const char* expected;
    };
    // Each case breaks one field of a valid message. The expected text is a substring of the
    // MailError it must raise.
    const std::vector<Case> cases = {
        {"CR in subject", [](MailMessage& m) { m.Subject += "\rBcc: x@evil.test"; }, "subject contains a line break"},
        {"LF in subject", [](MailMessage& m) { m.Subject += "\nBcc: x@evil.test"; }, "subject contains a line break"},
        {"line break in sender", [](MailMessage& m) { m.From += "\r\nBcc: x@evil.test"; }, "sender address"},
        {"command in recipient", [](MailMessage& m) { m.To = {"a@b.test>\r\nRCPT TO:<x@evil.test"}; },
         "recipient address"},
        {"two recipients in one", [](MailMessage& m) { m.To = {"a@b.test, x@evil.test"}; }, "recipient address"},
        {"display name", [](MailMessage& m) { m.To = {"Client <a@b.test>"}; }, "recipient address"},
        {"no sender", [](MailMessage& m) { m.From.clear(); }, "sender address is empty"},
        {"no recipient", [](MailMessage& m) { m.To.clear(); }, "no recipient"},
        {"LF in attachment name",
         [&](MailMessage& m) {
             m.Attachments = {{dir.file("coa.pdf"), "a.pdf\nContent-Type: text/html"}};
         },
         "attachment name"},
        {"CR in attachment name",
         [&](MailMessage& m) {
             m.Attachments = {{dir.file("coa.pdf"), "a\r.pdf"}};
         },
         "attachment name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MailMessage message = Message();
        c.change(message);
        EXPECT_THAT(SendError(PeerTransport(), server, message), HasSubstr(c.expected));
    }
    // No traffic reached the peer, so every refusal happened before a connection was opened.
    EXPECT_EQ(peer.clearTraffic(), QByteArray()) << "a connection was made";
    EXPECT_TRUE(peer.messages().empty());
}

TEST(MailTransport, PlainAddresses)
{
    // Accepted forms include dots, plus, an apostrophe, underscores, a hyphenated domain and a
    // bracketed IP literal.
    for (const char* good : {"a@b.c", "first.last+tag@sub.example.com", "o'neil_x-y@lab-1.test", "x@[127.0.0.1]"})
        EXPECT_TRUE(IsPlainMailAddress(QString::fromUtf8(good))) << good;
    // Refused forms include empty parts, spaces, angle brackets and display names, lists, line
    // ends, leading or doubled dots, a label starting with a hyphen, non-ASCII text and two @
    // signs.
    for (const char* bad : {"", "a", "@b.c", "a@", "a b@c.d", "a@b c", "<a@b.c>", "A <a@b.c>", "a@b.c,d@e.f",
                            "a@b.c\r\n", ".a@b.c", "a..b@c.d", "a@-b.c", "a@b..c", "\xc3\xbc@b.c", "a@b@c.d"})
        EXPECT_FALSE(IsPlainMailAddress(QString::fromUtf8(bad))) << bad;
}

TEST(MailTransport, TlsTickedAgainstAServerWithoutTlsFailsBeforeTheLogin)
{
    // This peer offers no TLS but requires the login lab.
    SmtpPeer peer({.user = QStringLiteral("lab"), .password = kPassword});

    const std::string error = SendError(PeerTransport(), ServerAt(peer, true, "lab"), Message());
    EXPECT_THAT(error, HasSubstr("does not offer TLS"));
    EXPECT_THAT(error, Not(HasSubstr(kPassword.toStdString())));
    const QByteArray wire = peer.clearTraffic();
    // None of the login forms may appear on the wire, in any mechanism.
    for (const QByteArray& trace : LoginTraces())
        EXPECT_FALSE(wire.contains(trace)) << trace.toStdString() << " crossed in clear";
    EXPECT_TRUE(peer.messages().empty());

    // The same server takes the login in clear when TLS is not ticked, so the
    // check above would have seen it.
    PeerTransport().Send(ServerAt(peer, false, "lab"), Message());
    ASSERT_EQ(peer.messages().size(), 1u);
    EXPECT_EQ(peer.messages()[0].login, "lab");
    EXPECT_TRUE(peer.clearTraffic().contains("AUTH"));
}

TEST(MailTransport, StartTlsCarriesTheLogin)
{
    SmtpPeer peer({.tls = SmtpPeer::Tls::StartTls, .user = QStringLiteral("lab"), .password = kPassword});
    PeerTransport().Send(ServerAt(peer, true, "lab"), Message());

    const auto mails = peer.messages();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_TRUE(mails[0].tls);
    EXPECT_EQ(mails[0].login, "lab");
    const QByteArray wire = peer.clearTraffic();
    // STARTTLS is sent in clear, but every login form after it must be inside TLS.
    EXPECT_TRUE(wire.contains("STARTTLS"));
    for (const QByteArray& trace : LoginTraces())
        EXPECT_FALSE(wire.contains(trace)) << trace.toStdString() << " crossed in clear";
}

TEST(MailTransport, ImplicitTlsOnItsPort)
{
    SmtpPeer peer({.tls = SmtpPeer::Tls::Implicit, .user = QStringLiteral("lab"), .password = kPassword});
    PeerTransport(peer.port()).Send(ServerAt(peer, true, "lab"), Message());

    const auto mails = peer.messages();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_TRUE(mails[0].tls);
    EXPECT_EQ(mails[0].login, "lab");
}

TEST(MailTransport, UnverifiedServersGetNothing)
{
    struct Case {
        const char* what;
        QString certificate;
        QString caFile;
    };
    // The first case trusts no CA at all. The second trusts the file SmtpPeer gives for the
    // otherhost certificate, whose name does not match 127.0.0.1.
    const std::vector<Case> cases = {
        {"certificate of no known authority", "server", QString()},
        {"certificate for another host", "otherhost", SmtpPeer::CaFile("otherhost")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmtpPeer peer(
            {.tls = SmtpPeer::Tls::StartTls, .user = "lab", .password = kPassword, .certificate = c.certificate});
        // Keeps the long waits of PeerTransport and replaces only the CA file, which is an empty
        // QString in the first case.
        MailTransportOptions options = PeerTransport().options();
        options.CaFile = c.caFile;
        const std::string error = SendError(MailTransport(options), ServerAt(peer, true, "lab"), Message());
        // The error must name the host and port that failed.
        EXPECT_THAT(error, HasSubstr("127.0.0.1:" + std::to_string(peer.port())));
        EXPECT_THAT(error, Not(HasSubstr("(sent)")));
        EXPECT_TRUE(peer.messages().empty());
    }
}

TEST(MailTransport, RefusalsCarryTheServersReplyButNeverThePassword)
{
    SmtpPeer peer({.tls = SmtpPeer::Tls::StartTls, .user = QStringLiteral("lab"), .password = kPassword});
    MailServer server = ServerAt(peer, true, "lab");
    server.Password = QStringLiteral("wrong-Secret-42");
    const std::string error = SendError(PeerTransport(), server, Message());
    EXPECT_THAT(error, HasSubstr("refused the login"));
    // The server's 535 reply code is carried into the error text.
    EXPECT_THAT(error, HasSubstr("535"));
    EXPECT_THAT(error, Not(HasSubstr("wrong-Secret-42")));

    // Without the login the server refuses the sender.
    EXPECT_THAT(SendError(PeerTransport(), ServerAt(peer, true), Message()), HasSubstr("Server reply: 530"));
    EXPECT_TRUE(peer.messages().empty());
}

TEST(MailTransport, UnreachableOrSilentServersFailWithinTheTimeOut)
{
    MailServer server;
    server.Host = QStringLiteral("127.0.0.1");
    server.Username = QStringLiteral("lab");
    server.Password = kPassword;

    MailTransportOptions options;
    options.ConnectTimeoutMs = 1000;
    options.LowSpeedTime = 2;
    const MailTransport shortWaits(options);

    {
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        // The server stops listening when the scope ends, leaving a local port with nothing on it,
        // so the connection is refused.
        server.Port = closed.serverPort();
    }
    QElapsedTimer timer;
    timer.start();
    EXPECT_THAT(SendError(shortWaits, server, Message()), HasSubstr("no connection to the mail server 127.0.0.1"));
    // Only a hang comes near this.
    EXPECT_LT(timer.elapsed(), test::kPeerWaitMs);

    // Takes connections (the system completes them) and never says a word.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    server.Port = silent.serverPort();
    // The transport must wait out its time-out on the silent server both with and without TLS. The
    // lower bound of 900 ms shows it did not give up at once.
    for (bool tls : {false, true}) {
        server.UseTLS = tls;
        timer.restart();
        const std::string error = SendError(shortWaits, server, Message());
        EXPECT_THAT(error, HasSubstr("did not answer in time"));
        EXPECT_THAT(error, Not(HasSubstr(kPassword.toStdString())));
        EXPECT_GE(timer.elapsed(), 900);
        EXPECT_LT(timer.elapsed(), test::kPeerWaitMs);
    }

    // A host of blanks counts as no server at all.
    server.Host = QStringLiteral("  ");
    EXPECT_THAT(SendError(shortWaits, server, Message()), HasSubstr("no outgoing mail server is set"));
}

}  // namespace
