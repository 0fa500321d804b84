// The remembered login: AutoLogin.dat holds the user name and the password as
// two 260-byte fields (UTF-8 text ended by a zero byte), each written through
// AESFile as 17 enciphered blocks, 544 bytes in all. The key comes from the
// setting [Directories] CredentialKey.
#pragma once

#include "credentials/BlockCipher.h"

#include <QString>

#include <optional>
#include <stdexcept>

namespace orvo {

constexpr int kCredentialFieldSize = 260;
constexpr int kCredentialFileSize = 2 * (kCredentialFieldSize / kCipherBlockSize + 1) * kCipherBlockSize;

// The key every installation uses until CredentialKey is set otherwise.
inline const QString kDefaultCredentialKey = QStringLiteral("4F2B6D1953A7C83E");

struct Credentials {
    QString Username;
    QString Password;
};

class CredentialKeyError : public std::runtime_error {
public:
    CredentialKeyError();
    QString message() const { return QString::fromUtf8(what()); }
};

// 16 hexadecimal digits (either letter case, blanks around allowed): the first
// eight give the first key word, the last eight the second. Nothing for any
// other text.
std::optional<CipherKey> ParseCredentialKey(const QString& text);
// The same, throwing CredentialKeyError for a bad setting.
CipherKey CredentialKeyFromSetting(const QString& text);

// Reads the remembered credentials. Nothing when there are none to use: no
// file, a read-only one, a bad key, a file that cannot be opened, is too short
// or holds text that is not UTF-8. Except for a missing or read-only file,
// *problem then says why, for the caller to show or log; the login dialog is
// the answer in every case.
std::optional<Credentials> ReadCredentialFile(const QString& path, const QString& keySetting,
                                              QString* problem = nullptr);

// Remembers credentials in a new file at path, created with owner-only
// permissions and moved into place whole. An existing file is never replaced.
// False, with the reason in *problem, when nothing was remembered: the file
// exists, the key is bad, a text is longer than 259 bytes of UTF-8 or holds a
// zero character, or the file cannot be written.
bool WriteCredentialFile(const QString& path, const QString& keySetting, const Credentials& credentials,
                         QString* problem = nullptr);

}  // namespace orvo
