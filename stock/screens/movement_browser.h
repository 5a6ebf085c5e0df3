// The movement documents browser: "Doklady pohybu zásob" over the yearly
// movement files (mode 0, command 126) and "Doklady převodu zásob" over the
// transfer stack (mode 1, command 144), with the lines of the document under
// the cursor shown below the list. F3 and F4 open the editor.
#pragma once
#include <cstdint>
#include <string>

#include "recfile/record_file.h"
#include "records/stock/movement_records.h"

namespace orb::stock {

// The open header file (MovementHeaders()) in the mode; the line and item
// files and the movement kinds are open.
void StockMovementDocumentsBrowser(recfile::TRecordFile* headers, uint8_t mode);

// A row of the list and its heading by the key (1 .. 12) in the mode.
std::string MovementDocumentRow(const TStockMovementHeader& h, int key, uint8_t mode);
std::string MovementDocumentHeading(int key, uint8_t mode);
// A row of the lines pane for the line (its item name given).
std::string MovementDocumentLineRow(const TStockMovementLine& l, std::string_view itemName, uint8_t number);
// The key bar of the list while it holds documents: mode 0 the movement
// documents, mode 1 the transfer stack.
std::string MovementDocumentsKeyBar(uint8_t mode);

// The key of the sort order: an index of keys 2, 3, 4, 8 or 9 without
// entries falls back to key 1 with the report; the current key text is
// built anew from the header.
void CheckMovementDocumentsKey(recfile::TRecordFile* headers, const TStockMovementHeader& h);

}  // namespace orb::stock
