// The linking files: one record-file set-up for every kind (the month's
// accounting linking file, the stock, closing, opening-state, yearly,
// multi-year, saldokonto-correction and asset ones), the appends of a
// posting and of its mirror, and the sort that rebuilds the one index under
// the current month type.
#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "records/ledger/link_record.h"
#include "recfile/containers/key_runs.h"
#include "recfile/record_file.h"

namespace orb::ledger {

// Brings the fields of a linking record into their stored form (every
// append and conversion).
void NormalizeLinkRecord(TLinkRecord& r);
// NormalizeLinkRecord in two parts on fields of their own: the document's
// fields (DOKLAD, FAKTURA with its short form, VARSYMBOL), then the rest.
// A base many records are made from can take the first once: each record
// made from it with those fields left as they are is in stored form after
// the second (a field in stored form stays as it is).
void NormalizeLinkDocumentFields(TLinkRecord& r);
void NormalizeLinkLineFields(TLinkRecord& r);
// Pieces of the two for a writer that puts the other fields in their
// stored form itself (PutLinkNumber): the short invoice number and a blank
// or zero FAKTURA completed from each other, FAKTURA right-aligned already;
// TEXT blank from its first byte 0 on; the currency code trimmed and
// filled with blanks to three characters, "CZK" for none.
void CompleteLinkInvoiceNumbers(TLinkRecord& r);
void BlankLinkTextFromZero(TLinkRecord& r);
void NormalizeLinkCurrencyCode(TStr<3>& code);

enum TLinkFileKind : uint8_t {
  lfPeriod = 0,             // period folder \SPOJ<MMRR>
  lfStock = 1,              // period folder \ZAS_<MMRR>
  lfStockExchange = 2,      // temporary folder ZA_SP_<station>
  lfClosingResult = 3,      // period folder \SP_V<MMRR>, no index
  lfClosingBalance = 4,     // period folder \SP_R<MMRR>, no index
  lfNoFile = 5,             // no name, no index
  lfYear = 6,               // year folder \SPOJ__<RR>
  lfOpeningState = 7,       // period folder \PSMS<MMRR>
  lfFixedAssets = 8,        // period folder \MAJ_<MMRR>
  lfSmallAssets = 9,        // period folder \DKP_<MMRR>
  lfSaldoCorrections = 10,  // period folder \SP#S<MMRR>
  lfAllYears = 11,          // \DATA____\SPOJ____
};

// The name of a kind without extension, whatever the length of the unit's
// folder; empty for kind 5, a kind outside 0 ... 11 and a folder that
// cannot be made.
std::string LinkFilePath(uint8_t kind);

void SetupLinkFile(recfile::PRecordFile& file, uint8_t kind);
bool OpenLinkFile(recfile::PRecordFile& file, uint8_t kind);
bool CreateAndOpenLinkFile(recfile::PRecordFile& file, uint8_t kind);
void CloseLinkFile(recfile::PRecordFile& file);

bool LinkFileNeedsSort(recfile::TRecordFile* file);
bool SortLinkFile(recfile::TRecordFile* file);
// The live records with a key under the current month type, handed to
// `take` in the order SortLinkFile gives index 1 (the key's bytes, then the
// record number), without writing the index: the file is read once in
// record order under the sort's window and the keys are sorted in bounded
// memory. Only each record's first `bytes` bytes are carried; the rest of
// the record handed on is zero. The number of records to come is put in
// keyCount (when given) before the first is handed on. False when a record
// could not be read (reported), the user broke the reading off, or `take`
// refused one (the rest are not handed on).
bool WalkLinkFileInKeyOrder(recfile::TRecordFile* file, size_t bytes,
                            const std::function<bool(const std::string& key, const TLinkRecord& r)>& take,
                            uint32_t* keyCount = nullptr);
// A report's walk over the link file in the order of index 1 under the
// current month type, each record read into the report's buffer: from the
// index where its first key is that of the order already (LinkFileNeedsSort
// false), else from one read of the file in record order under the sort's
// window, the keys (with their records) sorted in bounded memory and the
// index left as it is, which the report does not need. Where no temporary
// file holds the sorted runs, the index is sorted as SortLinkFile sorts it
// and walked. Where the report names the stretches of a record it reads
// (`reads`), only those are carried through the sort and put into the
// report's buffer, whose other bytes stay as they are; without them the
// whole record is.
//
// A report whose stretches are fixed when it is built gives them with their
// copies (LinkReadsOf): each stretch is then copied by a move of its own
// width into the sort and back, where a list known only when the walk runs
// is copied stretch by stretch.
struct TLinkReads {
  TLinkReads() = default;
  TLinkReads(std::vector<TLinkStretch> list) : stretches(std::move(list)) {}
  std::vector<TLinkStretch> stretches;
  // The stretches of the record one after the other from `to`, and back.
  void (*carry)(char* to, const char* record) = nullptr;
  void (*restore)(char* record, const char* from) = nullptr;
};

template <const auto& kStretches, size_t... I>
inline void CarryLinkStretches(char* to, const char* record, std::index_sequence<I...>) {
  size_t at = 0;
  ((std::memcpy(to + at, record + kStretches[I].at, kStretches[I].length), at += kStretches[I].length), ...);
}
template <const auto& kStretches, size_t... I>
inline void RestoreLinkStretches(char* record, const char* from, std::index_sequence<I...>) {
  size_t at = 0;
  ((std::memcpy(record + kStretches[I].at, from + at, kStretches[I].length), at += kStretches[I].length), ...);
}
// The reads of a constant list of stretches.
template <const auto& kStretches>
TLinkReads LinkReadsOf() {
  TLinkReads reads(std::vector<TLinkStretch>(std::begin(kStretches), std::end(kStretches)));
  using TOrder = std::make_index_sequence<std::size(kStretches)>;
  reads.carry = [](char* to, const char* record) { CarryLinkStretches<kStretches>(to, record, TOrder()); };
  reads.restore = [](char* record, const char* from) { RestoreLinkStretches<kStretches>(record, from, TOrder()); };
  return reads;
}

class TLinkKeyWalk {
 public:
  explicit TLinkKeyWalk(recfile::TRecordFile* file, TLinkReads reads = {});
  ~TLinkKeyWalk();
  TLinkKeyWalk(const TLinkKeyWalk&) = delete;
  TLinkKeyWalk& operator=(const TLinkKeyWalk&) = delete;
  // The read of the file (or the sort of its index): false, as a failed
  // SortLinkFile, where a record could not be read (reported) or the user
  // broke the reading off; nothing is then to be walked.
  bool Prepare();
  // Every record in the order into r, its key to `visit` (valid for the
  // call), which answers false to stop; once, after Prepare. The engine
  // status is reset afterwards.
  template <typename TVisit>
  void Walk(TLinkRecord& r, TVisit&& visit) {
    using TCallable = std::remove_reference_t<TVisit>;
    WalkBy(
        r, [](void* v, std::string_view key) { return bool((*static_cast<TCallable*>(v))(key)); },
        const_cast<void*>(static_cast<const void*>(std::addressof(visit))));
  }
  // Whether the walk goes by the index (in the order after Prepare), which
  // can then also be searched.
  bool FromIndex() const { return fromIndex_; }

