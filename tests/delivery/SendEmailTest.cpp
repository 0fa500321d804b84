/*
 * Tests SendEmail and the sender checks of the other mail paths, run against a fixture whose fake
 * mail peer records every message it receives. SetUp creates the COAs and Temp folders under the
 * datastore, and Send fills in the fixed sample key, recipient, lab mailbox sender and subject, so
 * each test varies only the project ID, the read receipt, the body and the two file paths. The
 * tests check the body and headers that arrive, which attachments are sent and under which names,
 * and that the stored certificate and the Temp folder are left as they were. They also check that
 * a bad subject, recipient or sender raises MailError and puts nothing on the wire.
 */
#include "delivery/SendEmail.h"

#include "delivery/ClientNotification.h"
#include "delivery/Delivery.h"
#include "delivery/MailTexts.h"
#include "delivery/TrackingEmails.h"

#include "LabMailFixture.h"

#include <gmock/gmock.h>

#include <QDir>

#include <functional>

using namespace orvo;
using ::testing::HasSubstr;

namespace {

class SendEmailTest : public test::LabMailTest {
protected:
    // The base SetUp has to run first so that the datastore exists. Both folders must exist before
    // any test writes certificates under COAs or XML under Temp, and a failed ASSERT here stops
    // the test before its body runs.
    void SetUp() override
    {
        LabMailTest::SetUp();
        ASSERT_TRUE(QDir(datastore.path()).mkpath("COAs"));
        ASSERT_TRUE(QDir(datastore.path()).mkpath("Temp"));
    }

    // Coa only builds a path under COAs and does not create the file. CoaFiles lists plain files
    // only, so a renamed copy left in COAs would show up as an extra entry.
    QString Coa(const QString& name) const { return datastore.file("COAs/" + name); }
    QStringList CoaFiles() const { return QDir(datastore.file("COAs")).entryList(QDir::Files); }

    // Only the project ID, the receipt flag, the body and the two paths vary. The sample key, the
    // client address, the sender taken from the lab mailbox setting and the subject are fixed,
    // which is why the certificate names below all end in the fixture's sample key.
    void Send(const QString& projectID, bool readReceipt, const QString& body, const QString& attachment,
              const QString& certificate)
    {
        SendEmail(settings, Transport(), projectID, analysis.LabSampleID, client.Email, LabMailboxSender(settings),
                  readReceipt, QStringLiteral("Lab Analysis"), body, attachment, certificate);
    }

