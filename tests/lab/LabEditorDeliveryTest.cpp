// Delivering an analysis from the lab editor, by e-mail and by FTP, to the
// local SMTP and FTP peers: what arrives, in which order the progress window
// moves, and what every refusal and failure leaves behind.
#include "LabEditorFixture.h"
#include "delivery/LabMailFixture.h"

#include "delivery/ClientNotification.h"
#include "delivery/Delivery.h"
#include "delivery/MailTexts.h"
#include "delivery/NotificationForm.h"
#include "lab/AccessPersonnelModel.h"
#include "lab/EditorGridView.h"
#include "lab/InfoRows.h"
#include "lab/ResultsModel.h"
#include "lab/TrackingRows.h"
#include "platform/DateText.h"
#include "platform/Folders.h"
#include "platform/NumberText.h"
#include "platform/ui/ProgressForm.h"
#include "support/FtpPeer.h"
#include "support/SmtpPeer.h"

#include <gmock/gmock.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

#include <stdexcept>

using namespace orvo;
using orvo::test::FilesUnder;
using orvo::test::FtpPeer;
using orvo::test::ReceivedMail;
using orvo::test::SmtpPeer;
using ::testing::HasSubstr;

namespace {

const QString kFtpUser = QStringLiteral("acme");
const QString kFtpPassword = QStringLiteral("s3cret-ftp");
// The certificate's bytes are compared byte for byte on arrival. They include bytes above 0x7F, so
// any text conversion on the way would show.
const QByteArray kPdf("%PDF-1.4\n\xe2\x82\xac certificate\n%%EOF");

// The envelope and the headers a reader sees, one line each.
QStringList Envelope(const ReceivedMail& mail)
{
    // One line per item, so a failed comparison shows which part differs; a missing header leaves
    // its label followed by nothing.
    return {QStringLiteral("MAIL FROM ") + mail.mailFrom,
            QStringLiteral("RCPT TO ") + mail.rcptTos.join(','),
            QStringLiteral("From: ") + mail.header("From"),
            QStringLiteral("To: ") + mail.header("To"),
            QStringLiteral("Subject: ") + mail.header("Subject"),
            QStringLiteral("Read receipt to: ") + mail.header("Disposition-Notification-To")};
}

QStringList AttachmentNames(const ReceivedMail& mail)
{
    QStringList names;
    for (const auto& a : mail.attachments)
        names << a.fileName;
    return names;
}

// The group and other permission bits. The Temp folder must have none of them.
const QFile::Permissions kOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                   | QFile::WriteOther | QFile::ExeOther;

// What the user sees, in order: the progress bar's positions while the
// window is up, its closing, and each box by its caption. A box can be made
// to throw, as a failure anywhere in a delivery would.
class Timeline : public QObject, public Prompter {
public:
    // Filters the progress form's events to see it hide. Each positive bar value is recorded, with
    // "hidden " in front when the window is not visible, so a step that moves the bar out of sight
    // appears in the expected list.
    Timeline(RecordingPrompter& inner, TORVOProgressForm& progress)
        : m_inner(inner)
        , m_progress(progress)
    {
        progress.installEventFilter(this);
        connect(progress.ProgressBar, &QProgressBar::valueChanged, this, [this](int value) {
            // The reset to 0 at the start of a delivery is not recorded.
            if (value > 0)
                events << (m_progress.isVisible() ? QString::number(value)
                                                  : QStringLiteral("hidden ") + QString::number(value));
        });
    }
    // The global progress form can outlive this timeline, so the filter is removed here.
    ~Timeline() override { m_progress.removeEventFilter(this); }

    // Each box is recorded before it may throw, so the throwing box still appears. Other boxes go
    // to the recording prompter, which keeps queued answers and the request log working.
    PromptAnswer ask(const PromptRequest& request) override
    {
        events << QStringLiteral("box: ") + request.caption;
        if (request.caption == throwOn)
            throw std::runtime_error("Failure thrown by the test");
        return m_inner.ask(request);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_progress && event->type() == QEvent::Hide)
            events << QStringLiteral("closed");
        // Only observes: the hide event still reaches the form.
        return false;
    }

    QStringList events;
    QString throwOn;

private:
    RecordingPrompter& m_inner;
    TORVOProgressForm& m_progress;
};

class LabEditorDelivery : public test::LabEditorTest {
protected:
    // Uses the global progress form if one exists; otherwise it makes one and installs it, and
    // only that one is uninstalled again in the destructor.
    LabEditorDelivery()
    {
        if (!ORVOProgressForm) {
            m_progress = std::make_unique<TORVOProgressForm>();
            ORVOProgressForm = m_progress.get();
        }
        // The timeline wraps the fixture's prompts, and the scope sends every box through it.
        timeline = std::make_unique<Timeline>(prompts, *ORVOProgressForm);
        timelineScope = std::make_unique<ScopedPrompter>(*timeline);
        settings.Port = smtp.port();
        settings.Email = QStringLiteral("info@zemo.test");
        settings.Phone = QStringLiteral("555 0100");
        settings.CountryCode = QStringLiteral("49");
        // Plain FTP is allowed by default; the TLS cases turn it on through useFtp.
        settings.FtpRequireTLS = false;
        SCompanies& acme = lists.Clients[0];
        acme.PhoneNumber1 = QStringLiteral("555-7000");
        // The client's FTP server is the local peer, reached with the peer's user and password.
        acme.Server = QStringLiteral("127.0.0.1");
        acme.Username = kFtpUser;
        acme.Password = kFtpPassword;
    }
    ~LabEditorDelivery() override
    {
        // The scope that points at the timeline is ended before the timeline is destroyed.
        timelineScope.reset();
        timeline.reset();
        if (m_progress)
            ORVOProgressForm = nullptr;
    }

    // The sample analysis stored, with its certificate, open in an editor
    // that delivers to the peers.
    std::unique_ptr<TORVOLabForm> openForDelivery(const TLabData& analysis, bool certificate = true)
    {
        store(analysis);
        // The certificate is named as the editor looks for it: Lab Reference ID, an underscore and
        // the key (REF-7_1_7_1).
        if (certificate)
            writeCertificate(analysis.LabReferenceID + QStringLiteral("_") + analysis.LabSampleID);
        auto editor = openEditor(analysis.LabSampleID);
        // Short waits keep failing transfers from stalling the test, and the CA file makes the
        // peer's certificate accepted.
        editor->FtpTransferOptions.ConnectTimeoutMs = test::kPeerWaitMs;
        editor->FtpTransferOptions.LowSpeedTime = test::kPeerStallSeconds;
        editor->FtpTransferOptions.CaFile = FtpPeer::CaFile();
        return editor;
    }

