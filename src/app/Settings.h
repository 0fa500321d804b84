// Reading and writing Settings.ini: the settings of SSettings, in six sections
// (Directories, Results, Defaults, Internet, Company, SMS), with their
// defaults for whatever the file lacks.
#pragma once

#include "data/SSettings.h"

#include <QString>

#include <optional>
#include <stdexcept>

namespace orvo {

// "Unable to write to <file>".
class SettingsWriteError : public std::runtime_error {
public:
    explicit SettingsWriteError(const QString& path);
    QString message() const { return QString::fromUtf8(what()); }
};

// Every setting at its default: the Database and Datastore folders under the
// data root, "nd", the pale red highlight, ports 25 and 110, unique Lab
// Reference IDs and toolbar texts on, the built-in credential key, TLS
// required for FTP to clients, no SMS gateway.
SSettings DefaultSettings();

// Reads the file; a missing file, section or key, or a number that does not
// read as one, gives that setting's default. Integers may be decimal or
// "0x" hexadecimal; a flag is on for any integer but 0. A file that exists
// but cannot be read gives all defaults and, in *problem, a message saying so.
SSettings ReadSettingsFile(const QString& path, QString* problem = nullptr);

// Writes every setting in its section and order, changing existing keys in
// place and keeping every other line of the file. Creates the folder when
// needed; the file is replaced atomically and readable by its owner only.
// Throws SettingsWriteError when the file cannot be written (or an existing
// one cannot be read, which would lose its other lines).
void WriteSettingsFile(const QString& path, const SSettings& settings);

// A change of the database password under way (app/DatabasePassword.h): the
// database file it works on and the password that file is getting. It is kept
// in the settings file, beside the old password, from before the file is
// touched until the change is done, so that the next start can finish a change
// that a crash cut short.
struct PendingPasswordChange {
    QString DatabaseFile;
    QString NewPassword;
};

// The change recorded in the settings file, if there is one.
std::optional<PendingPasswordChange> ReadPendingPasswordChange(const QString& path);
// Records the change together with the password the database file has now.
// Throws SettingsWriteError.
void RecordPendingPasswordChange(const QString& path, const QString& currentPassword,
                                 const PendingPasswordChange& change);
// Ends the record: the password setting becomes `password` (the new one when
// the change was made, the old one when it was undone). Throws SettingsWriteError.
void EndPendingPasswordChange(const QString& path, const QString& password);

// An INI integer: optional sign, then decimal digits or "0x" and up to eight
// hexadecimal digits (read as a 32-bit pattern); nothing for anything else.
std::optional<int> ParseSettingsInteger(const QString& text);

}  // namespace orvo
