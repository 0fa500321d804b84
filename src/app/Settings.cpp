/*
 * Maps each SSettings member to a section and key through one table of pointers to members, so
 * reading and writing walk the same keys in the same order. Reading starts from DefaultSettings
 * and overwrites only keys that are present and readable; writing opens the existing file so its
 * other lines survive, sets every entry as text and saves. A database password change under way is
 * kept as two extra keys beside Password in Directories, each set or cleared in one save.
 */
#include "app/Settings.h"

#include "credentials/CredentialFile.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"

#include <QFileInfo>

#include <limits>
#include <variant>

namespace orvo {

namespace {

using Member = std::variant<QString SSettings::*, int SSettings::*, bool SSettings::*>;

// The variant's alternative decides how the text is read and written: as is for QString, as an
// integer for int, as an integer tested against 0 for bool.
struct Entry {
    const char* section;
    const char* key;
    Member member;
};

// The order in which both the reader and the writer go through the file.
const Entry kEntries[] = {
    {"Directories", "Database", &SSettings::Database},
    {"Directories", "Datastore", &SSettings::Datastore},
    {"Directories", "Password", &SSettings::DatabasePassword},
    {"Directories", "CredentialKey", &SSettings::CredentialKey},
    {"Results", "ForceUnique", &SSettings::ForceUnique},
    {"Results", "NonDetect", &SSettings::NonDetect},
    {"Results", "HighlightColor", &SSettings::HighlightColor},
    {"Defaults", "RegID", &SSettings::RegID},
    {"Defaults", "LimitID", &SSettings::LimitID},
    {"Defaults", "ShowBtnText", &SSettings::ShowBtnText},
    {"Internet", "Host", &SSettings::Host},
    {"Internet", "Port", &SSettings::Port},
    {"Internet", "Username", &SSettings::Username},
    {"Internet", "Password", &SSettings::Password},
    {"Internet", "UseTLS", &SSettings::UseTLS},
    {"Internet", "LabHost", &SSettings::LabHost},
    {"Internet", "LabPort", &SSettings::LabPort},
    {"Internet", "LabUsername", &SSettings::LabUsername},
    {"Internet", "LabPassword", &SSettings::LabPassword},
    {"Internet", "LabUseTLS", &SSettings::LabUseTLS},
    {"Internet", "FtpRequireTLS", &SSettings::FtpRequireTLS},
    {"Company", "CompanyName", &SSettings::CompanyName},
    {"Company", "LabID", &SSettings::LabID},
    {"Company", "ContactName", &SSettings::ContactName},
    {"Company", "Phone", &SSettings::Phone},
    {"Company", "Fax", &SSettings::Fax},
    {"Company", "CountryCode", &SSettings::CountryCode},
    {"Company", "Email", &SSettings::Email},
    {"Company", "Street1", &SSettings::Street1},
    {"Company", "Street2", &SSettings::Street2},
    {"Company", "City", &SSettings::City},
    {"Company", "State", &SSettings::State},
    {"Company", "Country", &SSettings::Country},
    {"Company", "PostalCode", &SSettings::PostalCode},
    {"SMS", "Host", &SSettings::SmsHost},
    {"SMS", "Key", &SSettings::SmsKey},
    {"SMS", "Secret", &SSettings::SmsSecret},
    {"SMS", "From", &SSettings::SmsFrom},
};

// Where a password change under way is recorded; the old password is the
// Password key of the same section.
const char kChangeSection[] = "Directories";
// A non-empty PasswordChangeFile value is what marks a change as under way.
const char kChangeFileKey[] = "PasswordChangeFile";
const char kChangeToKey[] = "PasswordChangeTo";

// Reads the settings file for an edit; a file that exists but cannot be read
// is not written over, since its other lines would be lost.
IniFile OpenForEdit(const QString& path)
{
    // An IniError becomes SettingsWriteError, so callers catch one type for a failed read or a
    // failed write.
    try {
        return IniFile(path);
    } catch (const IniError&) {
        throw SettingsWriteError(path);
    }
}

void Save(const IniFile& ini, const QString& path)
{
    // The folder is made first, so a first write into a new data folder can succeed.
    if (!EnsureFolder(QFileInfo(path).absolutePath()))
        throw SettingsWriteError(path);
    try {
        ini.save();
    } catch (const IniError&) {
        throw SettingsWriteError(path);
    }
}

// The value of an ASCII hexadecimal digit of either case, or -1; callers also reject values at or
// above their base, so this serves decimal too.
int HexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

void ReadEntry(const IniFile& ini, const Entry& entry, SSettings& s)
{
    const std::optional<QString> text = ini.value(QLatin1StringView(entry.section), QLatin1StringView(entry.key));
    if (!text)
        return;  // the default stays
    // s is not const, so decltype gives a plain reference and removing it leaves QString, int or
    // bool. Text that does not parse assigns nothing: "abc" under Port leaves 25.
    std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(s.*member)>;
            if constexpr (std::is_same_v<T, QString>) {
                s.*member = *text;
            } else if (const std::optional<int> n = ParseSettingsInteger(*text)) {
                if constexpr (std::is_same_v<T, bool>)
                    s.*member = *n != 0;
                else
                    s.*member = *n;
            }
        },
        entry.member);
}

