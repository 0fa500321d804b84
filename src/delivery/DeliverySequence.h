// One delivery of a lab analysis to its client, from the sending rules to the
// final message, apart from any window: the window it starts from provides
// what only it has (its validation, the chosen client, the notification
// dialog, the save, the progress window) through a DeliveryHost.
#pragma once

#include "data/LabData.h"
#include "data/ListRecords.h"
#include "data/SSettings.h"
#include "delivery/ClientNotification.h"
#include "delivery/Delivery.h"
#include "platform/FtpTransfer.h"
#include "platform/HttpGet.h"
#include "platform/MailTransport.h"

#include <QString>

#include <optional>

namespace orvo {

class Database;

// The analysis as the delivery's save stored it, and its certificate.
struct SSavedAnalysis {
    TLabData LabData;     // with the date sent; its LabSampleID is the key
    QString Certificate;  // the stored certificate's path; empty or missing for none
};

// What a delivery needs of the window it starts from.
class DeliveryHost {
public:
    virtual ~DeliveryHost() = default;

    // Validation with the sending rules; the host shows the rules that
    // failed. True when none did.
    virtual bool ValidForSending() = 0;
    // The chosen client; nullptr for none.
    virtual const SCompanies* SelectedClient() const = 0;
    // How the client and the laboratory are to be told; nothing when the
    // user cancels.
    virtual std::optional<SNotificationChoices> AskNotificationChoices() = 0;
    // True from the choices to the end of the delivery: a delivery is under
    // way. It is ended on the way out of a failure too, so it must not throw.
    virtual void SetBusy(bool Busy) = 0;
    // The laboratory's notifications, as the delivered file carries them.
    virtual void NoteLabNotifications(const SLabNotification& OnSuccess, const SLabNotification& OnError) = 0;
    // Shows Day as the date the analysis was sent and saves the analysis
    // with it. Nothing when the save failed (the host has said why).
    virtual std::optional<SSavedAnalysis> SaveWithDateSent(TDateTime Day) = 0;
    // Puts back the date sent of before SaveWithDateSent: where it is shown
    // and, when a save stored the new one, where it is stored. After a failed
    // save the host is then as it was before the delivery.
    virtual void PutBackDateSent() = 0;
    // The progress window: shown at the first position, moved to each later
    // one, then closed (also on the way out of a failure, so it must not
    // throw).
    virtual void ShowProgress(int Position) = 0;
    virtual void CloseProgress() = 0;
};

// What a delivery reaches beyond its host.
struct SDeliveryServices {
    const SSettings& Settings;
    Database* database;  // holds the stored rows the delivered file is written from
    const MailTransport& Transport;
    const FtpOptions& FtpTransferOptions;
    const HttpGetOptions& SmsOptions;
};

// Delivers the host's analysis by the method, in this order: the sending
// rules, a client with the address or server of the method, the notification
// choices, the progress window, today as the date sent and the save, the
// analysis's file in the Temp folder, the transfer, the client notification
// (and after an FTP upload the completion notice), the final message. A
// refusal or a cancelled dialog changes nothing. A failure before the analysis
// is with the client, also an exception on its way through, puts the earlier
// date sent back; a failure is shown in a box. The file in the Temp folder is
// gone after every outcome, and the progress window and the busy state end on
// every path.
void RunDelivery(DeliveryMethod Method, DeliveryHost& Host, const SDeliveryServices& Services);

}  // namespace orvo
