// The .xlsx side of Workbook: libzip for the container, pugixml for its parts.
#pragma once

#include "sheets/Workbook.h"

#include <memory>

namespace orvo {

class MemoryBudget;

// Takes the descriptor of the opened file.
std::unique_ptr<WorkbookSource> OpenXlsxSource(const QString& path, int fd, std::shared_ptr<MemoryBudget> budget);

}  // namespace orvo
