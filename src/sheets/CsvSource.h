// The CSV side of Workbook: our own reader, one sheet, every field text.
#pragma once

#include "sheets/Workbook.h"

#include <QByteArray>

#include <memory>
#include <vector>

namespace orvo {

class MemoryBudget;

std::unique_ptr<WorkbookSource> OpenCsvSource(SheetFile file, std::shared_ptr<MemoryBudget> budget);

// Reads CSV bytes (a byte-order mark at the start is skipped) into *sheet as
// Workbook::openCsv describes. Throws WorkbookError naming `path`.
void ReadCsv(QByteArrayView bytes, const QString& path, Sheet* sheet);
// The same over bytes the sheet keeps as its texts, so that no field is
// copied. Room for the cells is taken within the bytes' budget, if any.
void ReadCsv(SheetBytes bytes, const QString& path, Sheet* sheet);

}  // namespace orvo
