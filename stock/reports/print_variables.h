// The print variables of the stock documents (form SK_POHYB) and the stock
// cards (form SK_KARTY): the value of every @-variable the form interpreter
// meets, from the resolvers of the firm, the movement line, the movement
// header, the item's supplier, the stock item and the computed values, with the running sums
// some variables accumulate and the movement-kind filter of a card form.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "records/stock/movement_records.h"
#include "records/stock/stock_item.h"

namespace orb::stock {

// The running sums, kept between variable requests.
struct TStockPrintSums {
  double Received = 0, Issued = 0, Quantity = 0, CostValue = 0, SaleValue = 0, Margin = 0;
};

// The buffers the variables read and the card print's filter.
struct TStockPrintState {
  TStockPrintSums Sums;
  TStockMovementHeader Header{};
  TStockMovementLine Line{};
  TStockItem Item{};
  bool ItemFound = false;
  std::string KindFilter;  // "DruhPohybu" of the card form; empty: none
};
TStockPrintState& StockPrintState();
void ResetStockPrintState();

// The document reader: the header of the record (its lines are POCETPOLOZ);
// the running sums cleared. False when it cannot be read.
bool ReadStockDocumentForPrint(int32_t record, int32_t& lineCount);
// The card reader: the item of the record, its lines its POCETDOKL.
bool ReadStockCardForPrint(int32_t record, int32_t& lineCount);

// The callbacks of the two forms: line number n (0 and -1 outside the
// lines, -2 before a document, n >= 1 line n). True when a resolver knew the
// name; false for an unknown name (the form machinery leaves it) and when
// the line, its item or its header is missing (the text empty). A card line
// whose kind the form's filter leaves out gives the text "\x03" and true.
bool ResolveStockDocumentVariable(std::string_view name, int32_t n, std::string_view picture, std::string& text);
bool ResolveStockCardVariable(std::string_view name, int32_t n, std::string_view picture, std::string& text);

// The resolvers (true when the name is theirs; text is then the value).
bool ResolveFirmVariable(std::string_view name, std::string_view picture, std::string& text);
bool ResolveMovementLineVariable(std::string_view name, std::string_view picture, std::string& text);
bool ResolveMovementHeaderVariable(std::string_view name, std::string_view picture, std::string& text);
// The supplier of the current stock item (the supplier whose IČ the item
// names; blanks in the fields' widths when it has none).
bool ResolveItemSupplierVariable(std::string_view name, std::string_view picture, std::string& text);
bool ResolveStockItemVariable(std::string_view name, std::string_view picture, std::string& text);
bool ResolveMovementComputedVariable(std::string_view name, std::string_view picture, std::string& text);

}  // namespace orb::stock
