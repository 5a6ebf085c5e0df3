// The three passes the period processing and the closing run on the general
// ledger: clearing the month's turnovers before a new posting, posting one
// level of the sorted linking file into the ledger, and rolling the ledger
// into the next period at closing.
//
// A run of the period processing opens the ledger, zeroes it once, and then
// for every level it keeps sets the current month type and posts the linking
// file in that level's key order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "recfile/record_file.h"
#include "records/ledger/link_record.h"

namespace orb::ledger {

// The stop flag shared with the period processing and the ledger reports: a
// pass that finds it set does nothing; the Esc of the posting's progress
// window sets it.
bool& ProcessingStopped();

// Posts the linking file, read in the order of its index 1 (sorted for the
// current month type), into the unit's open ledger at that level: each key
// is one group whose MD, DAL, quantity and pieces replace the month
// turnovers of the ledger record of that key (added when there is none).
// A group whose MD and DAL are both zero is not written.
void PostMonthlyTurnovers(recfile::TRecordFile* linkFile);
// The same posting in the same order, with the linking file's records put in
// key order for the current month type as they are read (the order a sort of
// index 1 would give), without sorting or reading its index: one read of the
// file in record order. False when the records could not be put in order
// (a record unreadable, or the user broke the sort off); the stop flag is
// set where the posting was broken off.
bool PostMonthlyTurnoversInKeyOrder(recfile::TRecordFile* linkFile);
// While it lives, the postings in key order of the given levels (month
// types) from the linking file take their groups from one read of the
// file: the first of them reads it for all the levels, each later one
// closes its own groups only. The ledger comes out as the levels posted one
// after the other each with its own read. A run begun over the empty file
// gathers the groups from the records appended to it (AppendLinkRecord) as
// they come, and its first posting reads nothing, where the file then holds
// exactly those records in that order: no record came another way, none was
// rewritten or deleted, and the file is not shared; otherwise that posting
// reads the file as above. The file must not change once the posting has
// begun; a level posted a second time, or one not in the run, reads the
// file itself. Only one run lives at a time (a second one does nothing).
struct TLevelRunState;
class TLevelPostingRun {
 public:
  TLevelPostingRun(recfile::TRecordFile* linkFile, std::vector<uint8_t> levels);
  ~TLevelPostingRun();
  TLevelPostingRun(const TLevelPostingRun&) = delete;
  TLevelPostingRun& operator=(const TLevelPostingRun&) = delete;
  // The record just appended to the file as number `number`.
  static void Appended(recfile::TRecordFile* file, const TLinkRecord& r, int32_t number);

 private:
  std::unique_ptr<TLevelRunState> state_;
};
// The groups PostMonthlyTurnoversInKeyOrder holds in memory at most, one
// per key, so that a level of few keys needs no sort of its records; a
// level of more keys is sorted in bounded memory instead.
size_t& PostingGroupLimit();

// Clears the month turnovers of the unit's open ledger, every level: a
// record with an opening state keeps it (MO := 0, CO := PS), any other is
// deleted. False, after the warning, when a record cannot be deleted or
// written, or the exclusive write section cannot be had.
bool ZeroMonthlyTurnovers();

// Copies the current period's ledger into the next period and rolls it
// there (PS += MO; after period 14, PSR := MO and PS := 0). The roll runs in
// a copy beside the next period's ledger, which it replaces only when the
// roll is complete. True also when the current period has no ledger (then
// nothing changes); false when the copy, the open, a read or write, or the
// replacement fails.
bool CarryLedgerToNextPeriod();

}  // namespace orb::ledger
