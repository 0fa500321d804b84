// Opening a file to read without ever waiting on it. A named pipe without a
// writer, a device or a folder is refused before anything blocks on it, so a
// name chosen by the user can never hang the program.
#pragma once

#include <QString>

namespace orvo {

// Opens path for reading when it is a regular file and returns its
// descriptor (closed on exec; reads block as usual). The name is looked at
// before it is opened, so that no device is opened at all, and the opened
// file again, since the name may have changed in between; the open itself
// does not wait for the writer of a named pipe. -1 when the file cannot be
// opened, with *reason saying why as a sentence: "it is not a regular file."
// or the system's own reason.
int OpenRegularFile(const QString& path, QString* reason);

}  // namespace orvo
