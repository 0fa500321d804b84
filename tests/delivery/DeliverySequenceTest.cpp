// A delivery run without a window: a recording host over a stored analysis,
// the local SMTP and FTP peers. What the host is asked to do, in which order,
// and what reaches the client, the database and the Temp folder on every way
// through.
#include "data/ClientFtpAccount.h"
#include "data/DataFixture.h"
#include "data/LabResult.h"
#include "delivery/DeliverySequence.h"
#include "delivery/SmsGateway.h"
#include "platform/DateText.h"
#include "platform/NumberText.h"
#include "support/AnalysisBuilder.h"
#include "support/FtpPeer.h"
#include "support/SmtpPeer.h"
#include "support/TestSupport.h"

#include <gmock/gmock.h>

#include <QDate>
#include <QDir>

#include <memory>
#include <optional>
#include <stdexcept>

using namespace orvo;
using orvo::test::FilesUnder;
using orvo::test::FtpPeer;
using orvo::test::SmtpPeer;
using ::testing::HasSubstr;

namespace {

// The FtpPeer is started with these credentials and the client record carries them, so the FTP
// login succeeds.
const QString kFtpUser = QStringLiteral("acme");
const QString kFtpPassword = QStringLiteral("s3cret-ftp");
// The date sent stored before each run. Finding it after a run means the date was put back or
// never changed.
constexpr TDateTime kSentBefore = 45995;

// Gives a day number in the same form as DateAnalysisSent, so the two compare directly.
double Today()
{
    return DayNumberFromDate(QDate::currentDate());
}

// The window's part, as a log: each call, each progress position and each box
// (it answers the boxes too) in the order they came. A step named in throwAt
// throws once logged, as a failure anywhere in a window would.
class RecordingHost : public DeliveryHost, public Prompter {
public:
    // Holds a reference to the fixture's entry. The catalogue that owns the entry is declared
    // before host, so it outlives it.
    explicit RecordingHost(LabResult& entry)
        : m_entry(entry)
    {
    }

    bool ValidForSending() override
    {
        note(QStringLiteral("validate"));
        return valid;
    }
    const SCompanies* SelectedClient() const override { return client; }
    // An empty optional stands for a cancelled dialog.
    std::optional<SNotificationChoices> AskNotificationChoices() override
    {
        note(QStringLiteral("ask"));
        return choices;
    }
    // Logs without note(), so "busy" and "idle" can never be throwAt steps; the same holds for
    // "put back" and "closed".
    void SetBusy(bool busy) override { events << (busy ? QStringLiteral("busy") : QStringLiteral("idle")); }
    // Logged as "lab <method> <address>, <method> <address>". kLabNotifications shows "49" put in
    // front of the success cell "555 0100" with its space kept.
    void NoteLabNotifications(const SLabNotification& onSuccess, const SLabNotification& onError) override
    {
        note(QStringLiteral("lab %1 %2, %3 %4")
                 .arg(onSuccess.Method)
                 .arg(onSuccess.Address)
                 .arg(onError.Method)
                 .arg(onError.Address));
    }
    // Keeps the data from before, saves with the new date, and on a failed save restores the
    // in-memory data and returns nullopt. m_stored is set only after a save succeeds.
    std::optional<SSavedAnalysis> SaveWithDateSent(TDateTime day) override
    {
        note(QStringLiteral("save"));
        m_before = m_entry.GetLabData();
        TLabData next = m_before;
        next.Tracking.DateAnalysisSent = day;
        m_entry.SetLabData(next);
        if (!m_entry.SaveLab()) {
            m_entry.SetLabData(m_before);
            return std::nullopt;
        }
        m_stored = true;
        return SSavedAnalysis{next, certificate};
    }
    // Always logged. The database is written back only once a save has succeeded, so after a
    // failed save, putting the date back stores nothing.
    void PutBackDateSent() override
    {
        events << QStringLiteral("put back");
        if (!m_stored)
            return;
        m_entry.SetLabData(m_before);
        m_entry.SaveLab();
    }
    void ShowProgress(int position) override { note(QString::number(position)); }
    void CloseProgress() override { events << QStringLiteral("closed"); }

