// The screens of the warehouses: the browse, the entry form and the check
// of a warehouse field.
#pragma once
#include <cstdint>
#include <string>

#include "codelists/core/warehouses.h"
#include "recfile/record_file.h"
#include "ui/entry/entry_screen.h"

namespace orb::codelists {

bool BrowseWarehouses(recfile::TRecordFile* file, bool selectMode);
uint8_t EditWarehouseRecord(recfile::TRecordFile* file, bool separateWindow, bool existing);
// The check of a warehouse field of any entry screen: the store looked up
// (the warehouses and the cost centres opened for the check when closed),
// then, for a changed value, the user's permitted warehouses (field error
// 11 when refused).
bool ValidateWarehouseCode(ui::TEntryField& field, uint8_t& code, std::string& message);
// Menu command 156 (the shared code lists and the warehouses are open).
void RunWarehouseListCommand();

}  // namespace orb::codelists
