// The lab-analysis file: root "LabResult" with the fourteen header elements
// that describe one analysis and its delivery, then the table data of its
// LX_Lab, LX_LabResults, LX_LabDescriptors and LX_LabTracking rows.
#pragma once

#include "data/LabData.h"
#include "data/SSettings.h"

#include <QString>

namespace orvo {

class Database;

// Writes the file for the analysis whose key is LabSampleID (the rows are those
// of that key, not of the record's own). The notification methods are decimal
// digits ("0" none, "1" e-mail, "2" SMS), or empty like their addresses when
// the caller has none. False, with no file written (an earlier one is left as
// it was), when a table cannot be queried or the file cannot be written. A
// failure while reading rows is not a refused query: it propagates.
bool WriteLabAnalysisXML(Database& db, const SSettings& Settings, const QString& FileName, const QString& ProjectID,
                         const QString& LabSampleID, const QString& LabReferenceID, const QString& ClientName,
                         const QString& ErrorNotifyMethod, const QString& ErrorNotifyAddress,
                         const QString& SuccessNotifyMethod, const QString& SuccessNotifyAddress, TLabData LabData);

}  // namespace orvo
