// The one routine through which the lab-analysis editor sends every e-mail
// (deliveries, notifications, tracking e-mails): one new SMTP connection per
// message, made from the outgoing-mail settings.
#pragma once

#include "data/SSettings.h"
#include "platform/MailTransport.h"

#include <QString>

namespace orvo {

// The outgoing mail server and account of the settings.
MailServer OutgoingMailServer(const SSettings& Settings);

// The address an e-mail goes out from, and the setting it was read from
// (named when the address is refused as empty or not valid).
struct SMailSender {
    QString Address;
    QString Setting;
};
// Deliveries, completion notices and tracking e-mails: the incoming mail
// account's user name, to which the client's receipts come back.
SMailSender LabMailboxSender(const SSettings& Settings);
// Client notifications: the notification dialog's From, which the company's
// e-mail address fills in.
SMailSender CompanyEmailSender(const QString& From);

// The name under which a client receives an analysis's certificate:
// <Project ID>_<key>.pdf, the Project ID and the key each reduced to one safe
// file-name component.
QString CertificateMailName(const QString& ProjectID, const QString& LabSampleID);

// Sends one e-mail. Attachment and Certificate are file paths, each possibly
// empty; one that names no existing file is left out without a report. The
// certificate goes out under CertificateMailName; the file is read where it
// lies and no copy of it is made. ReadReceipt asks for a read receipt to the sender.
// Throws MailError when the message is refused or cannot be sent.
void SendEmail(const SSettings& Settings, const MailTransport& Transport, const QString& ProjectID,
               const QString& LabSampleID, const QString& To, const SMailSender& From, bool ReadReceipt,
               const QString& Subject, const QString& Body, const QString& Attachment, const QString& Certificate);

}  // namespace orvo
