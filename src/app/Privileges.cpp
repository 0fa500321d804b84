/*
 * Decides which main-window actions are enabled for a privilege level from one fixed table that
 * pairs each action name with a rule, and adds the refusal box to the lab-access check.
 * MainWindowActionNames and CommandEnabled read the same table, so the names listed and the names
 * that have rules stay in step. The table is constexpr and the name list is built once, so no call
 * changes what later calls see.
 */
#include "app/Privileges.h"

#include "platform/Prompt.h"

#include <algorithm>
#include <array>

namespace orvo {

namespace {

// The test CommandEnabled applies: each Below rule compares the level with the named
// PrivilegeLevel using <, and AdministratorOnly needs equality.
enum class Rule {
    Always,
    CatalogueNotEmpty,
    BelowGuest,      // Limited User and above
    BelowLimited,    // Power User and above
    BelowPowerUser,  // Administrator and above
    AdministratorOnly,
};

// name is a string literal with static storage, read as Latin-1 both when listed and when
// compared.
struct ActionRule {
    const char* name;
    Rule rule;
};

// The update rules of the main window's actions, in menu order.
constexpr std::array kActionRules{
    ActionRule{"FileNew1", Rule::Always},
    ActionRule{"FileOpen1", Rule::CatalogueNotEmpty},
    ActionRule{"FileCopy", Rule::BelowGuest},
    ActionRule{"FileDeleteLabResult", Rule::CatalogueNotEmpty},
    ActionRule{"FileDeleteImportScript", Rule::BelowLimited},
    ActionRule{"ImportExcelLabResult", Rule::BelowGuest},
    ActionRule{"FileImportXMLResult", Rule::BelowGuest},
    ActionRule{"ImportRegulation", Rule::BelowLimited},
    ActionRule{"ImportXMLLists", Rule::BelowGuest},
    ActionRule{"FileExport", Rule::BelowGuest},
    ActionRule{"FilePreferences", Rule::AdministratorOnly},
    ActionRule{"FileExit1", Rule::Always},
    // Differs from Preferences' rule only for NotLoggedIn.
    ActionRule{"EditPersonnel", Rule::BelowPowerUser},
    ActionRule{"EditClients", Rule::BelowLimited},
    ActionRule{"EditRegulations", Rule::BelowLimited},
    ActionRule{"EditRegLimits", Rule::BelowLimited},
    ActionRule{"EditCriteriaLimits", Rule::BelowLimited},
    ActionRule{"EditParameters", Rule::BelowLimited},
    ActionRule{"EditParameterGroups", Rule::BelowLimited},
    ActionRule{"EditAnalysisMethods", Rule::BelowLimited},
    ActionRule{"EditContainers", Rule::BelowLimited},
    ActionRule{"EditDescriptors", Rule::BelowLimited},
    ActionRule{"EditDisposalMethods", Rule::BelowLimited},
    ActionRule{"EditPrepMethods", Rule::BelowLimited},
    ActionRule{"EditShipping", Rule::BelowLimited},
    ActionRule{"EditShippingMethods", Rule::BelowLimited},
    ActionRule{"EditStorageLocations", Rule::BelowLimited},
    ActionRule{"EditStoragePeriods", Rule::BelowLimited},
    ActionRule{"ContentsAction", Rule::Always},
    ActionRule{"SupportAction", Rule::Always},
    ActionRule{"UpdateAction", Rule::Always},
    ActionRule{"HelpAbout1", Rule::Always},
};

}  // namespace

void ShowNoAccessRights()
{
    ShowMessage(QString::fromLatin1(kNoAccessRightsText), QString::fromLatin1(kNoAccessRightsCaption));
}

bool CheckLabAccess(const TLabData& data, int personnelID, PrivilegeLevel level)
{
    if (HasLabAccess(data, personnelID, level))
        return true;
    ShowNoAccessRights();
    return false;
}

const QStringList& MainWindowActionNames()
{
    // Built on the first call only, as a function-local static, so every caller gets a reference
    // to the same list, in table order, valid for the rest of the run.
    static const QStringList names = [] {
        QStringList list;
        for (const ActionRule& entry : kActionRules)
            list << QString::fromLatin1(entry.name);
        return list;
    }();
    return names;
}

bool CommandEnabled(const QString& actionName, PrivilegeLevel level, int catalogueCount)
{
    // A linear, case-sensitive search that needs the whole name to match: "fileopen1" finds no
    // entry and so is enabled.
    const auto it = std::find_if(kActionRules.begin(), kActionRules.end(), [&actionName](const ActionRule& entry) {
        return actionName == QLatin1String(entry.name);
    });
    if (it == kActionRules.end())
        return true;
    switch (it->rule) {
    case Rule::Always:
        return true;
    // FileOpen1 with catalogueCount 0 gives false and with 3 gives true, whatever the level.
    case Rule::CatalogueNotEmpty:
        return catalogueCount != 0;
    case Rule::BelowGuest:
        return level < PrivilegeLevel::GuestUser;
    case Rule::BelowLimited:
        return level < PrivilegeLevel::LimitedUser;
    case Rule::BelowPowerUser:
        return level < PrivilegeLevel::PowerUser;
    case Rule::AdministratorOnly:
        return level == PrivilegeLevel::Administrator;
    }
    // Reached only if the rule holds a value outside the enumerators; it keeps every path
    // returning.
    return true;
}

}  // namespace orvo