    static TLabData Sample(double dateSent = 0)
    {
        TLabData analysis = SampleAnalysis(QStringLiteral("7_1"));
        // The date sent is a day number, as Today() returns; 0 is the default.
        analysis.Tracking.DateAnalysisSent = dateSent;
        return analysis;
    }

    void useFtp(const FtpPeer& peer, bool requireTls)
    {
        lists.Clients[0].Port = peer.port();
        settings.FtpRequireTLS = requireTls;
    }

    // The notification dialog answers with these choices through its own OK.
    void expectNotifications(std::function<void(TORVONotificationForm&)> choose)
    {
        // prefilled captures what the form filled in before `choose` changes anything. The form's
        // own OK button runs its accept code, and its result is what the dialog returns.
        expectDialog([this, choose](QDialog& dialog) {
            auto& form = dynamic_cast<TORVONotificationForm&>(dialog);
            form.FormActivate();
            prefilled = {form.EmailEdit->text(), form.SMSEdit->text(), form.FromEmailEdit->text(),
                         form.SuccessCellEdit->text()};
            if (choose)
                choose(form);
            form.OkBtn->click();
            return form.result();
        });
    }

    void writeCertificate(const QString& name)
    {
        QDir().mkpath(QDir(settings.Datastore).filePath("COAs"));
        test::WriteFileBytes(coa(name), kPdf);
    }
    QString coa(const QString& name) const { return QDir(settings.Datastore).filePath("COAs/" + name + ".pdf"); }
    // With an empty name this gives the Temp folder's path with a trailing slash.
    QString temp(const QString& name) const { return QDir(settings.Datastore).filePath("Temp/" + name); }
    // A day number, so it compares with the stored date sent.
    static double Today() { return DayNumberFromDate(QDate::currentDate()); }

    SmtpPeer smtp;
    std::unique_ptr<Timeline> timeline;
    std::unique_ptr<ScopedPrompter> timelineScope;
    QStringList prefilled;

private:
    std::unique_ptr<TORVOProgressForm> m_progress;
};

// The delivery e-mail carries the analysis's file and its certificate under
// the client's name; the client is told by e-mail; today is the date sent.
TEST_F(LabEditorDelivery, EmailDeliversTheFileAndTheCertificateThenNotifiesTheClient)
{
    auto editor = openForDelivery(Sample());
    expectNotifications([](TORVONotificationForm& form) {
        // The client is told by e-mail with a read receipt, success is sent by SMS, and errors by
        // e-mail.
        form.EmailBtn->click();
        form.ReadReceiptCheckBox->setChecked(true);
        form.SuccessSMSBtn->click();
        form.ErrorEmailBtn->click();
    });
    editor->Email->trigger();

    // For e-mail the bar passes 20, 50, 80 and 100, and the window closes before the Success box.
    EXPECT_EQ(timeline->events, (QStringList{"20", "50", "80", "100", "closed", "box: Success"}));
    EXPECT_EQ(prompts.requests().back().text, QStringLiteral("Lab Analysis has been sent."));
    // The client's e-mail and phone are offered, then the laboratory's e-mail and phone.
    EXPECT_EQ(prefilled, (QStringList{"office@acme.test", "555-7000", "info@zemo.test", "555 0100"}));
    // The choices above map to method numbers: SMS is 2 and e-mail is 1.
    EXPECT_EQ(editor->SuccessNotifyMethod, 2);
    // The country code "49" is put in front of the laboratory phone "555 0100".
    EXPECT_EQ(editor->SuccessNotifyAddress, QStringLiteral("49555 0100"));
    EXPECT_EQ(editor->ErrorNotifyMethod, 1);
    EXPECT_EQ(editor->ErrorNotifyAddress, QStringLiteral("info@zemo.test"));

    const auto mails = smtp.messages();
    // The first mail is the delivery to the results address; the second is the notice to the
    // client's office address.
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(Envelope(mails[0]),
              (QStringList{"MAIL FROM lab@zemo.test", "RCPT TO results@acme.test", "From: lab@zemo.test",
                           "To: results@acme.test", "Subject: Lab analysis attached for Project P-1",
                           "Read receipt to: lab@zemo.test"}));
    const QString lines = QStringLiteral(
        "\n   Project ID: P-1\n   Sample Number: S-1\n   Lab Reference ID: REF-7_1"
        "\n   Parameters: Metals\n   Date Analysed: 12/10/2025");
    const QString laboratory = QStringLiteral("\n\nProvided by:\n\n  Laboratory: ZEMO Labor\n  Phone: 555 0100");
    EXPECT_EQ(test::ReadBody(mails[0]).toStdString(),
              (QStringLiteral("The following lab analysis has been completed and is attached to this email:\n") + lines
               + laboratory + test::kConfidentialityNoticeText)
                  .toStdString());
    // The XML is named after the key. The certificate goes out as ProjectID_key ("P-1_7_1.pdf"),
    // not under its stored name.
    EXPECT_EQ(AttachmentNames(mails[0]), (QStringList{"7_1.xml", "P-1_7_1.pdf"}));
    ASSERT_EQ(mails[0].attachments.size(), 2u);
    const QByteArray xml = mails[0].attachments[0].data;
    EXPECT_EQ(mails[0].attachments[1].data, kPdf);
    for (const char* element :
         {"<ProjectID>P-1</ProjectID>", "<LabSampleID>7_1</LabSampleID>", "<ClientName>Acme Environmental</ClientName>",
          "<ErrorNotifyMethod>1</ErrorNotifyMethod>", "<ErrorNotifyAddress>info@zemo.test</ErrorNotifyAddress>",
          "<SuccessNotifyMethod>2</SuccessNotifyMethod>", "<SuccessNotifyAddress>49555 0100</SuccessNotifyAddress>",
          "<LabReturnEmail>lab@zemo.test</LabReturnEmail>"})
        EXPECT_TRUE(xml.contains(element)) << element;

    // The notice goes from the settings' e-mail address.
    EXPECT_EQ(Envelope(mails[1]),
              (QStringList{"MAIL FROM info@zemo.test", "RCPT TO office@acme.test", "From: info@zemo.test",
                           "To: office@acme.test", "Subject: Lab analysis sent for Project P-1",
                           "Read receipt to: info@zemo.test"}));
    EXPECT_EQ(test::ReadBody(mails[1]).toStdString(),
              (QStringLiteral("The following lab analysis has been completed and loaded:\n") + lines + laboratory
               + test::kConfidentialityNoticeText)
                  .toStdString());
    EXPECT_TRUE(mails[1].attachments.empty());

    // Today is the date sent, shown and stored; the certificate went out from
    // where it lies, and the file is gone from the Temp folder, which is the
    // user's alone.
    EXPECT_EQ(editor->TrackingModel->value(kDateSentRow).toDouble(), Today());
    EXPECT_EQ(stored(QStringLiteral("7_1")).Tracking.DateAnalysisSent, Today());
    EXPECT_EQ(catalogue.Find(QStringLiteral("7_1"))->GetLabData(), stored(QStringLiteral("7_1")));
    EXPECT_TRUE(editor->Saved);
    // Only the certificate is left under the datastore; the XML written to Temp is gone.
    EXPECT_EQ(FilesUnder(settings.Datastore), (QStringList{"COAs/REF-7_1_7_1.pdf"}));
    // The Temp folder itself grants nothing to group or others.
    EXPECT_EQ(QFileInfo(temp(QString())).permissions() & kOthers, QFile::Permissions());
    EXPECT_FALSE(editor->SendMode);
    // The busy state is set once and cleared once.
    EXPECT_EQ(busyCalls, (std::vector<bool>{true, false}));
}

