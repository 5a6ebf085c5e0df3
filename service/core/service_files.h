// The record files of the diary, the user menu and the message register
// keep the partner files' state while open (the table, the current and the
// previous image, the count of marks) and close the same way; they open
// from a code-list set-up and end the program with their own code when the
// file cannot be opened.
#pragma once
#include "base/halt.h"
#include "codelists/core/code_list.h"
#include "records/partners/list_state.h"

namespace orb::service {

template <class R>
using TServiceFileState = partners::TListState<R>;

template <class R>
bool IsServiceFileOpen(const TServiceFileState<R>& s) {
  return partners::IsListFileOpen(s);
}

template <class R>
void CloseServiceFile(TServiceFileState<R>& s) {
  partners::CloseListFile(s);
}

// Nothing when the file is open already.
template <class R>
void OpenServiceFile(TServiceFileState<R>& s, const codelists::TCodeListSetup& setup, int haltCode) {
  if (IsServiceFileOpen(s)) return;
  if (s.File != nullptr) recfile::DisposeRecordFile(s.File);
  s.Record = R{};
  s.Saved = R{};
  s.MarkCount = 0;
  codelists::SetupCodeListFile(s.File, setup);
  if (!recfile::OpenRecordFile(s.File)) Halt(haltCode);
}

}  // namespace orb::service
