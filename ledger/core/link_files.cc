#include "ledger/core/link_files.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/normalisers.h"
#include "common/amount_pictures.h"
#include "ledger/core/ledger_posting.h"
#include "ledger/core/link_sort_key.h"
#include "platform/dos_error.h"
#include "platform/file.h"
#include "recfile/engine_status.h"
#include "recfile/gathered_writes.h"
#include "recfile/containers/key_runs.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "base/progress.h"

namespace orb::ledger {

namespace {

void NormalizeCompanyNumber(TStr<8>& id) {
  if (!IsEightDigitCompanyNumber(id)) id = codelists::NormalizeCompanyId(id.view());
}

// The invoice number and its short form.
void NormalizeLinkInvoice(TLinkRecord& r) {
  RightAlignLinkText(r.FAKTURA);
  CompleteLinkInvoiceNumbers(r);
}

}  // namespace

// A blank or zero long form is rebuilt from the short one, otherwise the
// short one is its tail. A right-aligned number stays as it is when aligned
// in a wider or equal width, blanks in front: most records' numbers come so.
void CompleteLinkInvoiceNumbers(TLinkRecord& r) {
  static_assert(sizeof r.FAKTURA == 10 && sizeof r.InvoiceShort == 6);
  // The zero number with the zero short one, as most records come, stays.
  if (std::memcmp(r.FAKTURA, "         0", 10) == 0 && std::memcmp(r.InvoiceShort, "     0", 6) == 0) return;
  if (common::IsBlankOrZero(FieldView(r.FAKTURA))) {
    RightAlignLinkText(r.InvoiceShort);
    if (common::IsRightAlignedNumberOrZero(FieldView(r.InvoiceShort))) {
      std::memset(r.FAKTURA, ' ', 4);
      std::memcpy(r.FAKTURA + 4, r.InvoiceShort, 6);
    } else {
      PutLinkText(r.FAKTURA, common::RightAlignNumberOrZero(FieldView(r.InvoiceShort), 10));
    }
  } else if (const std::string_view tail(r.FAKTURA + 4, 6); common::IsRightAlignedNumberOrZero(tail)) {
    std::memcpy(r.InvoiceShort, tail.data(), 6);
  } else {
    PutLinkText(r.InvoiceShort, common::NormalizeCodeTail6(FieldView(r.FAKTURA)));
  }
}

void NormalizeLinkDocumentFields(TLinkRecord& r) {
  RightAlignLinkText(r.DOKLAD);
  NormalizeLinkInvoice(r);
  RightAlignLinkText(r.VARSYMBOL);
}

void NormalizeLinkRecord(TLinkRecord& r) {
  NormalizeLinkDocumentFields(r);
  NormalizeLinkLineFields(r);
}

void NormalizeLinkLineFields(TLinkRecord& r) {
  if (r.DATUM_VYST == 0) r.DATUM_VYST = int32_t(r.DATUM);
  common::RoundToHundredthsIfOn(r.MD);
  common::RoundToHundredthsIfOn(r.DAL);
  RightAlignLinkText(r.ZAKAZKA);
  RightAlignLinkText(r.STROJ);
  RightAlignLinkText(r.VYKON);
  RightAlignLinkText(r.POZEMEK);
  RightAlignLinkText(r.STREDISKO);
  RightAlignLinkText(r.OJ2);
  RightAlignLinkText(r.SKLAD);
  BlankLinkTextFromZero(r);
  NormalizeCompanyNumber(r.ICO);
  NormalizeLinkCurrencyCode(r.CM_KOD);
}

void BlankLinkTextFromZero(TLinkRecord& r) {
  // TEXT is a fixed run: from the first byte 0 a writer left on, blanks.
  if (char* end = static_cast<char*>(std::memchr(r.TEXT, 0, sizeof r.TEXT)))
    std::memset(end, ' ', size_t(r.TEXT + sizeof r.TEXT - end));
}

void NormalizeLinkCurrencyCode(TStr<3>& code) {
  // The code trimmed and padded with blanks to three characters.
  const std::string_view t = common::TrimmedView(code.view());
  if (t.empty()) {
    code = "CZK";
  } else if (t.size() != 3 || code.len != 3) {
    char padded[3] = {' ', ' ', ' '};
    std::memcpy(padded, t.data(), t.size());
    code = std::string_view(padded, 3);
  }
}
namespace {

// The name of a kind as built, before the length check.
std::string BuiltName(uint8_t kind) {
  switch (kind) {
    case lfPeriod: return shell::GetPeriodLinkFileName();
    case lfStock: return shell::GetStockPeriodName();
    case lfStockExchange: return shell::GetStockExchangeWorkName();
    case lfClosingResult: return shell::GetPeriodSpFileName('V');
    case lfClosingBalance: return shell::GetPeriodSpFileName('R');
    case lfYear: return shell::GetYearLinkFileName();
    case lfOpeningState: return shell::GetPeriodPsmsName();
    case lfFixedAssets:
    case lfSmallAssets: {
      // The asset registers keep their linking files in the period's data
      // folder, made when it is missing.
      const std::string period = shell::GetPeriodDataFolderPath();
      if (period.empty()) return {};
      return shell::GetPeriodDataFolder() + (kind == lfFixedAssets ? "\\MAJ_" : "\\DKP_") +
             shell::GetPeriodFileSuffix();
    }
    case lfSaldoCorrections: return shell::GetPeriodLinkFileSName();
    case lfAllYears: return shell::GetAllYearsLinkFileName();
    default: return {};
  }
}

bool HasIndex(uint8_t kind) { return kind != lfClosingResult && kind != lfClosingBalance && kind != lfNoFile; }

void DescribeLinkKeys(recfile::TKeyDescriptors& keys) {
  keys[1].length = uint8_t(kLinkKeyLength);
  keys[1].duplicates = 1;
  keys[1].complete = 0;
}

// An over-long name would have to be cut to another file's name: the open
// is refused and the user told which name it was.
void ReportOverlongName(const std::string& name) {
  WarningHook(BoxedLineHook(std::string("Spojovací soubor"_kam)) +
              std::string("Název souboru je delší než 67 znaků:~"_kam) + name);
  WriteProgramLogLine(std::string("Spojovací soubor nelze otevřít, název je delší než 67 znaků: "_kam) + name);
}

bool ExclusiveProcessing() { return shell::GlobalSwitch("SitoveProstredi", "Net_VyhradniPristupPriZpracovaniDat"); }

template <size_t N>
void PutZero(char (&f)[N]) {
  std::memset(f, ' ', N);
  f[N - 1] = '0';
}

// The dimension fields of units the organisational structure does not use
// hold their zero texts.
void ClearUnusedDimensions(TLinkRecord& r) {
  const auto& ins = shell::InstallationRecord();
  if (!ins.PovinyVykon) PutZero(r.VYKON);
  if (!ins.PovinyStred) PutZero(r.STREDISKO);
  if (!ins.PovinyZakaz) PutZero(r.ZAKAZKA);
  if (!ins.PovinyStroj) PutZero(r.STROJ);
  if (!ins.PovinyPozem) PutZero(r.POZEMEK);
  if (!ins.PovinyOJ2) PutZero(r.OJ2);
}

bool Open(recfile::PRecordFile& file, uint8_t kind, bool create) {
  SetupLinkFile(file, kind);
  if (file->Name.empty() && kind != lfNoFile) {
    const std::string built = BuiltName(kind);
    if (built.size() > kMaxLinkFilePath) ReportOverlongName(built);
  }
  const bool ok =
      !file->Name.empty() && (create ? recfile::CreateAndOpenRecordFile(file) : recfile::OpenRecordFile(file));
  if (!ok) recfile::DisposeRecordFile(file);
  return ok;
}

}  // namespace

std::string LinkFilePath(uint8_t kind) {
  std::string name = BuiltName(kind);
  return name.size() > kMaxLinkFilePath ? std::string() : name;
}

void SetupLinkFile(recfile::PRecordFile& file, uint8_t kind) {
  recfile::InitRecordFile(file);
  file->Description = std::string("Účetnictví - spojovací soubor"_kam);
  file->Name = LinkFilePath(kind);
  file->CurrentKey = 1;
  file->IndexCount = HasIndex(kind) ? 1 : 0;
  file->RecordLength = kLinkRecordLength;
  file->KeyBuilder = BuildLinkSortKey;
  file->KeysFollowSetting = true;  // the key's pieces follow the month type of the run
  file->DescribeKeys = DescribeLinkKeys;
  file->ConvertRecord = ConvertLinkRecord;
  if (kind == lfStockExchange) file->SaveMode = 0;
}

bool OpenLinkFile(recfile::PRecordFile& file, uint8_t kind) { return Open(file, kind, false); }
bool CreateAndOpenLinkFile(recfile::PRecordFile& file, uint8_t kind) { return Open(file, kind, true); }

void CloseLinkFile(recfile::PRecordFile& file) {
  if (file == nullptr) return;
  recfile::CloseRecordFile(file);
  recfile::DisposeRecordFile(file);
}

bool LinkFileNeedsSort(recfile::TRecordFile* file) {
  if (shell::InstallationRecord().InsTriditKarty) return true;
  std::string key;
  int32_t number = 0;
  const bool positioned = recfile::ClearKeyPosition(file, 1);
  const bool found = positioned && recfile::NextKeyEntry(file, key, number, 1);
  if (!found) {
    recfile::ResetEngineStatus();
    return true;
  }
  TLinkRecord r{};
  if (!recfile::ReadRecordAt(file, LinkBytes(r), number)) {
    recfile::ResetEngineStatus();
    return true;
  }
  return LinkSortKey(r, CurrentMonthType()) != key;
}

namespace {

// Keys sorted in memory at a time (some 3 MB); more go to sorted runs in
// temporary files and are merged.
constexpr size_t kSortBatch = 65536;
// Records carried at a time by a walk in key order (part records: some
// 4 MB).
constexpr size_t kWalkBatch = 32768;

// The live records from `first` on, each read into r and handed to `take`
// with its record number, in record order. False when a record could not be
// read (reported; the rest are still read), the user broke the reading off
// (progress on) or `take` refused a record (the rest are not read).
template <typename TTake>
bool ScanLiveRecords(recfile::TRecordFile* file, int32_t first, bool progress, TLinkRecord& r, TTake&& take) {
  bool ok = true;
  const int32_t size = recfile::FileSizeInRecords(file);
  const uint32_t total = uint32_t(std::max(size - 1, 0));
  recfile::TRecordRunReader reader(file);
  for (int32_t i = first; i < size; ++i) {
    if (progress) {
      progress::Show(uint32_t(i), total);
      if (progress::Interrupted()) return false;
    }
    if (!reader.Read(LinkBytes(r), i)) {
      recfile::ReportRecordFileError(file);
      recfile::ResetEngineStatus();
      ok = false;
      continue;
    }
    if (recfile::IsPointerSet(&r)) continue;
    if (!take(i, r)) return false;
  }
  return ok;
}

// The sort keys of the live records from `first` on under the current
// month type, each handed to `add` with its record number and the record
// (read into r), in record order; records whose key is empty are left out.
// False as ScanLiveRecords.
template <typename TAdd>
bool ScanSortKeys(recfile::TRecordFile* file, int32_t first, bool progress, TLinkRecord& r, TAdd&& add) {
  const uint8_t type = CurrentMonthType();
  std::string key;
  TLinkKeyAccounts accounts;
  return ScanLiveRecords(file, first, progress, r, [&](int32_t i, const TLinkRecord& read) {
    LinkSortKeyInto(key, read, type, &accounts);
    return key.empty() || add(key, i, read);
  });
}

// The pair into index 1 of the file, whose keys come in key order; a key
// that cannot be added is reported and clears ok.
void AddIndexKey(recfile::TKeysInOrder& adds, recfile::TRecordFile* file, std::string_view key, int32_t record,
                 bool& ok) {
  if (!adds.Add(key, record)) {
    recfile::ReportRecordFileError(file);
    recfile::ResetEngineStatus();
    ok = false;
  }
}

// Runs whose pairs go into index 1 of the file in key order; a key that
// cannot be added is reported and clears ok (the rest are still added).
std::unique_ptr<recfile::TKeyRuns> IndexKeyRuns(recfile::TRecordFile* file, bool& ok) {
  return std::make_unique<recfile::TKeyRuns>(
      [adds = std::make_shared<recfile::TKeysInOrder>(file, 1), file, &ok](std::string_view key, int32_t record,
                                                                           std::string_view) {
        AddIndexKey(*adds, file, key, record, ok);
        return true;
      },
      kSortBatch);
}

// The sort keys of the live records from `first` on into index 1, in key
// order (a key's records in record order, as the tree keeps them): each
// insert then lands beside the one before, in pages the cache holds, and
// every leaf is written once, where record order would send every insert
// to another leaf. The index is the same. r is the buffer the records are
// read into.
bool InsertSortKeys(recfile::TRecordFile* file, int32_t first, bool progress, TLinkRecord& r) {
  bool ok = true;
  const std::unique_ptr<recfile::TKeyRuns> keys = IndexKeyRuns(file, ok);
  if (!ScanSortKeys(file, first, progress, r, [&](const std::string& key, int32_t i, const TLinkRecord&) {
        keys->Add(key, i);
        return true;
      }))
    ok = false;
  if (!keys->Finish()) ok = false;
  return ok;
}

// The window of a sort under the current month type.
class TSortProgress {
 public:
  TSortProgress() {
    progress::Open(std::string("SPOJOVACÍ SOUBOR"_kam));
    progress::SetLine2(std::string("Třídění vět: ["_kam) + std::to_string(unsigned(CurrentMonthType())) + "]");
    progress::SetLine3(shell::Naming().UcetniObdobi);
  }
  ~TSortProgress() { progress::Close(); }
  TSortProgress(const TSortProgress&) = delete;
  TSortProgress& operator=(const TSortProgress&) = delete;
};

}  // namespace

namespace {

// The deferral under way: AppendLinkRecord hands it each record's key.
TDeferredLinkKeys* gDeferredLinkKeys = nullptr;

// The block a deferral's spilled keys are written in, and read in where
// the stretches are few; the read blocks of all stretches together at most.
constexpr size_t kSpillBlock = 65536;
constexpr size_t kSpillBlocks = 1048576;

// A key's bytes as 8-byte words, zero past its end (kKeyWords of them).
constexpr size_t kKeyWords = (kLinkKeyLength + 7) / 8;

}  // namespace

size_t& DeferredLinkKeyLimit() {
  static size_t limit = 65536;
  return limit;
}

size_t& DeferredLinkBlockLimit() {
  static size_t limit = 65536;
  return limit;
}

// The keys of the appended records gathered by key: each distinct key's
// bytes once, found by a hash of its words in an open-addressed table, and
// for each record held (in record order) the index of its key, four bytes
// written one after the other. Handed on, the records are counted out by
// key (a counting sort: each key's records stay in record order) and the
// keys are sorted: the order of the pairs (the key's bytes, then the record
// number) without a sort of the records.
struct TDeferredLinkKeys::TKeyBuckets {
  // The key index of a record that has no key (it stays out of the index).
  static constexpr uint32_t kNone = UINT32_MAX;
  // The records held at most for each block of DeferredLinkBlockLimit (32
  // bytes of four-byte key indexes).
  static constexpr size_t kRecordsPerBlock = 8;
  struct TKey {
    uint32_t word;    // its first word in words
    uint32_t length;  // in bytes
  };
  // A slot of the table: the key's first word and length beside its index,
  // which most compares need alone.
  struct TSlot {
    uint64_t head = 0;
    uint32_t key = 0;  // the key's index + 1, 0 for a free slot
    uint32_t length = 0;
  };
  std::vector<uint64_t> words;  // the keys' bytes, each zero-filled to whole words
  std::vector<TKey> keys;
  std::vector<TSlot> slots;
  size_t mask = 0;
  unsigned shift = 64;
  // The key index of each record held, the first of them at place `base`
  // (from the deferral's first record).
  std::vector<uint32_t> held;
  uint32_t base = 0;

