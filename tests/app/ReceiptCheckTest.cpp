/*
 * Tests the mail check that applies client receipts of sent lab analyses. CheckClientReceipts logs
 * in to a local POP3 peer and reads each message. It cuts four labelled values from a receipt
 * body, matches them to an analysis in the catalogue, checks the sender and the date, stores the
 * received date and deletes only the messages it applied. The fixture builds a fresh database, a
 * catalogue for lab 7, two clients and settings pointing at the peer. Each message gets one
 * outcome, in mailbox order, and the summary totals them. A ReceiptMemory kept across checks makes
 * later checks in the same run skip messages already read.
 */
#include "app/ReceiptCheck.h"

#include "data/Schema.h"
#include "platform/Database.h"
#include "platform/Prompt.h"
#include "support/AnalysisBuilder.h"
#include "support/Pop3Peer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace orvo {
namespace {

using test::Pop3Peer;

// Covers the body encodings, showing that values are cut only after the transfer encoding is
// decoded.
enum class BodyEncoding { Plain, Base64, QuotedPrintable };

// A receipt as a client's side sends it: the four labelled values, each
// followed by a blank line and an indent before the next label.
QByteArray Receipt(const QByteArray& from, const QString& reference, const QString& project, const QString& date,
                   const QString& sample, BodyEncoding encoding = BodyEncoding::Plain,
                   const QByteArray& subject = "Lab Analysis Received by Client")
{
    // The labels after the first are each preceded by a blank line and one space; CutReceiptValues
    // cuts at fixed distances from the labels, so this layout is what the check expects.
    const QString text = QStringLiteral(
                             "The lab analysis below was received.\r\n\r\n"
                             "Lab Reference ID: %1\r\n\r\n Project ID: %2\r\n\r\n"
                             " Date Received: %3\r\n\r\n Sample Number: %4\r\n")
                             .arg(reference, project, date, sample);
    QByteArray body = text.toUtf8();
    QByteArray transfer = "8bit";
    // The whole UTF-8 body is encoded as one base64 line, ended by CRLF.
    if (encoding == BodyEncoding::Base64) {
        transfer = "base64";
        body = body.toBase64() + "\r\n";
    } else if (encoding == BodyEncoding::QuotedPrintable) {
        transfer = "quoted-printable";
        QByteArray qp;
        // '=', ':' and every byte from 0x80 up become "=" plus upper-case hex; all of these are at
        // least 0x10, so each yields two digits. For example, ':' becomes "=3A", so the labels'
        // colons appear only after decoding.
        for (char c : body)
            qp += (c == '=' || c == ':' || static_cast<unsigned char>(c) >= 0x80)
                      ? "=" + QByteArray::number(static_cast<unsigned char>(c), 16).toUpper()
                      : QByteArray(1, c);
        body = qp;
    }
    // The headers carry the charset and the transfer encoding the check must honour; the subject
    // must match the receipt subject for the message to count.
    return "From: " + from + "\r\nTo: lab@orvo.test\r\nSubject: " + subject
           + "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: "
           + transfer + "\r\n\r\n" + body;
}

class ReceiptCheckTest : public ::testing::Test {
protected:
    // The initialisers depend on declaration order: folder exists before db opens a file in it,
    // prompts exists before scope redirects to it, and peer is listening before the body reads its
    // port.
    ReceiptCheckTest()
        : db(Database::create(folder.file(QStringLiteral("ORVO_Lab.db")), QString(), SchemaStatements()))
        , scope(prompts)
    {
        context.db = db.get();
        // With lab 7, the analyses' keys are "7_1", "7_2" and so on.
        context.LabID = 7;
        // The catalogue uses the context, so SaveLab writes into this test's database.
        catalogue = std::make_unique<LabResultList>(&context);

        // Client 1 has its own LabEmail, and its receipts in these tests come from that address.
        // Client 2 has only an Email, in mixed case, and receipts from its lower-case form are
        // still applied.
        SCompanies results;
        results.CompanyID = 1;
        results.CompanyName = QStringLiteral("Results Client");
        results.Email = QStringLiteral("office@client.test");
        results.LabEmail = QStringLiteral("results@client.test");
        SCompanies office;
        office.CompanyID = 2;
        office.CompanyName = QStringLiteral("Office Client");
        office.Email = QStringLiteral("Office@Other.test");
        clients = {results, office};

        // Points the check at the peer, with short timeouts from the test support so that a
        // stalled exchange fails fast, and with the peer's CA file for TLS.
        settings.LabHost = QStringLiteral("127.0.0.1");
        settings.LabPort = peer.port();
        settings.LabUsername = peer.options().user;
        settings.LabPassword = peer.options().password;
        options.ConnectTimeoutMs = test::kPeerWaitMs;
        options.LowSpeedTime = test::kPeerStallSeconds;
        options.CaFile = Pop3Peer::CaFile();
    }

