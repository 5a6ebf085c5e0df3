// The report generator's catalogue over the VAT report file (data source
// 35, "Sestavy DPH", command 295): 5 text columns (invoice, document, date
// of the taxable supply, period, text with its source mark) and 81 amount
// columns, one per return cell that documents feed, through which the user
// builds free reports on the VAT data of the current period.
#pragma once
#include <cstdint>
#include <string>

#include "base/pstring.h"
#include "records/vat/vat_report.h"

namespace orb::vat {

inline constexpr uint8_t kVatReportSourceCode = 35;
inline constexpr int kVatReportColumns = 86;

// The amount index (return cell) of amount column 6..86, 0 for another.
int VatReportColumnCell(int column);

// The conditions of the columns: a lower and an upper bound per field.
struct TVatReportConditions {
  std::string fakturaFrom, fakturaTo, dokladFrom, dokladTo, periodFrom, periodTo, popisFrom, popisTo;
  int32_t dateFrom = 0, dateTo = 0;
  TVatReportRecord from{}, to{};
};
TVatReportConditions& VatReportConditions();
// From = the lowest values, to = the highest (SetVatReportCondition...).
void ResetVatReportConditions();
// The typed bounds normalised like stored rows.
void NormalizeVatReportConditions();

// A group block of the catalogue (the generator's accumulator of a slot).
#pragma pack(push, 1)
struct TVatGroupSums {
  int32_t Count1;
  int32_t Count2;
  int32_t Further;
  TStr<35> Label;
  TReal48 Amounts[kVatReportAmounts];
};
#pragma pack(pop)
static_assert(sizeof(TVatGroupSums) == 630);

// The group step of a text column: the current row joins the group of its
// slot when its key is the group's, else the finished group is printed (as
// the generator's rule asks) and a new one starts with the row.
void AccumulateVatReportRow(uint8_t slot, std::string_view key);

// The 86 column procedures into generator slots 1..86.
void RegisterVatReportColumns();
// The generator's job over the open report file: the columns, the output
// DPH_GENS of the period, the row buffer, the group blocks, the bounds.
void FillVatReportJob();
// Command 295: the generator over the current period's file (a missing
// file is created empty).
void PrintVatGeneratedReports();

}  // namespace orb::vat
