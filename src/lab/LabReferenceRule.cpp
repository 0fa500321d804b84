/*
 * Decides whether a typed Lab Reference ID may stand: LabReferenceClash scans the catalogue, and
 * ConfirmLabReferenceID turns a clash into a message and the loaded ID.
 */
#include "lab/LabReferenceRule.h"

#include "data/LabResult.h"
#include "platform/Prompt.h"

namespace orvo {

int LabReferenceClash(const LabResultList& catalogue, const QString& entered, const QString& loaded, bool forceUnique)
{
    // An unchanged ID skips the scan, so an analysis never clashes with its own catalogue entry.
    if (!forceUnique || entered == loaded)
        return -1;
    for (int i = 0; i < catalogue.Count(); ++i) {
        if (catalogue[i].GetLabReferenceID() == entered)
            return i;
    }
    return -1;
}

QString ConfirmLabReferenceID(const LabResultList& catalogue, const QString& entered, const QString& loaded,
                              bool forceUnique)
{
    if (LabReferenceClash(catalogue, entered, loaded, forceUnique) < 0)
        return entered;
    ShowMessage(QString::fromLatin1(kLabReferenceNotUniqueText), QString::fromLatin1(kLabReferenceNotUniqueCaption));
    return loaded;
}

QString LabEditorCaption(const QString& labReferenceID)
{
    return QStringLiteral("Lab Analysis - ") + labReferenceID;
}

}  // namespace orvo
