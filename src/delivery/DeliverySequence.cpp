#include "delivery/DeliverySequence.h"

#include "exchange/LabAnalysisXml.h"
#include "platform/DateText.h"
#include "platform/Prompt.h"

#include <QDate>
#include <QFile>
#include <QScopeGuard>

namespace orvo {

namespace {

// The positions of the bar, in the order the steps reach them. Uploaded
// is reached by FTP only; Transferred is the e-mail sent, or the FTP
// connection closed.
struct ProgressPositions {
    int Dialog, Saved, Uploaded, Transferred, Notified, Done;
};
constexpr ProgressPositions kEmailPositions{20, 50, 80, 80, 100, 100};
constexpr ProgressPositions kFtpPositions{10, 40, 60, 70, 80, 100};

// The host's progress window for one delivery: shown from the first position
// to the close, closed once, on every way out.
class ProgressScope {
public:
    ProgressScope(DeliveryHost& host, int first)
        : m_host(host)
    {
        m_host.ShowProgress(first);
    }
    ~ProgressScope() { close(); }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

    void set(int position)
    {
        if (m_open)
            m_host.ShowProgress(position);
    }
    void close()
    {
        if (!m_open)
            return;
        m_open = false;
        m_host.CloseProgress();
    }

private:
    DeliveryHost& m_host;
    bool m_open = true;
};

class BusyScope {
public:
    explicit BusyScope(DeliveryHost& host)
        : m_host(host)
    {
        m_host.SetBusy(true);
    }
    ~BusyScope() { m_host.SetBusy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    DeliveryHost& m_host;
};

}  // namespace

void RunDelivery(DeliveryMethod Method, DeliveryHost& Host, const SDeliveryServices& Services)
{
    const bool byEmail = Method == DeliveryMethod::Email;
    const QString caption = DeliveryCaption(Method);
    const SSettings& settings = Services.Settings;

    if (!Host.ValidForSending()) {
        ShowMessage(QString::fromLatin1(kSendValidationText), QString::fromLatin1(kSendValidationCaption));
        return;
    }
    const SCompanies* selected = Host.SelectedClient();
    if (const std::optional<QString> refusal = DeliveryRefusal(Method, selected)) {
        ShowMessage(*refusal, caption, PromptIcon::Error);
        return;
    }
    const SCompanies client = *selected;
    const std::optional<SNotificationChoices> choices = Host.AskNotificationChoices();
    if (!choices)
        return;

    const BusyScope busy(Host);
    const ProgressPositions& at = byEmail ? kEmailPositions : kFtpPositions;
    ProgressScope progress(Host, at.Dialog);
    const SLabNotification onSuccess = SuccessNotification(*choices, settings.CountryCode);
    const SLabNotification onError = ErrorNotification(*choices, settings.CountryCode);
    Host.NoteLabNotifications(onSuccess, onError);

    // Today becomes the date sent. Until the analysis is with the client, any
    // way out puts back the date of before.
    bool dateSettled = false;
    auto putBack = [&] {
        if (dateSettled)
            return;
        dateSettled = true;
        Host.PutBackDateSent();
    };
    const auto putBackOnException = qScopeGuard([&] {
        try {
            putBack();
        } catch (...) {
            // The exception on its way out is the one to report.
        }
    });
    auto fail = [&](const QString& text, const QString& boxCaption) {
        putBack();
        progress.close();
        ShowMessage(text, boxCaption, PromptIcon::Error);
    };

    const std::optional<SSavedAnalysis> saved = Host.SaveWithDateSent(DayNumberFromDate(QDate::currentDate()));
    if (!saved) {
        fail(QString::fromLatin1(kDeliveryFailedText), DeliveryFailureCaption(Method));
        return;
    }
    progress.set(at.Saved);

    const TLabData& data = saved->LabData;
    const QString file = DeliveryFilePath(settings.Datastore, data.LabSampleID, Method);
    const bool written = PrepareDeliveryFile(settings.Datastore, file)
                         && WriteLabAnalysisXML(*Services.database, settings, file, data.ProjectID, data.LabSampleID,
                                                data.LabReferenceID, client.CompanyName,
                                                QString::number(onError.Method), onError.Address,
                                                QString::number(onSuccess.Method), onSuccess.Address, data);
    // Once the transfer is over, whatever its outcome, the file is gone.
    const auto removeFile = qScopeGuard([&] { QFile::remove(file); });
    if (!written) {
        fail(QString::fromLatin1(kDeliveryFailedText), DeliveryFailureCaption(Method));
        return;
    }

    const SDelivery delivery{Method, data, data.LabSampleID, client, file, saved->Certificate, *choices};
    try {
        TransferDelivery(delivery, settings, Services.Transport, Services.FtpTransferOptions,
                         [&] { progress.set(at.Uploaded); });
    } catch (const MailError& e) {
        fail(e.message(), caption);
        return;
    } catch (const PartialUploadError& e) {
        fail(PartialDeliveryText(e), caption);
        return;
    } catch (const FtpError& e) {
        fail(e.message(), caption);
        return;
    }
    progress.set(at.Transferred);
    // The analysis is with the client: its date sent stands, whatever becomes
    // of the messages about it.
    dateSettled = true;

    const QStringList unsent = SendDeliveryMessages(delivery, settings, Services.Transport, Services.SmsOptions,
                                                    [&] { progress.set(at.Notified); });
    if (byEmail)
        progress.close();
    else
        progress.set(at.Done);
    if (unsent.isEmpty())
        ShowMessage(QString::fromLatin1(kDeliverySentText), QString::fromLatin1(kDeliverySentCaption));
    else
        ShowMessage(QString::fromLatin1(kNotAllMessagesSentText) + QStringLiteral("\n\n")
                        + unsent.join(QLatin1Char('\n')),
                    caption, PromptIcon::Warning);
    progress.close();
}

}  // namespace orvo