    // The explicit size keeps the bytes after the embedded zero byte, which a plain C-string
    // constructor would cut off. The attachment checks therefore compare binary and non-ASCII
    // content whole.
    const QByteArray pdf = QByteArray("%PDF-1.4\n\x00\xe2\x82\xac certificate\n%%EOF", 32);
};

TEST_F(SendEmailTest, DeliveryCarriesTheSharedTextsTheFileAndTheCertificateUnderItsClientName)
{
    // The certificate is stored under a lab-reference name, and the test expects it to go out
    // under a name built from the project ID and the sample key instead.
    const QString certificate = Coa("R-2025-031_7_31.pdf");
    test::WriteFileBytes(certificate, pdf);
    const QString xml = datastore.file("Temp/7_31.xml");
    test::WriteFileBytes(xml, "<LabResult/>");
    // These settings feed LaboratoryBlock. The expected body shows ContactName and Street2 joined
    // by ", " on one line, and City on a line of its own.
    settings.ContactName = QStringLiteral("Dr. Jana Weiß");
    settings.Street2 = QStringLiteral("Hafen 3");
    settings.City = QStringLiteral("Kiel");

    // A read receipt of true is what adds Disposition-Notification-To, carrying the lab sender's
    // address.
    Send(analysis.ProjectID, true,
         QStringLiteral("Attached are the results of:\n") + AnalysisLines(analysis) + LaboratoryBlock(settings)
             + ConfidentialityNotice(),
         xml, certificate);

    const auto mails = peer->messages();
    ASSERT_EQ(mails.size(), 1u);
    const auto& mail = mails[0];
    EXPECT_EQ(mail.rcptTos, QStringList{"office@client.test"});
    EXPECT_EQ(mail.header("Disposition-Notification-To"), "lab@zemo.test");
    EXPECT_EQ(test::ReadBody(mail), QStringLiteral("Attached are the results of:\n") + test::kSampleAnalysisLines
                                        + QStringLiteral("\n\nProvided by:\n"
                                                         "\n  Laboratory: ZEMO Labor GmbH"
                                                         "\n  Contact Name: Dr. Jana Weiß, Hafen 3"
                                                         "\n  City: Kiel")
                                        + test::kConfidentialityNoticeText);
    // The attachment order follows the arguments: the XML first, then the certificate.
    ASSERT_EQ(mail.attachments.size(), 2u);
    EXPECT_EQ(mail.attachments[0].fileName, "7_31.xml");
    EXPECT_EQ(mail.attachments[0].data, "<LabResult/>");
    // The stored name R-2025-031_7_31.pdf goes out as the project ID plus "_7_31.pdf", and its
    // bytes are unchanged.
    EXPECT_EQ(mail.attachments[1].fileName, QStringLiteral("Nordsee Ü-7_7_31.pdf"));
    EXPECT_EQ(mail.attachments[1].data, pdf);

    // The stored certificate stays, and no copy is left behind.
    EXPECT_EQ(CoaFiles(), QStringList{"R-2025-031_7_31.pdf"});
    EXPECT_EQ(test::ReadFileBytes(certificate), pdf);
    // Temp still holds only the input XML, so renaming the certificate for the mail leaves no
    // temporary copy there either.
    EXPECT_EQ(QDir(datastore.file("Temp")).entryList(QDir::Files), QStringList{"7_31.xml"});
}

TEST_F(SendEmailTest, MissingFilesAreLeftOutAndTheSameNameKeepsTheStoredCertificate)
{
    const QString stored = Coa("R-1_7_31.pdf");
    test::WriteFileBytes(stored, pdf);

    // Both paths name missing files, yet the mail is still sent, only without attachments. With no
    // read receipt, the receipt header is absent.
    Send("P-1", false, "a", datastore.file("Temp/none.xml"), Coa("none.pdf"));
    // A certificate passed as the plain attachment keeps its own file name rather than being
    // renamed.
    Send("P-1", false, "b", stored, QString());
    Send("R-1", false, "c", QString(), stored);  // Project ID equal to the Lab Reference ID

    const auto mails = peer->messages();
    ASSERT_EQ(mails.size(), 3u);
    EXPECT_TRUE(mails[0].attachments.empty());
    EXPECT_EQ(mails[0].header("Disposition-Notification-To"), QString());
    ASSERT_EQ(mails[1].attachments.size(), 1u);
    EXPECT_EQ(mails[1].attachments[0].fileName, "R-1_7_31.pdf");
    ASSERT_EQ(mails[2].attachments.size(), 1u);
    EXPECT_EQ(mails[2].attachments[0].fileName, "R-1_7_31.pdf");
    EXPECT_EQ(mails[2].attachments[0].data, pdf);
    // After all three sends, COAs still holds exactly the one stored file.
    EXPECT_EQ(CoaFiles(), QStringList{"R-1_7_31.pdf"});
}

// Each row gives a project ID, a sample key and the expected name. Traced from the rows: "/", "\",
// ":", CR, LF and tab each become "_", and leading dots become underscores, so ".." with key ".."
// gives "__" + "_" + "__" + ".pdf". Dots inside a part stay, so "Probe.2025" is kept, and an empty
// project ID still yields "_7_3.pdf".
TEST_F(SendEmailTest, CertificateNamesFromDataStayOneSafeComponent)
{
    const struct {
        const char* projectID;
        const char* key;
        const char* name;
    } cases[] = {
        {"P-1", "7_3", "P-1_7_3.pdf"},
        {"", "7_3", "_7_3.pdf"},
        {"../../etc/x", "7_3", "___.._etc_x_7_3.pdf"},
        {"C:\\COAs\\x", "7_3", "C__COAs_x_7_3.pdf"},
        {"..", "..", "_____.pdf"},
        {"P\r\nContent-Type: text/html", "7\t3", "P__Content-Type_ text_html_7_3.pdf"},
        {"Probe.2025", "7_3", "Probe.2025_7_3.pdf"},
    };
    // Streaming the project ID makes a failing row name its input.
    for (const auto& c : cases)
        EXPECT_EQ(CertificateMailName(QString::fromUtf8(c.projectID), QString::fromUtf8(c.key)),
                  QString::fromUtf8(c.name))
            << c.projectID;

    // A Project ID with a line break still sends, under the safe name.
    const QString certificate = Coa("R-2025-031_7_31.pdf");
    test::WriteFileBytes(certificate, pdf);
    // The project ID "P\r\n1/2" turns into "P__1_2", and the fixture's sample key 7_31 is
    // appended, giving P__1_2_7_31.pdf.
    Send("P\r\n1/2", false, "x", QString(), certificate);
    const auto mails = peer->messages();
    ASSERT_EQ(mails.size(), 1u);
    ASSERT_EQ(mails[0].attachments.size(), 1u);
    EXPECT_EQ(mails[0].attachments[0].fileName, "P__1_2_7_31.pdf");
}

// A subject holding a line break that would start another header, and a recipient field holding a
// list of addresses, must both be refused with a MailError whose text names the offending field.
TEST_F(SendEmailTest, RefusedInputSendsNothing)
{
    struct {
        const char* what;
        QString to;
        QString subject;
        const char* expected;
    } cases[] = {
        {"line break in subject", "office@client.test", "Lab Analysis\r\nBcc: x@evil.test", "subject"},
        {"address list", "office@client.test; x@evil.test", "Lab Analysis", "recipient address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // SendEmail is called directly here, so the subject and the recipient can vary while
            // everything else stays fixed.
            SendEmail(settings, Transport(), "P-1", "7_31", c.to, LabMailboxSender(settings), false, c.subject, "x",
                      QString(), QString());
            // Reaching this line means no exception was thrown, which makes the case fail.
            ADD_FAILURE() << "sent";
        } catch (const MailError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.expected));
        }
    }
    // No traffic at all shows that both checks run before any connection to the peer is opened.
    EXPECT_EQ(peer->clearTraffic(), QByteArray());
}

