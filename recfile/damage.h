// A damaged table found by the open or by a read through an index: the
// errors that mean damage, and the question that offers the rebuild.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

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

// A read through an index that met damage (the engine status holds it)
// offers the rebuild; always false, the damage kept in the status.
bool DamageInKeyedRead(TRecordFile* table);
// The indexes of each open block given keys one by one, a bit an index.
std::unordered_map<const TFileBlock*, uint64_t>& HandKeyedIndexes();
// The buffer the checks of a read through an index build a record's keys
// in, one for all the records a walk reads (a key longer than a string's own
// room would otherwise take memory of its own each time).
std::string& KeyCheckBuffer();
// Whether a record reached through key `key` of index i carries that key.
bool RecordHasKey(TRecordFile* table, const uint8_t* record, int index, std::string_view key);
// Reads record `number` that key `key` of index i led to, checked against
// the key.
bool ReadRecordOfKey(TRecordFile* table, uint8_t* buffer, int32_t number, int index, std::string_view key);
// The outcome of a key step, the damage it met handled.
bool KeyStepDone(TRecordFile* table, bool ok);
// The two halves of ReadNextByKey around its step and its read. A step that
// failed (the engine status says why): a walk that ended having read every
// record finds an index short of keys as damage (walk_census.h); always
// false. The record a step led to (`read` the read's answer, `walked` and
// `direction` what the step left in the index's walk count): checked against
// the key and counted; false with the damage handled.
bool EndOfKeyedWalk(TRecordFile* table, int index);
bool TakeWalkedRecord(TRecordFile* table, const uint8_t* buffer, bool read, int index, std::string_view key,
                      int32_t walked, int8_t direction);

}  // namespace orb::recfile
