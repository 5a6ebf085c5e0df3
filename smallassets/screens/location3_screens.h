// The location-3 list "Umístění 3" (command 281): the browse in name or code
// order, the form under it, the search, and the check of a location-3 code
// field in other forms.
#pragma once
#include <cstdint>
#include <string>

#include "recfile/record_file.h"
#include "ui/entry/entry_screen.h"

namespace orb::smallassets {

// The row and heading of order 1 (code) and 2 (name).
std::string Location3Row(const uint8_t* record, int order);
std::string Location3Heading(int order);
// False when a record was chosen in select mode.
bool Location3Picker(recfile::TRecordFile* file, bool selectMode);
uint8_t EditLocation3Record(recfile::TRecordFile* file, bool separateWindow, bool existing);
bool LookupLocation3(ui::TEntryField& field, uint8_t& code, std::string& message);
// Command 281: open, browse, close.
void Location3Command();

}  // namespace orb::smallassets
