// The mikrosaldo record: the payment history of invoices. One 159-byte
// entry for every event that changes what is owed on one invoice on one
// account (the invoice itself, each payment, exchange differences, notes,
// reminders and penalties), in the file _MSALDO of the mikrosaldo folder,
// with the opening state PSMSALDO of the same layout beside it. Here: the
// record, its five keys, the program-wide file slot with its two record
// buffers (new entry, old entry) and the walk over a file's record slots.
// The normaliser, the file set-up and opening under the unit's names, the
// sums over one invoice's entries and the zeroing are in ledger/core/micro_saldo.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/le.h"
#include "base/pstring.h"
#include "base/real48.h"
#include "recfile/record_file.h"

namespace orb::ledger {

inline constexpr uint16_t kMicroSaldoRecordLength = 159;
inline constexpr int kMicroSaldoKeyCount = 5;
// The menu command whose access rights the file takes.
inline constexpr uint16_t kMicroSaldoAccessCommand = 400;

#pragma pack(push, 1)
struct TMicroSaldoRecord {
  uint8_t Link[4];         // 0: record-file link word, 0 in a live record
  TStr<6> SuAu;            // 4: SA_UCET, zero-padded on the right
  TStr<5> OBDOBI;          // 11: SA_OBDOBI "MM-RR"
  TStr<8> ICO;             // 17: SA_ICO, "0" when blank, normalised
  TStr<6> DOKLAD;          // 26: SA_DOKLAD, right-aligned
  lei32 DATUM;             // 33: SA_DATUM: due date of the invoice's own entry, payment date of a payment
  lei32 CAS;               // 37: SA_CAS: time of day in seconds the entry was made
  TReal48 MD;              // 41: SA_MADATI
  TReal48 DAL;             // 47: SA_DAL
  TStr<50> TEXT;           // 53: SA_TEXT, blank-padded
  lei32 DRUH;              // 104: SA_DRUH: 0 saldokonto, 1 note, 2 reminder, 3 penalty
  lei32 RADEK;             // 108: SA_RADEK: line in the source document
  char TYP;                // 112: SA_TYP: the source letter
  TStr<6> KlicShort;       // 113: last six characters of KLIC
  uint8_t Reserved120[4];  // 120: 0
  TStr<6> FakturaShort;    // 124: last six characters of FAKTURA
  uint8_t Reserved131[4];  // 131: 0
  lei16 ZDROJ;             // 135: SA_ZDROJ: folder number of the fill, 0 otherwise
  TStr<10> FAKTURA;        // 137: SA_FAKTURA, right-aligned
  TStr<10> KLIC;           // 148: SA_KLIC: the source record's own number, right-aligned
};
#pragma pack(pop)
static_assert(sizeof(TMicroSaldoRecord) == kMicroSaldoRecordLength);
static_assert(offsetof(TMicroSaldoRecord, SuAu) == 4);
static_assert(offsetof(TMicroSaldoRecord, OBDOBI) == 11);
static_assert(offsetof(TMicroSaldoRecord, ICO) == 17);
static_assert(offsetof(TMicroSaldoRecord, DOKLAD) == 26);
static_assert(offsetof(TMicroSaldoRecord, DATUM) == 33);
static_assert(offsetof(TMicroSaldoRecord, CAS) == 37);
static_assert(offsetof(TMicroSaldoRecord, MD) == 41);
static_assert(offsetof(TMicroSaldoRecord, DAL) == 47);
static_assert(offsetof(TMicroSaldoRecord, TEXT) == 53);
static_assert(offsetof(TMicroSaldoRecord, DRUH) == 104);
static_assert(offsetof(TMicroSaldoRecord, RADEK) == 108);
static_assert(offsetof(TMicroSaldoRecord, TYP) == 112);
static_assert(offsetof(TMicroSaldoRecord, KlicShort) == 113);
static_assert(offsetof(TMicroSaldoRecord, FakturaShort) == 124);
static_assert(offsetof(TMicroSaldoRecord, ZDROJ) == 135);
static_assert(offsetof(TMicroSaldoRecord, FAKTURA) == 137);
static_assert(offsetof(TMicroSaldoRecord, KLIC) == 148);

inline uint8_t* MicroSaldoBytes(TMicroSaldoRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
inline const uint8_t* MicroSaldoBytes(const TMicroSaldoRecord& r) { return reinterpret_cast<const uint8_t*>(&r); }
inline const TMicroSaldoRecord& AsMicroSaldoRecord(const uint8_t* p) {
  return *reinterpret_cast<const TMicroSaldoRecord*>(p);
}

// The kinds of an entry.
enum TMicroSaldoKind : int32_t { mskSaldo = 0, mskNote = 1, mskReminder = 2, mskPenalty = 3 };
// "Saldokonto", "Poznámka", "Upomínka", "Penalizace"; empty for any other.
std::string MicroSaldoKindName(int32_t kind);

// ---- Record ----
void ClearMicroSaldoRecord(TMicroSaldoRecord& r);
// Key n (1 ... 5) of a record; key 5 is empty for any type but "R".
std::string MicroSaldoKey(const TMicroSaldoRecord& r, int keyNumber);
void BuildMicroSaldoKey(std::string& result, const uint8_t* record, int keyNumber);
void DescribeMicroSaldoKeys(recfile::TKeyDescriptors& keys);
// ---- The program-wide file ----
struct TMicroSaldoState {
  recfile::PRecordFile File = nullptr;
  // The record buffers while the file is open: the new entry (the record
  // being edited) and the old one (its image before the edit).
  std::unique_ptr<TMicroSaldoRecord> Record;
  std::unique_ptr<TMicroSaldoRecord> Old;
};
TMicroSaldoState& MicroSaldo();
void ResetMicroSaldoState();  // forgets without closing (tests)

void CloseMicroSaldoFile();
bool IsMicroSaldoOpen();
// The live records of the open file (0 when none is open).
int32_t MicroSaldoRecordCount();

// ---- Writing one entry ----
// The actions of an entry's update and the outcome the last one left.
enum : uint8_t { kMsNone = 0, kMsInsert = 1, kMsUpdate = 2, kMsDelete = 3 };
uint8_t& LastMicroSaldoAction();
// The update action from whether the old and the new entry belong to a
// mikrosaldo account: both 2, only new 1, only old 3, neither 0.
uint8_t ResolveMicroSaldoAction(bool oldIsMicroSaldo, bool newIsMicroSaldo);
// Looks the entry up by key 3 in the open file; its stored image replaces r
// and number is its record. False when there is none.
bool FindStoredMicroSaldoEntry(TMicroSaldoRecord& r, int32_t& number);
// A resolved change written to the open file: an insert adds now, an update
// rewrites the stored old (record number) as now unless both are the same
// bytes, a delete removes old. LastMicroSaldoAction says what was written;
// the engine status is reset.
void WriteMicroSaldoChange(uint8_t action, TMicroSaldoRecord& old, TMicroSaldoRecord& now, int32_t number);

// Walks the record slots 1 ... last of a file: before each slot the
// progress step, whose answer true (Esc) ends the walk; the slot read into
// image (an unreadable one ends the walk); deleted slots passed over; visit
// (image, number) answering false ends it too. How the walk ended.
enum TSlotWalkEnd : uint8_t { swDone, swInterrupted, swUnreadable, swStopped };
template <typename Step, typename Visit>
TSlotWalkEnd WalkRecordSlots(recfile::TRecordFile* file, uint8_t* image, Step step, Visit visit);

// ---- Template definitions ----

bool ReadSlot(recfile::TRecordFile* file, uint8_t* image, int32_t number);
bool IsDeletedSlotImage(const uint8_t* image);
int32_t SlotCount(recfile::TRecordFile* file);

template <typename Step, typename Visit>
TSlotWalkEnd WalkRecordSlots(recfile::TRecordFile* file, uint8_t* image, Step step, Visit visit) {
  const int32_t slots = SlotCount(file);
  for (int32_t n = 1; n < slots; ++n) {
    if (step()) return swInterrupted;
    if (!ReadSlot(file, image, n)) return swUnreadable;
    if (IsDeletedSlotImage(image)) continue;
    if (!visit(image, n)) return swStopped;
  }
  return swDone;
}

}  // namespace orb::ledger
