/*
 * Checks an analysis before it is saved or sent. LabEntriesOf turns a stored record into the texts
 * the editor shows, ValidateLabEntries runs the rules over them and collects the failed messages,
 * and ValidateLabData chains the two. RestrictedToNobody and SaveLosesAccess guard access rights;
 * SaveLosesAccess compares HasLabAccess on the stored record with HasLabAccess on the new one.
 */
#include "lab/LabValidation.h"

#include "platform/DateText.h"

namespace orvo {

QStringList ValidateLabEntries(const LabEntries& entries, const SSettings& settings, bool sendMode)
{
    QStringList failed;
    // Each rule appends its message only when it fails, so the list follows the call order below;
    // reordering these calls reorders the messages the user sees.
    auto rule = [&failed](bool fails, const char* message) {
        if (fails)
            failed.append(QString::fromLatin1(message));
    };
    rule(entries.LabReferenceID.isEmpty(), "No Lab Reference ID has been specified.");
    rule(entries.Client.isEmpty(), "No Client has been specified.");
    rule(entries.ProjectID.isEmpty(), "No Project ID has been specified.");
    rule(entries.SampleNumber.isEmpty(), "No Sample Number has been specified.");
    rule(entries.Matrix.isEmpty(), "No Matrix has been specified.");
    rule(entries.Parameters.isEmpty(), "No Parameters have been specified.");
    rule(entries.RestrictedToNobody, kRestrictedToNobodyText);
    if (sendMode) {
        rule(entries.DateAnalysed.isEmpty(), "The Date Analysed has not been specified.");
        rule(entries.ClientEmail.isEmpty(), "The Client Email Address has not been specified.");
        rule(settings.CompanyName.isEmpty(), "The Laboratory Name has not been entered in Preferences.");
        rule(settings.Email.isEmpty(), "The Laboratory Email has not been entered in Preferences.");
        // A LabID of 0 counts as not entered, so sending needs a nonzero laboratory ID.
        rule(settings.LabID == 0, "The Laboratory ID has not been entered in Preferences.");
    }
    return failed;
}

bool RestrictedToNobody(const SLabAccessRights& rights)
{
    // All three conditions must hold: an unrestricted record, or a restriction of any other type,
    // never counts, even with an empty personnel list.
    return rights.Restricted && rights.RestrictionType == QLatin1String("Personnel") && rights.Personnel.empty();
}

bool SaveLosesAccess(const TLabData& stored, const TLabData& next, int personnelID, PrivilegeLevel level)
{
    return HasLabAccess(stored, personnelID, level) && !HasLabAccess(next, personnelID, level);
}

LabEntries LabEntriesOf(const TLabData& data, const TCompanies& clients, const QLocale& locale)
{
    LabEntries entries;
    entries.LabReferenceID = data.LabReferenceID;
    for (const SCompanies& client : clients) {
        if (client.CompanyID == data.ClientID) {
            entries.Client = client.CompanyName;
            entries.ClientEmail = client.Email;
        }
    }
    entries.ProjectID = data.ProjectID;
    entries.SampleNumber = data.SampleNumber;
    entries.Matrix = data.Matrix;
    entries.Parameters = data.Parameters;
    // Without a positive date the field stays empty, so in send mode the Date Analysed rule fails.
    if (data.DateAnalysed > 0)
        entries.DateAnalysed = ShortDateText(data.DateAnalysed, locale);
    entries.RestrictedToNobody = RestrictedToNobody(data.AccessRights);
    return entries;
}

QStringList ValidateLabData(const TLabData& data, const ORVOLists& lists, const SSettings& settings, bool sendMode,
                            const QLocale& locale)
{
    return ValidateLabEntries(LabEntriesOf(data, lists.Clients, locale), settings, sendMode);
}

}  // namespace orvo
