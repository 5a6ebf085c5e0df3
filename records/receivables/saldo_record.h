// The saldokonto record: one posting of a receivable or payable, by the
// saldokonto account and the invoice number. The period saldokonto, its
// initial state and the file of balance-sheet-day exchange differences all
// store it. Also here: the descriptors of its eight keys and the type
// letters that tell where an entry came from, the normaliser every writer
// calls, the conversion of records of an older, shorter layout and the texts
// of the eight keys.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/le.h"
#include "base/pstring.h"
#include "base/real48.h"
#include "recfile/file_block.h"

namespace orb::receivables {

inline constexpr uint16_t kSaldoRecordLength = 164;
inline constexpr int kSaldoKeyCount = 8;
// Records of an older layout shorter than this keep no 10-character
// invoice number: it is rebuilt from the short form.
inline constexpr uint16_t kSaldoLengthWithInvoice = 132;

#pragma pack(push, 1)
struct TSaldoRecord {
  uint8_t Link[4];       // 0: record-file link word, 0 for a live record
  uint8_t Prenos;        // 4: carried over from the previous period (POC_STAV)
  TStr<6> SuAu;          // 5: saldokonto account
  TStr<5> OBDOBI;        // 12: period "MM-RR"
  char TYP;              // 18: type letter
  TStr<6> InvoiceShort;  // 19: last six characters of FAKT, right-aligned
  TStr<6> DOKLAD;        // 26: document number, right-aligned
  lei32 DATUM;           // 33: due date of a charge, payment date of a payment
  TReal48 MD;            // 37
  TReal48 DAL;           // 43
  TStr<50> TEXT;         // 49
  TStr<8> ICO;           // 100: partner's IČ, "00000000" when none
  TStr<10> VARSYMBOL;    // 109: right-aligned
  TStr<10> FAKT;         // 120: invoice number, right-aligned
  uint8_t Correction;    // 131: made in the correction list
  lei32 DATUM_EVID;      // 132: registration date
  TStr<3> CM_KOD;        // 136: currency, "CZK" for the home currency
  TReal48 CM_MADATI;     // 140: MD in the foreign currency
  TReal48 CM_DAL;        // 146: DAL in the foreign currency
  TReal48 CM_KURZ;       // 152: home units per foreign unit
  uint8_t CM_ZDOKL;      // 158: foreign data taken from the source document
  lei32 EntryCount;      // 159: linking records merged into the entry
  uint8_t Corrected;     // 163: changed after it was made
};
#pragma pack(pop)
static_assert(sizeof(TSaldoRecord) == kSaldoRecordLength);
static_assert(offsetof(TSaldoRecord, Prenos) == 4);
static_assert(offsetof(TSaldoRecord, SuAu) == 5);
static_assert(offsetof(TSaldoRecord, OBDOBI) == 12);
static_assert(offsetof(TSaldoRecord, TYP) == 18);
static_assert(offsetof(TSaldoRecord, InvoiceShort) == 19);
static_assert(offsetof(TSaldoRecord, DOKLAD) == 26);
static_assert(offsetof(TSaldoRecord, DATUM) == 33);
static_assert(offsetof(TSaldoRecord, MD) == 37);
static_assert(offsetof(TSaldoRecord, DAL) == 43);
static_assert(offsetof(TSaldoRecord, TEXT) == 49);
static_assert(offsetof(TSaldoRecord, ICO) == 100);
static_assert(offsetof(TSaldoRecord, VARSYMBOL) == 109);
static_assert(offsetof(TSaldoRecord, FAKT) == 120);
static_assert(offsetof(TSaldoRecord, Correction) == 131);
static_assert(offsetof(TSaldoRecord, DATUM_EVID) == 132);
static_assert(offsetof(TSaldoRecord, CM_KOD) == 136);
static_assert(offsetof(TSaldoRecord, CM_MADATI) == 140);
static_assert(offsetof(TSaldoRecord, CM_ZDOKL) == 158);
static_assert(offsetof(TSaldoRecord, EntryCount) == 159);
static_assert(offsetof(TSaldoRecord, Corrected) == 163);

// The home currency.
inline constexpr std::string_view kHomeCurrency = "CZK";
// The IČ of an entry without a partner.
inline constexpr std::string_view kNoCompanyId = "00000000";

inline uint8_t* SaldoBytes(TSaldoRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
inline const uint8_t* SaldoBytes(const TSaldoRecord& r) { return reinterpret_cast<const uint8_t*>(&r); }
inline const TSaldoRecord& AsSaldoRecord(const uint8_t* p) { return *reinterpret_cast<const TSaldoRecord*>(p); }

// ---- Type letters ----
// The name of a type letter; empty for a letter that has none.
std::string SaldoSourceKindName(char letter);
// The letter is one of the type letters.
bool IsSaldoSourceKind(char letter);
// The letter of item 1 ... 14 of the type pick list; a blank otherwise.
char SaldoSourceKindOfMenuItem(int item);
// The character code that closes key 1 (K 0 first, R 99 last, 1 for an
// unknown letter).
uint8_t SaldoTypeSortWeight(char letter);

// ---- Record helpers ----
void ClearSaldoRecord(TSaldoRecord& r);  // all 164 bytes zero
// A period whose length byte is not 5 becomes "  -  " and the type a blank.
void RepairSaldoPeriod(TSaldoRecord& r);
// MD of the entry is zero to two decimals.
bool IsDebitZero(const TSaldoRecord& r);
// sum + add, rounded to hundredths while the rounding setting is on.
void AddRoundedAmount(TReal48& sum, double add);

// ---- Record-file procedures ----
void DescribeSaldoKeys(recfile::TKeyDescriptors& keys);
// A shorter record of an older file: a deleted one is dropped, a live one is
// copied, its 10-character invoice number cleared when the old layout had
// none, and normalised.
bool ConvertOldSaldoRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
// Key n (1 ... 8) of a record; empty where the record takes no part.
std::string SaldoKey(const TSaldoRecord& r, int keyNumber);
void BuildSaldoKey(std::string& result, const uint8_t* record, int keyNumber);

// ---- Normaliser ----
// Brings every field into its stored form (home currency, rounding, type,
// invoice numbers, right-aligned codes, padded texts, full-width strings).
void NormalizeSaldoRecord(TSaldoRecord& r);

}  // namespace orb::receivables
