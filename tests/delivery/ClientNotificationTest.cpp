/*
 * Checks SendClientNotification's SMS and e-mail paths, and SmsReplyAccepted, against local peers.
 * The fixture fills in the lab's SMS settings and gateway options. Each SMS test points SmsHost at
 * an SmsPeer, at a closed or silent port, or at nothing. It then checks the query the peer
 * received, the boxes the recording prompter caught, and the reply file left in the datastore's
 * Temp folder. The prompter is installed for the whole fixture, so every box raised during a send
 * is recorded instead of shown. The e-mail test reads back what the fixture's inherited mail peer
 * received.
 */
#include "delivery/ClientNotification.h"

#include "platform/Prompt.h"
#include "support/SmsPeer.h"

#include "LabMailFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>

using namespace orvo;
using orvo::test::SmsPeer;

namespace {

// The secret holds '&', '=' and a space, so it reaches the peer whole only if each query value is
// percent-encoded. Its first characters are what the failure test looks for in box texts.
const QString kSecret = QStringLiteral("Zx9&to=1 S3cret");

class ClientNotificationTest : public test::LabMailTest {
protected:
    // The base SetUp runs first so that settings, client and analysis exist before they are
    // changed. Both time-outs use kPeerWaitMs so that a stalled send still ends within the wait
    // the failure test measures against. The CA file is SmsPeer's, so the peer's certificate is
    // trusted.
    void SetUp() override
    {
        LabMailTest::SetUp();
        settings.Email = QStringLiteral("lab@zemo.test");
        settings.SmsKey = QStringLiteral("a1b2c3d4");
        settings.SmsSecret = kSecret;
        settings.SmsFrom = QStringLiteral("4915112345678");
        client.CountryCode = 1;
        options = SmsGatewayOptions();
        options.CaFile = SmsPeer::CaFile();
        options.ConnectTimeoutMs = test::kPeerWaitMs;
        options.TimeoutMs = test::kPeerWaitMs;
    }

    // This is where the gateway's reply is written. The tests read it to see whether a reply was
    // kept, replaced or removed.
    QString resultFile() const { return QDir(datastore.path()).filePath(QStringLiteral("Temp/sms_result.txt")); }

    // Uses the fixture's options. The failure test passes its own per-case copy instead.
    bool notify(const SNotificationChoices& choices)
    {
        return SendClientNotification(choices, analysis, client, settings, Transport(), options);
    }

    // Only the client is notified, by SMS to the typed cell; every other choice keeps its default.
    static SNotificationChoices Sms(const QString& cell)
    {
        SNotificationChoices c;
        c.Client = NotifyBy::SMS;
        c.ClientCell = cell;
        return c;
    }

