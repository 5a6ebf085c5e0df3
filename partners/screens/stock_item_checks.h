// The stock-item fields of the partner forms (customer price corrections,
// packaging) are checked by the stock, which stands above the partners: the
// stock stores its check at start-up; without the stock a typed item is not
// checked.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "ui/entry/entry_screen.h"

namespace orb::partners {

struct TPartnerStockItemChecks {
  // The item must exist in the store of the stock's item work record; its
  // list is offered otherwise.
  THook<bool(ui::TEntryField&, uint8_t&, std::string&)> ItemNumber{
      [](ui::TEntryField&, uint8_t&, std::string&) { return true; }};
  // The store the check looks in.
  THook<void(std::string_view store)> WorkStore{[](std::string_view) {}};
  // The store of the item the last check found (it may lie in another store
  // when it was picked from the list); false without one.
  THook<bool(std::string& store)> CheckedItemStore{[](std::string&) { return false; }};
};
TPartnerStockItemChecks& PartnerStockItemChecks();

// The check of a stock-item field in the given store: an empty item passes
// (the scope without one).
bool CheckPartnerStockItem(ui::TEntryField& field, uint8_t& code, std::string& message, std::string_view store);
// The store of the item the last check found, when the stock knows one.
bool CheckedPartnerStockItemStore(std::string& store);

}  // namespace orb::partners
