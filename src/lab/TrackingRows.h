// The rows of the lab editor's tracking grid: their captions, editors and
// values, and storing them back into the analysis with the change flags of
// the tracking e-mails.
#pragma once

#include "data/LabData.h"
#include "data/ORVOLists.h"
#include "delivery/TrackingEmails.h"
#include "lab/CellEditor.h"

#include <QStringList>
#include <QVariant>

#include <vector>

namespace orvo {

enum TrackingRow {
    kDateCollectedRow = 0,
    kDateShippedRow = 1,
    kDateReceivedRow = 2,
    kShippingCompanyRow = 3,
    kShippingMethodRow = 4,
    kTrackingIDRow = 5,
    kExtractionDateRow = 6,
    kDateAnalysedRow = 7,
    kDateSentRow = 8,
    kDateAnalysisReceivedRow = 9,
    kDateStoredRow = 10,
    kStorageLocationRow = 11,
    kStoragePeriodRow = 12,
    kDisposedRow = 13,
    kDateDisposedRow = 14,
    kDisposalMethodRow = 15,
    kTrackingRowCount = 16,
};

QStringList TrackingCaptions();
// Each row's editor, the drop-downs filled from the lists in list order.
std::vector<CellEditor> TrackingEditors(const ORVOLists& lists);

// "Yes" or "No".
QString YesNoText(bool value);

// The cells' values: a date is its day number (time of day kept), or empty
// (an invalid QVariant) when not set; the rest are texts. Date Analysed is
// given apart: the editor shows the catalogue's value.
std::vector<QVariant> TrackingValues(const TLabData& data, TDateTime dateAnalysed, const ORVOLists& lists);

// Stores the rows somebody edited; the others keep what the analysis holds,
// to the time of day, also IDs that no list entry names any more. A changed
// received, analysed or stored date sets its flag (a set flag stays set). A
// company or period text that no entry has stores ID 0.
void StoreTrackingValues(const std::vector<QVariant>& values, const std::vector<bool>& edited, const ORVOLists& lists,
                         TLabData& data, STrackingChanges& changes);

}  // namespace orvo
