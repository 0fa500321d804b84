#include "app/ReceiptCheck.h"

#include "platform/NumberText.h"

#include <exception>

namespace orvo {

const QString kReceiptSubject = QStringLiteral("Lab Analysis Received by Client");

namespace {

// A 1-based cut that never fails: empty when the length is not positive or the
// start lies past the end, shortened when it runs past the end.
QString Cut(const QString& text, qsizetype start, qsizetype length)
{
    if (start < 1)
        start = 1;
    if (length <= 0 || start > text.size())
        return QString();
    return text.mid(start - 1, length);
}

// 1-based position of the label's first occurrence, 0 when it is absent.
qsizetype Position(const QString& text, const char* label)
{
    return text.indexOf(QLatin1String(label)) + 1;
}

// The text lines of the body, each followed by CR LF, as the receipt's layout
// counts them.
QString JoinedLines(const QString& body)
{
    if (body.isEmpty())
        return QString();
    QString normal = body;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (normal.endsWith(QLatin1Char('\n')))
        normal.chop(1);
    QString joined;
    for (const QString& line : normal.split(QLatin1Char('\n')))
        joined += line + QStringLiteral("\r\n");
    return joined;
}

const SCompanies* ClientOf(const TCompanies& clients, int clientID)
{
    for (const SCompanies& client : clients)
        if (client.CompanyID == clientID)
            return &client;
    return nullptr;
}

bool SameAddress(const QString& a, const QString& b)
{
    const QString left = a.trimmed();
    return !left.isEmpty() && left.compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

LabResult* FindAnalysis(LabResultList& catalogue, const ReceiptValues& values)
{
    for (int i = 0; i < catalogue.Count(); ++i) {
        LabResult& entry = catalogue[i];
        if (entry.GetLabReferenceID() == values.LabReferenceID && entry.GetSampleNumber() == values.SampleNumber
            && entry.GetProjectID() == values.ProjectID)
            return &entry;
    }
    return nullptr;
}

ReceiptOutcome ApplyReceipt(const ReceivedMessage& message, LabResultList& catalogue, const TCompanies& clients)
{
    const ReceiptValues values = CutReceiptValues(JoinedLines(message.Body));
    LabResult* analysis = FindAnalysis(catalogue, values);
    if (!analysis)
        return ReceiptOutcome::NoSuchAnalysis;

    // Only the client the analysis went to may confirm it.
    const SCompanies* client = ClientOf(clients, analysis->GetClientID());
    if (!client || message.Sender.isEmpty()
        || !(SameAddress(client->LabEmail, message.Sender) || SameAddress(client->Email, message.Sender)))
        return ReceiptOutcome::WrongSender;

    double received = 0;
    if (!ReadDayNumber(values.DateReceived, &received))
        return ReceiptOutcome::BadDate;

    try {
        analysis->LoadDetails();
    } catch (const std::exception&) {
        return ReceiptOutcome::NotStored;
    }
    const TLabData before = analysis->GetLabData();
    if (before.Tracking.DateAnalysisSent == 0)
        return ReceiptOutcome::NotSent;

    TLabData data = before;
    data.Tracking.DateAnalysisReceived = received;
    analysis->SetLabData(data);
    // A failed save has shown its own error box; the analysis in memory goes
    // back to what is stored, and the receipt waits for the next check.
    if (!analysis->SaveLab()) {
        analysis->SetLabData(before);
        return ReceiptOutcome::NotStored;
    }
    return ReceiptOutcome::Applied;
}

}  // namespace

ReceiptValues CutReceiptValues(const QString& body)
{
    const qsizetype length = body.size();
    const qsizetype p1 = Position(body, "Lab Reference ID");
    const qsizetype p2 = Position(body, "Project ID");
    const qsizetype p3 = Position(body, "Date Received");
    const qsizetype p4 = Position(body, "Sample Number");
    ReceiptValues values;
    values.LabReferenceID = Cut(body, p1 + 18, p2 - p1 - 23);
    values.ProjectID = Cut(body, p2 + 12, p3 - p2 - 17);
    values.DateReceived = Cut(body, p3 + 15, p4 - p3 - 20);
    values.SampleNumber = Cut(body, p4 + 15, length - p4 - 16);
    return values;
}

bool ReadDayNumber(const QString& text, double* value, const QLocale& locale)
{
    bool ok = false;
    const double read = ReadNumber(text, &ok, locale);
    if (ok)
        *value = read;
    return ok;
}

ReceiptCheckSummary CheckClientReceipts(const SSettings& settings, LabResultList& catalogue, const TCompanies& clients,
                                        const Pop3Options& options, ReceiptMemory* memory)
{
    ReceiptCheckSummary summary;
    if (settings.LabHost.isEmpty() || settings.LabUsername.isEmpty())
        return summary;
    summary.Checked = true;

    Pop3Server server;
    server.Host = settings.LabHost;
    server.Port = settings.LabPort;
    server.Username = settings.LabUsername;
    server.Password = settings.LabPassword;
    server.UseTLS = settings.LabUseTLS;
    Pop3Session session(server, options);
    session.Open();

    // Names are only known within one mailbox.
    const QString mailbox = QStringLiteral("%1:%2/%3").arg(server.Host).arg(server.Port).arg(server.Username);
    if (memory && memory->Mailbox != mailbox) {
        memory->Mailbox = mailbox;
        memory->Kept.clear();
    }

    // The numbers stay fixed for the session, so every waiting message is seen
    // once; only applied receipts are deleted.
    for (const Pop3MessageInfo& info : session.Messages()) {
        if (memory && !info.Uid.isEmpty() && memory->Kept.count(info.Uid)) {
            ++summary.Skipped;
            continue;
        }
        const ReceivedMessage message = ReadReceivedMessage(session.Retrieve(info.Number));
        ReceiptOutcome outcome = ReceiptOutcome::NotAReceipt;
        if (message.Subject == kReceiptSubject) {
            ++summary.Receipts;
            outcome = ApplyReceipt(message, catalogue, clients);
        }
        if (outcome == ReceiptOutcome::Applied) {
            session.Delete(info.Number);
            ++summary.Applied;
        } else {
            ++summary.Kept;
            if (memory && !info.Uid.isEmpty())
                memory->Kept.insert(info.Uid);
        }
        ++summary.Messages;
        summary.Outcomes.push_back(outcome);
    }
    session.Close();
    return summary;
}

}  // namespace orvo
