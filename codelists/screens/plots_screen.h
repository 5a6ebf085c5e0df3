// The screens of the plots: the browse, the entry form and the check of a
// plot field.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "codelists/core/plots.h"
#include "recfile/record_file.h"
#include "ui/entry/entry_screen.h"

namespace orb::codelists {

// Gives the browse its standard row filter back and the browse-start reset;
// clears the plot limit of the performances list.
void ClearPlotBrowseFilter();
bool BrowsePlotList(recfile::TRecordFile* file, bool selectMode);
uint8_t EditPlotRecord(recfile::TRecordFile* file, bool separateWindow, bool existing);
bool ValidatePlotCode(ui::TEntryField& field, uint8_t& code, std::string& message);
// Menu command 436.
void RunPlotListCommand();

}  // namespace orb::codelists
