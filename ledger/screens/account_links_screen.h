// The list and the form of the account links (account_links.h): the browse
// with its two orders, search and mark count, the record form and menu
// command 429.
#pragma once
#include <cstdint>

#include "recfile/record_file.h"

namespace orb::ledger {

bool BrowseAccountLinks(recfile::TRecordFile* file, bool selectMode);
uint8_t EditAccountLinkRecord(recfile::TRecordFile* file, bool dialog, bool existing);

// Menu command 429 with its lists open (the dispatcher's table sets).
void RunAccountLinksCommand();

}  // namespace orb::ledger
