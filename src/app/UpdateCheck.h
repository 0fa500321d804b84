// Check for Updates: a small version file read over HTTPS and compared with
// the program's own version. Nothing is downloaded or run.
#pragma once

#include <QByteArray>
#include <QString>

namespace orvo {

// The program's version as the About box and the version file write it.
extern const char* const kProgramVersion;

// The version file's address: $ORVO_LAB_UPDATE_URL when set, otherwise a
// placeholder that never answers.
QString UpdateAddress();

// The message for a version file's content: which version is newer. Throws
// std::runtime_error when the content is not a version number.
QString UpdateMessage(const QByteArray& versionFile, const QString& currentVersion);

}  // namespace orvo
