// The screens of the orders: the browse with its sort menu, the entry form
// and the check of an order field.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "codelists/core/orders.h"
#include "recfile/record_file.h"
#include "ui/entry/entry_screen.h"

namespace orb::codelists {

// The " Klíč třídění " menu of the browse: the chosen index becomes the
// current one (Esc keeps it).
void SelectOrderSortOrder(recfile::TRecordFile* file);
bool BrowseOrderList(recfile::TRecordFile* file, bool selectMode);
uint8_t EditOrderRecord(recfile::TRecordFile* file, bool separateWindow, bool existing);
bool ValidateOrderCode(ui::TEntryField& field, uint8_t& code, std::string& message);
// Menu command 437.
void RunOrderListCommand();

}  // namespace orb::codelists
