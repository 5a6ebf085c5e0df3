// Records read through an index in key order, a batch at a time.
//
// A walk through an index that reads the record of each entry reads records
// scattered over the data file, each in a read of its own. On a table this
// station holds alone (no network block) the walk runs a batch ahead here:
// the index is stepped for the next entries (a few thousand, or a megabyte
// of their records), their records are read in the order of the file, near
// ones in one read of the stretch that holds them (through the engine's data
// read), and the entries and records are handed out in key order. Each call
// answers what its one-at-a-time counterpart would at that point of the walk:
// the same keys, numbers and records, the same checks of a record against
// its key, the same engine status, reports, retries, rebuild offered for
// damage and end. A step that fails is made when the batch is filled and
// handed out, with all that follows it, when the walk gets there; a record
// whose stretch could not be read is read alone when it is asked for.
//
// A shared table is walked one step at a time (other stations may change it
// between the steps). The first batches are small and grow as they are used
// up, so that a walk that stops after a few entries reads little ahead.
//
// Once a walk goes through a reader, its index is stepped only through that
// reader. A record written since the batch was read is read anew when asked
// for; a change of the walked index, or its cursor put elsewhere (a search),
// ends the batch: the walk then goes on from where the one-at-a-time walk
// would, the last entry handed out or the cursor's new place.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "recfile/engine_status.h"
#include "recfile/file_block.h"
#include "recfile/record_file.h"

namespace orb::recfile {

class TKeyOrderReader {
 public:
  TKeyOrderReader(TRecordFile* table, int index);
  TKeyOrderReader(const TKeyOrderReader&) = delete;
  TKeyOrderReader& operator=(const TKeyOrderReader&) = delete;

  // NextKeyEntry(table, key, number, index).
  bool Next(std::string& key, int32_t& number);
  // ReadRecordAt(table, buffer, number); the record of the entry the last
  // Next gave comes from its batch.
  bool Read(uint8_t* buffer, int32_t number);
  // ReadNextByKey(table, buffer, index, number, key).
  bool ReadNext(uint8_t* buffer, int32_t& number, std::string& key);
  // SearchKeyAtLeast(table, key, number, index): the walk goes on from the
  // entry found.
  bool SearchAtLeast(std::string& key, int32_t& number);

 private:
  struct TEntry {
    std::string key;
    int32_t number = 0;
    int32_t walked = -1;  // the index's walk count after the step
    int8_t direction = 0;
    bool read = false;  // its record is in the batch
  };
  // The table's records, changed by anything that writes them.
  struct TDataStamp {
    TFileBlock* block = nullptr;
    uint32_t slotWrites = 0;
    int32_t highest = 0, freeCount = 0;
    bool operator==(const TDataStamp&) const = default;
  };

  bool Batched() const;
  TDataStamp DataNow() const;
  // Whether the batch still stands for the walk; a change of the index or
  // its cursor ends it (the cursor left where the one-at-a-time walk would
  // go on from).
  bool BatchStands();
  void Forget();
  void Fill(const std::string& key, int32_t number);
  void ReadRecords();
  bool HandOutFailure(std::string& key, int32_t& number);

  TRecordFile* table_;
  int index_;
  size_t length_ = 0;    // a record slot's bytes
  size_t capacity_ = 0;  // entries in a full batch
  size_t want_ = 0;      // entries the next batch steps for
  std::vector<TEntry> entries_;
  std::vector<uint8_t> records_;  // entry i's record at i x length_
  std::vector<uint8_t> stretch_;
  std::vector<uint64_t> order_;  // number << 32 | entry, in file order
  size_t count_ = 0, next_ = 0;
  // The entry the last Next handed out from the batch (count_ when none).
  size_t handed_ = 0;
  // The step after the batch's last entry failed: its answer and status.
  bool failed_ = false, failedAnswer_ = false;
  TEngineStatus failure_{};
  // The index and its cursor as the fill left them, and the records.
  uint32_t treeChanges_ = 0;
  int32_t keyCount_ = 0;
  uint8_t depth_ = 0, cursorValid_ = 0;
  std::array<TCursorLevel, kMaxTreeDepth> path_{};
  TDataStamp data_{};
};

}  // namespace orb::recfile