// What the client receives is what the laboratory saw: the rows of results
// that no row of the selection shows (here those of an analysis of a group
// renamed since) are compared and highlighted as any other, and every
// result is saved and delivered with the limit its row shows, in the units
// the result is kept in; a row that shows no limit delivers none. A copy
// made in the editor is saved the same way.
TEST_F(LabEditorDelivery, EveryResultIsDeliveredWithTheLimitItsRowShows)
{
    // Renaming the group means the analysis's "Metals" selection shows none of its result rows, so
    // every row is unlisted.
    for (QString& group : lists.ParameterGroups) {
        if (group == QLatin1String("Metals"))
            group = QStringLiteral("Trace Metals");
    }
    for (SParameters& parameter : lists.Parameters) {
        if (parameter.Group == QLatin1String("Metals"))
            parameter.Group = QStringLiteral("Trace Metals");
    }
    // Cadmium is added with a limit of 0.005 mg/L, so a third row has its own limit to compare
    // against.
    lists.Parameters.push_back(
        {6, QStringLiteral("7440-43-9"), QStringLiteral("Cadmium"), {}, {}, QStringLiteral("Trace Metals"), 0, 0});
    lists.ParameterCriteriaLimits.push_back(
        {10000, 1, 6, QStringLiteral("7440-43-9"), QStringLiteral("Cadmium"), 0.005, QStringLiteral("mg/L")});
    TLabData analysis = Sample();
    ASSERT_EQ(analysis.Parameters, QStringLiteral("Metals"));
    // 20 µg/L is shown as 0.02 mg/L, above 0.015, so it is highlighted. It is stored as 20 with
    // limit 15, which is 0.015 mg/L in the result's own units.
    analysis.Results[1].Concentration = 20;  // Lead, against 0.015 mg/L
    analysis.Results[1].Units = test::kMicroGramPerLitre;
    analysis.Results.push_back(test::ParameterResult(QStringLiteral("Cadmium"), 6, 0.0161, QStringLiteral("mg/L")));
    SParameterResult conductivity = test::ParameterResult(QStringLiteral("Conductivity"), 5, 250,
                                                          QStringLiteral("uS/cm"));
    // With no limit in the set, the row shows none and the stored 7 becomes 0.
    conductivity.Limit = 7;  // the limit set has none for it
    analysis.Results.push_back(conductivity);
    auto editor = openForDelivery(analysis);

    struct Row {
        const char* parameter;
        const char* shown;
        const char* limit;
        bool highlighted;
        double stored;
        const char* units;  // UTF-8
        double storedLimit;
    };
    const Row rows[] = {
        {"Arsenic", "0.005", "0.01", false, 0.005, "mg/L", 0.01},
        {"Lead", "0.02", "0.015", true, 20, "\xC2\xB5g/L", 15},
        {"Cadmium", "0.0161", "0.005", true, 0.0161, "mg/L", 0.005},
        {"Conductivity", "250", "", false, 250, "uS/cm", 0},
    };
    ASSERT_EQ(editor->LimitModel->rowCount(), int(std::size(rows)));
    for (int r = 0; r < int(std::size(rows)); ++r) {
        SCOPED_TRACE(rows[r].parameter);
        const auto cell = [&](int column, int role = Qt::DisplayRole) {
            return editor->LimitModel->index(r, column).data(role);
        };
        EXPECT_TRUE(editor->LimitModel->row(r).Unlisted);
        EXPECT_EQ(editor->LimitModel->row(r).Parameter, QLatin1String(rows[r].parameter));
        EXPECT_EQ(cell(kConcentrationColumn).toString(), QLatin1String(rows[r].shown));
        EXPECT_EQ(cell(kLimitColumn).toString(), QLatin1String(rows[r].limit));
        // Only a highlighted cell has a background.
        EXPECT_EQ(cell(kConcentrationColumn, Qt::BackgroundRole).isValid(), rows[r].highlighted);
    }

    expectNotifications(nullptr);
    editor->Email->trigger();
    ASSERT_TRUE(editor->Saved);
    const auto mails = smtp.messages();
    ASSERT_FALSE(mails.empty());
    ASSERT_FALSE(mails[0].attachments.empty());
    const QByteArray delivered = mails[0].attachments[0].data;
    // Checks the stored results and the XML's columns, with numbers written by FileNumberText, row
    // by row.
    const auto expectRows = [&](const TLabData& saved, const QByteArray& xml) {
        ASSERT_EQ(saved.Results.size(), std::size(rows));
        QStringList concentrations;
        QStringList units;
        QStringList limits;
        for (size_t r = 0; r < std::size(rows); ++r) {
            SCOPED_TRACE(rows[r].parameter);
            EXPECT_EQ(saved.Results[r].Concentration, rows[r].stored);
            EXPECT_EQ(saved.Results[r].Units, QString::fromUtf8(rows[r].units));
            EXPECT_DOUBLE_EQ(saved.Results[r].Limit, rows[r].storedLimit);
            concentrations << FileNumberText(rows[r].stored);
            units << QString::fromUtf8(rows[r].units);
            limits << FileNumberText(rows[r].storedLimit);
        }
        EXPECT_EQ(test::ResultColumn(xml, "Concentration"), concentrations);
        EXPECT_EQ(test::ResultColumn(xml, "Units"), units);
        EXPECT_EQ(test::ResultColumn(xml, "Limit"), limits);
    };
    expectRows(stored(QStringLiteral("7_1")), delivered);

    editor->FileCopy->trigger();
    editor->LabReferenceEdit->setText(QStringLiteral("REF-copy"));
    ASSERT_TRUE(editor->SaveData());
    // The copy's export file holds the same rows as the delivered one.
    expectRows(stored(QStringLiteral("7_2")), exported(QStringLiteral("7_2")));
}

