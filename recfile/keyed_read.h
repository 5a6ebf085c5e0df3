// A keyed read as one engine operation: the record number of a key and the
// record it names, under one temporary read lock of a shared block (one
// lock, one look at the change marks) instead of one for each step.
#pragma once
#include <cstdint>
#include <string_view>

namespace orb::recfile {

struct TFileBlock;

// The record number of key in the index (as EngineFindKey: 0 with the
// not-found status 10200 when there is none, the buffer then untouched) and
// its record read into buffer.
int32_t EngineReadRecordByKey(TFileBlock* fb, int index, std::string_view key, void* buffer);

}  // namespace orb::recfile
