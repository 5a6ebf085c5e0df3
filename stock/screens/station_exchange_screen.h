// The commands of the stock exchange between stations: the export of the
// stock files of the year (142), their import and merge at the central site
// (143), the export of marked transfer documents from the transfer stack
// (F6 of its list) and the import of received transfers (145).
//
// The packages are made and unpacked by the archiver of the settings
// (ProgAr with the words of ComAr and ComDeArc), started directly with an
// argument vector in the folder of the files; it is given only plain file
// names the program chose. A package is unpacked into a fresh folder made
// inside the exchange folder, only after its member names were read and
// none would land outside that folder; the clean-up deletes the files this
// run unpacked or made there and the folder, nothing else.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace orb::stock {

void ExportStockToDiskette();
void ImportStockFromStation();
void ExportStockTransfers();
void ImportStockTransfers();

// The archiver's full path; empty (after the search's own message) when it
// is not found.
std::string FindArchiver();

// Stores the entries of the commands into the dispatcher's registry.
void RegisterStationExchangeEntries();

}  // namespace orb::stock
