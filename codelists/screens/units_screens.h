// The screens of the units of measure: the browse, the entry form and the
// check of a unit-number field.
#pragma once
#include <cstdint>
#include <string>

#include "codelists/core/units.h"
#include "recfile/record_file.h"
#include "ui/entry/entry_screen.h"

namespace orb::codelists {

// The browse (false when a record was chosen in select mode), the edit
// (EditRecordForm's result) and the check of a unit field.
bool BrowseUnitList(recfile::TRecordFile* file, bool selectMode);
uint8_t EditUnitRecord(recfile::TRecordFile* file, bool separateWindow, bool existing);
bool ValidateUnitCode(ui::TEntryField& field, uint8_t& code, std::string& message);
// Menu command 158 (the list is open around it).
void RunUnitListCommand();

}  // namespace orb::codelists
