#include "lab/CertificatePath.h"

#include "platform/Folders.h"

#include <QFile>
#include <QFileInfo>

namespace orvo {

QString CertificateFilePath(const QString& datastoreSetting, const QString& labReferenceID, const QString& labSampleID)
{
    return FileInFolder(COAsFolder(datastoreSetting), labReferenceID + QLatin1Char('_') + labSampleID,
                        QStringLiteral(".pdf"));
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
    const QString temp = CreatePrivateTempFile(target, error);
    if (temp.isEmpty())
        return false;
    QFile out(temp);
    bool written = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    while (written && !in.atEnd()) {
        const QByteArray block = in.read(1 << 16);
        written = !block.isEmpty() && out.write(block) == block.size();
    }
    written = written && in.error() == QFileDevice::NoError;
    if (!written) {
        if (error)
            *error = out.error() != QFileDevice::NoError ? out.errorString() : in.errorString();
        out.close();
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
        if (QFileInfo::exists(to))
            return CertificateRename::NameTaken;
        if (error)
            *error = file.errorString();
        return CertificateRename::Failed;
    }
    SyncFolderEntries(QFileInfo(to).absolutePath());
    return CertificateRename::Renamed;
}

}  // namespace orvo
