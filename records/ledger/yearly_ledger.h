// The record of the yearly general ledger ("Roční hlavní kniha"): for one
// accounting year one 398-byte record per account, level and dimension key,
// holding the opening state of the year (slot 0) and the turnovers of months
// 1..12 (slots 1..12) side by side; slot 13 is left to the readers
// (comparison values, the balance of the DBF export). Here: the record, its
// keys and normaliser, the slot arithmetic, and the open, close and erasing
// of a file. The monthly step, the rebuild and the export are in
// ledger/core/yearly_ledger.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "base/real48.h"
#include "records/ledger/general_ledger.h"
#include "recfile/record_file.h"

namespace orb::ledger {

inline constexpr uint16_t kAnnualLedgerRecordLength = 398;
inline constexpr int kAnnualSlots = 14;

#pragma pack(push, 1)
struct TAnnualSlot {
  TReal48 MD, DAL, MNOZS, KUSY;
};
struct TAnnualLedgerRecord {
  uint8_t Link[4];                 // 0: record-file link word, 0 for a live record
  uint8_t Level;                   // 4: level 1..17
  TStr<6> SuAu;                    // 5: account
  TStr<5> XZAVSTRED;               // 12: cost centre
  TStr<4> XVYKON;                  // 18: performance
  TStr<4> XSTROJ;                  // 23: machine
  TStr<4> XZAKAZ;                  // 28: order
  TStr<5> XPOZEM;                  // 33: plot
  TStr<6> XOJ2;                    // 39: OJ2 unit
  TStr<15> TECHNOL;                // 46: technology text
  TAnnualSlot Slot[kAnnualSlots];  // 62: 0 opening, 1..12 months, 13 comparison
};
#pragma pack(pop)
static_assert(sizeof(TAnnualSlot) == 24);
static_assert(sizeof(TAnnualLedgerRecord) == kAnnualLedgerRecordLength);
static_assert(offsetof(TAnnualLedgerRecord, Level) == 4);
static_assert(offsetof(TAnnualLedgerRecord, SuAu) == 5);
static_assert(offsetof(TAnnualLedgerRecord, XZAVSTRED) == 12);
static_assert(offsetof(TAnnualLedgerRecord, XVYKON) == 18);
static_assert(offsetof(TAnnualLedgerRecord, XSTROJ) == 23);
static_assert(offsetof(TAnnualLedgerRecord, XZAKAZ) == 28);
static_assert(offsetof(TAnnualLedgerRecord, XPOZEM) == 33);
static_assert(offsetof(TAnnualLedgerRecord, XOJ2) == 39);
static_assert(offsetof(TAnnualLedgerRecord, TECHNOL) == 46);
static_assert(offsetof(TAnnualLedgerRecord, Slot) == 62);

// Key n of a record of level n (empty for other levels and for the parts
// the table leaves empty when blank or zero).
std::string BuildAnnualLedgerKey(const TAnnualLedgerRecord& r, int keyNumber);
void NormalizeAnnualLedgerRecord(TAnnualLedgerRecord& r);
void FillAnnualSlot(TAnnualSlot& s, double md, double dal, double quantity, double pieces);
void ClearAnnualLedgerRecord(TAnnualLedgerRecord& r);
void AddAnnualSlots(TAnnualLedgerRecord& target, const TAnnualLedgerRecord& source);
void CopyAnnualSlots(TAnnualLedgerRecord& target, const TAnnualLedgerRecord& source);

bool OpenAnnualLedgerFile(recfile::PRecordFile& file, std::string_view path, std::string_view description);
void CloseAnnualLedgerFile(recfile::PRecordFile& file);
void EraseAnnualLedgerFile(std::string_view path);

}  // namespace orb::ledger
