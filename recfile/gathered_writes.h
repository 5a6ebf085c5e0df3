// Record writes of a work table gathered into larger writes.
#pragma once

#include "recfile/record_file.h"

namespace orb::recfile {

// A work table filled in one pass (its records added one after the other,
// outside any save unit): while on, the records go to its data file a megabyte
// at a time; off writes the rest. False when a write failed (the engine
// status says why). A table opened shared or in save mode, or inside a
// save unit, writes each record at once as ever.
bool GatherRecordWrites(TRecordFile* table, bool on);

}  // namespace orb::recfile
