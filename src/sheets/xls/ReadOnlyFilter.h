// The system-call filter under which the .xls reading child runs FreeXL: it
// may read files and write to its standard output, the pipe its parent
// reads, and nothing else: no file opened for writing or created, no
// network, no new program or process, no signal to another process, no
// memory mapped or made executable. A write bug in FreeXL is then contained
// as its read bugs already are.
#pragma once

namespace orvo::xls {

// Installs the filter for the rest of the process's life; a refused call
// fails with EPERM. False when the system cannot install it.
bool InstallReadOnlyFilter();

}  // namespace orvo::xls
