// The cash-flow report " Peněžní tok ": the work file that the collection
// of the same action code built, listed through the report generator with
// 13 columns (short) or 14 (full, with SUAU), their conditions as two bound
// records and a 60-byte group entry per column position.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/pstring.h"
#include "base/real48.h"
#include "receivables/core/cash_flow.h"

namespace orb::receivables {

// The columns in the order of the conditions record's position bytes.
enum TCashFlowColumn : uint8_t {
  cfPeriod,
  cfIco,
  cfPartner,
  cfDealer,
  cfArea,
  cfSuAu,
  cfDate,
  cfReceipt,
  cfExpense,
  cfDocument,
  cfInvoice,
  cfHeaderText,
  cfLineText,
  cfPaymentText,
  kCashFlowColumnCount
};

#pragma pack(push, 1)
struct TCashFlowConditions {
  uint8_t Positions[kCashFlowColumnCount];  // 0: the slot of each column, 0 not installed
  TCashFlowRecord Lower;                    // 14
  TCashFlowRecord Upper;                    // 157
};
struct TCashFlowGroupSum {
  int32_t Rows;         // 0
  int32_t Second;       // 4
  int32_t FurtherRows;  // 8
  TStr<35> Key;         // 12
  TReal48 Receipt;      // 48
  TReal48 Expense;      // 54
};
#pragma pack(pop)
static_assert(sizeof(TCashFlowConditions) == 300);
static_assert(offsetof(TCashFlowConditions, Lower) == 14);
static_assert(offsetof(TCashFlowConditions, Upper) == 157);
static_assert(sizeof(TCashFlowGroupSum) == 60);
static_assert(offsetof(TCashFlowGroupSum, Key) == 12);
static_assert(offsetof(TCashFlowGroupSum, Receipt) == 48);

inline constexpr uint16_t kCashFlowGroupSumSize = 60;

// The report's state for one run: the conditions, the row buffer the
// generator reads into, and the texts the condition screen edits.
struct TCashFlowReportState {
  TCashFlowConditions Conditions{};
  TCashFlowRecord Row{};
  std::array<std::string, kCashFlowColumnCount> From, To;
  int32_t DateFrom = 0, DateTo = 0;
};
TCashFlowReportState& CashFlowReportState();

// The answer of a column to a generator request for the current row.
std::string CashFlowColumn(TCashFlowColumn column, uint8_t request);
void InstallShortCashFlowColumns();
void InstallFullCashFlowColumns();
void ResetCashFlowConditions();
void NormalizeCashFlowConditions();
void CashFlowGroupBreak(uint8_t position, std::string_view key);

// The list file of the code: list folder + the work file's name + the
// period's list extension.
std::string CashFlowReportFileName(uint8_t code);
void CreateCashFlowReport(uint8_t code);

}  // namespace orb::receivables
