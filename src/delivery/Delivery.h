// Delivering a lab analysis to its client: by e-mail to the client's
// lab-results address, or by FTP into "ORVO/LabResults" beside the login
// folder of the client's account. What is checked before anything is stored,
// where the file that goes out is written, the delivery messages and the
// upload. The editor's Email and FTP actions put these together.
#pragma once

#include "data/LabData.h"
#include "data/ListRecords.h"
#include "data/SSettings.h"
#include "delivery/ClientNotification.h"
#include "platform/FtpTransfer.h"
#include "platform/MailTransport.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvo {

enum class DeliveryMethod { Email, FTP };

inline constexpr const char* kSendValidationText =
    "Validation errors have been detected in the data. These errors must be corrected before the analysis can be sent.";
inline constexpr const char* kSendValidationCaption = "Data Can Not Be Validated";
inline constexpr const char* kDeliveryFailedText = "Unable to send lab analysis.";
inline constexpr const char* kDeliverySentText = "Lab Analysis has been sent.";
inline constexpr const char* kDeliverySentCaption = "Success";
inline constexpr const char* kNoClientText = "A client must first be selected.";
inline constexpr const char* kNoLabEmailText = "The client has no email address for lab results.";
inline constexpr const char* kNoFtpServerText = "The client has no FTP server.";
inline constexpr const char* kNotAllMessagesSentText =
    "Lab Analysis has been sent, but not every message about it could be sent.";

// The action's own caption ("By Email", "By FTP"): the caption of the boxes
// that refuse a delivery or report a failed transfer.
QString DeliveryCaption(DeliveryMethod Method);
// The caption of "Unable to send lab analysis." (the FTP one as the program
// has always spelt it).
QString DeliveryFailureCaption(DeliveryMethod Method);

// Why the analysis cannot go to this client by this method: no client, no
// lab-results address (e-mail), no FTP server. Nothing when it can.
std::optional<QString> DeliveryRefusal(DeliveryMethod Method, const SCompanies* Client);

// The file that goes out, in the data folder's Temp folder: <key>.xml for
// e-mail, Lab_Result_<key>.xml for FTP, the key reduced to one safe name.
// Empty for an empty key.
QString DeliveryFilePath(const QString& DatastoreSetting, const QString& LabSampleID, DeliveryMethod Method);

// Makes the Temp folder (its owner's alone, 0700, also one made before) and,
// in place of any earlier file there, an empty file at path readable and
// writable by its owner alone (0600), for the delivery file to be written
// into: the client's results never lie open to others, not even while they
// are written. False when either cannot be made.
bool PrepareDeliveryFile(const QString& DatastoreSetting, const QString& File);

// The delivery e-mail and the FTP completion notice share the subject.
QString DeliverySubject(const TLabData& LabData);
QString DeliveryEmailBody(const TLabData& LabData, const SSettings& Settings);
QString CompletionNoticeBody(const TLabData& LabData, const SSettings& Settings);

// The delivered file's name on the client's server: <key>.xml, one safe name.
QString RemoteResultName(const QString& LabSampleID);

// The results file is on the client's server, and the client's side will
// load it, but the certificate that was to follow it is not: what() is the
// reason the certificate's upload failed.
class PartialUploadError : public FtpError {
public:
    PartialUploadError(const FtpError& cause, QString delivered, QString missing);
    QString Delivered;  // the remote name of the file on the server
    QString Missing;    // the remote name of the file that is not
};

// Over one connection, puts the file into the client's results folder under
// RemoteResultName and, when the certificate file exists, the certificate
// under CertificateMailName; the folders are never created. Uploaded runs
// after the uploads, before the connection is closed. Throws FtpError, and
// PartialUploadError once the file is on the server.
void UploadToClient(const FtpServer& Server, const FtpOptions& Options, const QString& File, const QString& Certificate,
                    const QString& ProjectID, const QString& LabSampleID, const std::function<void()>& Uploaded);

// What a delivery sends, once the analysis is stored and its file written.
struct SDelivery {
    DeliveryMethod Method = DeliveryMethod::Email;
    TLabData LabData;  // as stored, with the date sent
    QString LabSampleID;
    SCompanies Client;    // the selected client
    QString File;         // the analysis's file in the Temp folder
    QString Certificate;  // the stored certificate; empty or missing for none
    SNotificationChoices Choices;
};

// Hands the analysis to the client: by e-mail, the file and the certificate
// from the laboratory's mailbox to the client's lab-results address; by FTP,
// UploadToClient (Uploaded as there). Throws MailError or FtpError, and then
// the analysis has not reached the client, or PartialUploadError, and then
// only its results file has.
void TransferDelivery(const SDelivery& Delivery, const SSettings& Settings, const MailTransport& Transport,
                      const FtpOptions& FtpTransferOptions, const std::function<void()>& Uploaded);

// The box of a delivery whose results file reached the client's server
// while its certificate did not: what went, what did not and why, and what
// the failed delivery left behind.
QString PartialDeliveryText(const PartialUploadError& Error);

// The messages about a delivered analysis: the client notification of the
// choices, then, after an FTP upload, the completion notice to the client's
// lab-results address. Notified runs between the two. A message that could
// not be sent does not stop the next: each is named in the result, with its
// reason; empty when all went (a refused SMS has already been shown).
QStringList SendDeliveryMessages(const SDelivery& Delivery, const SSettings& Settings, const MailTransport& Transport,
                                 const HttpGetOptions& SmsOptions, const std::function<void()>& Notified);

}  // namespace orvo
