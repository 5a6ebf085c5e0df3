// Data file: fixed-length records in slots, the information record in slot 0,
// and the chain of free slots. Slot n begins at byte n * record length.
// The first 4 bytes of every slot belong to the engine: 0 in a live record,
// the next free slot (-1 ends the chain) in a free one.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/le.h"

namespace orb::recfile {

struct TFileBlock;

inline constexpr int32_t kMinRecordLength = 21;
// Longest record a data file may declare: a slot is moved in one transfer
// and a chained slot's used-bytes word is 16-bit.
inline constexpr int32_t kMaxRecordLength = 65520;

#pragma pack(push, 1)
// The information record, the first 21 bytes of slot 0.
struct TDataFileHeader {
  lei32 firstFree;     // 0: first free slot, -1 when none
  lei32 freeCount;     // 4
  lei32 highest;       // 8: highest slot number in use
  lei32 recordLength;  // 12
  lei32 indexCount;    // 16: 0 ... 40
  uint8_t changed;     // 20: 1 while changes are under way
};
#pragma pack(pop)
static_assert(sizeof(TDataFileHeader) == 21);
static_assert(offsetof(TDataFileHeader, recordLength) == 12 && offsetof(TDataFileHeader, changed) == 20);
inline constexpr int64_t kChangeFlagOffset = offsetof(TDataFileHeader, changed);

// Takes a slot or page for entry k of the key-info table (0 = data file): the
// head of the free chain, else a new highest (for an index a zero-filled row
// is appended when the page exceeds the file's rows). 10170 when the chain is
// damaged; the counters are then unchanged.
// With fromChain false a new highest is taken even when the chain has
// slots (save mode takes at most one page per operation from an index's
// chain, the one its journalled header can give back).
bool AllocateSlot(TFileBlock& fb, int k, int32_t& slot, bool fromChain = true);
// The zeros of the new rows at the index file's end not written yet
// (TFileBlock::indexEndOwed) written; false when they could not be.
bool WriteOwedIndexRows(TFileBlock& fb);
// Puts a slot or page at the head of entry k's free chain.
bool FreeSlot(TFileBlock& fb, int k, int32_t slot);

// Sets the block's changed flag on its first change and writes the header's
// change flag (byte 20) to the data file.
bool MarkFileBlockChanged(TFileBlock& fb);
// The change flag of a shared block set on the disk now, before its first
// change (the block holds the write lock): a save unit does so when it
// takes a table in, so that a writer stopped after its journal names the
// table and before the table changed is still found by the next lock. The
// flag then stays set on the disk until the write lock is released, through
// every flush of the unit (a writer stopped after a flush is found too).
bool EngineMarkChanging(TFileBlock* fb);

// Before the first index page or header of a change reaches the index
// file, the data file with the change flag 1 is committed (once per change
// cycle of a block held alone): whatever a power cut keeps of the index
// file, the data file then says that a change was under way.
bool CommitChangeFlagFirst(TFileBlock& fb);
// Whether a change starting now commits its flag at once: the block's
// record writes are gathered (a run of appends to a table held alone), so
// the flag reaches the disk before the run's records rather than with them.
bool GatheredFlagCommit(const TFileBlock& fb);
// The change flag is committed: with the data file's write count then.
void NoteChangeFlagCommitted(TFileBlock& fb);
// Before the information record that says the file is consistent is
// written, the records written since the change flag's commit are
// committed, so that it never reaches the disk ahead of them.
bool CommitRecordsBeforeCleanHeader(TFileBlock& fb);

// The information record from entry 0 with the given change flag.
TDataFileHeader DataHeaderOf(const TFileBlock& fb, uint8_t changeFlag);
// Writes the information record from entry 0 with the given change flag.
bool WriteDataHeader(TFileBlock& fb, uint8_t changeFlag);
// Reads the information record into entry 0 (and the index count).
// changeFlag receives byte 20. 10020 for a stored record length outside
// 21 ... 65,520, 10060 for more than 40 indexes, 10170 for counters that
// contradict each other.
bool ReadDataHeader(TFileBlock& fb, uint8_t& changeFlag);
// The same from a header already read: checked, then taken into the block.
bool TakeDataHeader(TFileBlock& fb, const TDataFileHeader& h, uint8_t& changeFlag);

// Engine record operations. All report through the engine status.
int32_t EngineAddRecord(TFileBlock* fb, int32_t& record, const void* buffer);
// EngineAddRecord of a table held alone whose add is the next slot at the
// file's end (open for writing, marked changed, outside save mode, no free
// slot to reuse): the record number, 0 on failure (engine status set). -1,
// with nothing done, for any other add (EngineAddRecord then takes the steps
// of the engine call).
int32_t EngineAddRecordAtEnd(TFileBlock* fb, const void* buffer);
// Off: every add takes the steps of the engine call, also where the slot
// is the next one at the end of a table held alone (tests compare the two).
void UseAddsAtEnd(bool on);
bool EngineReadRecord(TFileBlock* fb, int32_t record, void* buffer, bool alreadyLocked = false);
// Up to `count` slots from `first` on into buffer (count x the record
// length) in one read of the data file, none past the last slot; answers the
// number read (0 on failure, 10070 for a start outside the file). Only for a
// block without a network block: the slots come under one entry check, with
// no record lock of their own.
int32_t EngineReadRecordRun(TFileBlock* fb, int32_t first, int32_t count, void* buffer);
bool EngineWriteRecord(TFileBlock* fb, int32_t record, const void* buffer, bool lockNotRequired = false);
// Refuses (10135) a number outside 1 ... highest and a slot that does not
// hold a live record (first 4 bytes not 0): freeing a free slot again would
// link the free chain into itself.
bool EngineDeleteRecord(TFileBlock* fb, int32_t record);
int32_t EngineLiveRecordCount(TFileBlock* fb);
int32_t EngineRecordSlotCount(TFileBlock* fb);
int32_t EngineRecordLength(TFileBlock* fb);
// The in-memory highest-slot counter, for the buffered writer that appends
// records past it and then raises it.
int32_t& EngineHighestRecordRef(TFileBlock* fb);
// Read for callers already inside their own entry check; a slot whose first
// 4 bytes are locked elsewhere is read from byte 4 on and gives 10205.
bool EngineReadRecordPastLock(TFileBlock* fb, int32_t record, void* buffer);

// Internal: frees one slot as EngineDeleteRecord does, without the entry
// check (used by the chained-record delete). expectLive asks for the live
// record test.
bool DeleteSlot(TFileBlock& fb, int32_t record, bool expectLive, bool* changed = nullptr);

}  // namespace orb::recfile
