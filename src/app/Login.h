// Who may log in: the personnel list's user names and password hashes, and the
// first administrator of an empty personnel list.
#pragma once

#include "data/ListRecords.h"
#include "data/PrivilegeLevel.h"

#include <QString>

#include <optional>

namespace orvo {

struct LoginMatch {
    int PersonnelID = kNoPerson;
    PrivilegeLevel PersonnelType = PrivilegeLevel::NotLoggedIn;
};

// The person whose user name equals the given one exactly (letter case counts)
// and whose stored hash matches the password; when several match, the last in
// the list. An empty user name never matches, and a person whose level is not
// a person's level (IsPersonLevel) cannot log in.
std::optional<LoginMatch> FindLogin(const TPersonnel& personnel, const QString& username, const QString& password);

// A new administrator with the next free ID and the password hashed.
SPersonnel MakeAdministrator(const TPersonnel& personnel, const QString& firstName, const QString& lastName,
                             const QString& username, const QString& password);

extern const char* const kLoginFailedText;     // "The username or password entered is incorrect."
extern const char* const kLoginFailedCaption;  // "Login Failed"

}  // namespace orvo