 private:
  recfile::TRecordFile* file_;
  std::vector<TLinkStretch> reads_;
  void (*carry_)(char* to, const char* record) = nullptr;
  void (*restore_)(char* record, const char* from) = nullptr;
  bool fromIndex_ = true;
  bool handedEarly_ = false;  // the runs handed a pair on before Walk
  TLinkRecord* target_ = nullptr;
  // The visitor of the walk under way, called through a plain function.
  using TVisitCall = bool (*)(void* visit, std::string_view key);
  void WalkBy(TLinkRecord& r, TVisitCall call, void* visit);
  TVisitCall visitCall_ = nullptr;
  void* visit_ = nullptr;
  std::unique_ptr<recfile::TKeyRuns> keys_;
};
// The live records handed to `take` in record order, the file read once
// under the sort's window of the current month type. False when a record
// could not be read (reported; the rest are still read), the user broke the
// reading off, or `take` refused one (the rest are not read).
bool ScanLinkFileRecords(recfile::TRecordFile* file, const std::function<bool(const TLinkRecord& r)>& take);
// While it lives, the records appended to the link file take no sort key;
// Finish (or the end) puts their keys into the index in key order, a batch
// at a time, leaving the index as the appends would have. Only where the
// file has no free slots (every new record comes at the end); otherwise it
// changes nothing. Finish is false when a key could not be added (reported).
// The keys of the records AppendLinkRecord appends are taken as they come;
// records that came another way are read back for theirs. The keys taken
// are gathered by key, each key's records in record order, and need no sort
// of the records: while they are few distinct ones (DeferredLinkKeyLimit,
// at most 65,535) and their records fill few blocks (DeferredLinkBlockLimit,
// 32 bytes each, a record taking two) in memory, past that a stretch at a
// time in a temporary file, so that the memory does not grow with the
// records. Where no temporary file can be written they go to sorted runs
// instead.
class TDeferredLinkKeys {
 public:
  explicit TDeferredLinkKeys(recfile::TRecordFile* file);
  ~TDeferredLinkKeys();
  TDeferredLinkKeys(const TDeferredLinkKeys&) = delete;
  TDeferredLinkKeys& operator=(const TDeferredLinkKeys&) = delete;
  bool Finish();
  // The record just appended to file as number `number` (AppendLinkRecord).
  static void Appended(recfile::TRecordFile* file, const TLinkRecord& r, int32_t number);