    // A stored analysis; sent = 0 leaves "Date Analysis Sent" empty.
    LabResult* store(const QString& key, const QString& reference, int clientID, double sent = 45995)
    {
        // Project P-9 and sample S-1 match the values the receipts in these tests carry.
        TLabData d =
            test::AnalysisBuilder(key, reference, clientID).Sample(QStringLiteral("P-9"), QStringLiteral("S-1"));
        // The received date starts at 0, so a later nonzero value proves a receipt was applied;
        // sent = 0 lets a test show the NotSent refusal.
        d.Tracking.DateAnalysisSent = sent;
        d.Tracking.DateAnalysisReceived = 0;
        LabResult* entry = catalogue->Add(d);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(entry->SaveLab());
        return entry;
    }

    // DateAnalysisReceived as stored in the database.
    double storedReceived(const QString& key)
    {
        // Returns -1 when no stored analysis exists, which keeps it distinct from 0, meaning not
        // yet received.
        const std::optional<TLabData> stored = test::StoredAnalysis(&context, key);
        return stored ? stored->Tracking.DateAnalysisReceived : -1;
    }

    // Runs without a ReceiptMemory, so every message in the mailbox is read on every call.
    ReceiptCheckSummary check() { return CheckClientReceipts(settings, *catalogue, clients, options); }

    test::TempFolder folder;
    std::unique_ptr<Database> db;
    DataContext context;
    RecordingPrompter prompts;
    ScopedPrompter scope;
    std::unique_ptr<LabResultList> catalogue;
    TCompanies clients;
    Pop3Peer peer;
    SSettings settings;
    Pop3Options options;
};

// The first receipt is base64, sent from a display-name form whose address differs in case from
// client 1's LabEmail. The third is quoted-printable, from client 2's Email in another case. Both
// are applied, and the plain message between them stays in the mailbox.
TEST_F(ReceiptCheckTest, AppliesReceiptsToTheirAnalysesAndDeletesOnlyThem)
{
    store(QStringLiteral("7_1"), QStringLiteral("REF-A"), 1);
    store(QStringLiteral("7_2"), QStringLiteral("REF-B"), 2);
    // Same three values as 7_1 but later in the catalogue: the first one wins.
    store(QStringLiteral("7_3"), QStringLiteral("REF-A"), 1);

    const QByteArray other = "From: someone@else.test\r\nSubject: Hello\r\n\r\nNot a receipt.\r\n";
    peer.addMessage(Receipt("Results Desk <Results@Client.TEST>", QStringLiteral("REF-A"), QStringLiteral("P-9"),
                            QStringLiteral("42394.5"), QStringLiteral("S-1"), BodyEncoding::Base64));
    peer.addMessage(other);
    peer.addMessage(Receipt("office@other.test", QStringLiteral("REF-B"), QStringLiteral("P-9"),
                            QStringLiteral("46001.25"), QStringLiteral("S-1"), BodyEncoding::QuotedPrintable));

    const ReceiptCheckSummary summary = check();
    EXPECT_TRUE(summary.Checked);
    EXPECT_EQ(summary.Messages, 3);
    EXPECT_EQ(summary.Receipts, 2);
    EXPECT_EQ(summary.Applied, 2);
    EXPECT_EQ(summary.Outcomes, (std::vector<ReceiptOutcome>{ReceiptOutcome::Applied, ReceiptOutcome::NotAReceipt,
                                                             ReceiptOutcome::Applied}));

    // 42394.5 is noon of a day in January 2016.
    EXPECT_EQ(storedReceived(QStringLiteral("7_1")), 42394.5);
    EXPECT_EQ(storedReceived(QStringLiteral("7_2")), 46001.25);
    // 7_3 matches the same values as 7_1 but comes later in the catalogue, so it is left
    // untouched.
    EXPECT_EQ(storedReceived(QStringLiteral("7_3")), 0);
    // The catalogue entry in memory is updated as well as the stored row.
    EXPECT_EQ((*catalogue)[0].GetLabData().Tracking.DateAnalysisReceived, 42394.5);

    // Only the message that is not a receipt remains, byte for byte as it was added.
    const auto left = peer.messages();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], other);
    EXPECT_TRUE(prompts.requests().empty());

    // Nothing is left to do on the next check.
    const ReceiptCheckSummary again = check();
    // Without a memory, the leftover message is read again and counted as kept, and nothing is
    // applied twice.
    EXPECT_EQ(again.Applied, 0);
    EXPECT_EQ(again.Kept, 1);
}

