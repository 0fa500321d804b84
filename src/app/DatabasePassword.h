// Changing the password of the open database file. An empty password on
// either side means an unencrypted file, which an in-place rekey cannot reach
// or leave, so the file is exported anew under the new key. The change is
// recorded in the settings file first; from then on it is finished, after a
// crash by the next start, and until then nothing on disk has moved. No copy
// is left beside the database afterwards, and no unencrypted copy is ever
// made: the only file written under the new key is the database file itself,
// at its own place, while the old one waits aside under its old key.
#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace orvo {

class Database;

// The steps of a change, in the order they happen.
enum class PasswordChangeStep {
    Recorded,         // the settings file holds the change beside the old password
    Moved,            // the database file is set aside as <file>-previous
    CopyStarted,      // an empty file stands at the database's place
    CopyWritten,      // the file under the new key is complete and on disk
    PreviousRemoved,  // the file set aside is gone
    Finished,         // the settings file holds the new password alone
};

struct DatabasePasswordOptions {
    // The settings file that records the change; empty: the program's own.
    QString SettingsFile;
    // Called with the path of the new file once the export is done and before
    // it is checked (tests use it to make a step fail).
    std::function<void(const QString& newFile)> afterExport;
    // Called after each step (tests use it to stop the process there).
    std::function<void(PasswordChangeStep)> atStep;
};

// Gives the database file of `current` the new password and returns the
// database reopened on the new file. On success `current` still refers to the
// replaced old file: the caller puts the returned database in its place at
// once and uses `current` no more. On failure it throws (DatabaseError) and
// nothing has changed: the file, its password, the settings and `current` are
// as before, and no file is left beside the database. `current` must not be
// inside a transaction. The old password must open the file, otherwise the
// change is refused.
std::unique_ptr<Database> ChangeDatabasePassword(Database& current, const QString& oldPassword,
                                                 const QString& newPassword,
                                                 const DatabasePasswordOptions& options = {});

// Finishes a change that the settings file records as under way (a crash or a
// kill cut it short), before the database is opened at start-up: afterwards
// the file has the new password and the settings say so. Does nothing when no
// change is recorded. Throws DatabaseError when it cannot; what is on disk
// then still lets a later start finish it.
void FinishInterruptedPasswordChange(const DatabasePasswordOptions& options = {});

// The file a change sets the database aside as.
QString SetAsideDatabaseFile(const QString& databaseFile);

}  // namespace orvo
