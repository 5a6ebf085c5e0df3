// The values of a statement and how they are computed: the values block
// (stored as one record per form and period), the fill from the general
// ledger or the plan file through a ledger source, the recomputation of
// sums, S columns and formula cells, and the control table.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"
#include "base/le.h"
#include "base/pstring.h"
#include "base/real48.h"
#include "print/core/expr_evaluator.h"

namespace orb::print {

#pragma pack(push, 1)
struct TStatementPeriodSlot {
  TStr<5> period;      // 0 "MM-RR"
  uint8_t used = 0;    // 6
  uint8_t source = 0;  // 7: 1 general ledger, 2 plan file
};
static_assert(sizeof(TStatementPeriodSlot) == 8);

struct TStatementValues {
  lei32 dateFrom;                                // 0 day number, 0 = working date
  lei32 date;                                    // 4
  TStr<2> month;                                 // 8
  TStr<2> year;                                  // 11
  std::array<TStatementPeriodSlot, 15> slots{};  // 14
  std::array<uint8_t, 100> zero{};               // 134
  std::array<TReal48, 250 * 15> cells{};         // 234, row after row
};
#pragma pack(pop)
static_assert(sizeof(TStatementValues) == 22734);
static_assert(offsetof(TStatementValues, slots) == 14);
static_assert(offsetof(TStatementValues, cells) == 234);

double StatementCellValue(const TStatementValues& values, int row, int column);
void SetStatementCellValue(TStatementValues& values, int row, int column, double value);

// One record of the general ledger (or the plan file) as a statement reads
// it: its key in the order of the ledger level, its account and amounts.
struct TStatementLedgerRecord {
  std::string key;                   // the key of the level's index
  std::string account;               // 6 characters
  double psrMaDati = 0, psrDal = 0;  // opening state of the year
  double psMaDati = 0, psDal = 0;    // turnover of the year before this month
  double moMaDati = 0, moDal = 0;    // turnover of the month
  double coMaDati = 0, coDal = 0;    // cumulative turnover
  double psKusy = 0, moKusy = 0, psMnozs = 0, moMnozs = 0;
};
// The ledger amounts table of one record (slots 1..12, the rest 0).
void LedgerRecordToVariables(const TStatementLedgerRecord& record, TExpressionValues& table);

// The general ledger and the plan file of a period, read in the order of a
// ledger level's key.
class ILedgerSource {
 public:
  virtual ~ILedgerSource() = default;
  // Opens the file of the period "MM-RR" (source 1 ledger, 2 plan) for
  // reading in the order of the level's key; false when it is not there.
  virtual bool Open(std::string_view period, uint8_t source, int level) = 0;
  // The next record; false at the end.
  virtual bool Next(TStatementLedgerRecord& record) = 0;
  virtual void Close() = 0;
};
// The program's ledger source, stored by the general-ledger module at start-up.
// Without it: a source that opens nothing, so the fill reports that the
// ledger is not there.
extern THook<std::unique_ptr<ILedgerSource>()> StatementLedgerSourceHook;

// The fill protocol file (@POPIS 1..3): the numbered protocol file 10 of
// the list folder.
std::string StatementFillProtocolName();
// The list file of a multi-key run: the list folder, the form's name and the
// period's list extension.
std::string StatementListFileName(std::string_view formName);

// The statement engine's boxes: a report (@FRM_OK after a fill without
// errors) and a warning with a heading, the program's own.
void StatementReport(std::string_view text);
void StatementWarning(std::string_view heading, std::string_view text);

// What the fill and the control table say outside the statement state.
struct TStatementComputeSources {
  // Called after the values changed, to redraw the window. Default: nothing.
  THook<void()> Redraw{[] {}};
};
TStatementComputeSources& StatementComputeSources();
void ResetStatementComputeSources();

// The fill and computation state of the open statement.
struct TStatementComputeState {
  TStatementValues values{};
  TStatementValues totals{};
  bool modified = false;
  uint8_t controlState = 0;  // 0 none, 1 warning, 2 error
  std::string keyText;
  double keyCoefficient = 0;
  bool noKeyMark = false;
  bool onlyTotals = false;   // "Pouze součet celkem za podmínky výpisu ..."
  std::string keyCondition;  // of the key-condition dialog
  bool protocolOpen = false;
  std::vector<std::string> protocolLines;  // the fill protocol as written
};
TStatementComputeState& StatementCompute();
void ResetStatementCompute();

// Every ledger cell and computed cell becomes 0; marks the data modified.
void ClearStatementValues();
// Every ledger cell becomes 1.
void FillTestOnes();
// Computed cells zeroed, V and P cells rounded, sum rows in @PORADI_SOUCTU
// order, S columns per row, formula cells in definition order.
void RecomputeStatement();
// One entry of the control table (tag 1..5 and its text).
void EvaluateControlTable(uint8_t tag, std::string_view text);
void CompareControlLevels(double value);
// The control table over the current values (the F7 test and the end of a
// fill); writes the control part of the form when errors were found.
void RunControlTable();
// Reads the used period slots of the form from the ledger source.
void LoadStatementPeriods(ILedgerSource& source, bool& abort);
// Fills the statement: one run, or one per key part with a grand total.
void FillStatement(bool multiKey);

}  // namespace orb::print