    // Keeps the last box for the tests to inspect and answers Ok to every box.
    PromptAnswer ask(const PromptRequest& request) override
    {
        last = request;
        note(QStringLiteral("box: ") + request.caption);
        return PromptAnswer::Ok;
    }

    bool valid = true;
    const SCompanies* client = nullptr;
    std::optional<SNotificationChoices> choices;
    QString certificate;
    // An event text; note() throws just after logging it.
    QString throwAt;
    QStringList events;
    PromptRequest last;

private:
    // Logs before throwing, so the log ends with the step that threw.
    void note(const QString& event)
    {
        events << event;
        if (event == throwAt)
            throw std::runtime_error("Failure thrown by the test");
    }

    LabResult& m_entry;
    TLabData m_before;
    bool m_stored = false;
};

class DeliverySequence : public test::DataFixture {
protected:
    DeliverySequence()
    {
        settings.Host = QStringLiteral("127.0.0.1");
        settings.Port = smtp.port();
        settings.Datastore = folder.file(QStringLiteral("Datastore"));
        settings.CompanyName = QStringLiteral("ZEMO Labor");
        settings.LabUsername = QStringLiteral("lab@zemo.test");
        settings.Email = QStringLiteral("info@zemo.test");
        settings.CountryCode = QStringLiteral("49");
        settings.FtpRequireTLS = false;
        client.CompanyID = 4;
        client.CompanyName = QStringLiteral("Acme Environmental");
        client.LabEmail = QStringLiteral("results@acme.test");
        client.Server = QStringLiteral("127.0.0.1");
        client.Username = kFtpUser;
        client.Password = kFtpPassword;
        mailOptions.ConnectTimeoutMs = test::kPeerWaitMs;
        mailOptions.LowSpeedTime = test::kPeerStallSeconds;
        ftpOptions.ConnectTimeoutMs = test::kPeerWaitMs;
        ftpOptions.LowSpeedTime = test::kPeerStallSeconds;
        ftpOptions.CaFile = FtpPeer::CaFile();

        // Stores analysis "7_1" with kSentBefore as its date sent, so storedDateSent has a row to
        // read.
        TLabData analysis = test::SampleAnalysis(QStringLiteral("7_1"));
        analysis.Tracking.DateAnalysisSent = kSentBefore;
        entry = catalogue.Add(analysis);
        EXPECT_TRUE(entry->SaveLab());
        host = std::make_unique<RecordingHost>(*entry);
        // Routes every box to the host. It is created after host and destroyed before it, because
        // members go in reverse order.
        hostPrompts = std::make_unique<ScopedPrompter>(*host);
        host->client = &client;
        SNotificationChoices choices;
        choices.Client = NotifyBy::Email;
        choices.ClientEmail = QStringLiteral("office@acme.test");
        choices.FromEmail = QStringLiteral("info@zemo.test");
        // The lab is told of success by SMS to a cell and of errors by e-mail.
        choices.Success = NotifyBy::SMS;
        choices.SuccessCell = QStringLiteral("555 0100");
        choices.ErrorEmail = QStringLiteral("info@zemo.test");
        host->choices = choices;
        // A minimal PDF in COAs. It is delivered under the name P-7_1_7_1.pdf.
        QDir().mkpath(settings.Datastore + QStringLiteral("/COAs"));
        host->certificate = settings.Datastore + QStringLiteral("/COAs/REF-7_1_7_1.pdf");
        test::WriteFileBytes(host->certificate, "%PDF-1.4\n%%EOF");
    }

    // A new transport on each call, built from mailOptions; the SMTP address and port come from
    // settings.
    void deliver(DeliveryMethod method)
    {
        const MailTransport transport(mailOptions);
        RunDelivery(method, *host, SDeliveryServices{settings, db.get(), transport, ftpOptions, smsOptions});
    }

