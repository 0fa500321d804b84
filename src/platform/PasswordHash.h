// Login passwords are stored only as salted Argon2id hashes (libsodium).
#pragma once

#include <QString>

namespace orvo {

// A new salted hash of the password, in libsodium's self-describing text form.
QString HashPassword(const QString& password);

// True when the password matches the stored hash. Anything that is not a hash
// (an empty or a plain-text value) never matches.
bool VerifyPassword(const QString& storedHash, const QString& password);

}  // namespace orvo
