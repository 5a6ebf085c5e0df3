// Stock-item numbers as they are shown, printed and bounded: a stored number
// through the display mask, the column headers in the widths the mask and
// the item-name width give, item names cut to a width, the lowest and
// highest numbers of an item range; with them the sale price from the
// mark-ups, the key prefix of the movement records and the rows of a pick
// window. None of them keeps state.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "recfile/record_file.h"
#include "records/stock/stock_item.h"

namespace orb::stock {

// LenMaskSklPol.
int StockItemMaskLength();
// The first 20 characters of the number merged into MaskaSklPol from the
// left (position characters take the number's characters, converting their
// case; positions past its end become blanks; separators stay).
std::string StockItemNumberText(std::string_view number);
// StockItemNumberText, padded with blanks to 7 when the mask is shorter (on
// the right with DoplnitZPrava on, on the left with it off).
std::string StockItemNumberMaskedText(std::string_view number);
// "SK.POLOŽKA" in the mask's length; right-aligned when DoplnitZPrava is off.
std::string StockItemNumberHeader();
// "POLOŽKA" padded to the mask's length, at least 7.
std::string StockItemHeader();
// The name cut to 35 and then to the width; not padded.
std::string StockItemNameCut(std::string_view name, int width);
// "NÁZEV " + blanks for widths 6 .. 24, "NÁZEV POLOŽKY" cut or padded above;
// empty for 0. Widths 1 .. 5 give "NÁZEV" cut to the width.
std::string StockItemNameHeader(int width);
// The item-name width of the lists: 10 .. 35 (35 for a stored value below 10).
int StockItemNameWidth();
// "POZNÁMKA" padded to the item-name width.
std::string StockItemNoteHeader();
// Empties a text: the lower bound of an item range.
void ClearItemText(std::string& text);
// The highest item number: letter positions character 254, digit positions
// "9", literals left out; fifteen "9" when the stock module is off.
std::string HighestStockItemNumber();
// The zero number in stored form.
std::string ZeroStockItemNumber();
// A blank when the flag is not zero, "!" when it is.
char KeyPrefixChar(uint8_t flag);
// UPRJEDCENA := JEDNCENA x (1 + ODBYTOVAPR / 100) + KCPRIRAZKY, rounded to
// hundredths.
void ComputeMarkedUpSalePrice(TStockItem& item);
// The rows of a list opened as a pick window; clears the table's remembered
// row offset when the window does not fit.
void PickWindowRows(recfile::TRecordFile* table, int screenRows, int defaultTop, int& top, int& bottom);

// Whether the stock module is in use (set by its registration).
bool& StockModuleInUse();

}  // namespace orb::stock
