/*
 * Passes the checks of stock-item fields in the partner forms on to hooks kept in one program-wide
 * object.
 */
#include "partners/screens/stock_item_checks.h"

#include "common/number_text.h"

namespace orb::partners {

TPartnerStockItemChecks& PartnerStockItemChecks() {
  static TPartnerStockItemChecks checks;
  return checks;
}

bool CheckPartnerStockItem(ui::TEntryField& field, uint8_t& code, std::string& message, std::string_view store) {
  if (common::IsBlankOrZero(common::TrimText(field.text))) return true;
  TPartnerStockItemChecks& checks = PartnerStockItemChecks();
  // The store has to be set first, since ItemNumber has no store parameter of its own.
  checks.WorkStore(store);
  return checks.ItemNumber(field, code, message);
}

bool CheckedPartnerStockItemStore(std::string& store) {
  return PartnerStockItemChecks().CheckedItemStore(store) && !common::IsBlankOrZero(common::TrimText(store));
}

}  // namespace orb::partners
