// The line rules of the document editor that compute: a line filled from a
// stock item or from a price-list item, the quantity of a secondary unit,
// the minimum-stock and margin warnings, the line commands (clear, insert)
// and the sort of the line buffer. The entry screen calls them by the tag of
// the field left (trade/screens/document_entry_screen.cc).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "codelists/core/price_groups.h"
#include "records/invoices/document_line.h"
#include "records/partners/price_list.h"
#include "records/stock/stock_item.h"
#include "trade/core/document_header.h"

namespace orb::trade {

using TStockItem = stock::TStockItem;

// The main quantity of a secondary-unit entry: 0 with no coefficient; the
// secondary quantity divided by the coefficient for "</>" (direction 1),
// multiplied by it for "<X>" (0); rounded to the quantity places.
// The name of a unit of the unit list (at most 4 characters; empty when the
// list is closed or the code blank).
std::string UnitName(std::string_view code);
// The item's VAT rate for a document of the VAT type: a sale the first
// rate, an installation (type 1) the second when the item has one.
double ItemVatRateForDocument(uint8_t vatType, const TStockItem& item);
double QuantityFromSecondaryUnit(const invoices::TDocumentLine& line);
// The other way round, after the main quantity was typed.
double SecondaryFromQuantity(const invoices::TDocumentLine& line);

// The warning of an issue that takes the item under its minimum stock; ""
// when the check passes (no minimum, or the quantity leaves the minimum).
std::string MinimumStockWarning(const TStockItem& item, double quantity);
// The question of an issue beyond the item's free (unreserved) quantity.
std::string ReservationQuestion(const TStockItem& item, double reserved, double free);

// The margin checks of a changed sale price. Warning and Question are ""
// when the margin lies within the limit (or the line has no quantity or no
// purchase price).
struct TMarginCheck {
  std::string Warning, Question;
};
TMarginCheck MinimumMarginCheck(const invoices::TDocumentLine& line, double minimumPercent);
TMarginCheck MaximumMarginCheck(const invoices::TDocumentLine& line, double maximumPercent);

// The surcharge % and Kč of a line, its sale price following from its base
// price: base × (1 + % / 100) + Kč, in hundredths.
void SetLineSurcharges(invoices::TDocumentLine& line, double percent, double amount);
// The customer's price correction for the line (customer, price-list item,
// store, stock item; then the store, then the stock price group): true when
// one applied and set the line's surcharges.
bool LookUpCustomerPriceCorrection(invoices::TDocumentLine& line, const TTradeDocumentHeader& h,
                                   int32_t stockPriceGroup);
// The price-group correction of the stock group for the customer group as
// the line's surcharge %; true when the table has the pair.
bool ApplyPriceGroupDiscount(invoices::TDocumentLine& line, const codelists::PPriceGroupTable& table, int stockGroup,
                             int customerGroup);
// The stock sales posting group of an item into the line's dimensions and
// revenue account; the warning text when the group is not in the open list
// ("" when it was found, the group is blank or the list is not open).
std::string ApplySalesPostingGroup(invoices::TDocumentLine& line, std::string_view group);
// The reserved quantity of a line limited to the smaller of the item's free
// quantity and the line's quantity; the warning text when it was reduced,
// else "".
std::string ReservationLimitWarning(invoices::TDocumentLine& line, const TStockItem& item, double freeQuantity);

// Stock-item fill of a line: the item's data, prices by the document (its
// price mode, level and currency, the price groups and the customer's
// corrections), VAT rate, units and the sales posting group; q the quantity
// (a new issued order proposes the item's order quantity).
void FillLineFromStockItem(invoices::TDocumentLine& line, const TStockItem& item, const TTradeDocumentHeader& h,
                           uint8_t moduleCode, bool newDocument, double q, bool euMode);
// Price-list fill of a line from the item of the price list.
void FillLineFromPriceListItem(invoices::TDocumentLine& line, const partners::TPriceListRecord& item,
                               const TTradeDocumentHeader& h, bool euMode);

// F8: line n (1..99) cleared; the others stay in place.
void ClearTradeDocumentLine(invoices::TDocumentLine* lines, int n);
// Ctrl+F3: an empty line inserted at n, the lines from n to the last
// complete line moved down by one. False (nothing moved) when the last
// complete line is 99.
bool InsertTradeDocumentLine(invoices::TDocumentLine* lines, int n);
// Sorts the 99 lines by price-list item, store and stock item (lines
// without them last), then by the Czech order of their texts (blank texts
// after the others of their key).
void SortTradeDocumentLines(invoices::TDocumentLine* lines);

}  // namespace orb::trade
