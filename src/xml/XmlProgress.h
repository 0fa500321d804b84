// The record a progress-reporting XML save hands to its callback.
#pragma once

#include <cstdint>
#include <functional>

namespace orvo {

struct SXmlProgress {
    // The document (start call and the step before each root) or the element
    // about to be written.
    const void* Object = nullptr;
    std::int32_t Kind = 1;      // always 1
    std::int32_t Phase = 0;     // 0 for the start call, 1 for a step
    std::int32_t Total = 0;     // start call: number of elements to write; steps: 0
    std::int32_t Cancel = 0;    // the callback sets 1 to cancel the save
    std::int32_t Reserved = 0;  // always 0
};

// Called with a null sender; an empty function means no progress reporting.
using XmlProgressCallback = std::function<void(void* sender, SXmlProgress* progress)>;

}  // namespace orvo
