// The CSV side of Workbook: our own reader, one sheet, every field text.
#pragma once

#include "platform/Workbook.h"

#include <QByteArray>

#include <memory>
#include <vector>

namespace orvo {

std::unique_ptr<WorkbookSource> OpenCsvSource(const QString& path);

// Reads CSV bytes (a byte-order mark at the start is skipped) into *sheet as
// Workbook::openCsv describes. Throws WorkbookError naming `path`.
void ReadCsv(QByteArrayView bytes, const QString& path, Sheet* sheet);
// The same over bytes the sheet keeps as its texts, so that no field is copied.
void ReadCsv(std::vector<char> bytes, const QString& path, Sheet* sheet);

}  // namespace orvo