    // Only the port changes; the server stays 127.0.0.1.
    void useFtp(const FtpPeer& peer) { client.Port = peer.port(); }

    // Read from the database, not from the entry, so only a stored date counts. -1 when there is
    // no row, which matches no date.
    TDateTime storedDateSent()
    {
        const std::optional<TLabData> stored = test::StoredAnalysis(&context, QStringLiteral("7_1"));
        return stored ? stored->Tracking.DateAnalysisSent : -1;
    }

    QString temp() const { return settings.Datastore + QStringLiteral("/Temp"); }

    SmtpPeer smtp;
    SSettings settings;
    SCompanies client;
    MailTransportOptions mailOptions;
    FtpOptions ftpOptions = ClientFtpOptions();
    HttpGetOptions smsOptions = SmsGatewayOptions();
    LabResultList catalogue{&context};
    LabResult* entry = nullptr;
    std::unique_ptr<RecordingHost> host;
    std::unique_ptr<ScopedPrompter> hostPrompts;
};

// Success goes by method 2 to "49555 0100"; errors go by method 1 to the lab's address.
const QString kLabNotifications = QStringLiteral("lab 2 49555 0100, 1 info@zemo.test");

// The analysis is saved with today's date before its file is written, the
// file goes out, the client is told, and the progress window moves through
// the method's positions to the final message.
TEST_F(DeliverySequence, SavesTodayThenDeliversAndTellsTheClient)
{
    // By e-mail, progress runs 20, 50, 80 and 100, and the window closes before the Success box.
    // By FTP it runs 10, 40, 60, 70, 80 and 100, and the box comes before the window closes. The
    // two mails go out in opposite orders.
    const struct {
        DeliveryMethod method;
        QStringList events;
        QStringList subjects;  // in the order they went
    } cases[] = {
        {DeliveryMethod::Email,
         {"validate", "ask", "busy", "20", kLabNotifications, "save", "50", "80", "100", "closed", "box: Success",
          "idle"},
         {"Lab analysis attached for Project P-7_1", "Lab analysis sent for Project P-7_1"}},
        {DeliveryMethod::FTP,
         {"validate", "ask", "busy", "10", kLabNotifications, "save", "40", "60", "70", "80", "100", "box: Success",
          "closed", "idle"},
         {"Lab analysis sent for Project P-7_1", "Lab analysis attached for Project P-7_1"}},
    };
    // The SMTP peer keeps every message across rows, so each row looks only at the mails past this
    // count.
    size_t mailsBefore = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(DeliveryCaption(c.method).toStdString());
        // A new FTP peer for each row, with ORVO/LabResults beside the login folder.
        FtpPeer ftp(kFtpUser, kFtpPassword, FtpPeer::Security::Plain, FtpPeer::Layout::ResultsBesideLogin);
        useFtp(ftp);
        host->events.clear();
        deliver(c.method);

        EXPECT_EQ(host->events, c.events);
        EXPECT_EQ(host->last.text, QStringLiteral("Lab Analysis has been sent."));
        const auto mails = smtp.messages();
        ASSERT_EQ(mails.size(), mailsBefore + c.subjects.size());
        QStringList subjects;
        for (size_t m = mailsBefore; m < mails.size(); ++m)
            subjects << mails[m].subject;
        EXPECT_EQ(subjects, c.subjects);
        mailsBefore = mails.size();

        // The delivered file carries the stored date and the choices.
        QByteArray xml;
        if (c.method == DeliveryMethod::Email) {
            // The attachment mail is the second to last. It carries the XML first and the
            // certificate second, renamed with the "P-" prefix.
            const auto& attachments = mails[mails.size() - 2].attachments;
            ASSERT_EQ(attachments.size(), 2u);
            EXPECT_EQ(attachments[1].fileName, QStringLiteral("P-7_1_7_1.pdf"));
            xml = attachments[0].data;
        } else {
            EXPECT_EQ(FilesUnder(ftp.top()), (QStringList{"ORVO/LabResults/7_1.xml", "ORVO/LabResults/P-7_1_7_1.pdf"}));
            xml = test::ReadFileBytes(ftp.top() + QStringLiteral("/ORVO/LabResults/7_1.xml"));
        }
        // The XML must hold today's date sent in file number form, the client's name, the success
        // address and the error method.
        for (const QString& element : {QStringLiteral("<column name=\"DateAnalysisSent\">") + FileNumberText(Today())
                                           + QStringLiteral("</column>"),
                                       QStringLiteral("<ClientName>Acme Environmental</ClientName>"),
                                       QStringLiteral("<SuccessNotifyAddress>49555 0100</SuccessNotifyAddress>"),
                                       QStringLiteral("<ErrorNotifyMethod>1</ErrorNotifyMethod>")})
            EXPECT_TRUE(xml.contains(element.toUtf8())) << element.toStdString();

        EXPECT_EQ(storedDateSent(), Today());
        EXPECT_EQ(FilesUnder(temp()), QStringList());
    }
}

