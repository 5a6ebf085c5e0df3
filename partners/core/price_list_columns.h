// The report-generator catalogue of the invoicing price list: the work area
// with the condition bounds of the 21 columns, the group record of a column
// slot, and the steps of the launcher that tests run one by one.
#pragma once
#include <cstdint>
#include <string>

#include "base/pstring.h"
#include "base/real48.h"
#include "partners/core/price_list.h"
#include "recfile/record_file.h"

namespace orb::partners {

inline constexpr int kPriceListColumns = 21;

// The column work area: the slot numbers and the "od" and "do" bounds of
// every column (texts of the record-field columns in their stored form,
// reals of the numeric ones), indexed by the column's catalogue number.
struct TPriceListReportArea {
  uint8_t Slots[kPriceListColumns + 1] = {};
  std::string Lower[kPriceListColumns + 1], Upper[kPriceListColumns + 1];
  TReal48 LowerReal[kPriceListColumns + 1] = {}, UpperReal[kPriceListColumns + 1] = {};
};

// The group record of a column slot: the counters, the group key and the
// first record's sort key, the nine sums (base price, surcharge %,
// surcharge Kč, total surcharge, selling price, price with VAT, VAT rate,
// VAT amount, excise tax).
struct TPriceListGroupTotals {
  int32_t Records;
  int32_t Records2;
  int32_t Added;
  TStr<35> Key;
  TStr<68> SortKey;
  double Sums[9];
};

// The nine values of a record in the order of the sums.
void PriceListRecordValues(const TPriceListRecord& r, double values[9]);
// The value of a numeric column (7 ... 15) of a record.
double PriceListColumnValue(const TPriceListRecord& r, int column);

void ResetPriceListConditions(TPriceListReportArea& area);
void NormalizePriceListConditions(TPriceListReportArea& area);
void RegisterPriceListColumns(TPriceListReportArea& area);
TPriceListReportArea* PriceListReportArea();
// The launcher's steps around RunReportGenerator: reset, register, fill the
// job; then free the job.
void PreparePriceListReport(TPriceListReportArea& area, recfile::TRecordFile* file);
void FinishPriceListReport();

}  // namespace orb::partners
