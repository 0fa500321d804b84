// The editor's delivery actions: the analysis by e-mail, or by FTP, to its
// client, with the notification choices of the dialog.
#include "lab/LabForm.h"

#include "data/ORVOLists.h"
#include "data/SSettings.h"
#include "exchange/LabAnalysisXml.h"
#include "lab/CaptionGridModel.h"
#include "lab/CatalogueStore.h"
#include "lab/Delivery.h"
#include "lab/InfoRows.h"
#include "lab/NotificationForm.h"
#include "lab/TrackingRows.h"
#include "platform/DateText.h"
#include "platform/Folders.h"
#include "platform/Prompt.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/ProgressForm.h"

#include <QCoreApplication>
#include <QFile>
#include <QDate>
#include <QLineEdit>
#include <QScopeGuard>

namespace orvo {

namespace {

// The run's progress window for one delivery: shown from the first position
// to the close, and closed on every way out. A run without one delivers all
// the same.
class DeliveryProgress {
public:
    explicit DeliveryProgress(int first)
        : m_form(ORVOProgressForm)
    {
        if (!m_form)
            return;
        m_form->SetPosition(0);
        m_form->show();
        m_form->raise();
        // The delivery keeps the event loop from running: let the window be
        // mapped and painted once, without taking any input.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        set(first);
    }
    ~DeliveryProgress() { close(); }
    DeliveryProgress(const DeliveryProgress&) = delete;
    DeliveryProgress& operator=(const DeliveryProgress&) = delete;