    // Declared before scope, so the prompter is built before ScopedPrompter installs it and
    // destroyed after ScopedPrompter lets it go.
    RecordingPrompter prompts;
    ScopedPrompter scope{prompts};
    HttpGetOptions options;
};

// Every value goes into the query percent-encoded: what a Project ID or a
// typed number holds stays inside its value, and the gateway reads back
// exactly the text and number that were meant.
TEST_F(ClientNotificationTest, SmsQueryValuesAreEncodedSoNothingAddsARecipient)
{
    SmsPeer peer;
    settings.SmsHost = peer.host();
    settings.CompanyName = QStringLiteral("ZEMO Labor & Söhne");
    // Each row pairs a typed number and country code with the "to" the gateway must get. Spaces
    // and hyphens are dropped and the code is put in front: 1 with "555-123 4567" gives
    // "15551234567". A code of 0 still adds "0", and '+', parentheses and dots stay. An empty
    // number leaves just "1". An '&' or '=' typed in the number stays inside the value.
    const struct {
        const char* projectID;
        int countryCode;
        const char* typed;
        const char* to;
    } cases[] = {
        {"P-7", 1, "555-123 4567", "15551234567"},
        {"P&to=4915199999&text=spam", 49, "555 1234", "495551234"},
        {"P 8%0A#x", 0, "+44 (20) 7946.0958", "0+44(20)7946.0958"},
        {"P?9", 1, "", "1"},
        {"P-10", 1, "555&to=4915100000", "1555&to=4915100000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.projectID);
        analysis.ProjectID = QString::fromUtf8(c.projectID);
        analysis.Parameters = QStringLiteral("Lead; Zinc + Copper");
        client.CountryCode = c.countryCode;
        // Every row must send without raising any box.
        EXPECT_TRUE(notify(Sms(QString::fromUtf8(c.typed))));
        EXPECT_TRUE(prompts.requests().empty());

        // The peer keeps every request across rows, so back() is this row's request.
        const auto requests = peer.requests();
        ASSERT_FALSE(requests.empty());
        const SmsPeer::Request& request = requests.back();
        EXPECT_EQ(request.path, QStringLiteral("/sms/json"));
        // Exactly to, api_key, api_secret, from and text. A sixth item would mean part of a value
        // had split off as its own parameter.
        EXPECT_EQ(request.items.size(), 5u);
        EXPECT_EQ(request.values(QStringLiteral("to")), std::vector<QString>{QString::fromUtf8(c.to)});
        EXPECT_EQ(request.values(QStringLiteral("api_key")), std::vector<QString>{QStringLiteral("a1b2c3d4")});
        EXPECT_EQ(request.values(QStringLiteral("api_secret")), std::vector<QString>{kSecret});
        EXPECT_EQ(request.values(QStringLiteral("from")), std::vector<QString>{QStringLiteral("4915112345678")});
        EXPECT_EQ(request.values(QStringLiteral("text")),
                  std::vector<QString>{QStringLiteral("Lab analysis sent for Project ") + analysis.ProjectID
                                       + QStringLiteral("\nSample Number: S-14"
                                                        "\nParameters: Lead; Zinc + Copper"
                                                        "\nDate Analysed: 7/1/2025"
                                                        "\nLaboratory: ZEMO Labor & Söhne")});
        // Checked on the raw query: no literal space, a single "&to=" even though row two's
        // Project ID holds one, and the text's newlines sent as %0A.
        EXPECT_FALSE(request.query.contains(' '));
        EXPECT_EQ(request.query.count("&to="), 1);
        EXPECT_TRUE(request.query.contains("%0A"));
        // The gateway's reply is kept where it is read.
        EXPECT_TRUE(test::ReadFileBytes(resultFile()).contains("\"status\": \"0\""));
    }
}

// Each way an SMS can fail gets its box; the secret is in none of them, and
// no earlier reply is left to pass for this message's.
TEST_F(ClientNotificationTest, SmsFailuresAreReportedWithoutTheSecret)
{
    // Listening picks a free local port. Closing it at once leaves a port where a connection is
    // refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString closedHost = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    // Stays listening but never answers, so a send to it ends only by time-out.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));

    enum class Peer { None, Reject, NotFound, OtherName, Untrusted };
    // The words, with the setting and the settings file, are the notification dialog's test's.
    const QString noGateway = NoSmsGatewayText();
    // replyKept is set only for the rejecting peer: its status-2 reply replaces the status-0 one
    // written before the send. For the other rows with a peer or a host, the file must be gone.
    const struct {
        const char* what;
        Peer peer;
        QString host;  // when there is no peer
        QString text;
        const char* caption;
        bool replyKept;
    } cases[] = {
        {"rejected", Peer::Reject, QString(), "Can not send SMS notification.", "SMS Notification Error", true},
        {"404", Peer::NotFound, QString(), "Can not find URL for SMS notification.", "SMS Notification Error", false},
        {"host name not the certificate's", Peer::OtherName, QString(), "Can not send SMS notification.",
         "SMS Notification Error", false},
        {"unknown certificate", Peer::Untrusted, QString(), "Can not send SMS notification.", "SMS Notification Error",
         false},
        {"closed port", Peer::None, closedHost, "Unable to connect to send SMS notification.", "SMS Connect Error",
         false},
        {"silent server", Peer::None, QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()),
         "Unable to connect to send SMS notification.", "SMS Connect Error", false},
        {"no gateway", Peer::None, QString(), noGateway, "SMS Notification Error", false},
        {"a path in the host", Peer::None, closedHost + QStringLiteral("/x?api_key=1#"),
         "Can not send SMS notification.", "SMS Notification Error", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        std::unique_ptr<SmsPeer> peer;
        // A per-row copy, so that clearing or swapping the CA file does not carry into later rows
        // or into notify().
        HttpGetOptions used = options;
        switch (c.peer) {
        case Peer::Reject:
            peer = std::make_unique<SmsPeer>(SmsPeer::Reply::Reject);
            break;
        case Peer::NotFound:
            peer = std::make_unique<SmsPeer>(SmsPeer::Reply::Accept, 404);
            break;
        case Peer::OtherName:
            // The peer's certificate is made for "otherhost" and is trusted through otherhost.pem.
            // It is reached by the peer's own host, so the trust check passes but the name check
            // does not.
            peer = std::make_unique<SmsPeer>(SmsPeer::Reply::Accept, 200, QStringLiteral("otherhost"));
            used.CaFile = test::FixturePath(QStringLiteral("mail/otherhost.pem"));
            break;
        case Peer::Untrusted:
            peer = std::make_unique<SmsPeer>();
            // With no CA file, the peer's certificate is not among the trusted ones.
            used.CaFile.clear();
            break;
        case Peer::None:
            // The silent server fails by the time-out.
            used.ConnectTimeoutMs = 1500;
            break;
        }
        // The "no gateway" row has neither a peer nor a host, so SmsHost is empty.
        settings.SmsHost = peer ? peer->host() : c.host;
        QDir().mkpath(QFileInfo(resultFile()).absolutePath());
        // A successful reply is planted before each send. If a failure left it in place, it would
        // read as this message's success.
        test::WriteFileBytes(resultFile(), "{\"messages\": [{\"status\": \"0\"}]}");

        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(
            SendClientNotification(Sms(QStringLiteral("555 1234")), analysis, client, settings, Transport(), used));
        // Only a hang comes near this.
        EXPECT_LT(clock.elapsed(), test::kPeerWaitMs);
        // Each failure raises exactly one box.
        ASSERT_EQ(prompts.requests().size(), 1u);
        const PromptRequest& box = prompts.requests()[0];
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(box.icon, PromptIcon::Error);
        EXPECT_FALSE(box.text.contains(QStringLiteral("Zx9")));
        if (c.replyKept) {
            EXPECT_TRUE(test::ReadFileBytes(resultFile()).contains("\"status\": \"2\""));
        } else if (c.peer != Peer::None || !c.host.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(resultFile()));
        }
        // Certificate failures end before any HTTP request reaches the peer.
        if (c.peer == Peer::OtherName || c.peer == Peer::Untrusted) {
            EXPECT_TRUE(peer->requests().empty());
        }
    }
}

TEST(SmsReply, OnlyEveryMessageWithStatusZeroCountsAsSent)
{
    // A reply counts as sent only when it is a JSON object with a non-empty "messages" array in
    // which every entry has status 0, as a string or a number. A status at the top level, a bare
    // array, non-JSON text and an empty reply all count as failures.
    const struct {
        const char* reply;
        bool sent;
    } cases[] = {
        {R"({"message-count":"1","messages":[{"status":"0"}]})", true},
        {R"({"messages":[{"status":0}]})", true},
        {R"({"messages":[{"status":"0"},{"status":"0"}]})", true},
        {R"({"messages":[{"status":"0"},{"status":"9"}]})", false},
        {R"({"messages":[{"status":"2","error-text":"Missing api_key"}]})", false},
        {R"({"messages":[{}]})", false},
        {R"({"messages":[]})", false},
        {R"({"status":"0"})", false},
        {R"([{"status":"0"}])", false},
        {"OK", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SmsReplyAccepted(QByteArray(c.reply)), c.sent) << c.reply;
}

// The e-mail notification goes from the dialog's From to its address, with the
// subject and body as given, asks for a read receipt when ticked, and carries
// nothing attached.
TEST_F(ClientNotificationTest, EmailNotificationGoesAsWrittenWithoutAttachments)
{
    // The client by e-mail, with a read receipt, which must appear as a
    // Disposition-Notification-To header naming FromEmail.
    SNotificationChoices choices;
    choices.Client = NotifyBy::Email;
    choices.ClientEmail = QStringLiteral("office@client.test");
    choices.FromEmail = QStringLiteral("lab@zemo.test");
    choices.ReadReceipt = true;
    // A certificate PDF exists in the datastore, to show that even a file that is present is not
    // attached.
    const QString certificate = datastore.file(QStringLiteral("R-2025-031_7_31.pdf"));
    test::WriteFileBytes(certificate, "%PDF");
    EXPECT_TRUE(notify(choices));

    const auto mails = peer->messages();
    ASSERT_EQ(mails.size(), 1u);
    const auto& mail = mails[0];
    EXPECT_EQ(mail.rcptTos, QStringList{"office@client.test"});
    EXPECT_EQ(mail.mailFrom, QStringLiteral("lab@zemo.test"));
    EXPECT_EQ(mail.header("Disposition-Notification-To"), "lab@zemo.test");
    EXPECT_EQ(mail.subject, QStringLiteral("Lab analysis sent for Project Nordsee Ü-7"));
    EXPECT_EQ(test::ReadBody(mail), QStringLiteral("The following lab analysis has been completed and loaded:\n")
                                        + test::kSampleAnalysisLines
                                        + QStringLiteral("\n\nProvided by:\n\n  Laboratory: ZEMO Labor GmbH")
                                        + test::kConfidentialityNoticeText);
    EXPECT_TRUE(mail.attachments.empty());

    // None sends nothing and shows nothing.
    EXPECT_TRUE(notify(SNotificationChoices{}));
    EXPECT_EQ(peer->messages().size(), 1u);
    EXPECT_TRUE(prompts.requests().empty());
}

}  // namespace
