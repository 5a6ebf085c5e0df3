// Marking of imported records: an import run from a browse list that has a
// selection makes the records it adds or updates the list's new selection,
// while the global register's switch FGlobal/Oznacit_Importovane_Zaznamy
// is on.
#pragma once
#include <cstdint>

#include "base/hooks.h"

namespace orb::recfile {
struct TRecordFile;
}

namespace orb::exchange {

// Whether an import into the table runs from a browse list (the browse
// lists answer). Default: never.
extern THook<bool(recfile::TRecordFile* table)> ImportFromBrowseListHook;

// Whether this import marks what it stores: from a browse list, with a
// selection, and the switch on. Then the selection is emptied first.
bool StartMarkingImportedRecords(recfile::TRecordFile* table);
// Marks a stored record of the table as selected.
void MarkImportedRecord(recfile::TRecordFile* table, int32_t number);

}  // namespace orb::exchange
