// The header check after every successful open of a table: the table's
// description in the program (record length, indexes, key lengths and
// flags) against what its files hold. A changed layout is converted through
// a rebuild with the table's conversion procedure, a damaged table is
// offered a rebuild, and a table that can be neither is refused.
#pragma once

#include "recfile/record_file.h"

namespace orb::recfile {

// Checks the open table; true when it is usable as it is or after the
// conversion or rebuild, false when the program must stop (run-time error
// 503: a refused conversion or required rebuild, no exclusive access for
// one). A save copy B.SAV left beside the data file by an interrupted
// rebuild is taken up first, so its records are never left behind.
bool CheckHeaderRecord(TRecordFile* table);

// Closes the open table, rebuilds it when no other station has it open,
// and opens it again. True when the table was rebuilt (the current record,
// key and key text are then reset). A failed close, rebuild or reopen ends
// the program with 503 after its messages.
bool RebuildOpenTable(TRecordFile* table);

// Stores the rebuild and the header check in the open's hooks
// (RebuildRecordFileHook, HeaderCheckHook of recfile/open_close.h). The
// program start calls it once; tests call it after resetting the hooks.
void InstallRebuildServices();

}  // namespace orb::recfile
