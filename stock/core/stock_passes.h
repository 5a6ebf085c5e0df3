// The record passes of the stock service runs: every live record of a file
// from record 1 to the last slot, deleted slots and unreadable records
// passed over, with the progress bar.
#pragma once
#include <cstdint>

#include "base/progress.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/codelists/code_list.h"

namespace orb::stock {

template <typename T>
uint8_t* RecordBytes(T& r) {
  return reinterpret_cast<uint8_t*>(&r);
}
template <typename T>
const uint8_t* RecordBytes(const T& r) {
  return reinterpret_cast<const uint8_t*>(&r);
}

// visit(record, number) answers false to end the pass. stopAtUnreadable
// ends the pass at a record that cannot be read.
template <typename R, typename F>
void ForEachLiveRecord(recfile::TRecordFile* file, F&& visit, bool stopAtUnreadable = false) {
  const int32_t slots = recfile::FileSizeInRecords(file);
  uint32_t counter = 0;
  for (int32_t n = 1; n < slots; ++n) {
    progress::Step(counter, uint32_t(slots));
    R r{};
    if (!recfile::ReadRecordAt(file, RecordBytes(r), n)) {
      recfile::ResetEngineStatus();
      if (stopAtUnreadable) return;
      continue;
    }
    if (codelists::IsDeletedSlot(RecordBytes(r))) continue;
    if (!visit(r, n)) return;
  }
}

}  // namespace orb::stock
