#include "catalogues/core/stock_report_values.h"

#include <algorithm>

#include "codelists/core/warehouses.h"
#include "common/amounts.h"
#include "common/number_text.h"

namespace orb::catalogues {

double HundredthsOf(double value) {
  common::TAmount x = value;
  common::RoundToHundredths(x);
  return x;
}

double StockMarginPercent(double cost, double price) {
  double r = 0;
  switch (common::AmountSettings.insTypMarze) {
    case 1:
      if (!common::IsZeroReal(cost) && !common::IsZeroReal(price)) r = (price - cost) / cost * 100;
      break;
    case 2:
      if (price != 0) r = 100 - cost / price * 100;
      break;
    default: break;
  }
  return HundredthsOf(r);
}

bool PrefixRangeTest(std::string_view from, std::string_view value, std::string_view to, size_t n) {
  auto cut = [n](std::string_view t) {
    t = t.substr(0, std::min<size_t>(t.size(), 15));
    return common::KamUpCaseText(t.substr(0, std::min(t.size(), n)));
  };
  const std::string v = cut(value);
  return cut(from) <= v && v <= cut(to);
}

std::string StockWarehouseCentreText(std::string_view warehouse) {
  if (common::TrimText(codelists::GetWarehouseName(warehouse)).empty()) return "?????";
  std::string centre(codelists::WarehouseList().Record.CisStred.view());
  return common::RightAlignNumber(centre, 5);
}

}  // namespace orb::catalogues
