// What the two stock catalogues of the report generator (the movement lines
// and the stock items) compute alike: the margin percentage by the
// installation's method, hundredths, the upper-case prefix test of the item
// kinds and the cost centre of a warehouse.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "catalogues/core/column_kinds.h"

namespace orb::catalogues {

// The margin percentage of a sale price over a cost by the installation's
// margin method: 1 on the cost ((price - cost) / cost x 100; 0 when either
// is zero), 2 on the price (100 - cost / price x 100; 0 when the price is
// 0); rounded to hundredths, halves away from zero.
double StockMarginPercent(double cost, double price);
// Rounded to two decimals, halves away from zero.
double HundredthsOf(double value);
// Lower bound <= value <= upper bound, each cut to 15 characters, then to
// its first n and put in upper case.
bool PrefixRangeTest(std::string_view from, std::string_view value, std::string_view to, size_t n);
// The cost centre of a warehouse (5 characters): "?????" for a warehouse
// of the list without a name, the empty text for one the list does not hold.
std::string StockWarehouseCentreText(std::string_view warehouse);
// The text cut or padded with blanks to the width.
std::string FitText(std::string_view text, size_t width);

// A numeric column over a stored field (none for a computed value) with its
// sum of the group record and its picture.
TColumnSpec StockNumberColumn(TColumnKind kind, uint8_t field, std::string_view heading, std::string_view description,
                              TFieldRef at, uint8_t sum, std::string_view picture = "###########.##");
// A text made from another record (an item, a code list, a supplier): its
// bounds are a pair of its own in the width.
TColumnSpec StockMadeTextColumn(TColumnKind kind, uint8_t field, std::string_view heading, std::string_view description,
                                uint8_t width, std::function<std::string()> text);
// The descriptions of the item-number prefix columns, the headings and the
// descriptions of the item-kind prefix columns, of n = 1 .. 6 characters.
std::string_view ItemNumberPrefixDescription(size_t n);
std::string_view ItemKindPrefixHeading(size_t n);
std::string_view ItemKindPrefixDescription(size_t n);

}  // namespace orb::catalogues
