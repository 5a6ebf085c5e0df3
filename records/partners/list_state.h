// The state every partner file keeps while it is open: the table, the
// current record buffer, the previous record (the image before editing) and
// the count of marked records; the open, close and lookup that every one of
// them performs the same way; and the views of a record as stored bytes.
#pragma once
#include <cstdint>

#include "base/halt.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_file.h"
#include "recfile/record_ops.h"

namespace orb::partners {

template <class R>
struct TListState {
  recfile::PRecordFile File = nullptr;
  R Record{};
  R Saved{};
  int32_t MarkCount = 0;
};

template <class R>
bool IsListFileOpen(const TListState<R>& s) {
  return s.File != nullptr && s.File->Magic == recfile::RecordFileOpenMagic;
}

// Zeroed buffers, the set-up, the open; a file that cannot be opened ends
// the program with 501. False when it was open already.
template <class R>
bool OpenListFile(TListState<R>& s, void (*setup)(recfile::PRecordFile& file)) {
  if (IsListFileOpen(s)) return false;
  if (s.File != nullptr) recfile::DisposeRecordFile(s.File);
  s.Record = R{};
  s.Saved = R{};
  setup(s.File);
  if (!recfile::OpenRecordFile(s.File)) Halt(501);
  return true;
}

template <class R>
void CloseListFile(TListState<R>& s) {
  if (s.File == nullptr) return;
  if (!recfile::IsRecordFileClosed(s.File)) recfile::CloseRecordFile(s.File);
  recfile::DisposeRecordFile(s.File);
  s.Record = R{};
  s.Saved = R{};
}

// The lookups of the partner files: the current buffer zeroed, the searched
// value put in by fill, the record read by the index into the buffer. False
// (the engine status reset) when there is none or the file is closed.
template <class R, class F>
bool LookUpIntoBuffer(TListState<R>& s, int index, F fill) {
  s.Record = R{};
  fill(s.Record);
  if (!IsListFileOpen(s)) return false;
  if (recfile::ReadRecordByKey(s.File, reinterpret_cast<uint8_t*>(&s.Record), index)) return true;
  recfile::ResetEngineStatus();
  return false;
}

template <class R>
uint8_t* RecordBytes(R& r) {
  return reinterpret_cast<uint8_t*>(&r);
}
template <class R>
const R& RecordAt(const uint8_t* p) {
  return *reinterpret_cast<const R*>(p);
}

}  // namespace orb::partners
