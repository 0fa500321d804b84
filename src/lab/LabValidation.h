// The rules an analysis must pass before the lab editor saves it, and the
// further rules that apply while it is being sent to the client.
#pragma once

#include "data/LabData.h"
#include "data/ORVOLists.h"
#include "data/PrivilegeLevel.h"
#include "data/SSettings.h"

#include <QLocale>
#include <QString>
#include <QStringList>

namespace orvo {

inline constexpr const char* kInvalidDataText =
    "The data has not been entered correctly. Check the validation results.";
inline constexpr const char* kInvalidDataCaption = "Invalid Data";
inline constexpr const char* kValidatedText = "No validation errors have been detected in the data.";
inline constexpr const char* kValidatedCaption = "Data Has Been Validated";
inline constexpr const char* kNotSavedText = "The lab analysis has not been saved. Save it now?";
inline constexpr const char* kNotSavedCaption = "Not Saved";
inline constexpr const char* kAccessLostText =
    "After this save you will no longer have access rights to this lab analysis: you can not open it again, and "
    "only a person who has access can change that. Save it anyway?";
inline constexpr const char* kAccessLostCaption = "Access Rights";

// The entries the rules look at, as the editor shows them.
struct LabEntries {
    QString LabReferenceID;
    QString Client;  // the client drop-down's text
    QString ProjectID;
    QString SampleNumber;
    QString Matrix;
    QString Parameters;    // the parameter selection's text
    QString DateAnalysed;  // the tracking grid's text
    QString ClientEmail;   // the client grid's "Email:" value
    // Restricted to personnel, with nobody listed: nobody could open it.
    bool RestrictedToNobody = false;
};

inline constexpr const char* kRestrictedToNobodyText = "No Personnel have been specified for the restriction.";

// The messages of the failed rules, in rule order; empty when all pass.
// "Empty" means no characters: a blank passes. The six saving rules and the
// restriction rule always apply, the five sending rules only when `sendMode`
// is set.
QStringList ValidateLabEntries(const LabEntries& entries, const SSettings& settings, bool sendMode);

// Restricted to personnel with nobody listed.
bool RestrictedToNobody(const SLabAccessRights& rights);

// Whether saving `next` over `stored` takes away the access of the person
// saving: the stored rights let them in, the new ones do not. Once they are
// out, a later save changes nothing for them.
bool SaveLosesAccess(const TLabData& stored, const TLabData& next, int personnelID, PrivilegeLevel level);

// The entries a stored record shows: the client is the last one with the
// record's ClientID (none: no client, no e-mail); a DateAnalysed of 0 or less
// is no date.
LabEntries LabEntriesOf(const TLabData& data, const TCompanies& clients, const QLocale& locale = QLocale());

QStringList ValidateLabData(const TLabData& data, const ORVOLists& lists, const SSettings& settings, bool sendMode,
                            const QLocale& locale = QLocale());

}  // namespace orvo
