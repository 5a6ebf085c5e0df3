// Shared access of a record file between stations: station slots, the read
// lock (the station's own row of the dialog file), the write lock (all
// rows), the temporary read lock of single operations, publishing changes
// as change marks and bringing a block up to date after a lock. All
// coordination goes through byte-range locks on the dialog file.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace orb::recfile {

struct TFileBlock;

struct TNetworkBlock {
  uint8_t writeLocked = 0;
  uint8_t readLocked = 0;
  uint8_t temporaryLock = 0;
  uint8_t noLocking = 0;          // opened all-read-only: no lock is taken
  uint8_t reloadEverything = 0;   // the last marks could not be applied
  uint8_t publishEverything = 0;  // the next publication marks every header
  uint8_t takingOver = 0;         // a write lock taken over a stopped writer's change flag
  uint8_t dataWritten = 0;        // the data file was written since the last publication
  // The table belongs to a save unit of this station: a publication under
  // the write lock (a flush) leaves the change flag set, so that a station
  // that stops before the unit ends is found by the next lock, which rolls
  // the unit back; the release of the write lock clears it.
  uint8_t keepChangeFlag = 0;
  int32_t rowsSize = 0;  // dialog size - 3
  uint16_t rowSize = 0;  // R
  uint16_t slot = 0;     // 1 ... stations, 0 when none was claimed
  // When this station last gave the write lock back (the monotonic clock,
  // microseconds; 0: never): a writer that takes it again soon after lets
  // a station waiting for it go first.
  uint64_t writeReleasedUs = 0;
  uint16_t lastRow = 0;  // rows - 1
  // Save mode: row 0 as it was when the write lock was taken. The dialog
  // file serves as the journal while the lock is held, and row 0 is put
  // back when the rows are written again at the release.
  std::vector<uint8_t> row0;
  std::vector<uint8_t> scratch;  // the head of the dialog file as last read
  // Under the write lock outside save mode: scratch holds the head of the
  // dialog file with every row as the file holds it (nobody else writes a
  // row while all rows are locked here), so the publication reads none.
  uint8_t rowsKnown = 0;
  // Engine calls made inside an operation that holds the temporary read
  // lock (a compound read): they are covered by it and take none.
  uint16_t coveredCalls = 0;
  // Byte 0 of the dialog file (no part of either format) says, while it is
  // not 0, that a writer holds row 0 and waits for the stations' rows; a
  // station that saw it gives way for a moment after its read section.
  uint8_t writerWaits = 0;
  // The own row kept locked after a temporary read section (a read lease),
  // and when this block last used it (monotonic ms).
  // Only where every process sees the dialog file's writes at once (a local
  // disk): on a share, a waiting writer's notice may not be seen in time.
  uint8_t leasesAllowed = 0;
  uint8_t leased = 0;
  uint64_t leaseTakenUs = 0, leaseUsedUs = 0, noticeLookedUs = 0;  // monotonic
  // The index headers as they were last read from or written to the index
  // file (28 bytes for index k at 28 k; bit k of storedKnown), so that a
  // header whose bytes did not change is not written again.
  std::vector<uint8_t> storedHeaders;
  uint64_t storedKnown = 0;
  // The own row as the last lock read it and the marks of the last
  // publication: buffers kept so that a lock and a publication allocate
  // nothing.
  std::vector<uint8_t> ownRow, publishSet;
  // The head of the dialog file mapped for reading, dialogHeadLength bytes
  // (only where leases are allowed and transfers take no byte locks): the
  // writer's notice and the marks are looked at there, no system call.
  const uint8_t* dialogHead = nullptr;
  uint32_t dialogHeadLength = 0;
};

// Dialog-file offsets of the lock protocol.
inline constexpr uint32_t kOpenGuardOffset = 3;
inline constexpr uint32_t kStationSlotBase = 0x7FFFFFFF;  // slot s at base - s
inline constexpr uint32_t kOnlyStationOffset = 0x7FFF0001;
inline constexpr uint32_t kOnlyStationLength = 65535;
// A writer's intent: the station in slot s holds the byte at base + s while
// it takes the write lock (waiting for it, if need be).
inline constexpr uint32_t kWriterIntentBase = 0x7FFE0000;
inline constexpr uint32_t kWriterIntentLength = 64;
// A station that gave the write lock back less than the window ago and
// finds another station's intent held waits for that intent to end (the
// other has the lock then), at most the longest yield, before it takes the
// lock again: a station saving in a loop does not keep the lock from a
// station that waits for it.
inline constexpr uint64_t kWriterYieldWindowUs = 1000000;
inline constexpr uint64_t kWriterYieldLongestUs = 500000;

bool EngineLockFileRead(TFileBlock* fb);   // 10332 refused
bool EngineLockFileWrite(TFileBlock* fb);  // 10330 refused
bool EngineUnlockFile(TFileBlock* fb);     // 10340
bool EngineRecordLockedHere(TFileBlock* fb, int32_t record);
// Whether another station marked index n changed for this station since it
// last looked (only while the block holds no lock).
bool IndexChangedFlag(TFileBlock* fb, int n);

// What the block's open or last lock found of a writer that stopped while
// it held the write lock (its lock is gone with it): nothing, its save-mode
// journal rolled back by the engine (the indexes are whole), or its change
// flag set (data and indexes as it left them: the indexes must be built
// again from the records).
enum TStoppedWriter : uint8_t {
  kNoWriterStopped = 0,
  kWriterStoppedRolledBack = 1,
  kWriterStoppedMidChange = 2,
};
// (Nothing for a block that is not open.)
TStoppedWriter EngineWriterStopped(const TFileBlock* fb);
void EngineForgetStoppedWriter(TFileBlock* fb);
// The write lock over a stopped writer's change flag: as EngineLockFileWrite,
// but the flag does not refuse it, every header is read again and every
// cached page and record dropped. When the flag was set the block counts as
// changed with every header to be published, so the release writes every
// header, tells every station that everything changed and clears the flag.
bool EngineTakeOverStoppedWriter(TFileBlock* fb);
// Gives the write lock up without publishing anything (a take-over whose
// repair failed): the change flag stays set on the disk for the rebuild.
bool EngineAbandonWriteLock(TFileBlock* fb);

// The station slot of a shared block (0 when none).
int StationSlotOf(const TFileBlock* fb);

// Gives back every read lease of this station (rows kept locked after
// temporary read sections): the hook run before the program blocks
// (platform::BeforeBlocking).
void EndReadLeases();
// Whether the block keeps its row locked between read sections now.
bool HoldsReadLease(const TFileBlock* fb);

}  // namespace orb::recfile

namespace orb::recfile {
struct TFileBlockExtensions;
// The routines the file-block layer calls for blocks opened shared.
TFileBlockExtensions SharedAccessExtensions();
}  // namespace orb::recfile
