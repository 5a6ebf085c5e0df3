#include "ledger/core/ledger_posting.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "exchange/core/record_file_copy.h"
#include "records/ledger/general_ledger.h"
#include "records/ledger/link_record.h"
#include "ledger/core/link_files.h"
#include "ledger/core/link_sort_key.h"
#include "ledger/core/posting_sums.h"
#include "platform/dos_error.h"
#include "platform/file.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/folders.h"
#include "common/amounts.h"
#include "common/periods.h"
#include "base/progress.h"

namespace orb::ledger {

namespace {

std::string LedgerTitle() { return std::string("HLAVNÍ KNIHA"_kam); }

bool ExclusiveProcessing() { return shell::GlobalSwitch("SitoveProstredi", "Net_VyhradniPristupPriZpracovaniDat"); }

// The write section of a whole pass, when the setting asks for exclusive
// access during processing. A section that cannot be opened has been
// reported and answers false.
class TPassSection {
 public:
  explicit TPassSection(recfile::TRecordFile* file) : file_(file), on_(ExclusiveProcessing()) {
    if (!on_) return;
    recfile::BeginRecordFileWrite(file_);
    ok_ = recfile::EngineStatus().ok;
    if (!ok_) {
      recfile::ReportRecordFileError(file_);
      recfile::ResetEngineStatus();
      on_ = false;
    }
  }
  ~TPassSection() {
    if (on_) recfile::EndRecordFileWrite(file_);
  }
  bool ok() const { return ok_; }
  TPassSection(const TPassSection&) = delete;
  TPassSection& operator=(const TPassSection&) = delete;

 private:
  recfile::TRecordFile* file_;
  bool on_;
  bool ok_ = true;
};

// The progress window of a pass over the ledger.
class TPassProgress {
 public:
  TPassProgress(std::string_view line2, std::string_view period) {
    progress::Open(LedgerTitle());
    progress::SetLine2(line2);
    progress::SetLine3(period);
  }
  ~TPassProgress() { progress::Close(); }
  TPassProgress(const TPassProgress&) = delete;
  TPassProgress& operator=(const TPassProgress&) = delete;
};

using shell::TPeriodScope;

void Zero(TLedgerRecord& r) { std::memset(static_cast<void*>(&r), 0, sizeof r); }

bool IsZero(const TReal48& x) { return common::IsZeroAmount(x); }

// ---- Posting ---------------------------------------------------------------

// The posting's work area: the accumulator of the current group and its key.
struct TPostingWork {
  TLedgerRecord group{};
  std::string groupKey;
  uint8_t level = 1;
  // The ledger, held by this station alone, has no record of the level but
  // those the posting added, each under its group's key: a group, whose key
  // no group before it had, is not there to be found.
  bool unkeyed = false;
};

// Whether the open ledger, held by this station alone, has no record of the
// level: the posting's first group then finds none (TPostingWork::unkeyed).
bool LevelUnkeyed(uint8_t level) {
  recfile::TRecordFile* f = GeneralLedger().File;
  const recfile::TEngineStatus kept = recfile::EngineStatus();
  const bool unkeyed =
      !recfile::IsRecordFileShared(f) && recfile::KeyCount(f, level) == 0 && recfile::EngineStatus().ok;
  recfile::EngineStatus() = kept;
  return unkeyed;
}

// Whether the record stands in the ledger's index of its level under the
// key, uncut.
bool KeyedAs(const TLedgerRecord& r, uint8_t level, const std::string& key) {
  if (key.size() > size_t(LedgerKeyLength(level))) return false;
  if (level == 1) {
    // The account and the level's byte (BuildLedgerKey).
    const std::string_view account = r.PS_UCET.view();
    return r.TYPMATSOUB == 1 && key.size() == account.size() + 1 && key.back() == char(1) &&
           std::string_view(key).substr(0, account.size()) == account;
  }
  return BuildLedgerKey(r, level) == key;
}

void StartGroup(TLedgerRecord& g, const TLinkRecord& r) {
  Zero(g);
  // The fields 1, 10, 8, 7, 6, 9 and 11 in their full widths.
  g.PS_UCET = FieldView(r.SUAU_R);
  g.XZAVSTRED = FieldView(r.STREDISKO);
  g.XVYKON = FieldView(r.VYKON);
  g.XSTROJ = FieldView(r.STROJ);
  g.XZAKAZ = FieldView(r.ZAKAZKA);
  g.XPOZEM = FieldView(r.POZEMEK);
  g.XOJ2 = FieldView(r.OJ2);
  g.MO_MADATI = r.MD;
  g.MO_DAL = r.DAL;
  g.MO_MNOZS = r.MNOZSTVI;
  g.MO_KUSY = r.KUSY;
}

void AddUnrounded(TReal48& sum, const TReal48& x) { sum = double(sum) + double(x); }

// The quantity and the pieces, summed without rounding.
inline void AddQuantities(TLedgerRecord& g, const TLinkRecord& r) {
  if (!StaysZero(g.MO_MNOZS, r.MNOZSTVI)) AddUnrounded(g.MO_MNOZS, r.MNOZSTVI);
  if (!StaysZero(g.MO_KUSY, r.KUSY)) AddUnrounded(g.MO_KUSY, r.KUSY);
}

void AddToGroup(TLedgerRecord& g, const TLinkRecord& r) {
  AddRounded(g.MO_MADATI, r.MD);
  AddRounded(g.MO_DAL, r.DAL);
  AddQuantities(g, r);
}

// The amounts a group sums, as they lie side by side in a linking record.
struct TPostedAmounts {
  TReal48 md, dal, pieces, quantity;
};
static_assert(sizeof(TPostedAmounts) == 24 && offsetof(TLinkRecord, DAL) == offsetof(TLinkRecord, MD) + 6 &&
              offsetof(TLinkRecord, KUSY) == offsetof(TLinkRecord, MD) + 12 &&
              offsetof(TLinkRecord, MNOZSTVI) == offsetof(TLinkRecord, MD) + 18);
inline TPostedAmounts PostedAmounts(const TLinkRecord& r) {
  TPostedAmounts a;
  std::memcpy(static_cast<void*>(&a), &r.MD, sizeof a);
  return a;
}

// The running sums of a group held in memory, apart from the group's ledger
// record (which keeps the fields of its first record): MD and DAL with their
// whole hundredths (TCentsSum) while that gives AddToGroup's bytes, the
// quantity and the pieces. One cache line, the whole of what taking a record
// into a group touches.
struct alignas(64) TGroupSums {
  TCentsSum mdCents, dalCents;
  TReal48 md, dal, quantity, pieces;

