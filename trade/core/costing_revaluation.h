// "Přecenění kalkulací": every costing document is re-priced from the
// current prices of the stock items and of the invoicing price list, and its
// VAT and totals are computed again.
#pragma once
#include "recfile/record_file.h"
#include "records/invoices/document_line.h"

namespace orb::trade {

// A material line takes the stock item's price (times the rate when the
// rate is not 0), no correction, and the item's name; false when the item
// is missing (the line is left as it was).
bool RepriceLineFromStock(invoices::TDocumentLine& line, double rate);
// A line with a price-list item takes the item's price (times the rate when
// the rate is not 0), its correction percentage and amount, and its name;
// false when the item is missing.
bool RepriceLineFromPriceList(invoices::TDocumentLine& line, double rate);

// Asks first, then re-prices every live costing of the header file and
// writes its lines and header back; a document that cannot be read or
// rewritten is passed over. The number of documents rewritten.
int RevalueCostings(recfile::TRecordFile* headers, recfile::TRecordFile* lines);

}  // namespace orb::trade