// Each refused receipt stays in the mailbox with its own outcome, and the applied one at the end
// shows that a refusal does not stop the loop.
TEST_F(ReceiptCheckTest, RefusedReceiptsStayAndDoNotBlockTheOthers)
{
    store(QStringLiteral("7_1"), QStringLiteral("REF-A"), 1);
    // Sent is 0, so a receipt for REF-NEW is refused as NotSent.
    store(QStringLiteral("7_2"), QStringLiteral("REF-NEW"), 1, 0);  // not sent yet
    store(QStringLiteral("7_3"), QStringLiteral("REF-C"), 2);
    store(QStringLiteral("7_4"), QStringLiteral("REF-LAST"), 2);

    const QString p = QStringLiteral("P-9");
    const QString s = QStringLiteral("S-1");
    const QString date = QStringLiteral("45999");
    struct Case {
        QByteArray raw;
        ReceiptOutcome outcome;
    };
    // A day number with a group separator is a BadDate, like plain text. A subject differing only
    // in letter case is NotAReceipt, so the subject is compared case-sensitively. The last
    // receipt, from client 2's address, is the only one applied.
    const Case cases[] = {
        // Another client's address, though it names a real analysis.
        {Receipt("office@other.test", QStringLiteral("REF-A"), p, date, s), ReceiptOutcome::WrongSender},
        // The client's address only as a display name.
        {Receipt("\"results@client.test\" <x@evil.test>", QStringLiteral("REF-A"), p, date, s),
         ReceiptOutcome::WrongSender},
        {Receipt("results@client.test", QStringLiteral("REF-NEW"), p, date, s), ReceiptOutcome::NotSent},
        {Receipt("office@other.test", QStringLiteral("REF-C"), p, QStringLiteral("soon"), s), ReceiptOutcome::BadDate},
        {Receipt("office@other.test", QStringLiteral("REF-C"), p, QStringLiteral("45,999.5"), s),
         ReceiptOutcome::BadDate},
        {Receipt("office@other.test", QStringLiteral("REF-GONE"), p, date, s), ReceiptOutcome::NoSuchAnalysis},
        {Receipt("office@other.test", QStringLiteral("REF-C"), p, date, s, BodyEncoding::Plain,
                 "lab analysis received by client"),
         ReceiptOutcome::NotAReceipt},
        {Receipt("office@other.test", QStringLiteral("REF-LAST"), p, QStringLiteral("46002.5"), s),
         ReceiptOutcome::Applied},
    };
    std::vector<ReceiptOutcome> expected;
    for (const Case& c : cases) {
        peer.addMessage(c.raw);
        expected.push_back(c.outcome);
    }

    const ReceiptCheckSummary summary = check();
    EXPECT_EQ(summary.Outcomes, expected);
    EXPECT_EQ(summary.Applied, 1);
    // Seven kept is all eight messages less the one applied.
    EXPECT_EQ(summary.Kept, 7);

    EXPECT_EQ(storedReceived(QStringLiteral("7_1")), 0);
    EXPECT_EQ(storedReceived(QStringLiteral("7_2")), 0);
    EXPECT_EQ(storedReceived(QStringLiteral("7_3")), 0);
    EXPECT_EQ(storedReceived(QStringLiteral("7_4")), 46002.5);

    const auto left = peer.messages();
    ASSERT_EQ(left.size(), std::size(cases) - 1);
    // The kept messages stay in their original order; only the applied one, which was last, is
    // gone.
    for (size_t i = 0; i + 1 < std::size(cases); ++i)
        EXPECT_EQ(left[i], cases[i].raw) << i;
}