  // The group's first record, as StartGroup takes it.
  void Start(const TPostedAmounts& a) {
    mdCents = {};
    dalCents = {};
    md = a.md;
    dal = a.dal;
    quantity = a.quantity;
    pieces = a.pieces;
  }
  // A later record, as AddToGroup sums it (in the gathering's loop: most
  // records take this alone).
  [[gnu::always_inline]] void Add(const TPostedAmounts& a, TAmountMemo* memo = nullptr) {
    AddRoundedCents(md, mdCents, a.md, memo);
    AddRoundedCents(dal, dalCents, a.dal, memo);
    // Most records carry neither a quantity nor pieces, and most groups'
    // sums of them stay zero: both told at once.
    static_assert(offsetof(TGroupSums, pieces) == offsetof(TGroupSums, quantity) + 6);
    uint64_t sumsLow = 0;
    uint32_t sumsHigh = 0;
    std::memcpy(&sumsLow, &quantity, 8);
    std::memcpy(&sumsHigh, reinterpret_cast<const uint8_t*>(&quantity) + 8, 4);
    if ((a.quantity.b[0] | a.pieces.b[0]) == 0 && (sumsLow | sumsHigh) == 0) return;
    if (!StaysZero(quantity, a.quantity)) AddUnrounded(quantity, a.quantity);
    if (!StaysZero(pieces, a.pieces)) AddUnrounded(pieces, a.pieces);
  }
  // The sums into the group's record, as AddToGroup would have left them.
  void SettleInto(TLedgerRecord& g) const {
    g.MO_MADATI = SettledSum(md, mdCents);
    g.MO_DAL = SettledSum(dal, dalCents);
    g.MO_MNOZS = quantity;
    g.MO_KUSY = pieces;
  }
};

// Writes the group's month turnovers into the ledger record of its key.
void CloseGroup(TPostingWork& w) {
  const TLedgerRecord& g = w.group;
  if (w.groupKey.empty() || (IsZero(g.MO_MADATI) && IsZero(g.MO_DAL))) return;
  TGeneralLedgerUnit& u = GeneralLedger();
  int32_t number = 0;
  if (w.unkeyed || !recfile::FindKeyExact(u.File, w.groupKey, number, w.level)) {
    recfile::ResetEngineStatus();
    u.Record = g;
    u.Record.TYPMATSOUB = w.level;
    std::memset(u.Record.Link, 0, sizeof u.Record.Link);
    NormalizeLedgerKey(u.Record);
    const bool added = recfile::AddRecordWithKeys(u.File, LedgerBytes(u.Record)) && recfile::EngineStatus().ok;
    recfile::ResetEngineStatus();
    // The next group's key differs from this one, under which the record
    // now stands: it is still not there to be found.
    if (w.unkeyed && !(added && KeyedAs(u.Record, w.level, w.groupKey))) w.unkeyed = false;
    return;
  }
  if (!recfile::ReadRecordAt(u.File, LedgerBytes(u.Previous), number)) {
    recfile::ResetEngineStatus();
    return;
  }
  u.Record = u.Previous;
  u.Record.MO_MADATI = g.MO_MADATI;
  u.Record.MO_DAL = g.MO_DAL;
  u.Record.MO_MNOZS = g.MO_MNOZS;
  u.Record.MO_KUSY = g.MO_KUSY;
  u.Record.PS_UCET = g.PS_UCET;
  std::memset(u.Record.Link, 0, sizeof u.Record.Link);
  NormalizeLedgerKey(u.Record);
  recfile::UpdateRecord(u.File, LedgerBytes(u.Previous), LedgerBytes(u.Record), number);
  recfile::ResetEngineStatus();
}

// The record of the given key into the groups.
void AddLinkRecordOfKey(TPostingWork& w, const TLinkRecord& r, const std::string& key) {
  if (key != w.groupKey) {
    CloseGroup(w);
    w.groupKey = key;
    StartGroup(w.group, r);
  } else {
    AddToGroup(w.group, r);
  }
}

void AddLinkRecord(TPostingWork& w, const TLinkRecord& r) { AddLinkRecordOfKey(w, r, LinkSortKey(r, w.level)); }

// ---- Carry-forward ---------------------------------------------------------

void RollRecord(TLedgerRecord& r, bool closing14) {
  if (closing14) {
    r.PSR_MADATI = r.MO_MADATI;
    r.PSR_DAL = r.MO_DAL;
    for (TReal48* x : {&r.PS_MADATI, &r.PS_DAL, &r.CO_MADATI, &r.CO_DAL, &r.PS_MNOZS, &r.PS_KUSY}) *x = 0.0;
  } else {
    double md = double(r.PS_MADATI) + double(r.MO_MADATI), dal = double(r.PS_DAL) + double(r.MO_DAL);
    common::RoundToHundredthsIfOn(md);
    common::RoundToHundredthsIfOn(dal);
    r.PS_MADATI = md;
    r.PS_DAL = dal;
    r.CO_MADATI = r.PS_MADATI;
    r.CO_DAL = r.PS_DAL;
    r.PS_MNOZS = double(r.PS_MNOZS) + double(r.MO_MNOZS);
    r.PS_KUSY = double(r.PS_KUSY) + double(r.MO_KUSY);
  }
  for (TReal48* x : {&r.MO_MADATI, &r.MO_DAL, &r.MO_MNOZS, &r.MO_KUSY}) *x = 0.0;
}

// Rolls every live record of the open ledger in place; false at the first
// record that cannot be read or written back.
bool RollLedger(recfile::TRecordFile* file, bool closing14, const std::string& period) {
  const int32_t n = recfile::FileSizeInRecords(file);
  if (n <= 1) return recfile::EngineStatus().ok;
  TPassProgress progress(std::string("Účtování měsíčních obratů"_kam), period);
  TPassSection section(file);
  if (!section.ok()) return false;
  TLedgerRecord r{};
  for (int32_t i = 1; i < n; ++i) {
    progress::Show(uint32_t(i), uint32_t(n - 1));
    if (!recfile::ReadRecordAt(file, LedgerBytes(r), i)) return false;
    if (recfile::IsPointerSet(&r)) continue;
    RollRecord(r, closing14);
    if (!recfile::WriteRecordAt(file, LedgerBytes(r), i)) return false;
  }
  return true;
}

bool Exists(const std::string& name) {
  platform::TDosError e = platform::deNone;
  return platform::FileExists(name, e);
}

bool Rename(const std::string& from, const std::string& to) {
  return platform::RenameFile(from, to) == platform::deNone;
}

// Puts the rolled copy in the place of the next period's ledger. The old
// pair is moved aside first (a station that has it open refuses that) and
// is put back when the copy cannot take its place, so the next period
// always keeps a whole ledger, the old one or the rolled one.
bool ReplaceLedger(const std::string& copy, const std::string& target) {
  const std::string old = target + "-";
  recfile::EraseRecordFileSet(old);
  recfile::ResetEngineStatus();
  const bool hadData = Exists(target + ".DAT"), hadIndex = Exists(target + ".IX");
  if (hadData && !Rename(target + ".DAT", old + ".DAT")) return false;
  if (hadIndex && !Rename(target + ".IX", old + ".IX")) {
    if (hadData) Rename(old + ".DAT", target + ".DAT");
    return false;
  }
  if (!Rename(copy + ".IX", target + ".IX") || !Rename(copy + ".DAT", target + ".DAT")) {
    platform::DeleteFile(target + ".IX");
    if (hadIndex) Rename(old + ".IX", target + ".IX");
    if (hadData) Rename(old + ".DAT", target + ".DAT");
    return false;
  }
  // The old pair, the stations' marks of the old ledger and of the copy.
  recfile::EraseRecordFileSet(old);
  platform::DeleteFile(target + ".DIA");
  recfile::EraseRecordFileSet(copy);
  recfile::ResetEngineStatus();
  return true;
}

bool CarryInto(const std::string& source, const std::string& target, bool closing14, const std::string& period) {
  const std::string copy = target + "~";
  recfile::EraseRecordFileSet(copy);
  bool ok = exchange::CopyRecordFilePair(source, copy);
  recfile::PRecordFile file = nullptr;
  ok = ok && OpenGeneralLedgerIn(file, copy);
  if (file != nullptr) {
    ok = RollLedger(file, closing14, period) && ok;
    ok = recfile::FlushRecordFile(file) && ok;
    ok = recfile::CloseRecordFile(file) && ok;
    recfile::DisposeRecordFile(file);
  }
  recfile::ResetEngineStatus();
  ok = ok && ReplaceLedger(copy, target);
  if (!ok) recfile::EraseRecordFileSet(copy);
  return ok;
}

}  // namespace

bool& ProcessingStopped() {
  static bool stopped = false;
  return stopped;
}

void PostMonthlyTurnovers(recfile::TRecordFile* linkFile) {
  if (ProcessingStopped()) return;
  TGeneralLedgerUnit& u = GeneralLedger();
  if (u.File == nullptr || linkFile == nullptr) return;
  TPostingWork w;
  w.level = CurrentMonthType();
  TPassProgress progress(std::string("Účtování měsíčních obratů: ["_kam) + std::to_string(unsigned(w.level)) + "]",
                         common::PeriodSettings.ucetniObdobi);
  const uint32_t total = uint32_t(std::max(recfile::KeyCount(linkFile, 1), 0));
  uint32_t counter = 0;
  TLinkRecord r;
  std::memset(static_cast<void*>(&r), 0, sizeof r);
  std::string key;
  int32_t number = 0;
  if (recfile::ClearKeyPosition(linkFile, 1)) {
    while (!ProcessingStopped() && recfile::ReadNextByKey(linkFile, LinkBytes(r), 1, number, key)) {
      progress::Step(counter, total);
      AddLinkRecord(w, r);
      if (progress::Interrupted()) ProcessingStopped() = true;
    }
  }
  recfile::ResetEngineStatus();
  // The last group is closed directly: a cleared record pushed through the
  // groups would join a last group of its own key instead of closing it.
  CloseGroup(w);
  recfile::FlushRecordFile(u.File);
}

size_t& PostingGroupLimit() {
  static size_t limit = 32768;
  return limit;
}

namespace {

// A level's say on the records of an account: none has a key at the level,
// each record's key is to be built; any other value is the number of the
// group all of them go to.
constexpr uint32_t kNoKey = UINT32_MAX, kRecordsKey = UINT32_MAX - 1;

// The groups of one level held in memory: each key's group is started by
// its first record and added to as its later ones come, in record order,
// the order of a key's records in key order too; the groups are then closed
// in key order. No sort of the records is needed when a level has few keys
// for many records (level 1: one per account).
struct TLevelGroups {
  uint8_t level = 1;
  // False, the groups dropped, once the level has more keys than
  // PostingGroupLimit: it is then posted with its records sorted.
  bool fits = true;
  std::unordered_map<std::string, uint32_t> numbers;
  std::vector<TLedgerRecord> groups;  // each as its first record started it
  std::vector<TGroupSums> sums;       // beside each group
  std::vector<const std::string*> keys;
  TLinkKeyAccounts accounts;  // the account tests of this level's keys
  std::string key;            // the buffer of the key being built

