// The general ledger of one accounting period ("Hlavní kniha"): one
// 135-byte record per account and analytic level, holding the year's
// opening state (PSR), the turnovers of the year before the month (PS), the
// month's turnovers (MO) and the turnovers from the start of the year
// (CO = PS + MO), each split into the MD and DAL sides, with quantities and
// pieces. Level 1 is the account alone; levels 2 to 17 are the matrix files
// of the cost accounting (an account with a combination of cost centre,
// performance, order, machine, plot and OJ2 unit). The level of a record is
// its month type; index k lists exactly the records of level k.
//
// Also here: the unit's one open ledger with its record and previous-image
// buffers, and the balance reads the checks and statements of other modules
// share. Opening it under the current period's name and the balance by
// account kind are in ledger/core/ledger_balances.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "base/real48.h"
#include "recfile/record_file.h"

namespace orb::ledger {

inline constexpr uint16_t kLedgerRecordLength = 135;
inline constexpr int kLedgerLevels = 17;
// Access to the ledger's list is checked under this action number.
inline constexpr uint16_t kLedgerAccessAction = 681;

#pragma pack(push, 1)
struct TLedgerRecord {
  uint8_t Link[4];     // 0: record-file link word, 0 for a live record
  TStr<6> PS_UCET;     // 4: account (SuAu)
  TReal48 PS_MADATI;   // 11: turnovers of the year before this month, MD
  TReal48 PS_DAL;      // 17: the same, DAL
  TReal48 MO_MADATI;   // 23: turnovers of the month, MD
  TReal48 MO_DAL;      // 29
  TReal48 CO_MADATI;   // 35: PS_MADATI + MO_MADATI
  TReal48 CO_DAL;      // 41: PS_DAL + MO_DAL
  TReal48 PSR_MADATI;  // 47: opening state at the start of the year, MD
  TReal48 PSR_DAL;     // 53
  uint8_t Spare;       // 59: zero
  TStr<5> XZAVSTRED;   // 60: cost centre (plant = 1..2, group = 3)
  TStr<4> XVYKON;      // 66: performance
  TStr<4> XSTROJ;      // 71: machine
  TStr<4> XZAKAZ;      // 76: order
  TStr<5> XPOZEM;      // 81: plot
  TStr<6> XOJ2;        // 87: OJ2 unit
  uint8_t TYPMATSOUB;  // 94: month type (level) 1..17
  TReal48 PS_MNOZS;    // 95: quantity, opening state of the month
  TReal48 MO_MNOZS;    // 101: quantity, turnover of the month
  TReal48 PS_KUSY;     // 107: pieces, opening state of the month
  TReal48 MO_KUSY;     // 113: pieces, turnover of the month
  TStr<15> TECHNOL;    // 119: free text of the DBF exchange
};
#pragma pack(pop)
static_assert(sizeof(TLedgerRecord) == kLedgerRecordLength);
static_assert(offsetof(TLedgerRecord, PS_UCET) == 4);
static_assert(offsetof(TLedgerRecord, PS_MADATI) == 11);
static_assert(offsetof(TLedgerRecord, PS_DAL) == 17);
static_assert(offsetof(TLedgerRecord, MO_MADATI) == 23);
static_assert(offsetof(TLedgerRecord, CO_MADATI) == 35);
static_assert(offsetof(TLedgerRecord, PSR_MADATI) == 47);
static_assert(offsetof(TLedgerRecord, PSR_DAL) == 53);
static_assert(offsetof(TLedgerRecord, XZAVSTRED) == 60);
static_assert(offsetof(TLedgerRecord, XVYKON) == 66);
static_assert(offsetof(TLedgerRecord, XSTROJ) == 71);
static_assert(offsetof(TLedgerRecord, XZAKAZ) == 76);
static_assert(offsetof(TLedgerRecord, XPOZEM) == 81);
static_assert(offsetof(TLedgerRecord, XOJ2) == 87);
static_assert(offsetof(TLedgerRecord, TYPMATSOUB) == 94);
static_assert(offsetof(TLedgerRecord, PS_MNOZS) == 95);
static_assert(offsetof(TLedgerRecord, MO_KUSY) == 113);
static_assert(offsetof(TLedgerRecord, TECHNOL) == 119);

inline uint8_t* LedgerBytes(TLedgerRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
inline const uint8_t* LedgerBytes(const TLedgerRecord& r) { return reinterpret_cast<const uint8_t*>(&r); }
inline const TLedgerRecord& AsLedgerRecord(const uint8_t* p) { return *reinterpret_cast<const TLedgerRecord*>(p); }

// The unit's state: one open ledger at a time, its record buffer and the
// previous image of the record being rewritten.
struct TGeneralLedgerUnit {
  recfile::PRecordFile File = nullptr;
  TLedgerRecord Record{};
  TLedgerRecord Previous{};
};
TGeneralLedgerUnit& GeneralLedger();
// The unit's ledger file := none (program start; tests).
void InitGeneralLedgerUnit();

// The key length of a level (0 outside 1..17).
int LedgerKeyLength(int monthType);

// The dimensions a level carries.
enum TIdSet : uint8_t {
  idZavStred = 1,
  idVykon = 2,
  idStroj = 4,
  idZakaz = 8,
  idPozem = 16,
  idOJ2 = 32,
};
uint8_t LevelDimensionSet(int level);
// The column of a level in the dimension texts, 1..16; 0 for 1 and any
// value outside 2..17. ColumnToMonthType: the inverse, 1 for any other.
int MonthTypeToColumn(int monthType);
int ColumnToMonthType(int column);

// The key text of index k: empty unless the record is of level k (and, at
// levels 14, 15 and 16, its part is filled); otherwise the level's parts,
// the account and the character k.
std::string BuildLedgerKey(const TLedgerRecord& r, int k);
void SetLedgerKeyLengths(recfile::TKeyDescriptors& keys);
// Resets the parts outside the record's level to "0", aligns every part,
// rounds the amounts (when rounding is on) and sets CO := PS + MO. Every
// writer calls it before a record is stored.
void NormalizeLedgerKey(TLedgerRecord& r);
bool ConvertLedgerRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);

void SetupGeneralLedgerFile(recfile::PRecordFile& file, std::string_view name);
// Opens (creating a missing file); on failure the control record is freed.
bool OpenGeneralLedgerIn(recfile::PRecordFile& file, std::string_view name);
void CloseGeneralLedger();
void ResetLedgerRecord();

// Reads the level-1 record of the account into the unit's buffer; the
// current month type is 1 afterwards, found or not.
bool FindLedgerAccount(std::string_view account);
// PSR + PS of the account's level-1 record (its state at the start of the
// month); 0 and 0 when there is none.
void GetLedgerOpeningBalance(std::string_view account, double& md, double& dal);
bool HasLedgerOpeningState(const TLedgerRecord& r);
void NetBalance(double& md, double& dal);

}  // namespace orb::ledger