// The file and the certificate go into ORVO/LabResults beside the login
// folder, plain or under required TLS; the completion notice follows.
TEST_F(LabEditorDelivery, FtpUploadsBesideTheLoginFolderThenSendsTheCompletionNotice)
{
    const struct {
        const char* what;
        FtpPeer::Security security;
        bool requireTls;
        // A read receipt asked for under the client's e-mail choice, then
        // the choice set to None: the completion notice still asks for one.
        bool receiptThenNone;
    } cases[] = {
        {"plain, allowed by the setting", FtpPeer::Security::Plain, false, false},
        {"explicit TLS, required", FtpPeer::Security::ExplicitTls, true, true},
    };
    int delivered = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh peer for each case, with an empty top folder.
        FtpPeer ftp(kFtpUser, kFtpPassword, c.security, FtpPeer::Layout::ResultsBesideLogin);
        useFtp(ftp, c.requireTls);
        // The analysis is stored once; later cases reuse it.
        if (catalogue.Count() == 0)
            store(Sample());
        writeCertificate(QStringLiteral("REF-7_1_7_1"));
        auto editor = openEditor(QStringLiteral("7_1"));
        editor->FtpTransferOptions.CaFile = FtpPeer::CaFile();
        timeline->events.clear();
        prompts.clear();
        expectNotifications([&c](TORVONotificationForm& form) {
            if (c.receiptThenNone) {
                form.EmailBtn->click();
                form.ReadReceiptCheckBox->setChecked(true);
                form.NoneBtn->click();
            }
        });
        editor->FTP->trigger();
        ++delivered;

        // For FTP the bar passes 10, 40, 60, 70, 80 and 100, and the Success box comes before the
        // window closes, unlike e-mail.
        EXPECT_EQ(timeline->events, (QStringList{"10", "40", "60", "70", "80", "100", "box: Success", "closed"}));
        EXPECT_EQ(prompts.requests().back().text, QStringLiteral("Lab Analysis has been sent."));
        const QByteArray xml = test::ReadFileBytes(ftp.top() + "/ORVO/LabResults/7_1.xml");
        EXPECT_TRUE(xml.contains("<ErrorNotifyMethod>1</ErrorNotifyMethod>"));
        // With no choice made, or None chosen last, the success method is 0.
        EXPECT_TRUE(xml.contains("<SuccessNotifyMethod>0</SuccessNotifyMethod>"));
        EXPECT_TRUE(xml.contains("<LabSampleID>7_1</LabSampleID>"));
        EXPECT_EQ(FilesUnder(ftp.top()), (QStringList{"ORVO/LabResults/7_1.xml", "ORVO/LabResults/P-1_7_1.pdf"}));
        // The local file named for FTP is removed after the upload.
        EXPECT_FALSE(QFileInfo::exists(temp("Lab_Result_7_1.xml")));
        EXPECT_EQ(test::ReadFileBytes(ftp.top() + "/ORVO/LabResults/P-1_7_1.pdf"), kPdf);
        // No MKD: the results folders must already exist and none is created.
        EXPECT_EQ(ftp.commands().filter(QStringLiteral("MKD")), QStringList());
        // Under TLS the login and both channels are protected before the
        // password goes (the peer logs the bytes after decryption).
        if (c.requireTls) {
            const QStringList commands = ftp.commands();
            ASSERT_TRUE(commands.contains(QStringLiteral("PASS")));
            EXPECT_EQ(commands.first(), QStringLiteral("AUTH"));
            // Data protection is set before the first upload.
            EXPECT_LT(commands.indexOf(QStringLiteral("PROT")), commands.indexOf(QStringLiteral("STOR 7_1.xml")));
            EXPECT_LT(commands.indexOf(QStringLiteral("AUTH")), commands.indexOf(QStringLiteral("PASS")));
        }

        const auto mails = smtp.messages();
        // Each delivery sends exactly one completion notice.
        ASSERT_EQ(mails.size(), static_cast<size_t>(delivered));
        const ReceivedMail& notice = mails.back();
        // The notice goes to the results address. A read-receipt header appears only in the case
        // that ticked it before choosing None.
        EXPECT_EQ(Envelope(notice),
                  (QStringList{"MAIL FROM lab@zemo.test", "RCPT TO results@acme.test", "From: lab@zemo.test",
                               "To: results@acme.test", "Subject: Lab analysis attached for Project P-1",
                               c.receiptThenNone ? "Read receipt to: lab@zemo.test" : "Read receipt to: "}));
        EXPECT_EQ(test::ReadBody(notice), QStringLiteral("The following lab analysis has been completed:\n")
                                              + AnalysisLines(editor->LabData) + LaboratoryBlock(settings)
                                              + ConfidentialityNotice());
        EXPECT_TRUE(notice.attachments.empty());
        EXPECT_EQ(stored(QStringLiteral("7_1")).Tracking.DateAnalysisSent, Today());
        EXPECT_FALSE(editor->SendMode);
        EXPECT_FALSE(ORVOProgressForm->isVisible());
    }
}

