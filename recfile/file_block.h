// File blocks: the engine's state of an open record file (data, index and
// dialog files, the counters of the data file and of every index, the open
// mode), and the operations that create, open, close, erase and flush a
// record file.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "recfile/data_file.h"
#include "recfile/engine_file.h"
#include "recfile/index_file.h"

namespace orb::recfile {

struct TNetworkBlock;  // shared access state, belongs to the shared-access layer
struct TDeferredKeys;  // keys gathered for adding in key order (deferred_keys.h)

struct TCursorLevel {
  int32_t page = 0;
  uint8_t slot = 0;  // 1 ... count, or 0 for the leftmost child
};

// In-memory state of the data file (entry 0) or of one index.
struct TKeyInfo {
  int32_t keyCount = 0;
  int32_t firstFree = -1;
  int32_t freeCount = 0;
  int32_t highest = 0;
  int32_t length = 0;  // page length, or record length in entry 0
  int32_t root = 0;
  uint16_t itemsPerPage = kItemsPerPage;
  uint8_t duplicates = 0;
  uint8_t dirty = 0;
  uint8_t changedSincePublish = 0;
  uint8_t lastSlotFromChain = 0;
  uint8_t resume = 1;
  uint8_t cursorValid = 0;
  uint8_t keyLength = 0;
  int32_t rowOffset = 0;
  std::array<TCursorLevel, kMaxTreeDepth> path{};
  uint8_t depth = 0;
  // Keys stepped over by a walk that began at the first key (walkDirection
  // 1) or the last (-1) and went one way only; -1 when the cursor was put
  // elsewhere. A walk that reaches the other end must have seen every key
  // the index counts.
  int32_t walked = -1;
  int8_t walkDirection = 0;
  // Changes of the tree (every insert, delete, clearing, undo and header
  // read counts one), and the leaf the last insert put its key into: a
  // following insert of a greater key that stays below hintBound (when
  // hintBounded) belongs in the same leaf, as long as nothing else changed
  // the tree (hintStamp == treeChanges before that insert's own count).
  uint32_t treeChanges = 0;
  uint32_t hintStamp = UINT32_MAX;
  int32_t hintLeaf = 0;
  int32_t hintRoot = 0;
  // The pages of that insert's descent, root first, the leaf last.
  std::array<int32_t, kMaxTreeDepth> hintPath{};
  // The slot of the child taken in each page of that path.
  std::array<uint16_t, kMaxTreeDepth> hintSlots{};
  uint8_t hintDepth = 0;
  uint16_t hintSlot = 0;
  uint16_t hintCount = 0;  // the leaf's items after it
  uint8_t hintBounded = 0;
  // The insert shared its leaf's items with a sibling: the next insert
  // would have taken the whole descent, whose pages it asks for.
  uint8_t hintReshaped = 0;
  TPageItem hintLast;  // the key put there
  TPageItem hintBound;
  // The buffers that held the pages of that path when an insert after the
  // last one last asked for them, in the page cache of era hintPagesEra
  // (GetHeldIndexPage checks that each still holds its page).
  std::array<TIndexPage*, kMaxTreeDepth> hintPages{};
  uint32_t hintPagesEra = 0;
};

struct TFileBlock {
  uint32_t valid = 0;
  TEngineFile data, index, dialog;
  int8_t indexCount = 0;
  int32_t rowSize = 0;
  int32_t rows = 0;
  std::vector<TKeyInfo> keys;  // 0 ... indexCount
  uint8_t changed = 0;
  // The change flag written by the first change is on the disk (committed),
  // so index pages of the change may follow it there.
  uint8_t changeFlagCommitted = 0;
  // The data file's write count when the change flag was committed: where
  // records were written since, they are committed before the clean header.
  uint32_t flagCommitWrites = 0;
  // A writer of another station stopped while it held the write lock: its
  // lock is gone and what it began is found by this block's open or lock
  // (TStoppedWriter); cleared when the table was taken over.
  uint8_t writerStopped = 0;
  uint8_t readOnly = 0;
  uint8_t saveMode = 0;
  TNetworkBlock* network = nullptr;
  // Save-mode journal: where the next record is appended, and the headers
  // (bit k: entry k) imaged in the operation under way.
  uint32_t journalEnd = 1;
  uint64_t journaledHeaders = 0;
  // Pages (index << 32 | page) imaged or newly taken since the journal was
  // last reset: each is imaged once, as it was before the first change.
  std::vector<uint64_t> journalPages;
  // Open change groups (EngineBeginChangeGroup): the operations inside one
  // share the journal, which is written out and reset when the outermost
  // group ends.
  uint16_t changeGroups = 0;
  // Indexes whose keys are gathered and added in key order later; null
  // when none (deferred_keys.h).
  TDeferredKeys* deferredKeys = nullptr;
  // New rows of the index file at its end whose zeros are not written yet
  // (a table held by this station outside save mode): from indexOwedFrom
  // the file must reach indexEndOwed, zeros wherever no page was written
  // (0: nothing owed). WriteOwedIndexRows pays it before the headers are
  // written and before a page there is read.
  int64_t indexOwedFrom = 0, indexEndOwed = 0;
  // The information record that the last committed write-back left on the
  // disk, with the data file's write count after that commit (headerDurable
  // 0: none). While the count and the record stay the same, a write-back has
  // nothing to write to the data file and nothing to commit there.
  TDataFileHeader durableHeader{};
  uint32_t durableHeaderWrites = 0;
  uint8_t headerDurable = 0;
  // The writes through DataWrite that reached into the record slots (past
  // the header slot) since the block was opened: adds, rewrites, deletes and
  // journal roll-backs of records alike.
  uint32_t slotWrites = 0;
};

// Key descriptor of an index, as the program layer gives 40 of them.
#pragma pack(push, 1)
struct TKeyDescriptor {
  uint8_t length = 0;      // 1 ... 68
  uint8_t duplicates = 0;  // 1 when equal keys are allowed
  uint8_t complete = 0;
  uint8_t reserved = 0;
};
#pragma pack(pop)
static_assert(sizeof(TKeyDescriptor) == 4);
using TKeyDescriptors = std::array<TKeyDescriptor, kMaxIndexes + 1>;  // entries 1 ... 40 used

// Creates <A>.DAT and, with indexes, <B>.IX (name A;B, see
// SplitFileBlockName); the files are left closed. 10020 record length below
// 21 (or above 65,520); 10050 more than 40 indexes; 10055 a key length
// outside 1 ... 68.
bool EngineCreateFileBlock(std::string_view name, int32_t recordLength, int indexCount, const TKeyDescriptors& keys);
// Opens a record file. expectedRecordLength, when not 0, is the record
// length the caller's buffers are made for: a data file that declares
// another length is refused with 10020 and left closed.
bool EngineOpenFileBlock(TFileBlock*& fb, std::string_view name, bool readOnly, bool allReadOnly, bool saveMode,
                         bool shared, int32_t expectedRecordLength = 0);
bool EngineCloseFileBlock(TFileBlock*& fb);
bool EngineEraseFileBlock(std::string_view name);
bool EngineFlush(TFileBlock* fb);
// The first part of a flush of a block held by this station outside save
// mode, for a block that takes no more changes before its flush: the change
// flag committed (when it is not yet), the dirty index pages and headers
// written, and what the index and data files hold started on its way to
// the disk (synced beside the program where the files have background
// syncs). The flush that follows then finds little to wait for at its
// commits; the information record is left to it. Nothing for a block with
// keys gathered (their adds are still to come), nor for one unchanged,
// shared, in save mode or read-only.
bool EngineStartWriteBack(TFileBlock* fb);
// A change group in save mode: the record and key operations between begin
// and end make one change that a kill at any moment leaves undone or done
// as a whole (a record with all its keys). Inside a group an operation
// that fails after changing something undoes the whole group (reported as
// 10001 ... 10005, class 3); a refusal that changed nothing (a duplicate
// key, a key not present) leaves the group as it was. The end of the
// outermost group writes and commits the changes and resets the journal
// when keep is set, else rolls the group back. Outside save mode both do
// nothing.
bool EngineBeginChangeGroup(TFileBlock* fb);
bool EngineEndChangeGroup(TFileBlock* fb, bool keep);
bool EngineFlushAll();
bool EngineCloseAllFileBlocks();
bool EngineFileBlockIsOpen(const TFileBlock* fb);
bool EngineFileBlockIsShared(const TFileBlock* fb);

// The open file blocks in order of opening.
const std::vector<TFileBlock*>& OpenFileBlockList();

// Seams for the shared-access layer, which is built on top of the local
// engine. Until it is installed a shared open holds its files for itself, so
// that no second station can change them without the lock protocol.
struct TFileBlockExtensions {
  // Called at open when save mode or sharing was asked for, after the data
  // and index files are open; may set fb.saveMode, fb.network and open the
  // dialog file. Returns false with the engine status set.
  // Called at a shared open before the data and index files are opened:
  // opens the dialog file and takes the open guard.
  bool (*openDialog)(TFileBlock& fb, std::string_view dialogName, bool readOnly, bool allReadOnly) = nullptr;
  bool (*openSpecial)(TFileBlock& fb, std::string_view dialogName, bool readOnly, bool allReadOnly, bool saveMode,
                      bool shared) = nullptr;
  // Called at close of a block in save mode or with a network block, before
  // its pages are written and its files closed.
  bool (*closeSpecial)(TFileBlock& fb) = nullptr;
  // Flush of a block with a network block.
  bool (*flushShared)(TFileBlock& fb) = nullptr;
  // Call frame of a block with a network block: whether it holds the write
  // lock, and the temporary read lock of an operation (taken after the entry
  // check when the flags ask for it, released at the exit).
  bool (*holdsWriteLock)(const TFileBlock& fb) = nullptr;
  bool (*takeTemporaryLock)(TFileBlock& fb, uint16_t flags) = nullptr;
  void (*releaseTemporaryLock)(TFileBlock& fb) = nullptr;
  // Called at the entry of every call on a block, before anything else.
  void (*beforeCall)() = nullptr;
};
TFileBlockExtensions& FileBlockExtensions();

// Resets the list of open blocks (engine start; tests).
void ResetFileBlockState();

// The page cache and the data-file read cache at the engine's start and end
// (the engine's layer hooks point here).
int32_t StartEngineCaches(int32_t buffers);
void FreeEngineCaches();

}  // namespace orb::recfile
