// The .xls side of Workbook: FreeXL in a child process (orvo-xls-cells)
// under memory and time limits; see XlsCellStream.h for what it sends.
#pragma once

#include "platform/Workbook.h"

#include <QByteArray>

#include <memory>

namespace orvo {

std::unique_ptr<WorkbookSource> OpenXlsSource(const QString& path);

// Reads a sheet from the child's stream: names into *names when given, the
// cells into *sheet when given. Throws WorkbookError naming `path` for an
// error the child reported and for a stream that is cut or malformed.
void ReadXlsStream(const QByteArray& stream, const QString& path, QStringList* names, Sheet* sheet);

}  // namespace orvo
