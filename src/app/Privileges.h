// Privilege levels, the lab-analysis access rule, and which main-window command
// a person of a given level may run.
#pragma once

#include "data/LabData.h"

#include <QString>
#include <QStringList>

namespace orvo {

// A person's privilege level; a lower number grants more. The main window
// holds -1 until somebody is logged in; a level text outside the known ones
// counts as 4, below every person.
using PrivilegeLevel = int;

inline constexpr PrivilegeLevel kNotLoggedIn = -1;
inline constexpr PrivilegeLevel kAdministrator = 0;
inline constexpr PrivilegeLevel kPowerUser = 1;
inline constexpr PrivilegeLevel kLimitedUser = 2;
inline constexpr PrivilegeLevel kGuestUser = 3;
inline constexpr PrivilegeLevel kUnknownLevel = 4;

// "Administrator", "Power User", "Limited User", "Guest User"; empty for any
// other level.
QString LevelText(PrivilegeLevel level);
// The four level texts, level 0 first.
QStringList LevelTexts();

// The level whose text equals the given one exactly (letter case included).
// The lab editor's own texts "Normal User" and "Restricted User" stand for
// levels 2 and 3. Any other text, the empty one included, gives 4.
PrivilegeLevel LevelFromText(const QString& text);

// Whether the logged-in person may open, delete, copy or export the analysis;
// `data` must carry its access rights (details loaded).
bool HasLabAccess(const TLabData& data, int personnelID, int personnelType);

// The box shown when HasLabAccess refuses.
inline constexpr const char* kNoAccessRightsText = "You do not have access rights to this lab analysis.";
inline constexpr const char* kNoAccessRightsCaption = "No Access Rights";
void ShowNoAccessRights();
// HasLabAccess, showing the "No Access Rights" box when it refuses.
bool CheckLabAccess(const TLabData& data, int personnelID, int personnelType);

// The names of the main window's actions, in menu order.
const QStringList& MainWindowActionNames();

// Whether the action may run for a person of `level` while the catalogue holds
// `catalogueCount` analyses. An action without a rule (New, Exit, the Help
// commands, and any name not in the list) is always enabled.
bool CommandEnabled(const QString& actionName, int level, int catalogueCount);

}  // namespace orvo
