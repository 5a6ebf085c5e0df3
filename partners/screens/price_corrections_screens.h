// The price corrections on screen. The stock-item field of the form is
// checked by the stock, which stands above the partners: the stock stores
// its check at start-up; without the stock a typed item is not checked.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "ui/entry/entry_screen.h"

namespace orb::partners {

struct TPriceCorrectionStockChecks {
  // The item must exist in the store of the stock's item work record; its
  // list is offered otherwise.
  THook<bool(ui::TEntryField&, uint8_t&, std::string&)> ItemNumber{
      [](ui::TEntryField&, uint8_t&, std::string&) { return true; }};
  // The store the check looks in (the correction's store).
  THook<void(std::string_view store)> WorkStore{[](std::string_view) {}};
  // The store of the item the last check found (it may lie in another store
  // when it was picked from the list); false without one.
  THook<bool(std::string& store)> CheckedItemStore{[](std::string&) { return false; }};
};
TPriceCorrectionStockChecks& PriceCorrectionStockChecks();

}  // namespace orb::partners
