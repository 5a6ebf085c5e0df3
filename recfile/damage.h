// A damaged table found by the open or by a read through an index: the
// errors that mean damage, and the question that offers the rebuild.
#pragma once
#include <cstdint>

#include "recfile/record_file.h"

namespace orb::recfile {

struct TFileBlock;

// The errors of a damaged table (index, information record or record
// count), for which a rebuild is offered.
bool IsDamageError(int32_t error);
// The rebuild question for a table found damaged (the engine status holds
// the damage): asked while AskBeforeRebuild is on, which it switches off;
// No stops the program (503). With the switch off the answer is yes.
void AskToRebuildDamagedIndex(TRecordFile* table);

// A block just opened has no index given keys one by one yet (a read
// through such an index does not compare the records with their keys), and
// no walk has counted its keys (walk_census.h).
void ForgetHandKeyedIndexes(const TFileBlock* block);
// Whether index i of the block was given keys one by one since it was
// opened.
bool IsHandKeyedIndex(const TFileBlock* block, int index);

}  // namespace orb::recfile
