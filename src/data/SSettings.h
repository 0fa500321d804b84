// The program's settings as held in memory; read from and written to
// Settings.ini by the shell (app/Settings.h).
#pragma once

#include <QString>

namespace orvo {

struct SSettings {
    QString Database;
    QString Datastore;
    QString DatabasePassword;
    QString NonDetect;
    int HighlightColor = 0;  // red in the lowest byte, then green, then blue
    int RegID = 0;
    int LimitID = 0;
    bool ForceUnique = false;
    bool ShowBtnText = false;
    QString CompanyName;
    int LabID = 0;
    QString ContactName;
    QString Phone;
    QString Fax;
    QString CountryCode;
    QString Email;
    QString Street1;
    QString Street2;
    QString City;
    QString State;
    QString Country;
    QString PostalCode;
    QString Host;
    int Port = 0;
    QString Username;
    QString Password;
    bool UseTLS = false;
    QString LabHost;
    int LabPort = 0;
    QString LabUsername;
    QString LabPassword;
    bool LabUseTLS = false;
    // FTP to a client: explicit TLS (AUTH TLS, data protected too) unless
    // switched off for a server that cannot do it.
    bool FtpRequireTLS = true;
    // Key of the credential file: 16 hexadecimal digits, first key word first.
    QString CredentialKey;
    // The SMS gateway of client notifications: host (with an optional port),
    // account key and secret, sender number. Not shown in the Preferences.
    QString SmsHost;
    QString SmsKey;
    QString SmsSecret;
    QString SmsFrom;

    bool operator==(const SSettings&) const = default;
};

// Where the Preferences dialog edits each setting that e-mails go out from,
// as a message that asks the user to fill one in names it.
inline constexpr const char* kOutgoingUsernameSetting =
    "Username under Outgoing Email Settings on the Internet tab of the Preferences";
inline constexpr const char* kIncomingUsernameSetting =
    "Username under Incoming Email Settings on the Internet tab of the Preferences";
inline constexpr const char* kCompanyEmailSetting = "Email on the Company Info tab of the Preferences";

}  // namespace orvo