  // The account's say at this level, before any of its records is taken:
  // kNoKey when none of its records has a key here, else kRecordsKey.
  uint32_t AccountCell(const TLinkRecord& r) {
    return LinkKeyTakesAccount(FieldView(r.SUAU_R), level) ? kRecordsKey : kNoKey;
  }
  // The record into the group of its key at this level: the group's number,
  // kNoKey when the record has no key here or the level is over its limit.
  uint32_t TakeByKey(const TLinkRecord& r) {
    LinkSortKeyInto(key, r, level, &accounts);
    if (key.empty()) return kNoKey;
    const auto [at, added] = numbers.try_emplace(key, uint32_t(groups.size()));
    if (!added) {
      Add(at->second, r);
    } else if (groups.size() >= PostingGroupLimit()) {
      Drop();
      return kNoKey;
    } else {
      StartGroup(groups.emplace_back(), r);
      sums.emplace_back().Start(PostedAmounts(r));
      keys.push_back(&at->first);
    }
    return at->second;
  }
  void Add(uint32_t group, const TLinkRecord& r) { sums[group].Add(PostedAmounts(r)); }
  // The group as AddToGroup would have summed it.
  TLedgerRecord Settled(uint32_t group) const {
    TLedgerRecord g = groups[group];
    sums[group].SettleInto(g);
    return g;
  }
  void Drop() {
    fits = false;
    numbers = {};
    groups = {};
    sums = {};
    keys = {};
  }
};

// The rows of the accounts met, found by the account's six bytes in an
// open-addressed table: a look-up is a multiply and a compare or two.
class TAccountRows {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;
  struct TSlot {
    uint64_t account = 0;  // 0 for a free slot
    uint32_t row = 0;
    // The account's one group, at the gatherer's level of the accounts'
    // keys, once that is known to be the only group its records go to;
    // kNone otherwise.
    uint32_t group = kNone;
  };
  static uint64_t AccountOf(const TLinkRecord& r) { return Word(r.SUAU_R); }
  // The same of the counter-account.
  static uint64_t CounterAccountOf(const TLinkRecord& r) { return Word(r.SUAU_S); }
  // Asks the cache for the line of the account's slot.
  void Fetch(uint64_t account) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[Place(account)]);
  }
  // The account's slot (AccountOf), null for one not yet met; it stays
  // where it is until the next Add.
  TSlot* Find(uint64_t account) {
    if (slots_.empty()) return nullptr;
    for (size_t at = Place(account);; at = (at + 1) & mask_) {
      TSlot& s = slots_[at];
      if (s.account == account) return &s;
      if (s.account == 0) return nullptr;
    }
  }
  // An account not yet met, with its row.
  void Add(uint64_t account, uint32_t row) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    Put({account, row});
    ++count_;
  }

 private:
  // Above the six bytes: a taken slot is never all zero.
  static constexpr uint64_t kTaken = uint64_t(1) << 63;
  static uint64_t Word(const char (&bytes)[6]) {
    uint32_t low = 0;
    uint16_t high = 0;
    std::memcpy(&low, bytes, 4);
    std::memcpy(&high, bytes + 4, 2);
    return (uint64_t(low) | uint64_t(high) << 32) | kTaken;
  }
  size_t Place(uint64_t account) const { return size_t((account * 0x9E3779B97F4A7C15ULL) >> shift_); }
  void Put(const TSlot& slot) {
    size_t at = Place(slot.account);
    while (slots_[at].account != 0) at = (at + 1) & mask_;
    slots_[at] = slot;
  }
  void Grow() {
    std::vector<TSlot> old = std::move(slots_);
    const size_t size = old.empty() ? 256 : old.size() * 2;
    slots_.assign(size, TSlot{});
    mask_ = size - 1;
    shift_ = 64 - unsigned(std::countr_zero(size));
    for (const TSlot& s : old)
      if (s.account != 0) Put(s);
  }
  std::vector<TSlot> slots_;
  size_t mask_ = 0, count_ = 0;
  unsigned shift_ = 64;
};

