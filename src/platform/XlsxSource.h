// The .xlsx side of Workbook: libzip for the container, pugixml for its parts.
#pragma once

#include "platform/Workbook.h"

#include <memory>

namespace orvo {

std::unique_ptr<WorkbookSource> OpenXlsxSource(const QString& path);

}  // namespace orvo
