// The notification choices of a delivery, as the notification dialog holds
// them: how the client is told that the analysis was sent, and how the
// laboratory wants to be told when the client's side loads it or fails to.
// The check of the dialog's OK, the codes written into the delivered file,
// and sending the client notification.
#pragma once

#include "data/LabData.h"
#include "data/ListRecords.h"
#include "data/SSettings.h"
#include "delivery/SmsGateway.h"
#include "platform/MailTransport.h"

#include <QString>

#include <optional>

namespace orvo {

enum class NotifyBy { None, Email, SMS };

struct SNotificationChoices {
    // Send Notification to Client.
    NotifyBy Client = NotifyBy::None;
    QString ClientEmail;       // the client's address
    QString FromEmail;         // the sender of the notification
    bool ReadReceipt = false;  // also asked for by the delivery e-mail, whatever the choice
    QString ClientCell;        // the client's number, without country code
    // Data Loaded Successfully (None, Email or SMS).
    NotifyBy Success = NotifyBy::None;
    QString SuccessEmail;
    QString SuccessCell;
    // Data Load Error (Email or SMS; never None).
    NotifyBy Error = NotifyBy::Email;
    QString ErrorEmail;
    QString ErrorCell;
};

// The method code and address of a laboratory notification as the delivered
// file carries them: 0 none (no address), 1 e-mail (the address), 2 SMS (the
// laboratory's country-code setting followed by the number, as typed).
struct SLabNotification {
    int Method = 0;
    QString Address;
};
SLabNotification SuccessNotification(const SNotificationChoices& Choices, const QString& CountryCode);
SLabNotification ErrorNotification(const SNotificationChoices& Choices, const QString& CountryCode);

// What keeps the dialog's OK from closing: an address or number missing for a
// chosen method, a client address that is not one plain address, or SMS to
// the client with no gateway set. The message, and the field to put right.
enum class NotificationField { ClientEmail, FromEmail, ClientCell, SuccessEmail, SuccessCell, ErrorEmail, ErrorCell };
struct SNotificationProblem {
    QString Message;
    NotificationField Field;
};
std::optional<SNotificationProblem> FindNotificationProblem(const SNotificationChoices& Choices, bool SmsGatewaySet);

// The client notification e-mail, as sent.
QString ClientNotificationSubject(const TLabData& LabData);
QString ClientNotificationBody(const TLabData& LabData, const SSettings& Settings);

// Tells the client by the chosen method. E-mail: from the dialog's From to its
// address, no attachment; a failed transfer throws MailError. SMS: to the
// client's country code and the dialog's number; a failure or a rejection by
// the gateway is shown in its box and the call returns normally. LabData
// holds the analysis as the editor shows it; Client is the selected client.
// True when the client was told (or nothing was to be sent).
bool SendClientNotification(const SNotificationChoices& Choices, const TLabData& LabData, const SCompanies& Client,
                            const SSettings& Settings, const MailTransport& Transport,
                            const HttpGetOptions& SmsOptions = SmsGatewayOptions());

}  // namespace orvo
