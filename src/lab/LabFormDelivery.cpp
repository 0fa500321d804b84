// The editor's delivery actions: the analysis by e-mail, or by FTP, to its
// client. The delivery runs the sequence; the editor is its host.
#include "lab/LabForm.h"

#include "data/SSettings.h"
#include "delivery/DeliverySequence.h"
#include "delivery/NotificationForm.h"
#include "lab/CaptionGridModel.h"
#include "lab/CatalogueStore.h"
#include "lab/InfoRows.h"
#include "lab/TrackingRows.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/ProgressForm.h"

#include <QLineEdit>
#include <QScopeGuard>

#include <memory>

namespace orvo {

// What a delivery needs of the editor: its validation, its client, the
// notification dialog over it, its save with the date sent and the way back,
// its busy state and the run's progress window.
class EditorDeliveryHost final : public DeliveryHost {
public:
    explicit EditorDeliveryHost(TORVOLabForm& editor)
        : m_editor(editor)
    {
    }

    bool ValidForSending() override { return m_editor.ValidateData(); }

    const SCompanies* SelectedClient() const override { return m_editor.SelectedClient(); }

    std::optional<SNotificationChoices> AskNotificationChoices() override
    {
        const SSettings& settings = *m_editor.Context.Settings;
        // The dialog stays until the delivery ends.
        m_notification = std::make_unique<TORVONotificationForm>(&m_editor);
        TORVONotificationForm& notification = *m_notification;
        notification.EmailEdit->setText(m_editor.ClientInfoModel->text(kClientEmailRow));
        notification.SMSEdit->setText(m_editor.ClientInfoModel->text(kClientPhoneRow));
        notification.DefaultEmail = settings.Email;
        notification.DefaultCellNumber = settings.Phone;
        notification.SmsGatewaySet = !settings.SmsHost.trimmed().isEmpty();
        if (RunDialog(notification) != QDialog::Accepted)
            return std::nullopt;
        return notification.Choices();
    }

    void SetBusy(bool busy) override
    {
        if (busy)
            m_busy.emplace(m_editor);
        else
            m_busy.reset();
    }

    void NoteLabNotifications(const SLabNotification& onSuccess, const SLabNotification& onError) override
    {
        m_editor.SuccessNotifyMethod = onSuccess.Method;
        m_editor.SuccessNotifyAddress = onSuccess.Address;
        m_editor.ErrorNotifyMethod = onError.Method;
        m_editor.ErrorNotifyAddress = onError.Address;
    }

    std::optional<SSavedAnalysis> SaveWithDateSent(TDateTime day) override
    {
        // What puts the date back: the cell as it was, and the date a save
        // would have stored without the delivery.
        m_cellBefore = m_editor.TrackingModel->value(kDateSentRow);
        m_savedBefore = m_editor.Saved;
        TLabData withoutDelivery = m_editor.LabData;
        STrackingChanges ignored;
        m_editor.StoreTracking(withoutDelivery, ignored);
        m_sentBefore = withoutDelivery.Tracking.DateAnalysisSent;
        m_storesBefore = m_editor.m_storeCount;

        m_editor.TrackingModel->setData(m_editor.TrackingModel->index(kDateSentRow, 0), day);
        if (!m_editor.SaveData()) {
            m_saveFailed = true;
            return std::nullopt;
        }
        return SSavedAnalysis{m_editor.LabData, m_editor.CertificatePath};
    }

    void PutBackDateSent() override
    {
        m_editor.TrackingModel->setValue(kDateSentRow, m_cellBefore);
        if (m_saveFailed)
            m_editor.setSaved(m_savedBefore);
        // The date reached the database: the earlier one goes back there too,
        // also when the save stored it and then threw.
        if (m_editor.m_storeCount == m_storesBefore)
            return;
        TLabData back = m_editor.LabData;
        back.Tracking.DateAnalysisSent = m_sentBefore;
        if (LabResult* entry = StoreInCatalogue(*m_editor.Context.LabResults, m_editor.Context.Data,
                                                m_editor.CurrentLabResult, back)) {
            m_editor.LabData = std::move(back);
            m_editor.CurrentLabResult = entry;
        } else {
            // The database keeps the delivery's date (the data layer has said
            // why): what the editor shows is not what is stored.
            m_editor.setSaved(false);
        }
    }

    void ShowProgress(int position) override
    {
        if (!m_progressStarted) {
            m_progressStarted = true;
            // A run without the window delivers all the same.
            m_progress = ORVOProgressForm;
            if (m_progress) {
                m_progress->SetPosition(0);
                // Above the editor, which is modal: under it, the delivery
                // would go on with no sign of work.
                m_progress->ShowAbove(&m_editor);
            }
        }
        if (m_progress)
            m_progress->SetPosition(position);
    }

    void CloseProgress() override
    {
        if (m_progress)
            m_progress->hide();
        m_progress = nullptr;
    }

private:
    TORVOLabForm& m_editor;
    std::unique_ptr<TORVONotificationForm> m_notification;
    std::optional<EditorBusyScope> m_busy;
    QVariant m_cellBefore;
    bool m_savedBefore = true;
    double m_sentBefore = 0;
    int m_storesBefore = 0;
    bool m_saveFailed = false;
    bool m_progressStarted = false;
    TORVOProgressForm* m_progress = nullptr;
};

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
    if (!CommitEditors())
        return;
    SendMode = true;
    const auto endSending = qScopeGuard([this] { SendMode = false; });
    EditorDeliveryHost host(*this);
    RunDelivery(method, host,
                SDeliveryServices{*Context.Settings, Context.database(), Transport, FtpTransferOptions, SmsOptions});
}

}  // namespace orvo
