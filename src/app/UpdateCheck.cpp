/*
 * Builds the update check's address and turns a fetched version file into the user's message. An
 * environment variable can replace the built-in address, and only the file's first line is read,
 * checked as a dotted number and compared with the running version.
 */
#include "app/UpdateCheck.h"

#include <QRegularExpression>
#include <QVersionNumber>

#include <stdexcept>

namespace orvo {

const char* const kProgramVersion = "1.00";

namespace {

// The one place that names the update address. No update server exists: the
// placeholder lies under the reserved .example domain and never answers.
const char* const kUpdateAddress = "https://updates.zemo.example/orvo-lab/version.txt";

}  // namespace

QString UpdateAddress()
{
    const QString overridden = qEnvironmentVariable("ORVO_LAB_UPDATE_URL");
    return overridden.isEmpty() ? QString::fromLatin1(kUpdateAddress) : overridden;
}

QString UpdateMessage(const QByteArray& versionFile, const QString& currentVersion)
{
    QByteArray content = versionFile;
    if (content.startsWith("\xEF\xBB\xBF"))
        content.remove(0, 3);
    const QString firstLine = QString::fromUtf8(content).section(QLatin1Char('\n'), 0, 0).trimmed();
    // One to four dot-separated parts of up to six digits each; anything else, an empty file
    // included, throws.
    static const QRegularExpression versionPattern(QStringLiteral("^\\d{1,6}(\\.\\d{1,6}){0,3}$"));
    if (!versionPattern.match(firstLine).hasMatch())
        throw std::runtime_error("The update information could not be read.");
    const QVersionNumber available = QVersionNumber::fromString(firstLine);
    const QVersionNumber current = QVersionNumber::fromString(currentVersion);
    // Normalising drops trailing zero parts, so "1.00" equals "1.0.0"; "1.1" against "1.00"
    // compares 1.1 with 1 and reports the newer version.
    if (QVersionNumber::compare(available.normalized(), current.normalized()) > 0) {
        return QStringLiteral("A newer version of ORVO Lab is available: version %1. This is version %2.")
            .arg(firstLine, currentVersion);
    }
    return QStringLiteral("ORVO Lab is up to date (version %1).").arg(currentVersion);
}

}  // namespace orvo
