/*
 * Checks login entries against the personnel list and builds the first administrator. Passwords
 * are compared with VerifyPassword and stored through HashPassword.
 */
#include "app/Login.h"

#include "platform/PasswordHash.h"

#include <algorithm>

namespace orvo {

const char* const kLoginFailedText = "The username or password entered is incorrect.";
const char* const kLoginFailedCaption = "Login Failed";

std::optional<LoginMatch> FindLogin(const TPersonnel& personnel, const QString& username, const QString& password)
{
    if (username.isEmpty())
        return std::nullopt;
    std::optional<LoginMatch> match;
    for (const SPersonnel& person : personnel) {
        if (person.Username != username || !IsPersonLevel(person.Type))
            continue;
        // The loop does not stop at a match, so a later matching entry replaces an earlier one.
        if (VerifyPassword(person.Password, password))
            match = LoginMatch{person.PersonnelID, person.Type};
    }
    return match;
}

SPersonnel MakeAdministrator(const TPersonnel& personnel, const QString& firstName, const QString& lastName,
                             const QString& username, const QString& password)
{
    int next = 1;
    // One past the highest ID, starting from 1: an empty list gives 1, and IDs 3 and 7 give 8.
    for (const SPersonnel& person : personnel)
        next = std::max(next, person.PersonnelID + 1);
    SPersonnel admin;
    admin.PersonnelID = next;
    admin.FirstName = firstName;
    admin.LastName = lastName;
    admin.Username = username;
    admin.Password = HashPassword(password);
    admin.Type = PrivilegeLevel::Administrator;
    return admin;
}

}  // namespace orvo
