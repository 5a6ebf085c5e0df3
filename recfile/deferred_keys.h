// Keys of a table filled in one pass, added to their indexes in key order
// at the end instead of one by one as the records come.
//
// Records that come in an order unrelated to an index's send each of its
// keys to another leaf: once an index outgrows the page cache, every add
// reads a page and writes one back. Gathered and added in key order, each
// key lands beside the one before, in pages the cache holds.
//
// Only indexes that allow equal keys are deferred: an add there refuses
// nothing a later add could accept, so the records go in as they would.
// An index goes live again, its gathered keys added first, at the first
// engine operation on it other than the adds of AddRecordWithKeys (a
// search, a walk, a key count, a key added or deleted by hand, a record
// updated or deleted), and at a flush or close of the table: what any
// reader sees is the index as the adds one by one would have left it.
#pragma once

#include <cstdint>
#include <string_view>

#include "recfile/file_block.h"
#include "recfile/record_file.h"

namespace orb::recfile {

// On: the table's indexes that allow equal keys take their keys from
// AddRecordWithKeys at the end. Off: every gathered key added; false when
// one could not be (the engine status says why). A table opened shared or
// in save mode, read-only, or inside a save unit, adds each key at once as
// ever.
bool DeferEqualKeys(TRecordFile* table, bool on);

// Engine side. The key of the record for the index, gathered: false when
// the index is not deferred (the caller adds the key itself).
bool GatherDeferredKey(TFileBlock* fb, int index, int32_t record, std::string_view key);
// The gathered keys of the index (0: of all indexes) added in key order;
// the index is no longer deferred. False when a key could not be added:
// the rest are still added, the status is the first failure's.
bool FinishDeferredKeys(TFileBlock* fb, int index);
// The deferral of the block ended without adding what it gathered (the
// block is being dropped).
void DropDeferredKeys(TFileBlock* fb);

}  // namespace orb::recfile
