/*
 * Gives the data context's database, or null when no context is set.
 */
#include "lab/LabContext.h"

#include "data/DataContext.h"

namespace orvo {

Database* LabContext::database() const
{
    return Data ? Data->db : nullptr;
}

}  // namespace orvo