// Takes records, in record order, into the groups of the given levels.
//
// A record of an account whose records all go to one group at the level of
// the accounts' keys (level 1, of few groups for many records) is added
// there when the next record comes (or at Finish): its group's sums are
// fetched into the cache meanwhile. Nothing else touches the groups in
// between, so the sums come out as added at once.
class TLevelGatherer {
 public:
  explicit TLevelGatherer(std::vector<TLevelGroups>& levels) : levels_(levels) {
    for (size_t l = 0; l < levels_.size(); ++l) {
      fitting_ += levels_[l].fits ? 1 : 0;
      if (accountsLevel_ == nullptr && LinkKeyIsTheAccounts(levels_[l].level)) accountsLevel_ = &levels_[l];
    }
    SeeAccountsSums();
  }
  TLevelGatherer(const TLevelGatherer&) = delete;
  TLevelGatherer& operator=(const TLevelGatherer&) = delete;

  // False once every level is over its limit (the rest need not come).
  [[gnu::always_inline]] bool Take(const TLinkRecord& r) {
    AddWaiting();
    // A record mostly comes before its mirror, whose account is this one's
    // counter-account: that slot is asked for while the mirror is made.
    rows_.Fetch(TAccountRows::CounterAccountOf(r));
    const uint64_t account = TAccountRows::AccountOf(r);
    TAccountRows::TSlot* slot = rows_.Find(account);
    if (slot != nullptr && slot->group != TAccountRows::kNone) {
      if (accountsSums_ != nullptr) {
        waiting_ = &accountsSums_[slot->group];
        waitingAmounts_ = PostedAmounts(r);
        __builtin_prefetch(waiting_, 1);
      }
      return fitting_ > 0;
    }
    const uint32_t row = slot != nullptr ? slot->row : AddRow(account, r);
    const TRow& w = rowsMet_[row];
    if (w.fixed) {
      // Every level the account has a group at takes it there.
      for (uint32_t i = w.first; i < w.first + w.count; ++i) {
        const TTarget& t = targets_[i];
        if (t.groups->fits) t.groups->Add(t.group, r);
      }
      return fitting_ > 0;
    }
    TakeByCells(account, row, r);
    SeeAccountsSums();
    return fitting_ > 0;
  }
  // The add still waiting, before the groups are read.
  void Finish() { AddWaiting(); }

