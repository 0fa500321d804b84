// Privilege levels: a person's level, its texts, and the rule that says who
// may reach a restricted lab analysis.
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

// The person ID the main window holds until somebody is logged in.
inline constexpr int kNoPerson = -1;

// Whether a person of this level may log in and be stored: 0 to 3.
constexpr bool IsPersonLevel(PrivilegeLevel level)
{
    return level >= kAdministrator && level <= kGuestUser;
}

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
bool HasLabAccess(const TLabData& data, int personnelID, PrivilegeLevel level);

}  // namespace orvo