TEST_F(ReceiptCheckTest, FailedSaveKeepsTheReceiptAndTheStoredAnalysis)
{
    LabResult* failing = store(QStringLiteral("7_1"), QStringLiteral("REF-A"), 1);
    store(QStringLiteral("7_2"), QStringLiteral("REF-B"), 1);
    // The trigger aborts any insert into LX_LabTracking for key 7_1, so saving that analysis's
    // received date fails. The other analysis still saves.
    db->exec(
        QStringLiteral("CREATE TRIGGER \"fail_tracking\" BEFORE INSERT ON \"LX_LabTracking\" "
                       "WHEN NEW.\"LabSampleID\" = '7_1' BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
    const QByteArray first = Receipt("results@client.test", QStringLiteral("REF-A"), QStringLiteral("P-9"),
                                     QStringLiteral("45999"), QStringLiteral("S-1"));
    peer.addMessage(first);
    peer.addMessage(Receipt("results@client.test", QStringLiteral("REF-B"), QStringLiteral("P-9"),
                            QStringLiteral("45998"), QStringLiteral("S-1")));

    const ReceiptCheckSummary summary = check();
    // The failed save gives NotStored and keeps the receipt; the next receipt is still applied.
    EXPECT_EQ(summary.Outcomes, (std::vector<ReceiptOutcome>{ReceiptOutcome::NotStored, ReceiptOutcome::Applied}));
    // The store reported its failure itself; memory matches the database.
    EXPECT_EQ(prompts.requests().size(), 1u);
    // The in-memory value is back at 0, matching the database after the failed save.
    EXPECT_EQ(failing->GetLabData().Tracking.DateAnalysisReceived, 0);
    EXPECT_EQ(storedReceived(QStringLiteral("7_1")), 0);
    EXPECT_EQ(storedReceived(QStringLiteral("7_2")), 45998);
    const auto left = peer.messages();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], first);
}

