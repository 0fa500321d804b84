/*
 * Composes the four sample-tracking messages as subject-and-body pairs and sends them along one
 * shared path to the client's lab address. Each body starts with SampleLines for the analysis,
 * then adds the lines for its own step and the laboratory's company name. The Notify functions
 * compose and send one message and let a send failure propagate. SendTrackingEmails sends only the
 * flagged messages and collects failures instead of stopping, and TrackingEmailsNotSentText turns
 * that list into one text for the user.
 */
#include "delivery/TrackingEmails.h"

#include "delivery/MailTexts.h"
#include "delivery/SendEmail.h"
#include "platform/NumberText.h"

namespace orvo {

namespace {

// The "Container Size:" cell: an analysis stored without a size holds 0.
QString ContainerSizeText(double volume)
{
    // An exact 0 marks a missing size and becomes an empty cell. The Container line keeps its
    // separating spaces, so a missing size leaves two spaces before the units.
    return volume == 0 ? QString() : MailDecimalText(volume);
}

void Send(const STrackingEmail& email, const TLabData& LabData, const SCompanies& Client, const SSettings& Settings,
          const MailTransport& Transport)
{
    // Every tracking message passes the same false and two empty strings, together with its
    // ProjectID and LabSampleID. Nothing is caught here, so a failure from SendEmail reaches
    // whoever called Send.
    SendEmail(Settings, Transport, LabData.ProjectID, LabData.LabSampleID, Client.LabEmail, LabMailboxSender(Settings),
              false, email.Subject, email.Body, QString(), QString());
}

}  // namespace

QString StoragePeriodCellText(const SStoragePeriods& Period)
{
    // The number as ScreenNumberText renders it, one space, then Units as stored. Empty Units
    // still leave the trailing space.
    return ScreenNumberText(Period.StoragePeriod) + QLatin1Char(' ') + Period.Units;
}

QString StoragePeriodText(const TStoragePeriods& StoragePeriods, int PeriodID)
{
    QString text;
    // There is no break on a match, so a later entry with the same PeriodID replaces an earlier
    // one's text. An ID that no entry has leaves the Storage Period line blank.
    for (const SStoragePeriods& period : StoragePeriods)
        if (period.PeriodID == PeriodID)
            text = StoragePeriodCellText(period);
    return text;
}

STrackingEmail SampleStoredEmail(const TLabData& LabData, const SSettings& Settings,
                                 const TStoragePeriods& StoragePeriods)
{
    const STracking& t = LabData.Tracking;
    return {QStringLiteral("Lab sample stored"),
            SampleLines(LabData) + QStringLiteral("\n   Date Stored: ") + MailDateText(t.DateSampleStored)
                + QStringLiteral("\n   Storage Location: ") + t.StorageLocation
                + QStringLiteral("\n   Storage Period: ") + StoragePeriodText(StoragePeriods, t.StoragePeriodID)
                + QStringLiteral("\n   Laboratory: ") + Settings.CompanyName};
}

STrackingEmail SampleDisposedEmail(const TLabData& LabData, const SSettings& Settings)
{
    const STracking& t = LabData.Tracking;
    return {QStringLiteral("Lab sample disposed"), SampleLines(LabData) + QStringLiteral("\n   Date Disposed: ")
                                                       + MailDateText(t.DateSampleDisposed)
                                                       + QStringLiteral("\n   Disposal Method: ") + t.DisposalMethod
                                                       + QStringLiteral("\n   Laboratory: ") + Settings.CompanyName};
}

STrackingEmail SampleReceivedEmail(const TLabData& LabData, const SSettings& Settings)
{
    // The arrival temperature goes straight through MailDecimalText, so unlike the container size
    // a 0 is printed rather than left blank.
    return {QStringLiteral("Lab sample received"),
            SampleLines(LabData) + QStringLiteral("\n   Date Received: ")
                + MailDateText(LabData.Tracking.DateReceivedByLab) + QStringLiteral("\n   Laboratory: ")
                + Settings.CompanyName + QStringLiteral("\n   COC: ") + LabData.COC + QStringLiteral("\n   Container: ")
                + ContainerSizeText(LabData.ContainerVolume) + QLatin1Char(' ') + LabData.ContainerVolumeUnits
                + QLatin1Char(' ') + LabData.Container + QStringLiteral("\n   Preservative: ") + LabData.Preservative
                + QStringLiteral("\n   Arrival Temperature: ") + MailDecimalText(LabData.ArrivalTemperature)};
}

STrackingEmail SampleAnalysedEmail(const TLabData& LabData, const SSettings& Settings)
{
    return {QStringLiteral("Lab sample analysed"), SampleLines(LabData) + QStringLiteral("\n   Date Analysed: ")
                                                       + MailDateText(LabData.DateAnalysed)
                                                       + QStringLiteral("\n   Laboratory: ") + Settings.CompanyName};
}

void NotifySampleStored(const TLabData& LabData, const SCompanies& Client, const SSettings& Settings,
                        const TStoragePeriods& StoragePeriods, const MailTransport& Transport)
{
    Send(SampleStoredEmail(LabData, Settings, StoragePeriods), LabData, Client, Settings, Transport);
}

void NotifySampleDisposed(const TLabData& LabData, const SCompanies& Client, const SSettings& Settings,
                          const MailTransport& Transport)
{
    Send(SampleDisposedEmail(LabData, Settings), LabData, Client, Settings, Transport);
}

void NotifySampleReceived(const TLabData& LabData, const SCompanies& Client, const SSettings& Settings,
                          const MailTransport& Transport)
{
    Send(SampleReceivedEmail(LabData, Settings), LabData, Client, Settings, Transport);
}

void NotifySampleAnalysed(const TLabData& LabData, const SCompanies& Client, const SSettings& Settings,
                          const MailTransport& Transport)
{
    Send(SampleAnalysedEmail(LabData, Settings), LabData, Client, Settings, Transport);
}

std::vector<STrackingEmailFailure> SendTrackingEmails(const STrackingChanges& Changes, const TLabData& LabData,
                                                      const SCompanies& Client, const SSettings& Settings,
                                                      const TStoragePeriods& StoragePeriods,
                                                      const MailTransport& Transport)
{
    std::vector<STrackingEmailFailure> failures;
    // Each message is composed before send is entered, because its argument is built first. The
    // flag only decides whether the message goes out.
    auto send = [&](bool flagged, const STrackingEmail& email) {
        if (!flagged)
            return;
        // Only std::exception and its subclasses are caught and recorded. Any other thrown type
        // leaves the function and skips the messages still to come.
        try {
            Send(email, LabData, Client, Settings, Transport);
        } catch (const std::exception& e) {
            // The subject tells which message failed. A failed stored and analysed pair gives two
            // entries in that order.
            failures.push_back({email.Subject, QString::fromUtf8(e.what())});
        }
    };
    send(Changes.StoredChanged, SampleStoredEmail(LabData, Settings, StoragePeriods));
    send(Changes.DisposedChanged, SampleDisposedEmail(LabData, Settings));
    send(Changes.ReceivedChanged, SampleReceivedEmail(LabData, Settings));
    send(Changes.AnalysedChanged, SampleAnalysedEmail(LabData, Settings));
    return failures;
}

QString TrackingEmailsNotSentText(const std::vector<STrackingEmailFailure>& Failures)
{
    // An empty list yields this heading alone. Each failure adds its own line, such as "Lab sample
    // disposed: <reason>".
    QString text = QStringLiteral("The lab analysis has been saved, but these tracking e-mails could not be sent:");
    for (const STrackingEmailFailure& failure : Failures)
        text += QStringLiteral("\n") + failure.Subject + QStringLiteral(": ") + failure.Reason;
    return text;
}

}  // namespace orvo
