// The screens of the machines: the browse, the entry form and the check of
// a machine field.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "codelists/core/machines.h"
#include "recfile/record_file.h"
#include "ui/entry/entry_screen.h"

namespace orb::codelists {

// The browse (false when a record was chosen in select mode) and the edit
// (EditRecordForm's result).
bool BrowseMachineList(recfile::TRecordFile* file, bool selectMode);
uint8_t EditMachineRecord(recfile::TRecordFile* file, bool separateWindow, bool existing);
// The check of a machine-number field of any entry screen.
bool ValidateMachineCode(ui::TEntryField& field, uint8_t& code, std::string& message);
// Menu command 435 (the shared code lists are open around it).
void RunMachineListCommand();

}  // namespace orb::codelists
