/*
 * Tests the four tracking e-mails, for a sample stored, disposed, received and analysed. It also
 * tests SendTrackingEmails, which sends only the flagged ones and collects the failures, and
 * TrackingEmailsNotSentText, which turns those failures into a message for the user. Each mail
 * goes from the lab mailbox to the client's results address, with no receipt header and no
 * attachments. Its body is the shared sample lines followed by lines for the event. A failure of
 * one message must not stop the others, while a single notification throws MailError to its
 * caller.
 */
#include "delivery/TrackingEmails.h"

#include "LabMailFixture.h"

#include <gmock/gmock.h>

#include <functional>

using namespace orvo;
using ::testing::HasSubstr;

namespace {

using TrackingEmailsTest = test::LabMailTest;

// Every body starts with these lines, each beginning with a newline and three spaces and filled
// from the fixture's analysis.
const QString kSample = QStringLiteral(
    "\n   Project ID: Nordsee Ü-7"
    "\n   Sample Number: S-14"
    "\n   Lab Reference ID: R-2025-031"
    "\n   Parameters: All Parameters");

TEST_F(TrackingEmailsTest, EachMessageArrivesAsWritten)
{
    using Notify = std::function<void()>;
    // A single transport is shared by all four sends, so nothing in it is used up by one message.
    const MailTransport transport = Transport();
    struct Case {
        QString subject;
        QString body;
        Notify send;
    };
    // The stored body also shows the storage period, here "6 months", which is found through the
    // fixture's periods list.
    const std::vector<Case> cases = {
        {"Lab sample stored",
         kSample
             + "\n   Date Stored: 7/2/2025\n   Storage Location: Cold room B\n   Storage Period: 6 months"
               "\n   Laboratory: ZEMO Labor GmbH",
         [&] { NotifySampleStored(analysis, client, settings, periods, transport); }},
        {"Lab sample disposed",
         kSample + "\n   Date Disposed: 8/31/2025\n   Disposal Method: Incineration\n   Laboratory: ZEMO Labor GmbH",
         [&] { NotifySampleDisposed(analysis, client, settings, transport); }},
        {"Lab sample received",
         kSample
             + "\n   Date Received: 6/27/2025\n   Laboratory: ZEMO Labor GmbH\n   COC: COC-88"
               "\n   Container: 500 mL Amber glass\n   Preservative: HNO3\n   Arrival Temperature: 3.5",
         [&] { NotifySampleReceived(analysis, client, settings, transport); }},
        {"Lab sample analysed", kSample + "\n   Date Analysed: 7/1/2025\n   Laboratory: ZEMO Labor GmbH",
         [&] { NotifySampleAnalysed(analysis, client, settings, transport); }},
    };
    // Sending in table order lets mails[i] be checked against cases[i].
    for (const Case& c : cases)
        c.send();

    const auto mails = peer->messages();
    ASSERT_EQ(mails.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].subject.toStdString());
        const auto& mail = mails[i];
        EXPECT_EQ(mail.mailFrom, "lab@zemo.test");
        EXPECT_EQ(mail.rcptTos, QStringList{"results@client.test"});
        // Searching the raw headers with CRLF on both sides means the subject has to be a whole
        // header line of its own.
        EXPECT_THAT(mail.rawHeaders().toStdString(),
                    HasSubstr(("\r\nSubject: " + cases[i].subject + "\r\n").toStdString()));
        EXPECT_EQ(mail.header("From"), "lab@zemo.test");
        EXPECT_EQ(mail.header("To"), "results@client.test");
        EXPECT_EQ(mail.header("Disposition-Notification-To"), QString());
        EXPECT_TRUE(mail.attachments.empty());
        EXPECT_EQ(test::ReadBody(mail), cases[i].body);
    }
}

TEST_F(TrackingEmailsTest, ASaveSendsTheFlaggedMessagesInTheFixedOrder)
{
    // The first save flags only received and analysed. The second flags all four, which go out as
    // stored, disposed, received and analysed, so the order is fixed by the function and not by
    // the flags.
    SendTrackingEmails(
        {.StoredChanged = false, .DisposedChanged = false, .ReceivedChanged = true, .AnalysedChanged = true}, analysis,
        client, settings, periods, Transport());
    SendTrackingEmails({true, true, true, true}, analysis, client, settings, periods, Transport());

    QStringList subjects;
    for (const auto& mail : peer->messages())
        subjects << mail.subject;
    EXPECT_EQ(subjects, QStringList({"Lab sample received", "Lab sample analysed", "Lab sample stored",
                                     "Lab sample disposed", "Lab sample received", "Lab sample analysed"}));
}

TEST_F(TrackingEmailsTest, EmptyEntriesLeaveTheirLabelsBare)
{
    // With a default analysis and default settings, every label is kept with an empty value. The
    // container line keeps the blanks between its empty parts, and the temperature, being a
    // number, shows as 0.
    const STrackingEmail received = SampleReceivedEmail(TLabData(), SSettings());
    EXPECT_EQ(received.Body,
              "\n   Project ID: \n   Sample Number: \n   Lab Reference ID: \n   Parameters: "
              "\n   Date Received: \n   Laboratory: \n   COC: \n   Container:   \n   Preservative: "
              "\n   Arrival Temperature: 0");
    // A period that no list entry has shows nothing.
    EXPECT_THAT(SampleStoredEmail(TLabData(), SSettings(), periods).Body.toStdString(),
                HasSubstr("\n   Storage Period: \n   Laboratory: "));
}

TEST_F(TrackingEmailsTest, AFailedMessageDoesNotKeepTheOthersBack)
{
    SSettings noServer = settings;
    // Clearing the host makes every send fail with "no outgoing mail server is set", so all four
    // flagged messages become failures.
    noServer.Host.clear();
    // Every flagged message is tried, and each failure is named in order.
    const auto failures = SendTrackingEmails({true, true, true, true}, analysis, client, noServer, periods,
                                             Transport());
    QStringList subjects;
    for (const auto& failure : failures) {
        subjects << failure.Subject;
        EXPECT_THAT(failure.Reason.toStdString(), HasSubstr("no outgoing mail server is set"));
    }
    EXPECT_EQ(subjects,
              QStringList({"Lab sample stored", "Lab sample disposed", "Lab sample received", "Lab sample analysed"}));
    // The text is a fixed heading followed by one line for each failure, written as its subject,
    // ": " and its reason.
    EXPECT_EQ(TrackingEmailsNotSentText({failures[2]}),
              "The lab analysis has been saved, but these tracking e-mails could not be sent:\n"
              "Lab sample received: "
                  + failures[2].Reason);

    // A single message still reaches its caller as a failure.
    SCompanies noAddress = client;
    // A client without a lab address makes the single notification throw. The peer stays empty
    // because the earlier sends had no server either.
    noAddress.LabEmail.clear();
    EXPECT_THROW(NotifySampleAnalysed(analysis, noAddress, settings, Transport()), MailError);
    EXPECT_TRUE(peer->messages().empty());

    // Nothing flagged, nothing tried, nothing failed.
    EXPECT_TRUE(SendTrackingEmails({}, analysis, client, noServer, periods, Transport()).empty());
}

}  // namespace
