// Changing the password of the open database file. The file is exported into
// a new file under the new key, the copy is checked, and only then does it
// replace the old file; an empty password on either side means an unencrypted
// file, which an in-place rekey cannot reach or leave.
#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace orvo {

class Database;

struct DatabasePasswordOptions {
    // Called with the path of the new file once the export is done and before
    // it is checked (tests use it to make a step fail).
    std::function<void(const QString& newFile)> afterExport;
};

// Gives the database file of `current` the new password and returns the
// database reopened on the new file. On success `current` still refers to the
// replaced old file: the caller puts the returned database in its place at
// once and uses `current` no more. On failure it throws (DatabaseError) and
// nothing has changed: the file, its password and `current` are as before,
// and no temporary file is left. `current` must not be inside a transaction.
// The old password must open the file, otherwise the change is refused.
std::unique_ptr<Database> ChangeDatabasePassword(Database& current, const QString& oldPassword,
                                                 const QString& newPassword,
                                                 const DatabasePasswordOptions& options = {});

}  // namespace orvo
