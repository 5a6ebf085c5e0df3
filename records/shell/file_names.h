// The data-file-name table: every data file, settings file, list file and
// work file of an accounting unit is named by a one-byte file code 0..117.
// GetFileName builds the full name anew at every call from the folder
// settings, the station number, the current period and the switches of the
// naming state (records/shell/folders.h). A name without an extension is a record
// file (the record-file layer adds its own extensions). Codes 9..27 give a
// bare list-file name without folder.
#pragma once
#include <cstdint>
#include <string>

namespace orb::shell {

inline constexpr int kFileNameCodes = 118;

// The name of a file code. A code outside the table shows "GetFN" /
// "Neznámý kód jména souboru" and ends the program with 503.
std::string GetFileName(uint8_t code);

// The stock-set prefix: "SK_", or "S" + the two-digit stock-set number.
std::string GetStockFilePrefix();

}  // namespace orb::shell
