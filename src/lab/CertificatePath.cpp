/*
 * Builds a certificate's path, names the reason a certificate cannot be opened, imports a chosen
 * file, and renames a certificate without replacing another. An import copies into a private
 * temporary file and only then moves it over the target. Every problem text shares the prefix that
 * NotOpened adds.
 */
#include "lab/CertificatePath.h"

#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orvo {

QString CertificateFilePath(const QString& datastoreSetting, const QString& labReferenceID, const QString& labSampleID)
{
    return FileInFolder(COAsFolder(datastoreSetting), labReferenceID + QLatin1Char('_') + labSampleID,
                        QStringLiteral(".pdf"));
}

namespace {

QString NotOpened(const QString& why)
{
    return QStringLiteral("The certificate of analysis could not be opened: ") + why;
}

}  // namespace

QString CertificateFileProblem(const QString& path)
{
    // The checks run from no certificate at all to an unreadable file, and the first one that
    // fails gives the text.
    if (path.isEmpty())
        return NotOpened(QStringLiteral("none has been imported."));
    const QFileInfo file(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (!file.exists())
        return NotOpened(QStringLiteral("the file \"%1\" does not exist. Import it again.").arg(shown));
    if (!file.isFile())
        return NotOpened(QStringLiteral("\"%1\" is not a file.").arg(shown));
    if (!file.isReadable())
        return NotOpened(QStringLiteral("the file \"%1\" cannot be read.").arg(shown));
    return QString();
}

QString CertificateNoProgramText(const QString& path)
{
    return NotOpened(QStringLiteral("no program to show PDF files was found for \"%1\". Install one.")
                         .arg(QDir::toNativeSeparators(path)));
}

bool ImportCertificate(const QString& source, const QString& target, QString* error)
{
    if (target.isEmpty()) {
        if (error)
            *error = QStringLiteral("The certificate has no file name.");
        return false;
    }
    const QFileInfo from(source);
    const QFileInfo to(target);
    // Comparing canonical paths catches the same file named another way. The target must exist,
    // because a missing file has an empty canonical path.
    if (to.exists() && from.canonicalFilePath() == to.canonicalFilePath())
        return true;
    if (!EnsureFolder(to.absolutePath(), error))
        return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = in.errorString();
        return false;
    }
    // The copy goes to a temporary file, so an earlier certificate at the target stays whole until
    // MoveFileIntoPlace replaces it.
    const QString temp = CreatePrivateTempFile(target, error);
    if (temp.isEmpty())
        return false;
    QFile out(temp);
    bool written = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // The file is copied in blocks of 1 << 16 = 65536 bytes. An empty block or a short write ends
    // the loop as a failure.
    while (written && !in.atEnd()) {
        const QByteArray block = in.read(1 << 16);
        written = !block.isEmpty() && out.write(block) == block.size();
    }
    // A read error that ended the loop through atEnd also counts as a failure.
    written = written && in.error() == QFileDevice::NoError;
    if (!written) {
        if (error)
            *error = out.error() != QFileDevice::NoError ? out.errorString() : in.errorString();
        out.close();
        // The partial temporary file is removed, so no half-written copy is left behind.
        QFile::remove(temp);
        return false;
    }
    out.close();
    return MoveFileIntoPlace(temp, target, ExistingFile::Replace, error);
}

CertificateRename RenameCertificate(const QString& from, const QString& to, QString* error)
{
    if (QFileInfo::exists(to))
        return CertificateRename::NameTaken;
    // The rename itself refuses a name taken in the meantime.
    QFile file(from);
    if (!file.rename(to)) {
        // When the rename fails and the name now exists, the name was taken between the check and
        // the rename.
        if (QFileInfo::exists(to))
            return CertificateRename::NameTaken;
        if (error)
            *error = file.errorString();
        return CertificateRename::Failed;
    }
    // SyncFolderEntries is called on the target's folder only after a rename succeeds.
    SyncFolderEntries(QFileInfo(to).absolutePath());
    return CertificateRename::Renamed;
}

}  // namespace orvo