QString EntryText(const Entry& entry, const SSettings& s)
{
    // s is const here, so cv-qualifiers must go too. Integers are written in decimal: a Port read
    // as "0x19" is written back as "25".
    return std::visit(
        [&](auto member) -> QString {
            using T = std::remove_cvref_t<decltype(s.*member)>;
            if constexpr (std::is_same_v<T, QString>)
                return s.*member;
            else if constexpr (std::is_same_v<T, bool>)
                return s.*member ? QStringLiteral("1") : QStringLiteral("0");
            else
                return QString::number(s.*member);
        },
        entry.member);
}

}  // namespace

SettingsWriteError::SettingsWriteError(const QString& path)
    : std::runtime_error((QStringLiteral("Unable to write to ") + path).toStdString())
{
}

SSettings DefaultSettings()
{
    SSettings s;
    s.Database = DefaultDatabaseFolder();
    s.Datastore = DefaultDatastoreFolder();
    s.CredentialKey = kDefaultCredentialKey;
    s.NonDetect = QStringLiteral("nd");
    s.HighlightColor = 15000831;
    s.RegID = 0;
    s.LimitID = 0;
    s.ForceUnique = true;
    s.ShowBtnText = true;
    s.LabID = 0;
    s.CountryCode = QStringLiteral("1");
    s.Port = 25;
    s.UseTLS = false;
    s.LabPort = 110;
    s.LabUseTLS = false;
    s.FtpRequireTLS = true;
    return s;
}

// Whitespace around the text is ignored but none inside it: "+ 5" gives nothing.
std::optional<int> ParseSettingsInteger(const QString& raw)
{
    const QString text = raw.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    const bool hex = text.mid(i, 2).compare(QLatin1StringView("0x"), Qt::CaseInsensitive) == 0;
    if (hex)
        i += 2;
    // Nothing after the sign or prefix fails: "", "-" and "0x" all give nothing.
    if (i >= text.size())
        return std::nullopt;

    const int base = hex ? 16 : 10;
    // Hexadecimal is a 32-bit pattern (0xFFFFFFFF is -1); decimal must fit an int.
    const long long limit = hex ? 0xFFFFFFFFLL : (negative ? 2147483648LL : 2147483647LL);
    long long value = 0;
    for (; i < text.size(); ++i) {
        const int d = HexDigit(text[i].unicode());
        if (d < 0 || d >= base)
            return std::nullopt;
        value = value * base + d;
        // Checked after every digit, so the next multiply cannot overflow the long long.
        if (value > limit)
            return std::nullopt;
    }
    if (hex)
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    return static_cast<int>(negative ? -value : value);
}

SSettings ReadSettingsFile(const QString& path, QString* problem)
{
    // On an IniError every key not yet read keeps its default; *problem is written only then.
    SSettings s = DefaultSettings();
    try {
        const IniFile ini(path);
        for (const Entry& entry : kEntries)
            ReadEntry(ini, entry, s);
    } catch (const IniError& e) {
        if (problem)
            *problem = e.message();
    }
    return s;
}

void WriteSettingsFile(const QString& path, const SSettings& settings)
{
    IniFile ini = OpenForEdit(path);
    // Absent keys are added and present ones overwritten in place.
    for (const Entry& entry : kEntries)
        ini.setValue(QLatin1StringView(entry.section), QLatin1StringView(entry.key), EntryText(entry, settings));
    Save(ini, path);
}

std::optional<PendingPasswordChange> ReadPendingPasswordChange(const QString& path)
{
    try {
        const IniFile ini(path);
        const QString file = ini.readString(QLatin1StringView(kChangeSection), QLatin1StringView(kChangeFileKey));
        // NewPassword is returned as read, empty included; an unreadable file also gives no
        // change.
        if (file.isEmpty())
            return std::nullopt;
        return PendingPasswordChange{file, ini.readString(QLatin1StringView(kChangeSection),
                                                          QLatin1StringView(kChangeToKey))};
    } catch (const IniError&) {
        return std::nullopt;
    }
}

void RecordPendingPasswordChange(const QString& path, const QString& currentPassword,
                                 const PendingPasswordChange& change)
{
    IniFile ini = OpenForEdit(path);
    const QLatin1StringView section(kChangeSection);
    // The same key kEntries reads into DatabasePassword, stored in the same save as the change.
    ini.setValue(section, QLatin1StringView("Password"), currentPassword);
    ini.setValue(section, QLatin1StringView(kChangeFileKey), change.DatabaseFile);
    ini.setValue(section, QLatin1StringView(kChangeToKey), change.NewPassword);
    Save(ini, path);
}

void EndPendingPasswordChange(const QString& path, const QString& password)
{
    IniFile ini = OpenForEdit(path);
    const QLatin1StringView section(kChangeSection);
    // Both change keys go in the same save as the final password, so a later
    // ReadPendingPasswordChange finds nothing.
    ini.setValue(section, QLatin1StringView("Password"), password);
    ini.removeKey(section, QLatin1StringView(kChangeFileKey));
    ini.removeKey(section, QLatin1StringView(kChangeToKey));
    Save(ini, path);
}

}  // namespace orvo