  std::string_view KeyOf(const TKey& k) const {
    return {reinterpret_cast<const char*>(words.data() + k.word), k.length};
  }
  // The slot where a key's search starts: the top bits of products that
  // every bit of the key reaches.
  size_t Place(const uint64_t* key, size_t count) const {
    uint64_t h = 0x9E3779B97F4A7C15ULL;
    for (size_t i = 0; i < count; ++i) h = (h ^ key[i]) * 0xFF51AFD7ED558CCDULL;
    return size_t(h >> shift);
  }
  bool HeldFull() const { return held.size() >= DeferredLinkBlockLimit() * kRecordsPerBlock; }
  // The next record (at place base + held.size()) under the key, whose
  // words are zero past its length; false, nothing taken, where that would
  // pass the limits.
  bool Take(const uint64_t* key, size_t length) {
    const size_t count = (length + 7) / 8;
    if (slots.empty() || HeldFull()) return TakeNew(key, length);
    for (size_t at = Place(key, count);; at = (at + 1) & mask) {
      const TSlot& s = slots[at];
      if (s.key == 0) break;
      if (s.head == key[0] && s.length == length &&
          (count == 1 || std::equal(key + 1, key + count, words.begin() + keys[s.key - 1].word + 1))) {
        held.push_back(s.key - 1);
        return true;
      }
    }
    return TakeNew(key, length);
  }
  // The next record under the key of one word (zero past its length)
  // where that key is held already and the records held are within their
  // limit; false, nothing taken, otherwise (Take decides).
  [[gnu::always_inline]] bool TakeHeldWord(uint64_t key, uint32_t length) {
    if (slots.empty() || HeldFull()) return false;
    for (size_t at = Place(&key, 1);; at = (at + 1) & mask) {
      const TSlot& s = slots[at];
      if (s.key == 0) return false;
      if (s.head == key && s.length == length) {
        held.push_back(s.key - 1);
        return true;
      }
    }
  }
  // The next record's key under the month type taken (a record without
  // one is held as such).
  [[gnu::always_inline]] bool TakeRecord(const TLinkRecord& r, uint8_t type) {
    if (LinkKeyIsTheAccounts(type)) {
      const uint64_t key = AccountKeyWord(r, type);
      return Take(&key, kAccountKeyLength);
    }
    uint64_t key[kKeyWords] = {};
    const size_t length = LinkSortKeyTo(reinterpret_cast<char*>(key), r, type);
    if (length != 0) return Take(key, length);
    if (HeldFull()) return false;
    held.push_back(kNone);
    return true;
  }
  // Take of a key not yet met (or past the records' limit).
  [[gnu::noinline]] bool TakeNew(const uint64_t* key, size_t length) {
    if (HeldFull()) return false;
    const size_t count = (length + 7) / 8;
    if (slots.empty()) Rehash(4096);
    size_t at = Place(key, count);
    for (; slots[at].key != 0; at = (at + 1) & mask)
      if (slots[at].head == key[0] && slots[at].length == length &&
          std::equal(key + 1, key + count, words.begin() + keys[slots[at].key - 1].word + 1)) {
        held.push_back(slots[at].key - 1);
        return true;
      }
    if (keys.size() >= DeferredLinkKeyLimit()) return false;
    keys.push_back({uint32_t(words.size()), uint32_t(length)});
    words.insert(words.end(), key, key + count);
    slots[at] = {key[0], uint32_t(keys.size()), uint32_t(length)};
    held.push_back(uint32_t(keys.size() - 1));
    // Kept at most a quarter full: a search mostly ends at its first slot.
    if (keys.size() * 4 > slots.size()) Rehash(slots.size() * 2);
    return true;
  }
  void Rehash(size_t size) {
    slots.assign(size, TSlot{});
    mask = size - 1;
    shift = 64 - unsigned(std::countr_zero(size));
    for (uint32_t i = 0; i < keys.size(); ++i) {
      const TKey& k = keys[i];
      size_t at = Place(words.data() + k.word, (k.length + 7) / 8);
      while (slots[at].key != 0) at = (at + 1) & mask;
      slots[at] = {words[k.word], i + 1, k.length};
    }
  }
  // Every pair to `take` (key, record place) in record order.
  template <typename TTake>
  void HandOn(TTake&& take) const {
    for (size_t i = 0; i < held.size(); ++i)
      if (held[i] != kNone) take(KeyOf(keys[held[i]]), base + uint32_t(i));
  }
  // The records held counted out by key: the keys' indexes in key order,
  // and for the key of each index the start of its records in `records`
  // (`from` + place, in record order), up to the start of the next (one
  // start more than there are keys).
  struct TCounted {
    std::vector<uint32_t> order;
    std::vector<uint32_t> start;
    std::unique_ptr<int32_t[]> records;  // those of keys, then those without one
    uint32_t size = 0;                   // the records of keys
  };
  TCounted CountOut(int32_t from) const {
    TCounted c;
    c.order = KeyOrder();
    const size_t n = keys.size();
    const uint32_t* const in = held.data();
    const size_t count = held.size();
    std::vector<uint32_t> at(n + 1, 0);
    uint32_t* const next = at.data();
    // A record without a key counts at the end (index n).
    for (size_t i = 0; i < count; ++i) ++next[std::min<size_t>(in[i], n)];
    // The starts in key order, kept by key index.
    c.start.assign(n + 1, 0);
    uint32_t sum = 0;
    for (const uint32_t k : c.order) {
      c.start[k] = sum;
      sum += next[k];
      next[k] = c.start[k];
    }
    c.start[n] = sum;
    next[n] = sum;
    c.records.reset(new int32_t[std::max<size_t>(count, 1)]);
    c.size = sum;
    int32_t* const out = c.records.get();
    const int32_t first = from + int32_t(base);
    for (size_t i = 0; i < count; ++i) out[next[std::min<size_t>(in[i], n)]++] = first + int32_t(i);
    return c;
  }
  // The records of the key of index k in CountOut's result.
  static std::pair<const int32_t*, size_t> RecordsOf(const TCounted& c, size_t orderAt) {
    const uint32_t k = c.order[orderAt];
    const uint32_t end = orderAt + 1 < c.order.size() ? c.start[c.order[orderAt + 1]] : c.size;
    return {c.records.get() + c.start[k], size_t(end - c.start[k])};
  }
  // The keys in key order to `take`, each with the records of its places
  // (from the deferral's first record `first`) in record order at once:
  // those of the stretches spilled to the file first, in the order they
  // were spilled, then those held. False when a stretch could not be read
  // back (the keys read so far were handed on).
  template <typename TTake>
  bool HandOnRuns(int32_t first, TTake&& take) const {
    const TCounted counted = CountOut(first);
    const std::vector<uint32_t>& order = counted.order;
    std::vector<TSpillReader> readers;
    readers.reserve(spills.size());
    // The stretches' read blocks together within kSpillBlocks.
    const size_t block = std::clamp(kSpillBlocks / std::max<size_t>(spills.size(), 1), size_t(4096), kSpillBlock);
    for (const auto& [start, end] : spills) readers.emplace_back(fileno(spill), start, end, block);
    for (TSpillReader& r : readers) r.NextKey();
    // The stretches at a key, the smallest key (then the earliest stretch)
    // on top.
    auto later = [&](size_t a, size_t b) {
      const int c = readers[a].key.compare(readers[b].key);
      return c != 0 ? c > 0 : a > b;
    };
    std::vector<size_t> heap;
    for (size_t i = 0; i < readers.size(); ++i)
      if (readers[i].has) heap.push_back(i);
    std::make_heap(heap.begin(), heap.end(), later);
    std::vector<int32_t> records;
    std::string key;
    size_t held = 0;
    while (!heap.empty() || held < order.size()) {
      // A key of the records held alone: its records as counted out.
      if (held < order.size() && (heap.empty() || KeyOf(keys[order[held]]) < std::string_view(readers[heap[0]].key))) {
        const auto [at, count] = RecordsOf(counted, held);
        take(KeyOf(keys[order[held++]]), at, count);
        continue;
      }
      key.assign(readers[heap[0]].key);
      records.clear();
      // The key's records of each stretch in the order of the stretches,
      // then those held.
      while (!heap.empty() && readers[heap[0]].key == key) {
        std::pop_heap(heap.begin(), heap.end(), later);
        TSpillReader& r = readers[heap.back()];
        r.Places([&](uint32_t place) { records.push_back(first + int32_t(place)); });
        if (r.NextKey()) std::push_heap(heap.begin(), heap.end(), later);
        else heap.pop_back();
      }
      if (held < order.size() && KeyOf(keys[order[held]]) == key) {
        const auto [at, count] = RecordsOf(counted, held++);
        records.insert(records.end(), at, at + count);
      }
      take(std::string_view(key), records.data(), records.size());
    }
    for (const TSpillReader& r : readers)
      if (r.broken) return false;
    return true;
  }
  // The keys held and their records to the end of the spill file, in key
  // order, and the buckets emptied; false, nothing changed, where the file
  // cannot be made or written (or no key limit lets a key be held).
  bool Spill() {
    if (DeferredLinkKeyLimit() == 0 || DeferredLinkBlockLimit() == 0) return false;
    if (spill == nullptr && (spill = std::tmpfile()) == nullptr) return false;
    const int fd = fileno(spill);
    std::vector<char> out;
    out.reserve(kSpillBlock + 64);
    int64_t at = spillEnd;
    bool written = true;
    auto flush = [&] {
      for (size_t done = 0; written && done < out.size();) {
        const ssize_t n = ::pwrite(fd, out.data() + done, out.size() - done, off_t(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) written = false;
        else done += size_t(n), at += n;
      }
      out.clear();
    };
    auto put = [&](const void* bytes, size_t n) {
      const char* p = static_cast<const char*>(bytes);
      while (n > 0) {
        const size_t room = std::min(n, kSpillBlock - out.size());
        out.insert(out.end(), p, p + room);
        p += room;
        n -= room;
        if (out.size() >= kSpillBlock) flush();
      }
    };
    // The places' steps from one to the next, seven bits a byte (a set top
    // bit: more bytes follow).
    const TCounted counted = CountOut(0);
    std::vector<uint8_t> steps;
    for (size_t o = 0; o < counted.order.size(); ++o) {
      const auto [places, count] = RecordsOf(counted, o);
      if (count == 0) continue;
      steps.clear();
      for (size_t i = 1; i < count; ++i) {
        uint32_t d = uint32_t(places[i] - places[i - 1]);
        for (; d >= 0x80; d >>= 7) steps.push_back(uint8_t(d | 0x80));
        steps.push_back(uint8_t(d));
      }
      const TKey& k = keys[counted.order[o]];
      const uint32_t head[3] = {k.length, uint32_t(places[0]), uint32_t(steps.size())};
      put(head, sizeof head);
      put(words.data() + k.word, k.length);
      put(steps.data(), steps.size());
    }
    flush();
    if (!written) return false;
    spills.emplace_back(spillEnd, at);
    spillEnd = at;
    words.clear();
    keys.clear();
    slots.clear();
    base += uint32_t(held.size());
    held.clear();
    mask = 0;
    shift = 64;
    return true;
  }
  ~TKeyBuckets() {
    if (spill != nullptr) std::fclose(spill);
  }

  // The spill file (null until the first spill) and its stretches, each the
  // keys held at a spill in key order: a key's length, its first place and
  // the bytes of its steps, then the key and the steps.
  std::FILE* spill = nullptr;
  std::vector<std::pair<int64_t, int64_t>> spills;
  int64_t spillEnd = 0;

 private:
  // One stretch of the spill file read back a block at a time: its keys in
  // turn, each with its places.
  class TSpillReader {
   public:
    TSpillReader(int fd, int64_t start, int64_t end, size_t block)
        : fd_(fd), next_(start), end_(end), blockSize_(block) {}
    bool has = false;
    bool broken = false;  // the stretch ended within a key or could not be read
    std::string key;
    // The stretch's next key; false at its end.
    bool NextKey() {
      has = false;
      if (at_ == filled_ && next_ == end_) return false;
      uint32_t head[3];
      if (!Bytes(head, sizeof head)) return Broken();
      key.resize(head[0]);
      if (!Bytes(key.data(), key.size())) return Broken();
      first_ = head[1];
      steps_ = head[2];
      has = true;
      return true;
    }
    // The places of the key read last, in record order, to `take`.
    template <typename TTake>
    void Places(TTake&& take) {
      uint32_t r = first_;
      take(r);
      uint32_t d = 0;
      unsigned bits = 0;
      for (; steps_ > 0; --steps_) {
        uint8_t c = 0;
        if (!Byte(c)) {
          Broken();
          return;
        }
        d |= uint32_t(c & 0x7F) << bits;
        bits += 7;
        if (c & 0x80) continue;
        r += d;
        take(r);
        d = 0;
        bits = 0;
      }
    }

   private:
    bool Broken() {
      broken = true;
      has = false;
      next_ = end_;
      at_ = filled_ = 0;
      return false;
    }
    bool Bytes(void* out, size_t n) {
      uint8_t* p = static_cast<uint8_t*>(out);
      for (size_t i = 0; i < n; ++i)
        if (!Byte(p[i])) return false;
      return true;
    }
    bool Byte(uint8_t& c) {
      if (at_ == filled_) {
        if (block_.empty()) block_.resize(blockSize_);
        const size_t want = size_t(std::min<int64_t>(int64_t(block_.size()), end_ - next_));
        if (want == 0) return false;
        ssize_t n = 0;
        do n = ::pread(fd_, block_.data(), want, off_t(next_));
        while (n < 0 && errno == EINTR);
        if (n <= 0) return false;
        at_ = 0;
        filled_ = size_t(n);
        next_ += n;
      }
      c = uint8_t(block_[at_++]);
      return true;
    }
    int fd_;
    int64_t next_, end_;
    size_t blockSize_;
    std::vector<char> block_;
    size_t at_ = 0, filled_ = 0;
    uint32_t first_ = 0, steps_ = 0;
  };

  // The keys' indexes in key order.
  std::vector<uint32_t> KeyOrder() const {
    std::vector<uint32_t> order(keys.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return KeyOf(keys[a]) < KeyOf(keys[b]); });
    return order;
  }
};

TDeferredLinkKeys::TDeferredLinkKeys(recfile::TRecordFile* file) {
  if (file == nullptr || file->IndexCount != 1) return;
  const int32_t size = recfile::FileSizeInRecords(file);
  const bool noFreeSlots = recfile::EngineStatus().ok && recfile::UsedRecordCount(file) == size - 1;
  recfile::ResetEngineStatus();
  if (!noFreeSlots) return;
  file_ = file;
  first_ = size;
  indexCount_ = file->IndexCount;
  file->IndexCount = 0;
  // The records come one after the other at the end: they go to the file
  // 64 KB at a time.
  recfile::GatherRecordWrites(file, true);
  recfile::ResetEngineStatus();
  buckets_ = std::make_unique<TKeyBuckets>();
  if (gDeferredLinkKeys == nullptr) gDeferredLinkKeys = this;
}

TDeferredLinkKeys::~TDeferredLinkKeys() {
  Finish();
  if (gDeferredLinkKeys == this) gDeferredLinkKeys = nullptr;
}

void TDeferredLinkKeys::SpillBuckets() {
  keys_ = IndexKeyRuns(file_, keyed_);
  buckets_->HandOn([&](std::string_view key, uint32_t r) { keys_->Add(key, first_ + int32_t(r)); });
  buckets_.reset();
}

bool TDeferredLinkKeys::SpillAndTake(const TLinkRecord& r, uint8_t type) {
  // Past the limits the keys held go to the spill file, and the record is
  // taken among none.
  if (buckets_->Spill() && buckets_->TakeRecord(r, type)) return true;
  // Keys spilled cannot go to the runs: the records are read back.
  if (!buckets_->spills.empty()) buckets_.reset();
  return false;
}

void TDeferredLinkKeys::Appended(recfile::TRecordFile* file, const TLinkRecord& r, int32_t number) {
  TDeferredLinkKeys* d = gDeferredLinkKeys;
  if (d == nullptr || d->file_ != file) return;
  // Most records: the next one, its key an account whose records are held
  // already.
  if (TKeyBuckets* b = d->buckets_.get(); b != nullptr && number == d->first_ + d->appended_) {
    const uint8_t type = CurrentMonthType();
    if (LinkKeyIsTheAccounts(type) && b->TakeHeldWord(AccountKeyWord(r, type), uint32_t(kAccountKeyLength))) {
      ++d->appended_;
      return;
    }
  }
  d->AppendedOtherwise(r, number);
}

void TDeferredLinkKeys::AppendedOtherwise(const TLinkRecord& r, int32_t number) {
  if (!buckets_ && !keys_) return;
  // Only records that follow each other from the first one: any other
  // number and the records are read back instead.
  if (number != first_ + appended_) {
    buckets_.reset();
    keys_.reset();
    return;
  }
  ++appended_;
  const uint8_t type = CurrentMonthType();
  if (buckets_) {
    if (buckets_->TakeRecord(r, type) || SpillAndTake(r, type) || !buckets_) return;
    SpillBuckets();
  }
  // The key is written straight into the runs' batch.
  keys_->AddWritten(kLinkKeyLength, number, [&](char* out) {
    const size_t length = LinkSortKeyTo(out, r, type);
    return length == 0 ? recfile::TKeyRuns::kNoKey : length;
  });
}

bool TDeferredLinkKeys::Finish() {
  if (gDeferredLinkKeys == this) gDeferredLinkKeys = nullptr;
  if (file_ == nullptr) return true;
  recfile::TRecordFile* file = file_;
  file_ = nullptr;
  file->IndexCount = indexCount_;
  std::unique_ptr<recfile::TKeyRuns> keys = std::move(keys_);
  const std::unique_ptr<TKeyBuckets> buckets = std::move(buckets_);
  if (!recfile::GatherRecordWrites(file, false)) {
    recfile::ReportRecordFileError(file);
    return false;
  }
  const recfile::TEngineStatus kept = recfile::EngineStatus();
  bool ok = false;
  recfile::TKeysInOrder adds(file, 1);
  if ((keys || buckets) && first_ + appended_ == recfile::FileSizeInRecords(file)) {
    // Every record since the first came through AppendLinkRecord: the keys
    // taken are all there are.
    if (buckets) {
      // Each key's records go in as one run: a leaf takes those that fill
      // it at once.
      bool added = true;
      const bool read = buckets->HandOnRuns(first_, [&](std::string_view key, const int32_t* records, size_t count) {
        for (size_t done = 0; done < count;) {
          bool failed = false;
          done += adds.AddRun(key, records + done, count - done, failed);
          if (failed) {
            recfile::ReportRecordFileError(file);
            recfile::ResetEngineStatus();
            added = false;
          }
        }
      });
      // A stretch of the spill file that could not be read back left keys
      // out of the index.
      if (!read) {
        recfile::SetEngineError(10060);
        recfile::ReportRecordFileError(file);
        recfile::ResetEngineStatus();
      }
      ok = added && read;
    } else {
      ok = keys->Finish() && keyed_;
    }
  } else {
    keys.reset();
    TLinkRecord r{};
    ok = InsertSortKeys(file, first_, false, r);
  }
  if (ok) recfile::EngineStatus() = kept;
  return ok;
}

bool SortLinkFile(recfile::TRecordFile* file) {
  if (!LinkFileNeedsSort(file)) return true;
  const bool section = ExclusiveProcessing();
  if (section) {
    recfile::BeginRecordFileWrite(file);
    if (!recfile::EngineStatus().ok) return false;
  }
  bool ok = false;
  {
    TSortProgress window;
    ok = recfile::ClearIndex(file, 1);
    if (!ok) {
      WarningHook(BoxedLineHook(std::string("Nelze setřídit spojovací soubor !"_kam)));
    } else {
      ok = InsertSortKeys(file, 1, true, LinkFiles().Record);
    }
    recfile::FlushRecordFile(file);
    if (section) recfile::EndRecordFileWrite(file);
  }
  return ok;
}

bool WalkLinkFileInKeyOrder(recfile::TRecordFile* file, size_t bytes,
                            const std::function<bool(const std::string& key, const TLinkRecord& r)>& take,
                            uint32_t* keyCount) {
  if (file == nullptr) return false;
  bytes = std::min<size_t>(bytes, kLinkRecordLength);
  TLinkRecord r{};
  bool taken = true;
  recfile::TKeyRuns keys(
      [&, k = std::string()](std::string_view key, int32_t, std::string_view payload) mutable {
        k.assign(key);
        std::memcpy(static_cast<void*>(&r), payload.data(), payload.size());
        taken = take(k, r);
        return taken;
      },
      kWalkBatch);
  bool ok = false;
  uint32_t count = 0;
  {
    TSortProgress window;
    ok = ScanSortKeys(file, 1, true, r, [&](const std::string& key, int32_t i, const TLinkRecord& read) {
      keys.Add(key, i, std::string_view(reinterpret_cast<const char*>(&read), bytes));
      ++count;
      return true;
    });
  }
  if (!ok) return false;
  if (keyCount != nullptr) *keyCount = count;
  std::memset(static_cast<void*>(&r), 0, sizeof r);
  return keys.Finish();
}

bool ScanLinkFileRecords(recfile::TRecordFile* file, const std::function<bool(const TLinkRecord& r)>& take) {
  if (file == nullptr) return false;
  TLinkRecord r{};
  TSortProgress window;
  return ScanLiveRecords(file, 1, true, r, [&](int32_t, const TLinkRecord& read) { return take(read); });
}

namespace {

// The unit filter switch of the running TLinkAppendRun: -1 outside one.
int8_t gUnitFilter = -1;

bool UnitFilterOn() { return shell::GlobalSwitch("Ucetnictvi", "FiltrPodnikovychJednotek"); }

}  // namespace

TLinkAppendRun::TLinkAppendRun() : saved_(gUnitFilter) { gUnitFilter = UnitFilterOn() ? 1 : 0; }
TLinkAppendRun::~TLinkAppendRun() { gUnitFilter = saved_; }

bool AppendStoredLinkRecord(recfile::TRecordFile* file, TLinkRecord& r) {
  if (LinkFiles().Numbering) r.RecordNo = recfile::FileSizeInRecords(file);
  if (gUnitFilter >= 0 ? gUnitFilter == 1 : UnitFilterOn()) ClearUnusedDimensions(r);
  if (!recfile::AddRecordWithKeys(file, LinkBytes(r))) return false;
  TDeferredLinkKeys::Appended(file, r, file->CurrentRecord);
  TLevelPostingRun::Appended(file, r, file->CurrentRecord);
  return true;
}

bool AppendLinkRecord(recfile::TRecordFile* file, TLinkRecord& r) {
  NormalizeLinkRecord(r);
  return AppendStoredLinkRecord(file, r);
}

void NormalizeStoredMirror(TLinkRecord& r) {
  // A second normalisation rounds the amounts once more on their new sides.
  // The company number's normal form need not be eight digits, and is
  // worked out again.
  for (TReal48* x : {&r.MD, &r.DAL})
    if (x->b[0] > 163) common::RoundToHundredthsIfOn(*x);
  if (!IsEightDigitCompanyNumber(r.ICO)) NormalizeCompanyNumber(r.ICO);
}

bool AppendLinkRecordPair(recfile::TRecordFile* file, TLinkRecord& r) {
  const bool first = AppendLinkRecord(file, r);
  SwapStoredLinkRecordSides(r);
  const bool second = AppendStoredLinkRecord(file, r);
  return first && second;
}

bool ConvertLinkRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (recfile::IsPointerSet(oldImage)) return false;
  std::memset(newImage, 0, kLinkRecordLength);
  std::memcpy(newImage, oldImage, std::min<size_t>(length, kLinkRecordLength));
  NormalizeLinkRecord(*reinterpret_cast<TLinkRecord*>(newImage));
  length = kLinkRecordLength;
  return true;
}

bool DeleteSecondLinkFile() {
  const std::string name = shell::GetPeriodLinkFileSName();
  if (name.empty()) return false;
  if (platform::DeleteFile(name + ".DAT") != platform::deNone) return false;
  return platform::DeleteFile(name + ".IX") == platform::deNone;
}

}  // namespace orb::ledger
