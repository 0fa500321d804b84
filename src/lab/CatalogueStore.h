// Storing an analysis that the lab editor saves: in the database and in the
// catalogue together, or in neither.
#pragma once

#include "data/LabData.h"

namespace orvo {

class LabResult;
class LabResultList;
struct DataContext;

// A new analysis (`current` null) joins the catalogue only once it is
// stored; an existing one (`current`) takes the new content and gets it
// back when the store fails. Returns the catalogue entry that holds the
// analysis, or nullptr when nothing was stored (the data layer has shown why).
LabResult* StoreInCatalogue(LabResultList& catalogue, DataContext* context, LabResult* current, const TLabData& data);

}  // namespace orvo
