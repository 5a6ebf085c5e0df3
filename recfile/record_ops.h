// Record operations with keys: the single steps over the engine's record
// and key operations, and the composite reads and writes that keep the data
// file and every index consistent. A record image is RecordLength bytes; the
// layer builds each index's key from it with the table's KeyBuilder.
//
// A composite add, rewrite or delete runs in one write section; a failure
// half-way is rolled back (a failed roll-back is reported as 8200), and a
// rewrite or delete of a record whose stored copy is no longer the one the
// caller read is refused (8101 changed, 8102 deleted). Every failure but
// "not found" has been reported when the operation answers false.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include <string_view>

#include "recfile/record_file.h"

namespace orb::recfile {

inline constexpr int32_t kErrRecordChanged = 8101;
inline constexpr int32_t kErrRecordDeleted = 8102;
inline constexpr int32_t kErrNoMemory = 8108;
inline constexpr int32_t kErrRollBackFailed = 8200;

// Single steps.
bool AddRecordOnly(TRecordFile* table, const uint8_t* record, int32_t& number);
bool DeleteRecordOnly(TRecordFile* table, int32_t number);
bool ReadRecordAt(TRecordFile* table, uint8_t* buffer, int32_t number);

// Slots read one after the other in record order, for a pass that changes
// none of them: a table open without a network block (exclusively) is read
// a run of slots (some 256 KB) at a time in one engine call; a shared table a
// slot at a time through ReadRecordAt, with its locks. Read gives what
// ReadRecordAt would: the slot's stored bytes (a deleted slot's too), false
// past the last slot or where the slot cannot be read (the engine status
// says why). A slot changed after its run was read is not seen again.
class TRecordRunReader {
 public:
  explicit TRecordRunReader(TRecordFile* table);
  bool Read(uint8_t* buffer, int32_t number);
  // Read without the copy: the slot's bytes where Read gives true, nullptr
  // where it gives false; they stay until the next Read or View.
  const uint8_t* View(int32_t number);

 private:
  TRecordFile* table_;
  std::vector<uint8_t> run_;
  std::vector<uint8_t> one_;  // the slot View read alone
  int32_t first_ = 0, count_ = 0;
  size_t length_ = 0;
};
bool WriteRecordAt(TRecordFile* table, const uint8_t* record, int32_t number);
bool AddKeyEntry(TRecordFile* table, std::string_view key, int32_t number, int index);
// AddKeyEntry for keys that come in the index's order (key, then record):
// the same index, each key that follows the last one into its leaf put
// there without a descent (EngineAddKeyInOrder).
bool AddKeyEntryInOrder(TRecordFile* table, std::string_view key, int32_t number, int index);
// AddKeyEntryInOrder for many keys of one index, the checks and the write
// section of the table taken once for all: on a table held by this station
// the section stays open from the first key to the end (on a shared one
// each key takes a section of its own, as AddKeyEntryInOrder does). A key
// that cannot be added is reported as AddKeyEntryInOrder reports it.
class TKeysInOrder {
 public:
  TKeysInOrder(TRecordFile* table, int index) : table_(table), index_(index) {}
  ~TKeysInOrder();
  TKeysInOrder(const TKeysInOrder&) = delete;
  TKeysInOrder& operator=(const TKeysInOrder&) = delete;
  bool Add(std::string_view key, int32_t number);
  // Add of one key for records in ascending order (a run of equal keys):
  // those that follow the one before into its leaf go in there at once
  // (EngineAddKeyRunInOrder). Stops after the first record whose add fails
  // (reported as Add reports it; `failed` set); answers the records
  // handled, that one too.
  size_t AddRun(std::string_view key, const int32_t* numbers, size_t count, bool& failed);

 private:
  // The failure of a key added inside the held section, reported.
  void ReportHeldFailure();

  TRecordFile* table_;
  int index_;
  bool started_ = false, held_ = false;
};
bool DeleteKeyEntry(TRecordFile* table, std::string_view key, int32_t number, int index);
bool FindKeyExact(TRecordFile* table, std::string_view key, int32_t& number, int index);
bool SearchKey(TRecordFile* table, std::string& key, int32_t& number, int index, int direction);
bool SearchKeyOrLast(TRecordFile* table, std::string& key, int32_t& number, int index);
bool SearchKeyAtLeast(TRecordFile* table, std::string& key, int32_t& number, int index);
bool ClearKeyPosition(TRecordFile* table, int index);
bool NextKeyEntry(TRecordFile* table, std::string& key, int32_t& number, int index);
bool PrevKeyEntry(TRecordFile* table, std::string& key, int32_t& number, int index);
bool ClearIndex(TRecordFile* table, int index);

// Composite reads.
bool ReadNextByKey(TRecordFile* table, uint8_t* buffer, int index, int32_t& number, std::string& key);
bool FindByKeyFromRecord(TRecordFile* table, const uint8_t* record, int index);
bool FindRecordByKey(TRecordFile* table, const uint8_t* record, int32_t& number, int index);
bool FindRecordByMainKey(TRecordFile* table, const uint8_t* record);
bool ReadRecordByKey(TRecordFile* table, uint8_t* record, int index);
bool ReadRecordByKeyRef(TRecordFile* table, uint8_t* record, int index, int32_t& number);
bool ReadRecordByMainKey(TRecordFile* table, uint8_t* record);
bool ReadRecordByMainKeyRef(TRecordFile* table, uint8_t* record, int32_t& number);
bool ReadRecordByMainKeyOrReport(TRecordFile* table, uint8_t* record);
bool ReadRecordByMainKeyRefOrReport(TRecordFile* table, uint8_t* record, int32_t& number);

// Composite writes.
bool DeleteRecordByKey(TRecordFile* table, uint8_t* record, int index);
// Adds a record and its keys; the engine status tells the outcome (the
// answer is the same).
bool AddRecordWithKeys(TRecordFile* table, const uint8_t* record);
// Off: every add takes the steps of a shared table's add, also where the
// table is held alone, and the engine's add those of its call also for the
// next slot at the end (tests compare the two).
void UseLocalAdds(bool on);
// Rewrites record `number` from `oldRecord` to `newRecord` (the answer is
// the outcome; equal images change nothing and answer true).
bool UpdateRecord(TRecordFile* table, const uint8_t* oldRecord, const uint8_t* newRecord, int32_t number);
// Whether the stored record found under key `index` of the image as read is
// still byte for byte that image: an editor that writes a record anew
// (deletes and adds it) asks this before taking the old one away. Fails with
// 8101 when another station changed the record since, 8102 when it is gone,
// and reports it; the answer is the outcome.
bool CheckRecordUnchanged(TRecordFile* table, const uint8_t* asRead, int index);
// The default DeleteMethod. A record already deleted elsewhere answers false
// quietly with the status OK.
bool DeleteRecordWithKeys(TRecordFile* table, uint8_t* record, int32_t number);
// Rewrites the record with the same main key, else adds it.
bool SaveRecord(TRecordFile* table, const uint8_t* record);
// Stores a record edited in the record form (UpdateMode tells a rewrite from
// an add). Answers whether the write and the flush succeeded.
bool StoreEditedRecord(TRecordFile* table, const uint8_t* oldRecord, const uint8_t* newRecord);
bool CheckUniqueKeys(TRecordFile* table, const uint8_t* record, bool report);
bool RecordImagesEqual(const uint8_t* a, const uint8_t* b, size_t length);

// A text of only blanks and zeros (empty included).
bool IsBlankOrZeroKey(std::string_view text);

}  // namespace orb::recfile