 private:
  // An account's row: its cells, one a level, and once its groups at every
  // level that fits are known (fixed), the list of them.
  struct TRow {
    bool fixed = false;
    uint32_t first = 0, count = 0;  // in targets_
  };
  struct TTarget {
    TLevelGroups* groups;
    uint32_t group;
  };

  // The accounts' level's sums as they now lie, null once it is over its
  // limit: only TakeByCells adds or drops groups.
  void SeeAccountsSums() {
    accountsSums_ = accountsLevel_ != nullptr && accountsLevel_->fits ? accountsLevel_->sums.data() : nullptr;
  }
  // The add of the record before, when it waits.
  [[gnu::always_inline]] void AddWaiting() {
    if (waiting_ == nullptr) return;
    waiting_->Add(waitingAmounts_, &amounts_);
    waiting_ = nullptr;
  }
  // Out of line, as the rest of a record's taking where its account has no
  // fixed row: the taking of the most records saves few registers.
  [[gnu::noinline]] uint32_t AddRow(uint64_t account, const TLinkRecord& r) {
    const uint32_t row = uint32_t(rowsMet_.size());
    rows_.Add(account, row);
    rowsMet_.emplace_back();
    // Levels of one account test give the account one answer.
    int tested[3] = {-1, -1, -1};
    for (TLevelGroups& g : levels_) {
      const int test = LinkKeyAccountTest(g.level);
      if (test <= 0 || test > 2) {
        cells_.push_back(g.AccountCell(r));
        continue;
      }
      if (tested[test] < 0) tested[test] = g.AccountCell(r) == kRecordsKey ? 1 : 0;
      cells_.push_back(tested[test] == 1 ? kRecordsKey : kNoKey);
    }
    return row;
  }
  // The record into the groups its cells give, each level as it says.
  [[gnu::noinline]] void TakeByCells(uint64_t account, uint32_t row, const TLinkRecord& r) {
    const size_t n = levels_.size();
    uint32_t* cells = &cells_[size_t(row) * n];
    bool fixed = true;
    for (size_t l = 0; l < n; ++l) {
      TLevelGroups& g = levels_[l];
      if (!g.fits) continue;
      if (cells[l] == kRecordsKey) {
        const uint32_t group = g.TakeByKey(r);
        if (!g.fits) {
          --fitting_;
          continue;
        }
        if (group != kNoKey && LinkKeyIsTheAccounts(g.level)) cells[l] = group;
      } else if (cells[l] != kNoKey) {
        g.Add(cells[l], r);
      }
      fixed = fixed && cells[l] != kRecordsKey;
    }
    if (!fixed) return;
    TRow& w = rowsMet_[row];
    w.fixed = true;
    w.first = uint32_t(targets_.size());
    for (size_t l = 0; l < n; ++l)
      if (levels_[l].fits && cells[l] != kNoKey) targets_.push_back({&levels_[l], cells[l]});
    w.count = uint32_t(targets_.size()) - w.first;
    // A row of one group at the accounts' level is taken from its slot.
    if (w.count == 1 && targets_[w.first].groups == accountsLevel_)
      rows_.Find(account)->group = targets_[w.first].group;
  }

