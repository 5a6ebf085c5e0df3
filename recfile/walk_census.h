// The keys of a table counted along a walk through an index.
//
// A key is stored only when the record makes one: a record whose key field
// of an index is blank is in no entry of that index. When damage to the data
// file fills such a field, the record is still in no entry, and a walk
// through that index never reaches it, so nothing it reads looks wrong. A
// walk through another index that reaches every live record does read it:
// along such a walk the records' keys of the table's other indexes are
// counted, and at its end an index that holds fewer keys than the records
// make is damage. What is counted goes when the records or the walked index
// change under the walk (here or at another station): then the walk proves
// nothing; what is counted of another index goes when that index changes
// (a report filling an index of its own by hand proves the others still).
// An index a walk found whole is not counted again while neither the
// records nor its keys changed since.
#pragma once
#include <cstdint>

#include "recfile/record_file.h"

namespace orb::recfile {

// A record that a step of a walk through `index` read (its key agrees with
// the index): counted when the walk began at an end and every step of it so
// far came here.
void CountWalkedRecord(TRecordFile* table, int index, const uint8_t* record);
// The same for a step made ahead of its record (a walk read a batch ahead):
// `walked` and `direction` are what the step left in the index's walk count.
void CountWalkedRecord(TRecordFile* table, int index, const uint8_t* record, int32_t walked, int8_t direction);
// The walk through `index` reached its end: true when it read every live
// record and another index holds fewer keys than those records make
// (damage: the rebuild is due). The count is then forgotten.
bool WalkFoundKeysMissing(TRecordFile* table, int index);
// A block just opened, or closed: nothing counted for it.
void ForgetWalkCensus(const void* block);

}  // namespace orb::recfile
