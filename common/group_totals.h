// Shared services other modules call: a walk over a table in key order that
// folds consecutive records into groups and hands each finished group to the
// caller; the opening and closing of the six analytic code lists many
// commands need together; the in-memory texts of the 32 account sets; and the
// debit and credit totals of the accounting-document entry.
//
// The code lists, the account sets and the document entry belong to their
// own modules, reached through the hooks below; until those modules install
// theirs, the defaults do nothing and report that nothing is available.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "base/real48.h"
#include "recfile/record_file.h"

namespace orb::common {

// ---- Group walk ----

// Each procedure is called with the current record and the group record.
using TGroupTest = std::function<bool(uint8_t* record, uint8_t* group)>;
using TGroupProc = std::function<void(uint8_t* record, uint8_t* group)>;

// Walks the table in its current key order (lowered to its key count):
// consecutive records the same-group test accepts are added to the group,
// any other record finishes the group built so far and starts a new one;
// afterRecord follows each record. At the end a cleared record finishes the
// last group. A set stop flag, or the user's interruption of the progress
// window (which sets it), ends the walk without that last step.
void GroupRecords(recfile::TRecordFile* file, std::string_view title, uint8_t* record, uint8_t* group,
                  const TGroupTest& sameGroup, const TGroupProc& addToGroup, const TGroupProc& startGroup,
                  const TGroupProc& finishGroup, const TGroupProc& afterRecord, uint8_t& stop);

// ---- The shared code lists ----

inline constexpr int kSharedCodeLists = 6;  // cost centres, performances, machines, plots, orders, OJ2

// Opening, closing and clearing the work record of each list, in the order
// above; the code-list module installs its lists at start-up. Defaults:
// nothing (a program built without the code lists).
using TCodeListHooks = std::array<THook<void()>, kSharedCodeLists>;
TCodeListHooks NoCodeListHooks();
struct TSharedCodeListHooks {
  TCodeListHooks Open = NoCodeListHooks();
  TCodeListHooks Close = NoCodeListHooks();
  TCodeListHooks ClearRecord = NoCodeListHooks();
};
extern TSharedCodeListHooks SharedCodeListHooks;
void ResetSharedCodeListHooks();

void OpenSharedCodeLists();
void CloseSharedCodeLists();  // in the reverse order
void ClearSharedCodeListRecords();

// ---- Account-set texts ----

inline constexpr int kAccountSets = 32;

// The account-set table: open (false when it is not available), load
// (building each set's text and, when storeTexts, handing it to
// StoreCachedString) and close. Defaults: not available, nothing loaded.
struct TAccountSetHooks {
  THook<bool()> Open{[] { return false; }};
  THook<void(bool storeTexts)> Load{[](bool) {}};
  THook<void()> Close{[] {}};
};
extern TAccountSetHooks AccountSetHooks;
void ResetAccountSetHooks();

struct TStringCacheState {
  std::array<std::string*, kAccountSets + 1> texts{};  // 1 ... 32; nil when none
  bool loaded = false;
  bool loading = false;
};
extern TStringCacheState StringCacheState;
// Frees the texts and forgets the state.
void ResetStringCache();

void OpenStringCache();
void CloseStringCache();
void StoreCachedString(int n, std::string_view text);
std::string GetCachedString(int n);

// ---- Accounting-document entry totals ----

// The three debit and three credit partial amounts the accounting-document
// entry keeps for the document under entry.
struct TDocumentPartialAmounts {
  std::array<TReal48, 3> debit{};
  std::array<TReal48, 3> credit{};
};
double DocumentDebitTotal(const TDocumentPartialAmounts& state);
double DocumentCreditTotal(const TDocumentPartialAmounts& state);

// Reads the partial amounts out of the entry's state in the shared work
// buffer. Default: false (the document entry is not part of this build).
extern THook<bool(TDocumentPartialAmounts& amounts)> AccountingDocumentEntryStateHook;
// The totals of the document under entry; 0 when its state is not available.
double CurrentDocumentDebitTotal();
double CurrentDocumentCreditTotal();

}  // namespace orb::common
