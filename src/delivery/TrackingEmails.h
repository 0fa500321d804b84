// The four tracking e-mails that tell a client how its sample moves through the
// laboratory: stored, disposed, received, analysed. Each goes from the
// laboratory's return address (LabUsername) to the client's lab-results
// address, without read receipt or attachment.
#pragma once

#include "data/LabData.h"
#include "data/ListRecords.h"
#include "data/SSettings.h"
#include "platform/MailTransport.h"

#include <QString>

#include <vector>

namespace orvo {

struct STrackingEmail {
    QString Subject;
    QString Body;
};

// The messages as sent, from the analysis as last stored by the editor.
STrackingEmail SampleStoredEmail(const TLabData& LabData, const SSettings& Settings,
                                 const TStoragePeriods& StoragePeriods);
STrackingEmail SampleDisposedEmail(const TLabData& LabData, const SSettings& Settings);
STrackingEmail SampleReceivedEmail(const TLabData& LabData, const SSettings& Settings);
STrackingEmail SampleAnalysedEmail(const TLabData& LabData, const SSettings& Settings);

// A storage period as the stored-sample e-mail and the tracking grid's cell
// show it: the period and its units ("30 days").
QString StoragePeriodCellText(const SStoragePeriods& Period);
// The storage-period cell's text of the last entry with that PeriodID; empty
// when none has it.
QString StoragePeriodText(const TStoragePeriods& StoragePeriods, int PeriodID);

// Each sends its message to Client.LabEmail; a failed transfer is thrown
// (MailError) to the caller.
void NotifySampleStored(const TLabData& LabData, const SCompanies& Client, const SSettings& Settings,
                        const TStoragePeriods& StoragePeriods, const MailTransport& Transport);
void NotifySampleDisposed(const TLabData& LabData, const SCompanies& Client, const SSettings& Settings,
                          const MailTransport& Transport);
void NotifySampleReceived(const TLabData& LabData, const SCompanies& Client, const SSettings& Settings,
                          const MailTransport& Transport);
void NotifySampleAnalysed(const TLabData& LabData, const SCompanies& Client, const SSettings& Settings,
                          const MailTransport& Transport);

// The editor's change flags that decide which tracking e-mails a save sends.
struct STrackingChanges {
    bool StoredChanged = false;
    bool DisposedChanged = false;
    bool ReceivedChanged = false;
    bool AnalysedChanged = false;
};

// A tracking e-mail that did not go, and why.
struct STrackingEmailFailure {
    QString Subject;
    QString Reason;
};

// Sends the e-mails of the set flags in the fixed order stored, disposed,
// received, analysed. The analysis is stored by then, so one message that
// cannot be sent does not keep the others back: each is tried, and the ones
// that failed are returned in that order.
std::vector<STrackingEmailFailure> SendTrackingEmails(const STrackingChanges& Changes, const TLabData& LabData,
                                                      const SCompanies& Client, const SSettings& Settings,
                                                      const TStoragePeriods& StoragePeriods,
                                                      const MailTransport& Transport);

inline constexpr const char* kTrackingEmailsNotSentCaption = "Tracking E-mails Not Sent";
// The one message that names the e-mails that did not go, each with its reason.
QString TrackingEmailsNotSentText(const std::vector<STrackingEmailFailure>& Failures);

}  // namespace orvo
