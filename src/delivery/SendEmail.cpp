/*
 * Turns the settings into a mail server and a sender, builds one message with up to two
 * attachments and hands it to the transport the caller passes in. A new MailServer is made from
 * the settings on every call to SendEmail, so a change in the settings applies to the next
 * message.
 */
#include "delivery/SendEmail.h"

#include "platform/Folders.h"

#include <QFileInfo>

namespace orvo {

namespace {

bool IsFile(const QString& path)
{
    // An empty path is turned down before the file system is asked; a directory or a missing path
    // also fails, so such attachments are silently dropped.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

}  // namespace

MailServer OutgoingMailServer(const SSettings& Settings)
{
    MailServer server;
    server.Host = Settings.Host;
    server.Port = Settings.Port;
    server.Username = Settings.Username;
    server.Password = Settings.Password;
    server.UseTLS = Settings.UseTLS;
    return server;
}

SMailSender LabMailboxSender(const SSettings& Settings)
{
    return {Settings.LabUsername, QString::fromLatin1(kIncomingUsernameSetting)};
}

SMailSender CompanyEmailSender(const QString& From)
{
    return {From, QString::fromLatin1(kCompanyEmailSetting)};
}

QString CertificateMailName(const QString& ProjectID, const QString& LabSampleID)
{
    // Each part is made safe on its own before the underscore joins them, so a separator in either
    // part cannot reach the other; the joined name and the suffix then go to FittedFileName.
    return FittedFileName(SafePathComponent(ProjectID) + QLatin1Char('_') + SafePathComponent(LabSampleID),
                          QStringLiteral(".pdf"));
}

void SendEmail(const SSettings& Settings, const MailTransport& Transport, const QString& ProjectID,
               const QString& LabSampleID, const QString& To, const SMailSender& From, bool ReadReceipt,
               const QString& Subject, const QString& Body, const QString& Attachment, const QString& Certificate)
{
    MailMessage message;
    message.From = From.Address;
    message.FromSetting = From.Setting;
    // Each message goes to exactly one recipient.
    message.To = QStringList{To};
    message.ReadReceipt = ReadReceipt;
    message.Subject = Subject;
    message.Body = Body;
    if (IsFile(Attachment))
        message.Attachments.push_back({Attachment, QString()});
    // Sent under the name the client receives, straight from the stored file:
    // no copy in the COAs folder, nothing to clean up after a failure.
    if (IsFile(Certificate))
        message.Attachments.push_back({Certificate, CertificateMailName(ProjectID, LabSampleID)});
    Transport.Send(OutgoingMailServer(Settings), message);
}

}  // namespace orvo
