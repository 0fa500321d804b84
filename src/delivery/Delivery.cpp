/*
 * Assembles the pieces of one delivery: the captions and refusals checked before anything is
 * stored, the path and private creation of the outgoing file in the Temp folder, the message
 * texts, the FTP upload and the messages after the transfer. TransferDelivery chooses e-mail or
 * UploadToClient by method. SendDeliveryMessages runs afterwards and collects mail failures
 * instead of throwing them, so one failed message does not stop the next. PartialUploadError
 * carries the remote names of what did and did not reach the server, for PartialDeliveryText.
 */
#include "delivery/Delivery.h"

#include "data/ClientFtpAccount.h"
#include "delivery/MailTexts.h"
#include "delivery/SendEmail.h"
#include "platform/Folders.h"

#include <QFile>
#include <QFileInfo>

namespace orvo {

QString DeliveryCaption(DeliveryMethod Method)
{
    return Method == DeliveryMethod::Email ? QStringLiteral("By Email") : QStringLiteral("By FTP");
}

QString DeliveryFailureCaption(DeliveryMethod Method)
{
    return Method == DeliveryMethod::Email ? QStringLiteral("Can not send Lab Analysis")
                                           : QStringLiteral("Can not send Labe Analysis");
}

// Checks run in order: the client first, then the method's address or server. The pointer may be
// null, and text of whitespace alone counts as missing.
std::optional<QString> DeliveryRefusal(DeliveryMethod Method, const SCompanies* Client)
{
    if (!Client)
        return QString::fromLatin1(kNoClientText);
    if (Method == DeliveryMethod::Email && Client->LabEmail.trimmed().isEmpty())
        return QString::fromLatin1(kNoLabEmailText);
    if (Method == DeliveryMethod::FTP && Client->Server.trimmed().isEmpty())
        return QString::fromLatin1(kNoFtpServerText);
    return std::nullopt;
}

// Key "A12" gives A12.xml in the Temp folder by e-mail and Lab_Result_A12.xml by FTP. An empty key
// gives an empty path, which PrepareDeliveryFile then rejects.
QString DeliveryFilePath(const QString& DatastoreSetting, const QString& LabSampleID, DeliveryMethod Method)
{
    if (LabSampleID.isEmpty())
        return QString();
    const QString prefix = Method == DeliveryMethod::FTP ? QStringLiteral("Lab_Result_") : QString();
    return FileInFolder(TempFolder(DatastoreSetting), prefix + LabSampleID, QStringLiteral(".xml"));
}

// The owner-only permissions are set on every call, so a Temp folder made earlier with wider
// permissions is narrowed too. The earlier file is removed first, so the private file is created
// anew instead of being found already there.
bool PrepareDeliveryFile(const QString& DatastoreSetting, const QString& File)
{
    const QString temp = TempFolder(DatastoreSetting);
    if (File.isEmpty() || !EnsureFolder(temp)
        || !QFile::setPermissions(temp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    QFile::remove(File);
    return CreatePrivateFile(File);
}

QString DeliverySubject(const TLabData& LabData)
{
    return QStringLiteral("Lab analysis attached for Project ") + LabData.ProjectID;
}

QString DeliveryEmailBody(const TLabData& LabData, const SSettings& Settings)
{
    return QStringLiteral("The following lab analysis has been completed and is attached to this email:\n")
           + AnalysisLines(LabData) + LaboratoryBlock(Settings) + ConfidentialityNotice();
}

QString CompletionNoticeBody(const TLabData& LabData, const SSettings& Settings)
{
    return QStringLiteral("The following lab analysis has been completed:\n") + AnalysisLines(LabData)
           + LaboratoryBlock(Settings) + ConfidentialityNotice();
}

// Unlike the local FTP file, the remote name has no Lab_Result_ prefix.
QString RemoteResultName(const QString& LabSampleID)
{
    return FittedFileName(SafePathComponent(LabSampleID), QStringLiteral(".xml"));
}

PartialUploadError::PartialUploadError(const FtpError& cause, QString delivered, QString missing)
    : FtpError(cause.message())
    , Delivered(std::move(delivered))
    , Missing(std::move(missing))
{
}

// The results file goes up first, so a certificate failure can only leave a partial delivery,
// never a certificate without its results. Uploaded runs before Close, so the progress step is
// shown even if closing then throws.
void UploadToClient(const FtpServer& Server, const FtpOptions& Options, const QString& File, const QString& Certificate,
                    const QString& ProjectID, const QString& LabSampleID, const std::function<void()>& Uploaded)
{
    FtpTransfer ftp(Server, Options);
    ftp.Open();
    const FtpFolder folder = ClientResultsFolder();
    const QString resultName = RemoteResultName(LabSampleID);
    ftp.Upload(File, folder, resultName);
    // A certificate path that is empty or names no regular file is skipped without a word.
    if (!Certificate.isEmpty() && QFileInfo(Certificate).isFile()) {
        const QString certificateName = CertificateMailName(ProjectID, LabSampleID);
        try {
            ftp.Upload(Certificate, folder, certificateName);
        } catch (const FtpError& e) {
            // The client's side loads the results file without waiting for
            // the certificate: the lab must know that the client has it.
            throw PartialUploadError(e, resultName, certificateName);
        }
    }
    if (Uploaded)
        Uploaded();
    // An exception from an upload leaves this call unmade; the transfer object is then only
    // destroyed.
    ftp.Close();
}

// E-mail attaches the file and the certificate and never calls Uploaded. FTP uses the client's
// server under the laboratory's TLS setting.
void TransferDelivery(const SDelivery& Delivery, const SSettings& Settings, const MailTransport& Transport,
                      const FtpOptions& FtpTransferOptions, const std::function<void()>& Uploaded)
{
    const TLabData& data = Delivery.LabData;
    if (Delivery.Method == DeliveryMethod::Email) {
        SendEmail(Settings, Transport, data.ProjectID, Delivery.LabSampleID, Delivery.Client.LabEmail.trimmed(),
                  LabMailboxSender(Settings), Delivery.Choices.ReadReceipt, DeliverySubject(data),
                  DeliveryEmailBody(data, Settings), Delivery.File, Delivery.Certificate);
        return;
    }
    UploadToClient(ClientFtpServer(Delivery.Client, Settings.FtpRequireTLS), FtpTransferOptions, Delivery.File,
                   Delivery.Certificate, data.ProjectID, Delivery.LabSampleID, Uploaded);
}

QString PartialDeliveryText(const PartialUploadError& Error)
{
    return QStringLiteral(
               "The results file \"%1\" was delivered to the client's FTP server, but the certificate "
               "\"%2\" was not:\n\n%3\n\nNo notice was sent, and \"Date Analysis Sent\" was put back. "
               "Sending again replaces the results file on the server.")
        .arg(Error.Delivered, Error.Missing, Error.message());
}

QStringList SendDeliveryMessages(const SDelivery& Delivery, const SSettings& Settings, const MailTransport& Transport,
                                 const HttpGetOptions& SmsOptions, const std::function<void()>& Notified)
{
    const TLabData& data = Delivery.LabData;
    QStringList unsent;
    try {
        // The result is ignored: a refused SMS has already been shown, and only a MailError is
        // recorded here.
        SendClientNotification(Delivery.Choices, data, Delivery.Client, Settings, Transport, SmsOptions);
    } catch (const MailError& e) {
        unsent << QStringLiteral("Client notification: ") + e.message();
    }
    // Notified runs even after the client notification failed, so the bar still moves.
    if (Notified)
        Notified();
    // By e-mail the delivery message itself already went to the same lab-results address, so only
    // FTP sends this notice.
    if (Delivery.Method == DeliveryMethod::FTP) {
        try {
            SendEmail(Settings, Transport, data.ProjectID, Delivery.LabSampleID, Delivery.Client.LabEmail.trimmed(),
                      LabMailboxSender(Settings), Delivery.Choices.ReadReceipt, DeliverySubject(data),
                      CompletionNoticeBody(data, Settings), QString(), QString());
        } catch (const MailError& e) {
            unsent << QStringLiteral("Completion notice: ") + e.message();
        }
    }
    return unsent;
}

}  // namespace orvo
