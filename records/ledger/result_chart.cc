/*
 * Builds a group's chart record from its total and export label: "12", tab, "North" gives Code
 * "12" and Label "12-North"; without a tab both match.
 */
#include "records/ledger/result_chart.h"

#include <cstring>
#include <string>

namespace orb::ledger {

TChartGroupRecord MakeChartGroupRecord(const TAnnualLedgerRecord& total, std::string_view exportLabel) {
  TChartGroupRecord r;
  std::memset(static_cast<void*>(&r), 0, sizeof r);
  r.Total = total;
  const size_t tab = exportLabel.find('\t');
  r.Code = exportLabel.substr(0, tab);
  std::string label(exportLabel);
  if (tab != std::string::npos) label[tab] = '-';
  r.Label = label;
  return r;
}

}  // namespace orb::ledger