    void set(int position)
    {
        if (m_form)
            m_form->SetPosition(position);
    }
    void close()
    {
        if (m_form)
            m_form->hide();
        m_form = nullptr;
    }

private:
    TORVOProgressForm* m_form;
};

// The positions of the bar, in the order the steps reach them. Uploaded
// is reached by FTP only; Transferred is the e-mail sent, or the FTP
// connection closed.
struct ProgressPositions {
    int Dialog, Saved, Uploaded, Transferred, Notified, Done;
};
constexpr ProgressPositions kEmailPositions{20, 50, 80, 80, 100, 100};
constexpr ProgressPositions kFtpPositions{10, 40, 60, 70, 80, 100};

}  // namespace

void TORVOLabForm::EmailExecute()
{
    deliver(DeliveryMethod::Email);
}

void TORVOLabForm::FTPExecute()
{
    deliver(DeliveryMethod::FTP);
}

void TORVOLabForm::deliver(DeliveryMethod method)
{
    const bool byEmail = method == DeliveryMethod::Email;
    const QString caption = DeliveryCaption(method);
    const SSettings& settings = *Context.Settings;

    CommitEditors();
    SendMode = true;
    const auto endSending = qScopeGuard([this] { SendMode = false; });
    if (!ValidateData()) {
        ShowMessage(QString::fromLatin1(kSendValidationText), QString::fromLatin1(kSendValidationCaption));
        return;
    }
    const SCompanies* selected = SelectedClient();
    if (const std::optional<QString> refusal = DeliveryRefusal(method, selected)) {
        ShowMessage(*refusal, caption, PromptIcon::Error);
        return;
    }
    const SCompanies client = *selected;

    TORVONotificationForm notification(this);
    notification.EmailEdit->setText(ClientInfoModel->text(kClientEmailRow));
    notification.SMSEdit->setText(ClientInfoModel->text(kClientPhoneRow));
    notification.DefaultEmail = settings.Email;
    notification.DefaultCellNumber = settings.Phone;
    notification.SmsGatewaySet = !settings.SmsHost.trimmed().isEmpty();
    if (RunDialog(notification) != QDialog::Accepted)
        return;
    const SNotificationChoices choices = notification.Choices();

    const EditorBusyScope busy(*this);
    const ProgressPositions& at = byEmail ? kEmailPositions : kFtpPositions;
    DeliveryProgress progress(at.Dialog);
    const SLabNotification onSuccess = SuccessNotification(choices, settings.CountryCode);
    const SLabNotification onError = ErrorNotification(choices, settings.CountryCode);
    SuccessNotifyMethod = onSuccess.Method;
    SuccessNotifyAddress = onSuccess.Address;
    ErrorNotifyMethod = onError.Method;
    ErrorNotifyAddress = onError.Address;

    // Today becomes the date sent. Until the analysis is with the client, any
    // way out puts back the cell as it was and the date a save would have
    // stored without the delivery.
    const QVariant cellBefore = TrackingModel->value(kDateSentRow);
    const bool savedBefore = Saved;
    TLabData withoutDelivery = LabData;
    STrackingChanges ignored;
    StoreTracking(withoutDelivery, ignored);
    const double sentBefore = withoutDelivery.Tracking.DateAnalysisSent;
    const int storesBefore = m_storeCount;
    bool dateSettled = false;
    auto putBack = [&] {
        if (dateSettled)
            return;
        dateSettled = true;
        putBackDateSent(cellBefore, sentBefore, m_storeCount != storesBefore);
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

    TrackingModel->setData(TrackingModel->index(kDateSentRow, 0), DayNumberFromDate(QDate::currentDate()));
    if (!SaveData()) {
        fail(QString::fromLatin1(kDeliveryFailedText), DeliveryFailureCaption(method));
        setSaved(savedBefore);
        return;
    }
    progress.set(at.Saved);

    const QString file = DeliveryFilePath(settings.Datastore, LabSampleID, method);
    const bool written = PrepareDeliveryFile(settings.Datastore, file)
        && WriteLabAnalysisXML(*Context.database(), settings, file, LabData.ProjectID, LabSampleID,
                               LabData.LabReferenceID, client.CompanyName, QString::number(ErrorNotifyMethod),
                               ErrorNotifyAddress, QString::number(SuccessNotifyMethod), SuccessNotifyAddress,
                               LabData);
    // Once the transfer is over, whatever its outcome, the file is gone.
    const auto removeFile = qScopeGuard([&] { QFile::remove(file); });
    if (!written) {
        fail(QString::fromLatin1(kDeliveryFailedText), DeliveryFailureCaption(method));
        return;
    }

    const SDelivery delivery{method, LabData, LabSampleID, client, file, CertificatePath, choices};
    try {
        TransferDelivery(delivery, settings, Transport, FtpTransferOptions, [&] { progress.set(at.Uploaded); });
    } catch (const MailError& e) {
        fail(e.message(), caption);
        return;
    } catch (const FtpError& e) {
        fail(e.message(), caption);
        return;
    }
    progress.set(at.Transferred);
    // The analysis is with the client: its date sent stands, whatever becomes
    // of the messages about it.
    dateSettled = true;

    const QStringList unsent =
        SendDeliveryMessages(delivery, settings, Transport, SmsOptions, [&] { progress.set(at.Notified); });
    if (byEmail)
        progress.close();
    else
        progress.set(at.Done);
    if (unsent.isEmpty())
        ShowMessage(QString::fromLatin1(kDeliverySentText), QString::fromLatin1(kDeliverySentCaption));
    else
        ShowMessage(QString::fromLatin1(kNotAllMessagesSentText) + QStringLiteral("\n\n") + unsent.join(QLatin1Char('\n')),
                    caption, PromptIcon::Warning);
    progress.close();
}

void TORVOLabForm::putBackDateSent(const QVariant& cell, double stored, bool wasStored)
{
    TrackingModel->setValue(kDateSentRow, cell);
    if (!wasStored)
        return;
    TLabData back = LabData;
    back.Tracking.DateAnalysisSent = stored;
    if (LabResult* entry = StoreInCatalogue(*Context.LabResults, Context.Data, CurrentLabResult, back)) {
        LabData = std::move(back);
        CurrentLabResult = entry;
    } else {
        // The database keeps the delivery's date (the data layer has said
        // why): what the editor shows is not what is stored.
        setSaved(false);
    }
}

}  // namespace orvo
