// The state every partner file keeps while it is open: the table, the
// current record buffer, the previous record (the image before editing) and
// the count of marked records; and the open and close that every one of
// them performs the same way.
#pragma once
#include <cstdint>

#include "base/halt.h"
#include "recfile/open_close.h"
#include "recfile/record_file.h"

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

}  // namespace orb::partners
