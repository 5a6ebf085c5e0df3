/*
 * Supplies the value, text and column-building helpers that the stock catalogues share. The
 * percentage and the rounding pass through the common amount type, the warehouse centre comes from
 * the code list's current record, and the column builders fill in a TColumnSpec begun by
 * MakeColumn. Nothing is kept here between calls, but the centre lookup moves and reads the shared
 * warehouse list.
 */
#include "catalogues/core/stock_report_values.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "codelists/core/warehouses.h"
#include "common/amounts.h"
#include "invoices/core/document_currency.h"
#include "common/number_text.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"

namespace orb::catalogues {

double HundredthsOf(double value) {
  common::TAmount x = value;
  common::RoundToHundredths(x);
  return x;
}

// The arguments change places here: cost comes first in this function, price first in the invoice
// routine. Cost 80 and price 100 give 25 by the method on the cost, 20 by the one on the price.
double StockMarginPercent(double cost, double price) { return invoices::ComputeMarginPercent(price, cost); }

bool PrefixRangeTest(std::string_view from, std::string_view value, std::string_view to, size_t n) {
  // Cutting all three texts alike makes the upper bound take in whole prefixes: with n = 2,
  // "acxyz" becomes "AC" and passes an upper bound of "AC".
  auto cut = [n](std::string_view t) {
    t = t.substr(0, std::min<size_t>(t.size(), 15));
    return common::KamUpCaseText(t.substr(0, std::min(t.size(), n)));
  };
  const std::string v = cut(value);
  return cut(from) <= v && v <= cut(to);
}

std::string StockWarehouseCentreText(std::string_view warehouse) {
  codelists::TWarehouseListState& list = codelists::WarehouseList();
  // The name lookup must run first, because the centre is then read from the list's current
  // record.
  if (!common::TrimText(codelists::GetWarehouseName(warehouse)).empty())
    return common::RightAlignNumber(list.Record.CisStred.view(), 5);
  // No name: a warehouse that the list does not hold (or a closed list) has
  // no centre; one that stands in the list without a name shows "?????".
  if (!codelists::IsWarehouseListOpen()) return {};
  // A separate probe takes the read, so the list's own record is not overwritten.
  codelists::TWarehouseRecord probe{};
  probe.CisSklad = list.Record.CisSklad;
  if (recfile::ReadRecordByMainKey(list.File, reinterpret_cast<uint8_t*>(&probe))) return "?????";
  // The failed read is an expected answer here, so its status is cleared before other code tests
  // it.
  recfile::ResetEngineStatus();
  return {};
}

std::string FitText(std::string_view text, size_t width) {
  std::string t(text.substr(0, std::min(text.size(), width)));
  t.resize(width, ' ');
  return t;
}

TColumnSpec StockNumberColumn(TColumnKind kind, uint8_t field, std::string_view heading, std::string_view description,
                              TFieldRef at, uint8_t sum, std::string_view picture) {
  TColumnSpec c = MakeColumn(kind, field, heading, description, at);
  c.picture = std::string(picture);
  c.sum = sum;
  return c;
}

TColumnSpec StockMadeTextColumn(TColumnKind kind, uint8_t field, std::string_view heading, std::string_view description,
                                uint8_t width, std::function<std::string()> text) {
  TColumnSpec c = MakeColumn(kind, field, heading, description, TFieldRef{rkHeader, 0, width});
  c.text = std::move(text);
  return c;
}

std::string_view ItemNumberPrefixDescription(size_t n) {
  static const std::string_view names[] = {"Za 1 místo skladové položky"_kam, "Za 2 místa skladové položky"_kam,
                                           "Za 3 místa skladové položky"_kam, "Za 4 místa skladové položky"_kam,
                                           "Za 5 míst  skladové položky"_kam, "Za 6 míst  skladové položky"_kam};
  return names[n - 1];
}

std::string_view ItemKindPrefixHeading(size_t n) {
  static const std::string_view headings[] = {"D ", "DR ", "DRU ", "DRUH ", "DRUH_ ", "DRUH__ "};
  return headings[n - 1];
}

std::string_view ItemKindPrefixDescription(size_t n) {
  static const std::string_view names[] = {"Za 1 místo druhu položky"_kam, "Za 2 místa druhu položky"_kam,
                                           "Za 3 místa druhu položky"_kam, "Za 4 místa druhu položky"_kam,
                                           "Za 5 míst druhu položky"_kam,  "Za 6 míst druhu položky"_kam};
  return names[n - 1];
}

}  // namespace orb::catalogues
