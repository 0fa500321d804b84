// The lab-analysis access check with its box, and which main-window command a
// person of a given level may run.
#pragma once

#include "data/PrivilegeLevel.h"

#include <QString>
#include <QStringList>

namespace orvo {

// The box shown when HasLabAccess refuses.
inline constexpr const char* kNoAccessRightsText = "You do not have access rights to this lab analysis.";
inline constexpr const char* kNoAccessRightsCaption = "No Access Rights";
void ShowNoAccessRights();
// HasLabAccess, showing the "No Access Rights" box when it refuses.
bool CheckLabAccess(const TLabData& data, int personnelID, PrivilegeLevel level);

// The names of the main window's actions, in menu order.
const QStringList& MainWindowActionNames();

// Whether the action may run for a person of `level` while the catalogue holds
// `catalogueCount` analyses. An action without a rule (New, Exit, the Help
// commands, and any name not in the list) is always enabled.
bool CommandEnabled(const QString& actionName, PrivilegeLevel level, int catalogueCount);

}  // namespace orvo
