/*
 * Converts privilege levels to and from their display texts and decides whether a person may open
 * a lab analysis whose access is restricted. LevelText and LevelFromText are inverses over the
 * four person levels. HasLabAccess turns the restriction level, stored as text, back into a level
 * through LevelFromText before comparing.
 */
#include "data/PrivilegeLevel.h"

#include "data/LabData.h"

#include <algorithm>

namespace orvo {

namespace {

// The four levels a person can hold, Administrator first. Both the text list and the text look-up
// walk them in this order.
constexpr PrivilegeLevel kPersonLevels[] = {PrivilegeLevel::Administrator, PrivilegeLevel::PowerUser,
                                            PrivilegeLevel::LimitedUser, PrivilegeLevel::GuestUser};

}  // namespace

QString LevelText(PrivilegeLevel level)
{
    switch (level) {
    case PrivilegeLevel::Administrator:
        return QStringLiteral("Administrator");
    case PrivilegeLevel::PowerUser:
        return QStringLiteral("Power User");
    case PrivilegeLevel::LimitedUser:
        return QStringLiteral("Limited User");
    case PrivilegeLevel::GuestUser:
        return QStringLiteral("Guest User");
    default:
        return QString();
    }
}

QStringList LevelTexts()
{
    QStringList texts;
    for (const PrivilegeLevel level : kPersonLevels)
        texts << LevelText(level);
    return texts;
}

PrivilegeLevel LevelFromText(const QString& text)
{
    for (const PrivilegeLevel level : kPersonLevels) {
        if (text == LevelText(level))
            return level;
    }
    // The lab editor offers these two for a restriction by level.
    if (text == QLatin1String("Normal User"))
        return PrivilegeLevel::LimitedUser;
    if (text == QLatin1String("Restricted User"))
        return PrivilegeLevel::GuestUser;
    return PrivilegeLevel::Unknown;
}

bool HasLabAccess(const TLabData& data, int personnelID, PrivilegeLevel level)
{
    const SLabAccessRights& rights = data.AccessRights;
    if (!rights.Restricted)
        return true;
    // Only the exact text "Personnel" restricts by person. Any other restriction type is judged by
    // level.
    if (rights.RestrictionType == QLatin1String("Personnel")) {
        return std::any_of(rights.Personnel.begin(), rights.Personnel.end(),
                           [personnelID](const SPersonnel& p) { return p.PersonnelID == personnelID; });
    }
    // A lower level grants more. A Power User (1) passes a "Normal User" restriction (Limited
    // User, 2), but a Guest User (3) does not. An unreadable restriction text gives Unknown (4),
    // which every person level passes.
    return level <= LevelFromText(rights.RestrictionLevel);
}

}  // namespace orvo
