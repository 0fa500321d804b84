/*
 * Turns a delivery method and a lab analysis into what sending it needs: captions, the reason a
 * send must stop, the local result file, the mail subject and bodies, and the remote file name.
 * UploadToClient then opens one FTP transfer and puts the result file, and the certificate when
 * one exists, into the client's results folder.
 */
#include "lab/Delivery.h"

#include "data/ClientFtpAccount.h"
#include "lab/MailTexts.h"
#include "lab/SendEmail.h"
#include "platform/Folders.h"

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

// The checks run in order, so a missing client is reported before a missing address. An address of
// only spaces counts as empty. No refusal (nullopt) lets the send go ahead.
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

QString DeliveryFilePath(const QString& DatastoreSetting, const QString& LabSampleID, DeliveryMethod Method)
{
    // An empty sample ID gives an empty path, so no file is named after nothing.
    if (LabSampleID.isEmpty())
        return QString();
    // Only FTP files get the prefix: sample S1 becomes Lab_Result_S1.xml for FTP and S1.xml for
    // email.
    const QString prefix = Method == DeliveryMethod::FTP ? QStringLiteral("Lab_Result_") : QString();
    return FileInFolder(TempFolder(DatastoreSetting), prefix + LabSampleID, QStringLiteral(".xml"));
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

// Differs from DeliveryEmailBody only in its first line, which says nothing of an attachment.
QString CompletionNoticeBody(const TLabData& LabData, const SSettings& Settings)
{
    return QStringLiteral("The following lab analysis has been completed:\n") + AnalysisLines(LabData)
        + LaboratoryBlock(Settings) + ConfidentialityNotice();
}

QString RemoteResultName(const QString& LabSampleID)
{
    return SafePathComponent(LabSampleID) + QStringLiteral(".xml");
}

void UploadToClient(const FtpServer& Server, const FtpOptions& Options, const QString& File,
                    const QString& Certificate, const QString& ProjectID, const QString& LabSampleID,
                    const std::function<void()>& Uploaded)
{
    FtpTransfer ftp(Server, Options);
    ftp.Open();
    const FtpFolder folder = ClientResultsFolder();
    ftp.Upload(File, folder, RemoteResultName(LabSampleID));
    // A certificate path that is empty, or that names no existing file, is skipped without error.
    if (!Certificate.isEmpty() && QFileInfo(Certificate).isFile())
        ftp.Upload(Certificate, folder, CertificateMailName(ProjectID, LabSampleID));
    // Uploaded runs after both uploads and before Close.
    if (Uploaded)
        Uploaded();
    ftp.Close();
}

}  // namespace orvo