  // What most records need first, side by side.
  // The levels' say on each account met (a row of n cells), by the
  // account's bytes: a record is mostly taken with one look-up.
  TAccountRows rows_;
  // The group whose add waits for the next record, and the amounts.
  TGroupSums* waiting_ = nullptr;
  TPostedAmounts waitingAmounts_{};
  TAmountMemo amounts_;                 // the amounts the waiting adds tested last
  TGroupSums* accountsSums_ = nullptr;  // SeeAccountsSums
  size_t fitting_ = 0;                  // the levels within their limit
  std::vector<TLevelGroups>& levels_;
  // The first level whose keys are the accounts', null when none is.
  TLevelGroups* accountsLevel_ = nullptr;
  std::vector<TRow> rowsMet_;
  std::vector<uint32_t> cells_;
  std::vector<TTarget> targets_;
};

// The groups of the given levels taken in one read of the linking file.
// False when the records could not be read (the user broke the reading off
// or a record was unreadable); the levels that did not fit hold no groups.
bool GatherLevelGroups(recfile::TRecordFile* linkFile, std::vector<TLevelGroups>& levels) {
  TLevelGatherer gatherer(levels);
  bool allOver = false;  // every level over its limit: the rest is not read
  const bool read = ScanLinkFileRecords(linkFile, [&](const TLinkRecord& r) {
    allOver = !gatherer.Take(r);
    return !allOver;
  });
  gatherer.Finish();
  recfile::ResetEngineStatus();
  return read || allOver;
}

// Closes the level's groups in key order into the ledger.
void PostLevelGroups(TLevelGroups& g) {
  TPostingWork w;
  w.level = g.level;
  w.unkeyed = LevelUnkeyed(w.level);
  std::vector<uint32_t> order(g.groups.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return *g.keys[a] < *g.keys[b]; });
  TPassProgress progress(std::string("Účtování měsíčních obratů: ["_kam) + std::to_string(unsigned(w.level)) + "]",
                         common::PeriodSettings.ucetniObdobi);
  const uint32_t total = uint32_t(order.size());
  uint32_t counter = 0;
  for (const uint32_t i : order) {
    progress::Step(counter, total);
    w.groupKey = *g.keys[i];
    w.group = g.Settled(i);
    CloseGroup(w);
    if (progress::Interrupted()) {
      ProcessingStopped() = true;
      break;
    }
  }
  recfile::FlushRecordFile(GeneralLedger().File);
}

