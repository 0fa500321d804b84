/*
 * Hashes a password into libsodium's text form with the interactive cost limits, and checks a
 * password against such a text. Both entry points first run the one-time library start-up. Its
 * result is kept in a static, so a failed start-up makes every later call throw, not only the
 * first.
 */
#include "platform/PasswordHash.h"

#include <sodium.h>

#include <stdexcept>

namespace orvo {

namespace {

void initSodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("The cryptography library could not be initialised.");
}

}  // namespace

QString HashPassword(const QString& password)
{
    initSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0) {
        throw std::runtime_error("Not enough memory to protect the password.");
    }
    return QString::fromLatin1(out);
}

bool VerifyPassword(const QString& storedHash, const QString& password)
{
    initSodium();
    const QByteArray hash = storedHash.toLatin1();
    // Empty, overlong or non-Argon2 values are turned down before libsodium sees them, so a stored
    // plain-text password never matches, not even itself.
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES || !hash.startsWith("$argon2"))
        return false;
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), static_cast<unsigned long long>(utf8.size()))
           == 0;
}

}  // namespace orvo
