// The record of the chart work file of the yearly result statements: the
// result of every dimension group, collected while an exported statement
// runs with charts switched on. The work file and the chart description
// file made from it are in ledger/core/result_chart.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/pstring.h"
#include "records/ledger/yearly_ledger.h"

namespace orb::ledger {

inline constexpr size_t kChartGroupRecordLength = 910;

#pragma pack(push, 1)
struct TChartGroupRecord {
  TAnnualLedgerRecord Total;  // 0: the group's total after division and rounding
  TStr<255> Code;             // 398: the label before its first tab
  TStr<255> Label;            // 654: the label, its first tab replaced by '-'
};
#pragma pack(pop)
static_assert(sizeof(TChartGroupRecord) == kChartGroupRecordLength);
static_assert(offsetof(TChartGroupRecord, Code) == 398);
static_assert(offsetof(TChartGroupRecord, Label) == 654);

// The record of a group from its total and its export label (code, tab,
// name; empty at level 1).
TChartGroupRecord MakeChartGroupRecord(const TAnnualLedgerRecord& total, std::string_view exportLabel);

}  // namespace orb::ledger
