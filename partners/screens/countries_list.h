// The country list's screens: the list, its card, the entry-field checks
// other modules take by address and the menu command.
#pragma once
#include <cstdint>
#include <string>

#include "partners/core/countries.h"
#include "recfile/record_file.h"
#include "ui/entry/entry_screen.h"

namespace orb::partners {

// The list, its card and the entry-field checks.
bool BrowseCountries(recfile::TRecordFile* file, bool selectMode);
uint8_t EditCountryRecord(recfile::TRecordFile* file, bool separateWindow, bool existing);
bool PickCountry(ui::TEntryField& field, uint8_t& code, std::string& message);
bool PickCountryByNumber(ui::TEntryField& field, uint8_t& code, std::string& message);
// Menu command 417: the currencies and the list open, the browse, both closed.
void RunCountriesCommand();

}  // namespace orb::partners
