#include "data/PrivilegeLevel.h"

#include <algorithm>

namespace orvo {

QString LevelText(PrivilegeLevel level)
{
    switch (level) {
    case kAdministrator:
        return QStringLiteral("Administrator");
    case kPowerUser:
        return QStringLiteral("Power User");
    case kLimitedUser:
        return QStringLiteral("Limited User");
    case kGuestUser:
        return QStringLiteral("Guest User");
    default:
        return QString();
    }
}

QStringList LevelTexts()
{
    return {LevelText(kAdministrator), LevelText(kPowerUser), LevelText(kLimitedUser), LevelText(kGuestUser)};
}

PrivilegeLevel LevelFromText(const QString& text)
{
    for (PrivilegeLevel level = kAdministrator; level <= kGuestUser; ++level) {
        if (text == LevelText(level))
            return level;
    }
    // The lab editor offers these two for a restriction by level.
    if (text == QLatin1String("Normal User"))
        return kLimitedUser;
    if (text == QLatin1String("Restricted User"))
        return kGuestUser;
    return kUnknownLevel;
}

bool HasLabAccess(const TLabData& data, int personnelID, PrivilegeLevel level)
{
    const SLabAccessRights& rights = data.AccessRights;
    if (!rights.Restricted)
        return true;
    if (rights.RestrictionType == QLatin1String("Personnel")) {
        return std::any_of(rights.Personnel.begin(), rights.Personnel.end(),
                           [personnelID](const SPersonnel& p) { return p.PersonnelID == personnelID; });
    }
    return level <= LevelFromText(rights.RestrictionLevel);
}

}  // namespace orvo