// The posting of the current level with its records sorted as they are
// read, for a level of more keys than groups held in memory.
bool PostSortedRecords(recfile::TRecordFile* linkFile) {
  TPostingWork w;
  w.level = CurrentMonthType();
  // The keys come in their order, each key's records together.
  w.unkeyed = LevelUnkeyed(w.level);
  // A group reads the amounts and the fields 1 to 11 of its records.
  static_assert(offsetof(TLinkRecord, OJ2) + sizeof(TLinkRecord::OJ2) == offsetof(TLinkRecord, SKLAD));
  static_assert(offsetof(TLinkRecord, MD) < offsetof(TLinkRecord, SKLAD));
  constexpr size_t kPostedBytes = offsetof(TLinkRecord, SKLAD);
  // The posting's window follows the sort's, which shows while the file is
  // read.
  std::unique_ptr<TPassProgress> progress;
  auto openProgress = [&] {
    if (!progress)
      progress = std::make_unique<TPassProgress>(
          std::string("Účtování měsíčních obratů: ["_kam) + std::to_string(unsigned(w.level)) + "]",
          common::PeriodSettings.ucetniObdobi);
  };
  uint32_t total = 0, counter = 0;
  const bool sorted = WalkLinkFileInKeyOrder(
      linkFile, kPostedBytes,
      [&](const std::string& key, const TLinkRecord& r) {
        openProgress();
        progress::Step(counter, total);
        AddLinkRecordOfKey(w, r, key);
        if (progress::Interrupted()) ProcessingStopped() = true;
        return !ProcessingStopped();
      },
      &total);
  recfile::ResetEngineStatus();
  if (!sorted && !ProcessingStopped()) return false;
  openProgress();
  CloseGroup(w);
  recfile::FlushRecordFile(GeneralLedger().File);
  return true;
}

}  // namespace

// The run of levels under way (TLevelPostingRun).
struct TLevelRunState {
  // First what each append reads, beside the gatherer's own first fields.
  recfile::TRecordFile* linkFile = nullptr;
  // The groups are being gathered from the appends: the file's records so
  // far are the numbers 1 to next - 1, each taken as it was appended, and
  // the file's slot writes stood at `writes` after the last of them.
  bool feeding = false;
  int32_t next = 1;
  uint32_t writes = 0;
  const recfile::TFileBlock* block = nullptr;  // the file's open block when the run began
  std::optional<TLevelGatherer> gatherer;
  std::vector<uint8_t> levels;  // still to be posted, 0 for one posted
  std::vector<TLevelGroups> gathered;
  bool read = false;  // the levels' groups have been gathered
};

namespace {

TLevelRunState* gLevelRun = nullptr;

// Empty groups of the run's levels.
void ClearGroups(TLevelRunState& run) {
  run.gathered.clear();
  run.gathered.resize(run.levels.size());
  for (size_t l = 0; l < run.levels.size(); ++l) run.gathered[l].level = run.levels[l];
}

// The appends can no longer stand for the file: the first posting reads it.
// Out of line: the appends' own steps keep their few registers.
[[gnu::noinline, gnu::cold]] void StopFeeding(TLevelRunState& run) {
  run.feeding = false;
  run.gatherer.reset();
  run.gathered.clear();
}

// The file holds exactly the records the run took from the appends.
bool FedGroupsHold(TLevelRunState& run) {
  recfile::TRecordFile* f = run.linkFile;
  const bool hold = run.feeding && f->Magic == recfile::RecordFileOpenMagic && f->Block == run.block &&
                    !recfile::IsRecordFileShared(f) && recfile::FileSizeInRecords(f) == run.next &&
                    recfile::RecordSlotWrites(f) == run.writes;
  recfile::ResetEngineStatus();
  return hold;
}

// The groups of the current level from the run under way, gathered with
// those of the run's other levels from the appends or at its first posting:
// null when the level is not the run's (or is posted a second time). `read`
// is false when the gathering could not read the file.
TLevelGroups* RunGroups(recfile::TRecordFile* linkFile, uint8_t level, bool& read) {
  read = true;
  TLevelRunState* run = gLevelRun;
  if (run == nullptr || run->linkFile != linkFile) return nullptr;
  const auto at = std::find(run->levels.begin(), run->levels.end(), level);
  if (at == run->levels.end()) return nullptr;
  if (!run->read) {
    run->read = true;
    const bool fed = FedGroupsHold(*run);
    run->feeding = false;
    if (fed) run->gatherer->Finish();
    run->gatherer.reset();
    if (!fed) {
      ClearGroups(*run);
      if (!GatherLevelGroups(linkFile, run->gathered)) {
        // Every level reads the file again on its own, as without a run.
        run->levels.clear();
        run->gathered.clear();
        read = false;
        return nullptr;
      }
    }
  }
  TLevelGroups* g = &run->gathered[size_t(at - run->levels.begin())];
  *at = 0;  // posted: a second posting of the level reads the file itself
  return g;
}

}  // namespace

