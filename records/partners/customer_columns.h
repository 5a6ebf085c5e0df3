// The customer catalogue of the report generator: 77 columns over the
// customer record and the values of the partner analysis, in fixed slots
// (stored report definitions in GENER_S.DAT name columns by slot, so the
// order of slots is a stored format), with their group totals, the lower
// and upper condition bounds and the procedures that reset and normalise
// those bounds.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/pstring.h"
#include "base/real48.h"
#include "records/partners/customers.h"

namespace orb::partners {

inline constexpr int kCustomerColumnCount = 77;
inline constexpr uint8_t kCustomerReportCode = 3;
inline constexpr int kCustomerGroupSums = 16;

// The real sums of a group totals record, in stored order.
enum TCustomerSum : uint8_t {
  csDueDays,
  csPenalty,
  csSurcharge,
  csStockPrices,
  csZeroStockPrice,
  csSalePrices,
  csMargin,
  csMarginPercent,
  csShare,
  csInvoiced,
  csPaid,
  csStillToPay,
  csPaymentTime,
  csCredit,
  csCreditLimit,
  csCaseValue,
};

#pragma pack(push, 1)
// The generator keeps one per slot; slot 0 holds the grand total, the slot
// of a grouping column the subtotal of its current group.
struct TCustomerGroupTotals {
  int32_t RecordCount;   // records in the group; divisor of the averages
  int32_t ShownCount;    // shown by the count column
  int32_t FurtherCount;  // records of the group after its first one
  TStr<35> GroupKey;
  TStr<68> GroupSortKey;
  TReal48 Sums[kCustomerGroupSums];
  int32_t Cases;  // A_POCETFA
};

// The catalogue's own block: the slot map and the condition bounds (a
// column's bound lies in its own field of the lower and upper record).
struct TCustomerWorkArea {
  uint8_t SlotMap[kCustomerColumnCount];
  TCustomerRecord Lower;
  TCustomerRecord Upper;
  TReal48 StillToPayFrom;
  TReal48 StillToPayTo;
};
#pragma pack(pop)
static_assert(sizeof(TCustomerGroupTotals) == 217);
static_assert(offsetof(TCustomerGroupTotals, Sums) == 117);
static_assert(sizeof(TCustomerWorkArea) == 2167);

}  // namespace orb::partners