// A message left in the mailbox is read once per run of the program, not
// fetched again by every check; a new run reads it once more.
TEST_F(ReceiptCheckTest, KeptMessagesAreReadOncePerRun)
{
    // Neither message can be applied: one names an unknown analysis and the other is not a
    // receipt, so both are kept.
    store(QStringLiteral("7_1"), QStringLiteral("REF-A"), 1);
    const QByteArray unknown = Receipt("results@client.test", QStringLiteral("REF-GONE"), QStringLiteral("P-9"),
                                       QStringLiteral("45999"), QStringLiteral("S-1"));
    const QByteArray other = "From: someone@else.test\r\nSubject: Hello\r\n\r\nNot a receipt.\r\n";
    peer.addMessage(unknown);
    peer.addMessage(other);

    // One ReceiptMemory stands for one run of the program; reusing it across checks is what lets
    // later checks skip messages already read.
    ReceiptMemory run;
    auto checkInRun = [&](ReceiptMemory& memory) {
        return CheckClientReceipts(settings, *catalogue, clients, options, &memory);
    };
    const ReceiptCheckSummary first = checkInRun(run);
    EXPECT_EQ(first.Messages, 2);
    EXPECT_EQ(first.Kept, 2);
    EXPECT_EQ(first.Skipped, 0);

    // The next minute: nothing is fetched, nothing is deleted.
    const ReceiptCheckSummary second = checkInRun(run);
    // Nothing is retrieved: both kept messages are skipped, and the peer's own log is checked as
    // well as the summary.
    EXPECT_EQ(second.Messages, 0);
    EXPECT_EQ(second.Skipped, 2);
    EXPECT_TRUE(second.Outcomes.empty());
    EXPECT_TRUE(peer.logShows(QStringLiteral("retr=0/0"))) << peer.log().toStdString();
    EXPECT_EQ(peer.messages(), (std::vector<QByteArray>{unknown, other}));

    // A receipt that arrives later is read and applied; the others stay unread.
    peer.addMessage(Receipt("results@client.test", QStringLiteral("REF-A"), QStringLiteral("P-9"),
                            QStringLiteral("46000"), QStringLiteral("S-1")));
    // The new message is read and applied, and is the only outcome; the two old ones are still
    // skipped.
    const ReceiptCheckSummary third = checkInRun(run);
    EXPECT_EQ(third.Outcomes, std::vector<ReceiptOutcome>{ReceiptOutcome::Applied});
    EXPECT_EQ(third.Skipped, 2);
    EXPECT_EQ(storedReceived(QStringLiteral("7_1")), 46000);

    // The next run of the program reads the kept ones again, once.
    ReceiptMemory nextRun;
    // A fresh memory reads both kept messages again, and its next check skips them; neither check
    // deletes anything.
    EXPECT_EQ(checkInRun(nextRun).Messages, 2);
    EXPECT_EQ(checkInRun(nextRun).Skipped, 2);
    EXPECT_EQ(peer.messages(), (std::vector<QByteArray>{unknown, other}));
}

// An empty username or an empty host gives Checked false without any contact: the peer's log is
// unchanged and the message stays.
TEST_F(ReceiptCheckTest, NoMailboxSetMeansNoConnection)
{
    peer.addMessage(Receipt("results@client.test", QStringLiteral("REF-A"), QStringLiteral("P-9"),
                            QStringLiteral("45999"), QStringLiteral("S-1")));
    const QString logBefore = peer.log();
    settings.LabUsername.clear();
    EXPECT_FALSE(check().Checked);
    settings.LabUsername = peer.options().user;
    settings.LabHost.clear();
    EXPECT_FALSE(check().Checked);
    EXPECT_EQ(peer.log(), logBefore);
    EXPECT_EQ(peer.messages().size(), 1u);
}

// With TLS ticked and a server that offers no STLS, a Pop3Error is thrown before login. The
// catalogue and client list are empty because the check never reaches them.
TEST(ReceiptCheckTls, TlsTickedAgainstAServerWithoutStlsFailsBeforeTheLogin)
{
    Pop3Peer plain;
    plain.addMessage(Receipt("results@client.test", QStringLiteral("REF-A"), QStringLiteral("P-9"),
                             QStringLiteral("45999"), QStringLiteral("S-1")));
    SSettings settings;
    settings.LabHost = QStringLiteral("127.0.0.1");
    settings.LabPort = plain.port();
    settings.LabUsername = plain.options().user;
    settings.LabPassword = plain.options().password;
    settings.LabUseTLS = true;
    LabResultList catalogue;
    Pop3Options options;
    options.CaFile = Pop3Peer::CaFile();

    try {
        CheckClientReceipts(settings, catalogue, {}, options);
        // Reaching this line means no error was thrown.
        ADD_FAILURE() << "the check ran without TLS";
    } catch (const Pop3Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("does not offer TLS"))) << e.what();
        // The error text must not contain the password.
        EXPECT_FALSE(e.message().contains(settings.LabPassword));
    }
    // The peer never logged a login, and the message is still there.
    EXPECT_FALSE(plain.log().contains(QStringLiteral("Login: user="))) << plain.log().toStdString();
    EXPECT_EQ(plain.messages().size(), 1u);
}