// Refused before anything is stored or shown: the sending rules, a client
// without the address or server the method needs, and a dialog cancelled.
TEST_F(LabEditorDelivery, RefusalsChangeAndSendNothing)
{
    // Without a laboratory e-mail the validation box refuses both methods; only the e-mail case
    // checks its text. The cancel cases raise no box at all.
    const struct {
        const char* what;
        DeliveryMethod method;
        std::function<void()> setUp;
        bool cancelDialog;
        QStringList boxes;
        const char* text;
    } cases[] = {
        {"no laboratory e-mail",
         DeliveryMethod::Email,
         [this] { settings.Email.clear(); },
         false,
         {"box: Data Can Not Be Validated"},
         "Validation errors have been detected in the data. These errors must be corrected before the analysis can "
         "be sent."},
        {"FTP, no laboratory e-mail",
         DeliveryMethod::FTP,
         [this] { settings.Email.clear(); },
         false,
         {"box: Data Can Not Be Validated"},
         nullptr},
        {"no lab-results address",
         DeliveryMethod::Email,
         [this] { lists.Clients[0].LabEmail = QStringLiteral("  "); },
         false,
         {"box: By Email"},
         "The client has no email address for lab results."},
        {"no FTP server",
         DeliveryMethod::FTP,
         [this] { lists.Clients[0].Server.clear(); },
         false,
         {"box: By FTP"},
         "The client has no FTP server."},
        {"dialog cancelled", DeliveryMethod::Email, nullptr, true, {}, nullptr},
        {"FTP dialog cancelled", DeliveryMethod::FTP, nullptr, true, {}, nullptr},
    };
    // A stored date sent shows whether a refusal changed it.
    store(Sample(45995));
    const TLabData before = stored(QStringLiteral("7_1"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // setUp changes lists and settings, so both are copied here and restored at the end of
        // each case.
        ORVOLists original = lists;
        SSettings originalSettings = settings;
        if (c.setUp)
            c.setUp();
        auto editor = openEditor(QStringLiteral("7_1"));
        timeline->events.clear();
        prompts.clear();
        dialogsRun.clear();
        busyCalls.clear();
        if (c.cancelDialog)
            expectDialog([](QDialog&) { return int(QDialog::Rejected); });
        (c.method == DeliveryMethod::Email ? editor->Email : editor->FTP)->trigger();

        EXPECT_EQ(timeline->events, c.boxes);
        if (c.text) {
            EXPECT_EQ(prompts.requests().back().text, QString::fromUtf8(c.text));
        }
        // The notification dialog runs only in the cancel cases; the other refusals come before
        // it.
        EXPECT_EQ(dialogsRun.size(), c.cancelDialog ? 1u : 0u);
        EXPECT_EQ(editor->TrackingModel->text(kDateSentRow), ShortDateText(45995));
        EXPECT_TRUE(editor->Saved);
        EXPECT_FALSE(editor->SendMode);
        EXPECT_TRUE(busyCalls.empty());
        EXPECT_EQ(stored(QStringLiteral("7_1")), before);
        EXPECT_TRUE(smtp.messages().empty());
        // No refusal creates the Temp folder.
        EXPECT_FALSE(QDir(temp(QString())).exists());
        lists = original;
        settings = originalSettings;
    }
    // With no client chosen, the sending rules already refuse.
    auto editor = openEditor(QStringLiteral("7_1"));
    // Selecting row -1 leaves no client chosen.
    editor->ClientCombo->selectRow(-1);
    prompts.clear();
    editor->Email->trigger();
    EXPECT_EQ(captions(), QStringList{"Data Can Not Be Validated"});
    EXPECT_EQ(DeliveryRefusal(DeliveryMethod::FTP, nullptr), QStringLiteral("A client must first be selected."));
}

// Any failure after the date was written puts the earlier date sent back, in
// the editor and the database, closes the progress window and says why in a
// box: a failed save (nothing sent), a file that cannot be written, a mail
// server that cannot be reached, a Project ID that cannot be a subject, a
// server without the results folders, and a server without TLS when TLS is
// required (the password never crosses).
TEST_F(LabEditorDelivery, AFailureAfterTheDateWasWrittenPutsTheEarlierDateBack)
{
    // None means no FTP peer, Missing a peer without the results folders, and Plain a peer that
    // offers no TLS.
    enum class Peer { None, Missing, Plain };
    const struct {
        const char* what;
        DeliveryMethod method;
        double dateSentBefore;
        Peer ftp;
        bool requireTls;
        std::function<void(TORVOLabForm&)> setUp;
        QStringList timeline;
        const char* text;  // the box's text holds it
    } cases[] = {
        {"a failed save",
         DeliveryMethod::Email,
         45995,
         Peer::None,
         false,
         [this](TORVOLabForm&) { failOn("LX_LabTracking"); },
         {"20", "box: ZovuvOvodora Class Error", "closed", "box: Can not send Lab Analysis"},
         "Unable to send lab analysis."},
        {"FTP, a failed save",
         DeliveryMethod::FTP,
         0,
         Peer::None,
         false,
         [this](TORVOLabForm&) { failOn("LX_LabTracking"); },
         {"10", "box: ZovuvOvodora Class Error", "closed", "box: Can not send Labe Analysis"},
         "Unable to send lab analysis."},
        {"the Temp folder is a file",
         DeliveryMethod::Email,
         45995,
         Peer::None,
         false,
         [this](TORVOLabForm&) {
             QDir().mkpath(settings.Datastore);
             // A file is written at the Temp folder's path (its trailing slash removed), so the
             // folder cannot be made.
             test::WriteFileBytes(temp(QString()).chopped(1), "x");
         },
         {"20", "50", "closed", "box: Can not send Lab Analysis"},
         "Unable to send lab analysis."},
        {"no mail server listening",
         DeliveryMethod::Email,
         45995,
         Peer::None,
         false,
         [this](TORVOLabForm&) { settings.Port = 1; },
         {"20", "50", "closed", "box: By Email"},
         "The e-mail could not be sent"},
        {"a line break in the Project ID",
         DeliveryMethod::Email,
         0,
         Peer::None,
         false,
         [](TORVOLabForm& e) {
             e.InfoModel->setData(e.InfoModel->index(kProjectIDRow, 0), QStringLiteral("P-1\r\nBcc: x@evil.test"));
         },
         {"20", "50", "closed", "box: By Email"},
         "the subject contains a line break"},
        {"no ORVO/LabResults beside the login folder",
         DeliveryMethod::FTP,
         45995,
         Peer::Missing,
         false,
         nullptr,
         {"10", "40", "closed", "box: By FTP"},
         "refused"},
        {"TLS required, the server offers none",
         DeliveryMethod::FTP,
         45995,
         Peer::Plain,
         true,
         nullptr,
         {"10", "40", "closed", "box: By FTP"},
         "does not offer TLS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<FtpPeer> ftp;
        if (c.ftp != Peer::None) {
            ftp = std::make_unique<FtpPeer>(kFtpUser, kFtpPassword, FtpPeer::Security::Plain,
                                            c.ftp == Peer::Missing ? FtpPeer::Layout::NothingBesideLogin
                                                                   : FtpPeer::Layout::ResultsBesideLogin);
            useFtp(*ftp, c.requireTls);
        }
        // Drops the failing trigger that a failed-save case leaves behind.
        db->exec(QStringLiteral("DROP TRIGGER IF EXISTS \"fail_LX_LabTracking\""));
        // Each case starts with an empty datastore and no catalogued analysis.
        QDir(settings.Datastore).removeRecursively();
        if (catalogue.Find(QStringLiteral("7_1")))
            catalogue.Remove(QStringLiteral("7_1"));
        const SSettings originalSettings = settings;
        auto editor = openForDelivery(Sample(c.dateSentBefore));
        const TLabData before = stored(QStringLiteral("7_1"));
        const QVariant cellBefore = editor->TrackingModel->value(kDateSentRow);
        if (c.setUp)
            c.setUp(*editor);
        timeline->events.clear();
        prompts.clear();
        busyCalls.clear();
        // E-mail is chosen for the client's notice, so a success would send a mail; none is sent.
        expectNotifications([](TORVONotificationForm& form) { form.EmailBtn->click(); });
        (c.method == DeliveryMethod::Email ? editor->Email : editor->FTP)->trigger();

        EXPECT_EQ(timeline->events, c.timeline);
        EXPECT_THAT(prompts.requests().back().text.toStdString(), HasSubstr(c.text));
        // Only the server refused for lacking TLS names the setting that allows it.
        const QString allowPlain = QStringLiteral(
                                       "To allow a session without TLS, set FtpRequireTLS=0 under [Internet] "
                                       "in the settings file \"%1\".")
                                       .arg(SettingsFilePath());
        // The text about FtpRequireTLS appears only in the case that required TLS.
        EXPECT_EQ(prompts.requests().back().text.contains(allowPlain), c.requireTls)
            << prompts.requests().back().text.toStdString();
        EXPECT_EQ(prompts.requests().back().icon, PromptIcon::Error);
        // The FTP password never appears in the box.
        EXPECT_THAT(prompts.requests().back().text.toStdString(),
                    ::testing::Not(HasSubstr(kFtpPassword.toStdString())));
        EXPECT_EQ(editor->TrackingModel->value(kDateSentRow), cellBefore);
        EXPECT_EQ(stored(QStringLiteral("7_1")).Tracking.DateAnalysisSent, before.Tracking.DateAnalysisSent);
        EXPECT_EQ(catalogue.Find(QStringLiteral("7_1"))->GetLabData().Tracking.DateAnalysisSent,
                  before.Tracking.DateAnalysisSent);
        EXPECT_EQ(editor->LabData.Tracking.DateAnalysisSent, before.Tracking.DateAnalysisSent);
        // What is shown is what is stored: Close has nothing to ask.
        EXPECT_TRUE(editor->Saved);
        EXPECT_FALSE(editor->SendMode);
        EXPECT_EQ(busyCalls, (std::vector<bool>{true, false}));
        EXPECT_TRUE(smtp.messages().empty());
        EXPECT_EQ(FilesUnder(settings.Datastore + "/COAs"), QStringList{"REF-7_1_7_1.pdf"});
        // The file that did not go is also gone from Temp.
        EXPECT_EQ(FilesUnder(temp(QString())), QStringList()) << "the file that did not go is gone";
        if (ftp) {
            EXPECT_EQ(FilesUnder(ftp->top()), QStringList());
            EXPECT_EQ(ftp->commands().filter(QStringLiteral("MKD")), QStringList());
            if (c.requireTls) {
                // Under required TLS the password never reaches the wire, and no PASS is sent.
                EXPECT_FALSE(ftp->wire().contains(kFtpPassword.toUtf8())) << ftp->wire().constData();
                EXPECT_FALSE(ftp->commands().contains(QStringLiteral("PASS")));
            }
        }
        settings = originalSettings;
    }
}

// A server that takes the results file and then refuses the certificate
// holds the results, which the client's side will load: the box says what
// was delivered and what was not. As for any failed transfer, the earlier
// date sent goes back and no notice goes out; sending again replaces the
// file on the server.
TEST_F(LabEditorDelivery, APartialFtpDeliverySaysWhatReachedTheServerAndWhatDidNot)
{
    // The extra suffix makes the peer refuse the .pdf upload, with 452, after it has accepted the
    // XML.
    FtpPeer ftp(kFtpUser, kFtpPassword, FtpPeer::Security::Plain, FtpPeer::Layout::ResultsBesideLogin,
                QStringLiteral(".pdf"));
    useFtp(ftp, false);
    auto editor = openForDelivery(Sample(45995));
    const QVariant cellBefore = editor->TrackingModel->value(kDateSentRow);
    expectNotifications([](TORVONotificationForm& form) { form.EmailBtn->click(); });
    editor->FTP->trigger();

    // The bar stops at 40, after the results file went and before the certificate.
    EXPECT_EQ(timeline->events, (QStringList{"10", "40", "closed", "box: By FTP"}));
    const PromptRequest& box = prompts.requests().back();
    EXPECT_EQ(box.icon, PromptIcon::Error);
    const QStringList parts = box.text.split(QStringLiteral("\n\n"));
    // The box has three paragraphs separated by blank lines.
    ASSERT_EQ(parts.size(), 3) << box.text.toStdString();
    EXPECT_EQ(parts[0], QStringLiteral("The results file \"7_1.xml\" was delivered to the client's FTP server, but "
                                       "the certificate \"P-1_7_1.pdf\" was not:"));
    EXPECT_THAT(parts[1].toStdString(), HasSubstr("P-1_7_1.pdf"));
    EXPECT_THAT(parts[1].toStdString(), HasSubstr("452 Insufficient storage space."));
    EXPECT_EQ(parts[2], QStringLiteral("No notice was sent, and \"Date Analysis Sent\" was put back. Sending again "
                                       "replaces the results file on the server."));
    EXPECT_EQ(FilesUnder(ftp.top()), QStringList{"ORVO/LabResults/7_1.xml"});
    EXPECT_TRUE(test::ReadFileBytes(ftp.top() + "/ORVO/LabResults/7_1.xml").contains("<LabSampleID>7_1</LabSampleID>"));
    EXPECT_TRUE(smtp.messages().empty());
    EXPECT_EQ(editor->TrackingModel->value(kDateSentRow), cellBefore);
    // The earlier day number 45995 is back.
    EXPECT_EQ(stored(QStringLiteral("7_1")).Tracking.DateAnalysisSent, 45995);
    EXPECT_TRUE(editor->Saved);
    EXPECT_FALSE(editor->SendMode);
    EXPECT_EQ(FilesUnder(temp(QString())), QStringList());
}

// The progress window shows above the editor, which is modal, from the first
// step of a delivery to the last: under it, the work would go on out of sight.
// Once closed, it belongs to no window.
TEST_F(LabEditorDelivery, TheProgressWindowShowsAboveTheEditorFromTheFirstStepToTheLast)
{
    FtpPeer ftp(kFtpUser, kFtpPassword, FtpPeer::Security::Plain, FtpPeer::Layout::ResultsBesideLogin);
    useFtp(ftp, false);
    auto editor = openForDelivery(Sample());
    // The editor is application-modal; the progress window must still be above it.
    editor->setWindowModality(Qt::ApplicationModal);
    test::ShowActive(*editor);
    ASSERT_EQ(QApplication::activeModalWidget(), editor.get());
    TORVOProgressForm& progress = *ORVOProgressForm;
    QStringList seen;
    // A position counts as seen only while the window is visible, exposed, transient for the
    // editor's window, and not modal.
    const auto connection = QObject::connect(progress.ProgressBar, &QProgressBar::valueChanged, [&](int value) {
        if (value == 0)
            return;
        const QWindow* window = progress.windowHandle();
        const bool above = progress.isVisible() && window && window->isExposed()
                           && window->transientParent() == editor->windowHandle()
                           && progress.windowModality() == Qt::NonModal;
        seen << QString::number(value) + (above ? QString() : QStringLiteral(" out of sight"));
    });
    const struct {
        DeliveryMethod method;
        QStringList positions;
    } cases[] = {
        {DeliveryMethod::Email, {"20", "50", "80", "100"}},
        {DeliveryMethod::FTP, {"10", "40", "60", "70", "80", "100"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method == DeliveryMethod::Email ? "e-mail" : "FTP");
        seen.clear();
        prompts.clear();
        expectNotifications(nullptr);
        (c.method == DeliveryMethod::Email ? editor->Email : editor->FTP)->trigger();
        EXPECT_EQ(seen, c.positions);
        EXPECT_EQ(prompts.requests().back().caption, QStringLiteral("Success"));
        EXPECT_FALSE(progress.isVisible());
        // After closing, the window has no transient parent.
        EXPECT_EQ(progress.windowHandle()->transientParent(), nullptr);
    }
    // The connection is removed because its lambda refers to locals of this test.
    QObject::disconnect(connection);
}

// A delivery saves too: a save that would lock the person sending out of
// the analysis asks first, and No stores and sends nothing.
TEST_F(LabEditorDelivery, ASaveThatLocksOutTheSenderAsksFirst)
{
    TLabData analysis = Sample(45995);
    analysis.AccessRights.Restricted = true;
    analysis.AccessRights.RestrictionType = QStringLiteral("Personnel");
    // Both of the fixture's people are listed.
    analysis.AccessRights.Personnel = lists.Personnel;  // Ada Byron, the editor's person, and Marie Curie
    auto editor = openForDelivery(analysis);
    const TLabData before = stored(QStringLiteral("7_1"));
    test::ShowActive(*editor);
    editor->PageControl->setCurrentWidget(editor->AccessSheet);
    // Row 0 is Ada, ID 1, and removing her leaves only Marie.
    test::ClickCell(*editor->RestrictedPersonnelGrid, 0, AccessPersonnelModel::kLastNameColumn);
    ASSERT_EQ(editor->PersonnelModel->index(0, AccessPersonnelModel::kPersonnelIDColumn).data().toInt(), 1);
    QTest::mouseClick(editor->RemoveRestrictedPersonnelBtn, Qt::LeftButton);

    expectNotifications(nullptr);
    // The No answers the Access Rights question raised by the delivery's save.
    prompts.queue(PromptAnswer::No);
    editor->Email->trigger();

    // The save's question comes after step 20; the refused save then closes the window and the
    // send is refused.
    EXPECT_EQ(timeline->events, (QStringList{"20", "box: Access Rights", "closed", "box: Can not send Lab Analysis"}));
    EXPECT_EQ(stored(QStringLiteral("7_1")), before);
    EXPECT_TRUE(smtp.messages().empty());
    EXPECT_EQ(editor->TrackingModel->text(kDateSentRow), ShortDateText(45995));
    // The removal stays in the editor unsaved, so Saved is false and one person remains.
    EXPECT_FALSE(editor->Saved);
    EXPECT_EQ(editor->PersonnelModel->rowCount(), 1);
}

// Names from data stay in their places: a Project ID of "../../x" names the
// certificate, locally and remotely, inside its folder; one with a line break
// mails nothing, and over FTP the files go under safe names while the
// completion notice is refused and said so.
TEST_F(LabEditorDelivery, ProjectIdsFromDataUploadAndMailNothingOutsideTheirPlace)
{
    // In "../../x" the two leading dots and each slash become underscores ("___.._x"). In
    // "x\n/../../y" the line break and the slashes become underscores while the inner dots stay.
    const struct {
        const char* what;
        DeliveryMethod method;
        QString projectID;
        QStringList mailedAttachments;
        QStringList uploaded;
        const char* box;
    } cases[] = {
        {"e-mail, ../../x", DeliveryMethod::Email, "../../x", {"7_1.xml", "___.._x_7_1.pdf"}, {}, "Success"},
        {"FTP, ../../x",
         DeliveryMethod::FTP,
         "../../x",
         {},
         {"ORVO/LabResults/7_1.xml", "ORVO/LabResults/___.._x_7_1.pdf"},
         "Success"},
        {"FTP, a line break",
         DeliveryMethod::FTP,
         "x\n/../../y",
         {},
         {"ORVO/LabResults/7_1.xml", "ORVO/LabResults/x__.._.._y_7_1.pdf"},
         "By FTP"},
    };
    // The database's own files come and go beside the data folder.
    auto outsideData = [this] {
        QStringList files = FilesUnder(folder.path());
        files.removeIf([](const QString& f) { return f.startsWith(QLatin1String("Datastore/")) || f.contains(".db"); });
        return files;
    };
    const QStringList outside = outsideData();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FtpPeer ftp(kFtpUser, kFtpPassword, FtpPeer::Security::Plain, FtpPeer::Layout::ResultsBesideLogin);
        useFtp(ftp, false);
        if (catalogue.Count() == 0)
            store(Sample());
        writeCertificate(QStringLiteral("REF-7_1_7_1"));
        auto editor = openEditor(QStringLiteral("7_1"));
        editor->InfoModel->setData(editor->InfoModel->index(kProjectIDRow, 0), c.projectID);
        const size_t mailsBefore = smtp.messages().size();
        prompts.clear();
        expectNotifications(nullptr);
        (c.method == DeliveryMethod::Email ? editor->Email : editor->FTP)->trigger();

        EXPECT_EQ(prompts.requests().back().caption, QString::fromUtf8(c.box));
        const auto mails = smtp.messages();
        if (c.method == DeliveryMethod::Email) {
            ASSERT_EQ(mails.size(), mailsBefore + 1);
            EXPECT_EQ(AttachmentNames(mails.back()), c.mailedAttachments);
        } else {
            EXPECT_EQ(FilesUnder(ftp.top()), c.uploaded);
            // The upload succeeded, so the date is set even when the notice fails.
            EXPECT_EQ(stored(QStringLiteral("7_1")).Tracking.DateAnalysisSent, Today());
            if (QString::fromUtf8(c.box) == QLatin1String("By FTP")) {
                EXPECT_EQ(mails.size(), mailsBefore);
                EXPECT_EQ(prompts.requests().back().text,
                          QStringLiteral("Lab Analysis has been sent, but not every message about it could be sent."
                                         "\n\nCompletion notice: The e-mail could not be sent: the subject contains "
                                         "a line break."));
            }
        }
        // The local certificate keeps its stored name whatever the Project ID.
        EXPECT_EQ(FilesUnder(settings.Datastore + "/COAs"), QStringList{"REF-7_1_7_1.pdf"});
    }
    // Nothing was written outside the data folder's own places.
    EXPECT_EQ(outsideData(), outside);
    EXPECT_EQ(FilesUnder(settings.Datastore), (QStringList{"COAs/REF-7_1_7_1.pdf"}));
}

// An exception anywhere (here a box that throws) still closes the progress
// window, ends the sending mode and the busy state, and puts the date back
// when the analysis had not gone yet; it reaches the general error report.
TEST_F(LabEditorDelivery, AnExceptionClosesTheProgressWindowAndEndsTheSendingMode)
{
    // The first case throws during the save, before anything goes out. The other two throw after
    // sending, at the Success box.
    const struct {
        const char* what;
        DeliveryMethod method;
        const char* throwOn;
        bool sent;
    } cases[] = {
        {"while the save reports an unsent tracking e-mail", DeliveryMethod::FTP, "Tracking E-mails Not Sent", false},
        {"at the success message, after the upload", DeliveryMethod::FTP, "Success", true},
        {"e-mail, at the success message", DeliveryMethod::Email, "Success", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FtpPeer ftp(kFtpUser, kFtpPassword, FtpPeer::Security::Plain, FtpPeer::Layout::ResultsBesideLogin);
        useFtp(ftp, false);
        if (catalogue.Count() == 0)
            store(Sample(45995));
        auto editor = openEditor(QStringLiteral("7_1"));
        const TLabData before = stored(QStringLiteral("7_1"));
        // A changed received date sends a tracking e-mail at the save; with no
        // lab-results address it cannot go.
        if (!c.sent) {
            lists.Clients[0].LabEmail.clear();
            // A changed received date makes the save send a tracking e-mail; with no results
            // address it cannot go.
            editor->ReceivedChanged = true;
        }
        // Only while the delivery runs does that caption throw; it is cleared afterwards so that
        // later boxes behave normally.
        timeline->throwOn = QString::fromUtf8(c.throwOn);
        prompts.clear();
        busyCalls.clear();
        expectNotifications(nullptr);
        (c.method == DeliveryMethod::Email ? editor->Email : editor->FTP)->trigger();
        timeline->throwOn.clear();

        // The general error report is the last box and shows the exception's message.
        EXPECT_EQ(timeline->events.last(), QStringLiteral("box: ORVO Lab"));
        EXPECT_EQ(prompts.requests().back().text, QStringLiteral("Failure thrown by the test"));
        EXPECT_FALSE(ORVOProgressForm->isVisible());
        EXPECT_TRUE(timeline->events.contains(QStringLiteral("closed")));
        EXPECT_FALSE(editor->SendMode);
        EXPECT_EQ(busyCalls, (std::vector<bool>{true, false}));
        // Sent cases keep today's date, since the throw came after the upload or mail.
        const double dateSent = c.sent ? Today() : before.Tracking.DateAnalysisSent;
        EXPECT_EQ(stored(QStringLiteral("7_1")).Tracking.DateAnalysisSent, dateSent);
        EXPECT_EQ(editor->TrackingModel->value(kDateSentRow).toDouble(), dateSent);
        // The server is empty when nothing was sent, or in the e-mail case, which never uses it.
        EXPECT_EQ(FilesUnder(ftp.top()).isEmpty(), !c.sent || c.method == DeliveryMethod::Email);
        // The fixture's results address is restored for the next case.
        lists.Clients[0].LabEmail = QStringLiteral("results@acme.test");
        timeline->events.clear();
    }
}

}  // namespace
