// The movement document editor: the header pane at the top, the document's
// lines in a window between, the line pane below. Every confirmed line is
// stored at once (stock/core/movement_documents.h); F2 saves the document.
// The documents browser opens it on a new document (F3) or on the document
// in MovementDocument().Header (F4); the transfer documents open it with
// their kind already in the header.
#pragma once
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_item.h"
#include "ui/entry/entry_screen.h"

namespace orb::stock {

// Runs the editor over the open header, line and item files (and the open
// movement kinds). existing: the document in MovementDocument().Header.
// A new document may start with its movement kind given (the transfer
// documents' entry): the header then starts past the kind.
void StockMovementEditor(bool existing, std::string_view kind = {});

// The item of a line typed in the line pane: line.SKLAD and line.SKLPOL
// (stored form) name it; the routine may let the user pick another item of
// the store (the stock item list's pick mode), and answers the item read
// into item. The stand-in looks the typed item up and refuses a missing
// one; the stock item list stores its pick.
extern THook<bool(TStockMovementLine& line, TStockItem& item)> StockItemPickHook;

// A date field over a packed day number of a stored record (field.variable
// points at the record's int32 field).
void ConvertPackedDate(ui::TEntryField& field, bool toVariable);

// The header pane over MovementDocument().Header with its field checks and
// procedures, on an initialised screen of its own (the editor's, tests).
void BuildMovementHeaderPane(ui::TEntryScreen& s);

// The fields of the line pane over `line` (store, item, the item's name
// beside it, the target store and item of a transfer, quantity, price,
// value, side costs, the side-cost block and the six dimensions) on an
// entry screen whose window is set; the editor adds its protections and
// field procedures, the cards browser shows a stored line read-only.
void BuildMovementLinePane(ui::TEntryScreen& s, TStockMovementLine& line, std::string& itemName, bool& blocked);

// The editor's first field and the key bar texts (tests).
std::string EditorHeaderKeyBar(bool withLines);
std::string EditorLineKeyBar(bool withLines);
// The program-wide entry mode of a line's item: false by its number, true by
// its EAN-13 bar code (F10 of the line switches it).
bool& ItemEntryByEan();

}  // namespace orb::stock