// Each e-mail reads its sender from its own setting, and a sender that is
// missing or no address names that setting, so the user knows what to fill in.
TEST_F(SendEmailTest, ARefusedSenderNamesTheSettingItComesFrom)
{
    // These are the setting names the refusal messages have to quote, word for word.
    const QString incoming = QStringLiteral(
        "Username under Incoming Email Settings on the Internet tab of the Preferences");
    const QString company = QStringLiteral("Email on the Company Info tab of the Preferences");
    // A distinct company address lets the last check tell the client notification's sender apart
    // from LabUsername.
    settings.Email = QStringLiteral("office@zemo.test");
    // The delivery and the notification choices are filled in fully, so that the sender is the
    // only thing that can fail.
    SDelivery delivery;
    delivery.LabData = analysis;
    delivery.LabSampleID = analysis.LabSampleID;
    delivery.Client = client;
    SNotificationChoices notification;
    notification.Client = NotifyBy::Email;
    notification.ClientEmail = client.Email;
    notification.FromEmail = settings.Email;  // as the dialog fills it in

    struct Case {
        const char* what;
        QString sender;
        std::function<void(const QString&)> send;
        QString setting;
    };
    // Each case gives a working sender, a function that sends from a given sender, and the setting
    // named in its error. Delivery and tracking take the sender from LabUsername in a copy of the
    // settings, while the client notification takes it from FromEmail in its choices.
    const std::vector<Case> cases = {
        {"delivery", settings.LabUsername,
         [&](const QString& from) {
             // Copying the settings keeps the fixture's own settings unchanged, both for later
             // cases and for the checks after the loop.
             SSettings s = settings;
             s.LabUsername = from;
             TransferDelivery(delivery, s, Transport(), {}, {});
         },
         incoming},
        {"tracking e-mail", settings.LabUsername,
         [&](const QString& from) {
             SSettings s = settings;
             s.LabUsername = from;
             NotifySampleAnalysed(analysis, client, s, Transport());
         },
         incoming},
        {"client notification", settings.Email,
         [&](const QString& from) {
             SNotificationChoices c = notification;
             c.FromEmail = from;
             SendClientNotification(c, analysis, client, settings, Transport());
         },
         company},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty sender and one that is not an address each get their own message. Both are
        // built by wrapping the case's setting name in fixed text.
        const struct {
            QString from;
            QString expected;
        } senders[] = {
            {QString(), "The e-mail could not be sent: the sender address is empty. Fill in " + c.setting + "."},
            {QStringLiteral("lab"),
             "The e-mail could not be sent: the sender address \"lab\" is not a valid e-mail "
             "address. Correct "
                 + c.setting + "."},
        };
        for (const auto& sender : senders) {
            try {
                c.send(sender.from);
                ADD_FAILURE() << "sent from " << sender.from.toStdString();
            } catch (const MailError& e) {
                EXPECT_EQ(e.message(), sender.expected);
            }
        }
        c.send(c.sender);  // the setting filled in, the e-mail goes
    }
    const auto mails = peer->messages();
    // Exactly one mail per case arrives, so none of the refused attempts sent anything.
    ASSERT_EQ(mails.size(), cases.size());
    // Delivery and tracking send from LabUsername, while the client notification sends from the
    // company Email setting.
    EXPECT_EQ(mails[0].mailFrom, settings.LabUsername);
    EXPECT_EQ(mails[1].mailFrom, settings.LabUsername);
    EXPECT_EQ(mails[2].mailFrom, QStringLiteral("office@zemo.test"));
}

}  // namespace
