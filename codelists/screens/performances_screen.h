// The screens of the performances: the browse, the entry form and the check
// of a performance field.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "codelists/core/performances.h"
#include "recfile/record_file.h"
#include "ui/entry/entry_screen.h"

namespace orb::codelists {

bool BrowsePerformanceList(recfile::TRecordFile* file, bool selectMode);
uint8_t EditPerformanceRecord(recfile::TRecordFile* file, bool separateWindow, bool existing);
// The check of a performance field of any entry screen: looked up in the
// list; while the pick list is limited to a cost centre, a performance the
// centre does not allow is offered for its allowed list ("Zařadit ...?") to
// a user with full access to the cost centres, and refused otherwise.
bool ValidateLinkedPerformanceCode(ui::TEntryField& field, uint8_t& code, std::string& message);
// Menu command 434.
void RunPerformanceListCommand();

}  // namespace orb::codelists
