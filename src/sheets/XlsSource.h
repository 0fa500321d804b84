// The .xls side of Workbook: FreeXL in a child process (orvo-xls-cells)
// under memory and time limits and a system-call filter; see XlsCellStream.h
// for what it sends. The child reads the file that was opened here, handed to
// it as a descriptor.
#pragma once

#include "sheets/Workbook.h"

#include <QByteArray>

#include <memory>
#include <optional>

namespace orvo {

class MemoryBudget;

std::unique_ptr<WorkbookSource> OpenXlsSource(SheetFile file, std::shared_ptr<MemoryBudget> budget);

// The longest one run of the child may take, from its start to its end with
// its answer read; past it the child is killed and the file refused.
// xlsstream::kWaitSeconds unless set otherwise.
int XlsWaitSeconds();
void SetXlsWaitSeconds(int seconds);

// Reads a sheet from the child's stream: names into *names when given, the
// cells into *sheet when given. Throws WorkbookError naming `path` for an
// error the child reported and for a stream that is cut or malformed. The
// names are counted against the budget, when there is one. Reading names
// alone stops at the mark that they are complete and gives the position of
// the cells that follow it; otherwise, and at the end of the stream, nothing.
std::optional<qsizetype> ReadXlsStream(QByteArrayView stream, const QString& path, QStringList* names, Sheet* sheet,
                                       MemoryBudget* budget = nullptr);

}  // namespace orvo
