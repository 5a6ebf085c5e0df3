/*
 * Walks a record file in key order and reports runs of matching records to callbacks; it also
 * holds the shared code-list hooks, a cache of account-set texts and the totals of a document
 * being entered. The walk shares one stop flag with its caller. The text cache is opened by the
 * first GetCachedString if nothing opened it before, and StoreCachedString accepts texts only
 * while Load runs.
 */
#include "common/group_totals.h"

#include <cstring>

#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "base/progress.h"

namespace orb::common {

using namespace orb::recfile;

// ---- Group walk ----

void GroupRecords(TRecordFile* file, std::string_view title, uint8_t* record, uint8_t* group,
                  const TGroupTest& sameGroup, const TGroupProc& addToGroup, const TGroupProc& startGroup,
                  const TGroupProc& finishGroup, const TGroupProc& afterRecord, uint8_t& stop) {
  if (stop != 0) return;
  progress::Open(title.substr(0, std::min<size_t>(title.size(), 39)));
  const int32_t used = UsedRecordCount(file);
  const uint32_t total = used > 0 ? uint32_t(used) : 0;
  const size_t length = file->RecordLength;
  // Both buffers must hold a full record, as each is cleared over RecordLength bytes.
  std::memset(group, 0, length);
  int key = file->CurrentKey;
  if (key > file->IndexCount) key = file->IndexCount;
  bool processed = false;
  // finishGroup gets the first record of the next group, so finished totals must be taken from
  // group. Records A, A, B give start A, add A, finish A, start B, provided the cleared group does
  // not match A.
  auto step = [&] {
    if (sameGroup(record, group)) {
      addToGroup(record, group);
    } else {
      if (processed) finishGroup(record, group);
      startGroup(record, group);
    }
    processed = true;
  };
  bool stopped = false;
  uint32_t counter = 0;
  ClearKeyPosition(file, key);
  int32_t number = 0;
  std::string keyText;
  while (ReadNextByKey(file, record, key, number, keyText)) {
    if (stop != 0) {
      stopped = true;
      break;
    }
    if (progress::Interrupted()) {
      stop = 1;
      stopped = true;
      break;
    }
    step();
    afterRecord(record, group);
    progress::Step(counter, total);
  }
  ResetEngineStatus();  // the end of the index
  if (!stopped && progress::Interrupted()) {
    stop = 1;  // asked while the last record was counted
    stopped = true;
  }
  if (!stopped) {
    // A cleared record acts as the next group so that the last real one is finished; startGroup
    // then sees it too, or addToGroup if it matches the group. After a stop the last group stays
    // unfinished.
    std::memset(record, 0, length);
    step();
  }
  progress::Close();
}

// ---- The shared code lists ----

TCodeListHooks NoCodeListHooks() {
  auto none = [] { return THook<void()>([] {}); };
  return TCodeListHooks{none(), none(), none(), none(), none(), none()};
}
TSharedCodeListHooks SharedCodeListHooks;
void ResetSharedCodeListHooks() { SharedCodeListHooks = TSharedCodeListHooks{}; }

void OpenSharedCodeLists() {
  for (int i = 0; i < kSharedCodeLists; ++i) SharedCodeListHooks.Open[i]();
}
void CloseSharedCodeLists() {
  // Closes in the reverse of the opening order.
  for (int i = kSharedCodeLists - 1; i >= 0; --i) SharedCodeListHooks.Close[i]();
}
void ClearSharedCodeListRecords() {
  for (int i = 0; i < kSharedCodeLists; ++i) SharedCodeListHooks.ClearRecord[i]();
}

// ---- Account-set texts ----

TAccountSetHooks AccountSetHooks;
void ResetAccountSetHooks() { AccountSetHooks = TAccountSetHooks{}; }

TStringCacheState StringCacheState;

void CloseStringCache() {
  for (auto& t : StringCacheState.texts) {
    delete t;
    t = nullptr;
  }
  StringCacheState.loaded = false;
}

void ResetStringCache() {
  // The texts are owned through raw pointers and must be freed before the state is overwritten.
  CloseStringCache();
  StringCacheState = TStringCacheState{};
}

void OpenStringCache() {
  auto& s = StringCacheState;
  if (s.loaded) return;
  // Set before the opening, so a failed open is not repeated at each read; CloseStringCache allows
  // a new attempt.
  s.loaded = true;
  if (!AccountSetHooks.Open()) return;
  s.loading = true;
  AccountSetHooks.Load(true);
  s.loading = false;
  AccountSetHooks.Close();
}

void StoreCachedString(int n, std::string_view text) {
  auto& s = StringCacheState;
  if (!s.loading || n < 1 || n > kAccountSets) return;
  // A second text for the same number replaces the first.
  delete s.texts[n];
  s.texts[n] = new std::string(text);
}

std::string GetCachedString(int n) {
  if (!StringCacheState.loaded) OpenStringCache();
  if (n < 1 || n > kAccountSets) return "";
  const std::string* t = StringCacheState.texts[n];
  return t != nullptr ? *t : std::string();
}

// ---- Accounting-document entry totals ----

double DocumentDebitTotal(const TDocumentPartialAmounts& state) {
  return state.debit[0].ToDouble() + state.debit[1].ToDouble() + state.debit[2].ToDouble();
}
double DocumentCreditTotal(const TDocumentPartialAmounts& state) {
  return state.credit[0].ToDouble() + state.credit[1].ToDouble() + state.credit[2].ToDouble();
}

THook<bool(TDocumentPartialAmounts&)> AccountingDocumentEntryStateHook{[](TDocumentPartialAmounts&) { return false; }};

double CurrentDocumentDebitTotal() {
  TDocumentPartialAmounts a;
  // When the hook answers false, the total is 0 whatever a holds.
  return AccountingDocumentEntryStateHook(a) ? DocumentDebitTotal(a) : 0.0;
}
double CurrentDocumentCreditTotal() {
  TDocumentPartialAmounts a;
  return AccountingDocumentEntryStateHook(a) ? DocumentCreditTotal(a) : 0.0;
}

}  // namespace orb::common