// Refused before anything is saved or shown: the sending rules, no client, a
// client without the server of the method, and the dialog cancelled.
TEST_F(DeliverySequence, RefusalsSaveAndSendNothing)
{
    // A server of one space counts as no server.
    SCompanies noServer = client;
    noServer.Server = QStringLiteral(" ");
    const struct {
        const char* what;
        DeliveryMethod method;
        bool valid;
        const SCompanies* client;
        bool cancel;
        QStringList events;
        const char* text;
    } cases[] = {
        {"sending rules",
         DeliveryMethod::Email,
         false,
         &client,
         false,
         {"validate", "box: Data Can Not Be Validated"},
         "Validation errors have been detected in the data. These errors must be corrected before the analysis can "
         "be sent."},
        {"no client",
         DeliveryMethod::Email,
         true,
         nullptr,
         false,
         {"validate", "box: By Email"},
         "A client must first be selected."},
        {"no FTP server",
         DeliveryMethod::FTP,
         true,
         &noServer,
         false,
         {"validate", "box: By FTP"},
         "The client has no FTP server."},
        {"dialog cancelled", DeliveryMethod::FTP, true, &client, true, {"validate", "ask"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host->events.clear();
        host->valid = c.valid;
        host->client = c.client;
        // The choices are kept and put back after the cancel row, so the rows after it still have
        // them.
        const std::optional<SNotificationChoices> choices = host->choices;
        if (c.cancel)
            host->choices.reset();
        deliver(c.method);
        host->choices = choices;

        EXPECT_EQ(host->events, c.events);
        if (c.text) {
            EXPECT_EQ(host->last.text, QString::fromUtf8(c.text));
        }
        EXPECT_EQ(storedDateSent(), kSentBefore);
        EXPECT_TRUE(smtp.messages().empty());
        // The Temp folder is never even created.
        EXPECT_FALSE(QDir(temp()).exists());
    }
}

// Until the analysis is with the client, a failure puts the earlier date
// back and says why in a box: a failed save sends nothing, and a file that
// cannot be written or a transfer that fails leaves nothing in the Temp
// folder.
TEST_F(DeliverySequence, AFailureBeforeTheAnalysisIsWithTheClientPutsTheDateBack)
{
    enum class Ftp { None, Missing };
    // The events are compared from "save" on. In the second row, a file in place of the Temp
    // folder stops the XML from being written.
    const struct {
        const char* what;
        DeliveryMethod method;
        Ftp ftp;
        std::function<void()> setUp;
        QStringList events;  // from the save on
        const char* text;    // the last box's text holds it
    } cases[] = {
        {"a failed save",
         DeliveryMethod::Email,
         Ftp::None,
         [this] { failOn("LX_LabTracking"); },
         {"save", "box: ZovuvOvodora Class Error", "put back", "closed", "box: Can not send Lab Analysis", "idle"},
         "Unable to send lab analysis."},
        {"the Temp folder is a file",
         DeliveryMethod::FTP,
         Ftp::None,
         [this] { test::WriteFileBytes(temp(), "x"); },
         {"save", "40", "put back", "closed", "box: Can not send Labe Analysis", "idle"},
         "Unable to send lab analysis."},
        {"no mail server listening",
         DeliveryMethod::Email,
         Ftp::None,
         [this] { settings.Port = 1; },
         {"save", "50", "put back", "closed", "box: By Email", "idle"},
         "The e-mail could not be sent"},
        {"no ORVO/LabResults beside the login folder",
         DeliveryMethod::FTP,
         Ftp::Missing,
         nullptr,
         {"save", "40", "put back", "closed", "box: By FTP", "idle"},
         "refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<FtpPeer> ftp;
        if (c.ftp == Ftp::Missing) {
            ftp = std::make_unique<FtpPeer>(kFtpUser, kFtpPassword, FtpPeer::Security::Plain,
                                            FtpPeer::Layout::NothingBesideLogin);
            useFtp(*ftp);
        }
        const SSettings originalSettings = settings;
        // Runs after the FTP peer is set up and before the delivery. The settings it changes are
        // restored at the end of the row.
        if (c.setUp)
            c.setUp();
        host->events.clear();
        deliver(c.method);

        // The steps before the save are the same in every row, so only the rest is compared.
        const int from = static_cast<int>(host->events.indexOf(QStringLiteral("save")));
        EXPECT_EQ(host->events.mid(from), c.events);
        EXPECT_THAT(host->last.text.toStdString(), HasSubstr(c.text));
        EXPECT_EQ(host->last.icon, PromptIcon::Error);
        EXPECT_EQ(storedDateSent(), kSentBefore);
        EXPECT_TRUE(smtp.messages().empty());
        EXPECT_EQ(FilesUnder(temp()), QStringList());
        if (ftp) {
            EXPECT_EQ(FilesUnder(ftp->top()), QStringList());
        }
        // Drops this trigger if it exists, so the first row's failing save does not carry into the
        // next row.
        db->exec(QStringLiteral("DROP TRIGGER IF EXISTS \"fail_LX_LabTracking\""));
        // Removes the file the Temp row wrote. QFile::remove does not remove a directory, so the
        // other rows are unaffected.
        QFile::remove(temp());
        settings = originalSettings;
    }
}

// An exception on its way through still closes the progress window, ends the
// busy state and leaves nothing in the Temp folder; before the transfer it
// puts the earlier date back, after it the date stands.
TEST_F(DeliverySequence, AnExceptionEndsTheDeliveryAsAFailureWould)
{
    // Throwing at "50" comes after the save but before the file is written, so the date is put
    // back. Throwing at the Success box comes after the transfer, so the date stands and nothing
    // is put back.
    const struct {
        const char* what;
        const char* throwAt;
        QStringList events;  // from the save on
        TDateTime dateSent;
    } cases[] = {
        {"saved, before the file is written", "50", {"save", "50", "put back", "closed", "idle"}, kSentBefore},
        {"at the final message",
         "box: Success",
         {"save", "50", "80", "100", "closed", "box: Success", "idle"},
         Today()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host->events.clear();
        host->throwAt = QString::fromUtf8(c.throwAt);
        // The exception leaves RunDelivery, but only after closing the progress window and ending
        // the busy state.
        EXPECT_THROW(deliver(DeliveryMethod::Email), std::runtime_error);
        host->throwAt.clear();

        const int from = static_cast<int>(host->events.indexOf(QStringLiteral("save")));
        EXPECT_EQ(host->events.mid(from), c.events);
        EXPECT_EQ(storedDateSent(), c.dateSent);
        EXPECT_EQ(FilesUnder(temp()), QStringList());
    }
    // Only the second row gets as far as sending; its attachment mail and the client's
    // notification make the two.
    EXPECT_EQ(smtp.messages().size(), 2u);
}

}  // namespace
