// Privilege levels: a person's level, the number stored for it, its texts,
// and the rule that says who may reach a restricted lab analysis.
#pragma once

#include <QString>
#include <QStringList>

namespace orvo {

struct TLabData;

// A person's privilege level. A lower level grants more, so levels compare as
// their numbers do. A type of its own, so that a level and a person's ID can
// never stand in each other's place.
enum class PrivilegeLevel : int {
    NotLoggedIn = -1,  // what the main window holds until somebody is logged in
    Administrator = 0,
    PowerUser = 1,
    LimitedUser = 2,
    GuestUser = 3,
    Unknown = 4,  // a level text outside the known ones: below every person
};

// The level a stored number stands for (the personnel table's type column,
// the position in the personnel editor's list of user types), and back. A
// number outside the known levels is kept as it is, so that a list saved
// unchanged writes back what it read; IsPersonLevel refuses it.
constexpr PrivilegeLevel LevelFromNumber(int number)
{
    return static_cast<PrivilegeLevel>(number);
}
constexpr int LevelNumber(PrivilegeLevel level)
{
    return static_cast<int>(level);
}

// The person ID the main window holds until somebody is logged in.
inline constexpr int kNoPerson = -1;

// Whether a person of this level may log in and be stored: Administrator to
// Guest User.
constexpr bool IsPersonLevel(PrivilegeLevel level)
{
    return level >= PrivilegeLevel::Administrator && level <= PrivilegeLevel::GuestUser;
}

// "Administrator", "Power User", "Limited User", "Guest User"; empty for any
// other level.
QString LevelText(PrivilegeLevel level);
// The four level texts, Administrator first.
QStringList LevelTexts();

// The level whose text equals the given one exactly (letter case included).
// The lab editor's own texts "Normal User" and "Restricted User" stand for
// Limited User and Guest User. Any other text, the empty one included, gives
// Unknown.
PrivilegeLevel LevelFromText(const QString& text);

// Whether the logged-in person may open, delete, copy or export the analysis;
// `data` must carry its access rights (details loaded).
bool HasLabAccess(const TLabData& data, int personnelID, PrivilegeLevel level);

}  // namespace orvo
