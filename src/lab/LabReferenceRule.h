// The rule for a confirmed Lab Reference ID: with the ForceUnique setting, no
// two analyses of the catalogue may share one.
#pragma once

#include <QString>

namespace orvo {

class LabResultList;

inline constexpr const char* kLabReferenceNotUniqueText = "Lab Reference ID must be unique.";
inline constexpr const char* kLabReferenceNotUniqueCaption = "Lab Reference ID is not Unique";

// Position of the first catalogue entry that already holds `entered`, or -1
// when the text may be kept. Only a change counts: `loaded` is the ID the
// analysis had when it was opened or last saved (empty for a new one or a
// copy), and confirming it again never clashes. Without `forceUnique`
// anything goes.
int LabReferenceClash(const LabResultList& catalogue, const QString& entered, const QString& loaded, bool forceUnique);

// The confirmation as the editor runs it: on a clash shows the "not Unique"
// box and gives back `loaded`, the text to put back into the edit; otherwise
// gives back `entered`.
QString ConfirmLabReferenceID(const LabResultList& catalogue, const QString& entered, const QString& loaded,
                              bool forceUnique);

// The editor's window caption for a Lab Reference ID.
QString LabEditorCaption(const QString& labReferenceID);

}  // namespace orvo