 private:
  struct TKeyBuckets;
  // The keys gathered by key into the sorted runs, which take the rest.
  void SpillBuckets();
  // The keys held to the temporary file, then the record's key taken; false
  // where that cannot be (the buckets are dropped where keys were spilled
  // before: the records are then read back).
  [[gnu::noinline]] bool SpillAndTake(const TLinkRecord& r, uint8_t type);
  // Appended for a record the usual case does not cover.
  [[gnu::noinline]] void AppendedOtherwise(const TLinkRecord& r, int32_t number);

  recfile::TRecordFile* file_ = nullptr;
  int32_t first_ = 0;
  int indexCount_ = 0;
  int32_t appended_ = 0;  // records appended through AppendLinkRecord
  bool keyed_ = true;     // every key taken was added to the index
  // The keys taken: by key while within the limit, else in the runs; both
  // null once a record came out of turn (the keys are then read back).
  std::unique_ptr<TKeyBuckets> buckets_;
  std::unique_ptr<recfile::TKeyRuns> keys_;
};
// The distinct keys TDeferredLinkKeys holds by key in memory at most (no
// more than 65,535 whatever the limit), and the blocks of their records;
// more go to the temporary file. A limit of 0 sends every key to sorted
// runs.
size_t& DeferredLinkKeyLimit();
size_t& DeferredLinkBlockLimit();

// Normalises the record, numbers it when numbering is on, clears the
// dimensions the organisational structure does not use (when the register
// says so) and adds it with its key under the current month type.
bool AppendLinkRecord(recfile::TRecordFile* file, TLinkRecord& r);
// While it lives, AppendLinkRecord takes the unit filter switch as it stood
// when the scope began instead of looking it up for every record: a run
// that appends many records reads the register once.
class TLinkAppendRun {
 public:
  TLinkAppendRun();
  ~TLinkAppendRun();
  TLinkAppendRun(const TLinkAppendRun&) = delete;
  TLinkAppendRun& operator=(const TLinkAppendRun&) = delete;

 private:
  int8_t saved_;
};
// The record and its mirror; the buffer is left holding the mirror.
bool AppendLinkRecordPair(recfile::TRecordFile* file, TLinkRecord& r);
// The company number in its stored form: eight digits (the mirror of a
// record and most sources give it so).
inline bool IsEightDigitCompanyNumber(const TStr<8>& id) {
  if (id.len != 8) return false;
  // Eight digits, told of the eight bytes at once: a byte below '0' wraps
  // on subtracting 0x30, one above '9' reaches the top bit on adding 0x46.
  uint64_t x;
  std::memcpy(&x, id.s, 8);
  return (((x - 0x3030303030303030ULL) | (x + 0x4646464646464646ULL) | x) & 0x8080808080808080ULL) == 0;
}
// The amounts of a mirror and its company number normalised again
// (SwapStoredLinkRecordSides).
void NormalizeStoredMirror(TLinkRecord& r);
// A record AppendLinkRecord left in stored form turned into its mirror in
// stored form: SwapLinkRecordSides and then NormalizeLinkRecord, which has
// only the swapped amounts and the company number to go through again (a
// field in stored form stays as it is). Below 2^35 (an exponent byte up to
// 163) an amount the rounding to hundredths left is a fixed point of it, and
// the amounts of a record in stored form are such: only larger ones go
// through it again, and a company number of other than eight digits.
inline void SwapStoredLinkRecordSides(TLinkRecord& r) {
  SwapLinkRecordSides(r);
  if (r.MD.b[0] > 163 || r.DAL.b[0] > 163 || !IsEightDigitCompanyNumber(r.ICO)) NormalizeStoredMirror(r);
}
// AppendLinkRecord of a record NormalizeLinkRecord leaves as it is.
bool AppendStoredLinkRecord(recfile::TRecordFile* file, TLinkRecord& r);

// The record-conversion procedure of a linking file of an older length.
bool ConvertLinkRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);

// Erases the period's \SP#S<MMRR> data file and, when that worked, its index.
bool DeleteSecondLinkFile();

}  // namespace orb::ledger
