// The screens of the material groups: the browse, the entry form and the
// check of a group-number field.
#pragma once
#include <cstdint>
#include <string>

#include "codelists/core/material_groups.h"
#include "recfile/record_file.h"
#include "ui/entry/entry_screen.h"

namespace orb::codelists {

// A new group: the next free number, update mode 0, and the empty
// account looked up (the form's account name emptied).
void ClearMaterialGroupRecord();
bool BrowseMaterialGroups(recfile::TRecordFile* file, bool selectMode);
uint8_t EditMaterialGroupRecord(recfile::TRecordFile* file, bool separateWindow, bool existing);
bool ValidateMaterialGroupCode(ui::TEntryField& field, uint8_t& code, std::string& message);
// Menu command 157 (the shared code lists, the groups, the chart of
// accounts and the synthetic accounts are open around it).
void RunMaterialGroupListCommand();

}  // namespace orb::codelists