// Values are cut at fixed distances from their labels rather than parsed by line. A body ending
// straight after a value, with no line end, yields empty fields throughout.
TEST(ReceiptValues, CutAtFixedDistancesFromTheLabels)
{
    struct Case {
        const char* name;
        QString body;
        ReceiptValues expected;
    };
    const Case cases[] = {
        {"as written",
         QStringLiteral("Lab Reference ID: R1\r\n\r\n Project ID: P 2\r\n\r\n Date Received: "
                        "42394.5\r\n\r\n Sample Number: S/3\r\n"),
         {QStringLiteral("R1"), QStringLiteral("P 2"), QStringLiteral("42394.5"), QStringLiteral("S/3")}},
        // Without "Project ID" the first cut is empty and the second one wrong,
        // so nothing can match.
        {"a label missing",
         QStringLiteral("Lab Reference ID: R1\r\n\r\n Date Received: 42394.5\r\n\r\n Sample "
                        "Number: S/3\r\n"),
         {QString(), QStringLiteral("ce ID: R1"), QStringLiteral("42394.5"), QStringLiteral("S/3")}},
        {"empty", QString(), {}},
        {"the last value cut at the end",
         QStringLiteral("Sample Number: S"),
         {QString(), QString(), QString(), QString()}},
    };
    // Each field is compared on its own, so a failure names the field that differs.
    for (const Case& c : cases) {
        const ReceiptValues v = CutReceiptValues(c.body);
        EXPECT_EQ(v.LabReferenceID, c.expected.LabReferenceID) << c.name;
        EXPECT_EQ(v.ProjectID, c.expected.ProjectID) << c.name;
        EXPECT_EQ(v.DateReceived, c.expected.DateReceived) << c.name;
        EXPECT_EQ(v.SampleNumber, c.expected.SampleNumber) << c.name;
    }
}

// ReadDayNumber always accepts '.', and also the locale's own decimal separator. It trims
// surrounding spaces and refuses group separators, overflow, nan, trailing text and empty input.
// For example, "42394,5" reads as 42394.5 under German but is refused under English.
TEST(ReceiptValues, DayNumbersWithEitherDecimalSeparator)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    struct Case {
        QString text;
        const QLocale* locale;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {QStringLiteral("42394.5"), &english, true, 42394.5}, {QStringLiteral(" 42394.5 "), &english, true, 42394.5},
        {QStringLiteral("42394.5"), &german, true, 42394.5},  {QStringLiteral("42394,5"), &german, true, 42394.5},
        {QStringLiteral("42394"), &german, true, 42394},      {QStringLiteral("42394,5"), &english, false, 0},
        {QStringLiteral("42,394.5"), &english, false, 0},     {QStringLiteral("42.394,5"), &german, false, 0},
        {QStringLiteral("1e400"), &english, false, 0},        {QStringLiteral("nan"), &english, false, 0},
        {QStringLiteral("42394.5 days"), &english, false, 0}, {QString(), &english, false, 0},
    };
    for (const Case& c : cases) {
        // The value starts at -1 and is compared only on success, so its content after a refusal
        // is not pinned down.
        double value = -1;
        EXPECT_EQ(ReadDayNumber(c.text, &value, *c.locale), c.ok) << c.text.toStdString();
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text.toStdString();
        }
    }
}

}  // namespace
}  // namespace orvo
