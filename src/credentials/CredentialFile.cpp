/*
 * Reads and writes the remembered login through AESFile, checking the key setting first and
 * reporting failures as text through an optional out-parameter. Each credential is a fixed field
 * padded with random bytes, stored as 272 enciphered bytes, and decoded back to text up to its
 * zero byte. Writing goes to a private temporary file that is moved into place only after both
 * fields were written in full. The raw password field is wiped on every path once it has been
 * filled.
 */
#include "credentials/CredentialFile.h"

#include "credentials/AESFile.h"
#include "platform/Folders.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <sodium.h>

#include <array>
#include <cstring>

namespace orvo {

namespace {

using Field = std::array<char, kCredentialFieldSize>;

// 260 rounded to AESFile's block count: (260 / 16 + 1) * 16 = 17 * 16 = 272 bytes per field as
// stored.
constexpr std::size_t kStoredFieldSize = (kCredentialFieldSize / kCipherBlockSize + 1) * kCipherBlockSize;

QString DamagedText(const QString& path)
{
    return QStringLiteral("The auto-login file %1 is damaged.").arg(path);
}

void Tell(QString* problem, const QString& text)
{
    if (problem)
        *problem = text;
}

// The text up to the first zero byte (the whole field when there is none).
std::optional<QString> FieldText(const Field& field)
{
    const void* zero = std::memchr(field.data(), 0, field.size());
    // With no zero byte, all 260 bytes are taken as text.
    const qsizetype length = zero ? static_cast<const char*>(zero) - field.data() : qsizetype(field.size());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(field.data(), length));
    // A stateless decoder reports invalid UTF-8 as an error, which the caller treats as a damaged
    // file.
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

// The text, a zero byte, and random bytes after it, so that nothing of the
// field but its text is predictable.
bool FillField(Field& field, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // At most 259 bytes are allowed, leaving room for the ending zero; an inner zero would cut the
    // text short when it is read back.
    if (bytes.size() >= kCredentialFieldSize || bytes.contains('\0'))
        return false;
    randombytes_buf(field.data(), field.size());
    std::memcpy(field.data(), bytes.constData(), std::size_t(bytes.size()));
    field[std::size_t(bytes.size())] = 0;
    return true;
}

}  // namespace

CredentialKeyError::CredentialKeyError()
    : std::runtime_error(
        "The credential key in Settings.ini ([Directories] CredentialKey) must be "
        "16 hexadecimal digits.")
{
}

std::optional<CipherKey> ParseCredentialKey(const QString& text)
{
    const QString digits = text.trimmed();
    // Length is checked after trimming, so blanks around the digits are allowed but blanks between
    // them are not.
    if (digits.size() != 16)
        return std::nullopt;
    // Each character is checked first, so only plain hexadecimal digits reach toUInt.
    for (QChar c : digits) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')))
            return std::nullopt;
    }
    bool okFirst = false;
    bool okSecond = false;
    // For "0123456789abcdef", the first word is 0x01234567 and the second is 0x89abcdef.
    const std::uint32_t first = digits.left(8).toUInt(&okFirst, 16);
    const std::uint32_t second = digits.mid(8).toUInt(&okSecond, 16);
    if (!okFirst || !okSecond)
        return std::nullopt;
    return CipherKey{first, second};
}

CipherKey CredentialKeyFromSetting(const QString& text)
{
    const std::optional<CipherKey> key = ParseCredentialKey(text);
    if (!key)
        throw CredentialKeyError();
    return *key;
}

std::optional<Credentials> ReadCredentialFile(const QString& path, const QString& keySetting, QString* problem)
{
    const QFileInfo info(path);
    // A missing or read-only file just means there is no remembered login, and no problem text is
    // set.
    if (!info.exists() || !info.isWritable())
        return std::nullopt;
    const std::optional<CipherKey> key = ParseCredentialKey(keySetting);
    if (!key) {
        Tell(problem, QString::fromUtf8(CredentialKeyError().what()));
        return std::nullopt;
    }

    AESFile file;
    file.SetKey(key->first, key->second);
    if (!file.Open(path, FileAccess::Read)) {
        Tell(problem, QStringLiteral("The auto-login file %1 cannot be opened.").arg(path));
        return std::nullopt;
    }
    Field user{};
    Field password{};
    const std::size_t gotUser = file.Read(user.data(), user.size());
    const std::size_t gotPassword = file.Read(password.data(), password.size());
    file.Close();

    const std::optional<QString> userText = FieldText(user);
    const std::optional<QString> passwordText = FieldText(password);
    sodium_memzero(password.data(), password.size());
    // Each Read reports file bytes, so anything under 272 for a field means the file was too
    // short.
    if (gotUser < kStoredFieldSize || gotPassword < kStoredFieldSize || !userText || !passwordText) {
        Tell(problem, DamagedText(path));
        return std::nullopt;
    }
    return Credentials{*userText, *passwordText};
}

bool WriteCredentialFile(const QString& path, const QString& keySetting, const Credentials& credentials,
                         QString* problem)
{
    // exists follows links, so a link whose target is missing is caught by isSymLink instead.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        Tell(problem, QStringLiteral("Auto-login data already exists in %1.").arg(path));
        return false;
    }
    const std::optional<CipherKey> key = ParseCredentialKey(keySetting);
    if (!key) {
        Tell(problem, QString::fromUtf8(CredentialKeyError().what()));
        return false;
    }
    // Initialising libsodium here lets FillField draw its random padding.
    if (sodium_init() < 0) {
        Tell(problem, QStringLiteral("Unable to write to ") + path);
        return false;
    }
    Field user{};
    Field password{};
    const bool fits = FillField(user, credentials.Username) && FillField(password, credentials.Password);
    if (!fits) {
        sodium_memzero(password.data(), password.size());
        Tell(problem, QStringLiteral("The user name or password is too long to be remembered."));
        return false;
    }

    const QString writeError = QStringLiteral("Unable to write to ") + path;
    // The folder is made first; AESFile never creates files, so the temporary file must exist
    // before Open.
    const QString temp = EnsureFolder(QFileInfo(path).absolutePath()) ? CreatePrivateTempFile(path) : QString();
    if (temp.isEmpty()) {
        sodium_memzero(password.data(), password.size());
        Tell(problem, writeError);
        return false;
    }
    AESFile file;
    file.SetKey(key->first, key->second);
    bool ok = file.Open(temp, FileAccess::ReadWrite);
    // Each 260-byte field must reach the file as all 272 enciphered bytes.
    ok = ok && file.Write(user.data(), user.size()) == kStoredFieldSize;
    ok = ok && file.Write(password.data(), password.size()) == kStoredFieldSize;
    file.Close();
    sodium_memzero(password.data(), password.size());
    if (!ok) {
        // The partly written temporary file is removed so that no partial file is left behind.
        QFile::remove(temp);
        Tell(problem, writeError);
        return false;
    }
    // A file that appeared meanwhile wins; ours is dropped.
    if (!MoveFileIntoPlace(temp, path, ExistingFile::Keep)) {
        Tell(problem, writeError);
        return false;
    }
    return true;
}

}  // namespace orvo
