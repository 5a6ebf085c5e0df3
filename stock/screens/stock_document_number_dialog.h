// The dialog of the stock document number: the number the next stock
// movement document gets and the delivery number copied into the movement
// headers of a run, with the choice between the test of the write-off and
// the run when withChoice is set.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "recfile/record_file.h"

namespace orb::trade {

// True when confirmed; number (6) and delivery (15) may have changed, and
// with the choice testChoice (1 "Kontrola na stav zásob - test", 0
// "Vytvoření dokladů pohybu zásob").
bool StockDocumentNumberDialog(bool withChoice, std::string_view title, std::string& number, std::string& delivery,
                               uint8_t& testChoice);
// Leaving a stock document number field: an empty number is "0", the
// number is right-aligned to 6, and an empty number or one a movement
// document already has offers the free numbers; false (the cursor stays)
// when none was picked.
bool CheckStockDocumentNumber(std::string& number);
// The command "Odpis ze stavu zásob" of the lists of invoices, delivery
// notes and cash sales over the current pair and the list's selection: the
// dialog with the choice of the test when the register asks for it, then
// the run (stock/core/stock_write_off.h), its protocol shown. False when
// nothing ran (the dialog was left or the protocol could not be opened).
bool WriteOffCommand(recfile::TRecordFile* headerFile);
// Stores the dialog into the stock side of a store and the movement import.
void InstallStockDocumentNumberDialog();

}  // namespace orb::trade
