// The browse, the form and the field check of the currency list
// (codelists/core/currencies.h), and menu command 415.
#pragma once
#include <cstdint>
#include <string>

#include "codelists/core/currencies.h"
#include "recfile/record_file.h"
#include "ui/entry/entry_screen.h"

namespace orb::codelists {

bool BrowseCurrencies(recfile::TRecordFile* file, bool selectMode);
uint8_t EditCurrencyRecord(recfile::TRecordFile* file, bool separateWindow, bool existing);
// The check of a currency-code field of any entry screen: the list is
// opened for the check when it is closed.
bool ValidateCurrencyCode(ui::TEntryField& field, uint8_t& code, std::string& message);

// Menu command 415: the currencies with the used rate lists open.
void RunCurrencyListCommand();

}  // namespace orb::codelists