TLevelPostingRun::TLevelPostingRun(recfile::TRecordFile* linkFile, std::vector<uint8_t> levels) {
  if (gLevelRun != nullptr || linkFile == nullptr) return;
  state_ = std::make_unique<TLevelRunState>();
  TLevelRunState& run = *state_;
  run.linkFile = linkFile;
  run.levels = std::move(levels);
  std::erase(run.levels, uint8_t(0));
  gLevelRun = state_.get();
  // Over an empty file of this station alone the appends are taken as they
  // come.
  if (linkFile->Magic == recfile::RecordFileOpenMagic && !run.levels.empty() &&
      !recfile::IsRecordFileShared(linkFile) && recfile::FileSizeInRecords(linkFile) == 1 &&
      recfile::EngineStatus().ok) {
    run.feeding = true;
    run.next = 1;
    run.writes = recfile::RecordSlotWrites(linkFile);
    run.block = linkFile->Block;
    ClearGroups(run);
    run.gatherer.emplace(run.gathered);
  }
  recfile::ResetEngineStatus();
}

TLevelPostingRun::~TLevelPostingRun() {
  if (state_ != nullptr && gLevelRun == state_.get()) gLevelRun = nullptr;
}

void TLevelPostingRun::Appended(recfile::TRecordFile* file, const TLinkRecord& r, int32_t number) {
  TLevelRunState* run = gLevelRun;
  if (run == nullptr || !run->feeding || run->linkFile != file) return;
  // The record at the file's end, its add the only write into the record
  // slots since the one before: the slot writes of the run's block, which
  // the file still has open (as RecordSlotWrites counts them).
  const recfile::TFileBlock* block = run->block;
  if (number != run->next || file->Magic != recfile::RecordFileOpenMagic || file->Block != block ||
      block->slotWrites != run->writes + 1) {
    StopFeeding(*run);
    return;
  }
  run->next = number + 1;
  run->writes = block->slotWrites;
  // A record the reading would take for a free slot (its first four bytes
  // set, IsPointerSet) is left out as it is.
  uint32_t pointer = 0;
  std::memcpy(&pointer, &r, sizeof pointer);
  if (pointer != 0) return;
  if (!run->gatherer->Take(r)) StopFeeding(*run);
}

bool PostMonthlyTurnoversInKeyOrder(recfile::TRecordFile* linkFile) {
  if (ProcessingStopped()) return true;
  TGeneralLedgerUnit& u = GeneralLedger();
  if (u.File == nullptr || linkFile == nullptr) return true;
  const uint8_t level = CurrentMonthType();
  bool read = true;
  TLevelGroups* g = RunGroups(linkFile, level, read);
  if (!read) return false;
  std::vector<TLevelGroups> own;
  if (g == nullptr) {
    own.resize(1);
    own[0].level = level;
    if (!GatherLevelGroups(linkFile, own)) return false;
    g = &own[0];
  }
  if (!g->fits) return PostSortedRecords(linkFile);
  PostLevelGroups(*g);
  g->Drop();
  return true;
}

bool ZeroMonthlyTurnovers() {
  TGeneralLedgerUnit& u = GeneralLedger();
  if (u.File == nullptr) return false;
  const int32_t n = recfile::FileSizeInRecords(u.File);
  if (n <= 1) return true;
  bool ok = true;
  {
    TPassProgress progress(std::string("Nulování měsíčních obratů"_kam), common::PeriodSettings.ucetniObdobi);
    TPassSection section(u.File);
    ok = section.ok();
    TLedgerRecord& r = u.Record;
    for (int32_t i = 1; ok && i < n; ++i) {
      progress::Show(uint32_t(i), uint32_t(n - 1));
      if (!recfile::ReadRecordAt(u.File, LedgerBytes(r), i)) {
        ok = false;
        break;
      }
      if (recfile::IsPointerSet(&r)) continue;
      if (HasLedgerOpeningState(r)) {
        // The quantities go with the amounts: a record the next posting does
        // not reach must not carry this month's quantity into the next one.
        for (TReal48* x : {&r.MO_MADATI, &r.MO_DAL, &r.MO_MNOZS, &r.MO_KUSY}) *x = 0.0;
        NormalizeLedgerKey(r);
        ok = recfile::WriteRecordAt(u.File, LedgerBytes(r), i);
      } else if (!recfile::DeleteRecordWithKeys(u.File, LedgerBytes(r), i)) {
        // A record another station deleted meanwhile is no failure.
        ok = recfile::EngineStatus().ok;
      }
    }
    if (!ok) {
      recfile::ResetEngineStatus();
      WarningHook(BoxedLineHook(LedgerTitle()) + std::string("Chyba při nulování dat hlavní knihy !"_kam));
    }
  }
  recfile::FlushRecordFile(u.File);
  recfile::ResetEngineStatus();
  return ok;
}

bool CarryLedgerToNextPeriod() {
  const std::string period = common::PeriodSettings.ucetniObdobi;
  const bool closing14 = common::IsPeriod14();
  const std::string source = shell::GetPeriodLedgerName();
  const std::string next = common::NextPeriodWithClosing(period);
  TPeriodScope scope(next);
  if (source.empty() || !Exists(source + ".DAT")) return true;
  const std::string target = shell::GetPeriodLedgerName();
  if (target.empty()) return false;
  return CarryInto(source, target, closing14, next);
}

}  // namespace orb::ledger
