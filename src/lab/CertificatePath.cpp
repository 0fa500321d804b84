#include "lab/CertificatePath.h"

#include "platform/Folders.h"

namespace orvo {

QString CertificateFilePath(const QString& datastoreSetting, const QString& labReferenceID,
                            const QString& labSampleID)
{
    return FileInFolder(COAsFolder(datastoreSetting), labReferenceID + QLatin1Char('_') + labSampleID,
                        QStringLiteral(".pdf"));
}

}  // namespace orvo
