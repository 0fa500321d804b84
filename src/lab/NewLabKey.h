// The key of a new lab analysis: the laboratory ID, "_", and one more than the
// sequence number of the last analysis in the catalogue, stepped past any key
// the catalogue already holds. New, Copy and the sheet import all use it.
#pragma once

#include <QString>
#include <QStringList>

namespace orvo {

class LabResultList;

// The sequence number that follows a key, as decimal text: one more than the
// leading digits after its first "_" (no digits count as 0), or 1 when the
// key has no "_". Any number of digits is handled; leading zeros are dropped.
QString NextSequenceNumber(const QString& lastKey);

// `keys` in catalogue order (not sorted); the last one gives the number.
QString NewLabSampleID(const QStringList& keys, int labID);
QString NewLabSampleID(const LabResultList& catalogue, int labID);

}  // namespace orvo
