/*
 * Saves an analysis so the database and the catalogue agree: an existing entry gets its old
 * content back when the save fails, and a new one is added only after SaveLab succeeds.
 */
#include "lab/CatalogueStore.h"

#include "data/LabResult.h"

namespace orvo {

LabResult* StoreInCatalogue(LabResultList& catalogue, DataContext* context, LabResult* current, const TLabData& data)
{
    if (current) {
        const TLabData before = current->GetLabData();
        current->SetLabData(data);
        if (current->SaveLab())
            return current;
        current->SetLabData(before);
        return nullptr;
    }
    LabResult fresh(data, context);
    if (!fresh.SaveLab())
        return nullptr;
    LabResult* added = catalogue.Add(data);
    added->SetStored(true);
    return added;
}

}  // namespace orvo
