// The screens of the OJ2 units: the browse, the entry form and the check of
// an OJ2 field.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "codelists/core/oj2_units.h"
#include "recfile/record_file.h"
#include "ui/entry/entry_screen.h"

namespace orb::codelists {

bool BrowseOj2List(recfile::TRecordFile* file, bool selectMode);
uint8_t EditOj2Record(recfile::TRecordFile* file, bool separateWindow, bool existing);
bool ValidateOj2Code(ui::TEntryField& field, uint8_t& code, std::string& message);
// Menu command 438.
void RunOj2ListCommand();

}  // namespace orb::codelists
