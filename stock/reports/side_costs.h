// Side costs invoiced after the goods were received ("Fakturované vedlejší
// náklady"): the marked receipt documents are checked, every receipt line is
// split into the part of its value still in stock and the part already
// issued (the issues of the item that follow the receipt in update order),
// and the invoiced amount is divided in that proportion into a share for
// the stock ("Do zásob") and one for consumption ("Do spotřeby"). The
// stock share is spread over the lines with a part in stock, the
// consumption share over the lines with a consumed part and on to the
// issues that consumed them, with the accounts of the stock posting rules.
// The run changes no stored data: its whole result is the protocol
// ZAROZPVN in the list folder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "records/stock/movement_records.h"
#include "stock/reports/report_texts.h"

namespace orb::stock {

struct TSideCostConditions {
  bool AllowRepeat = false;
  bool Test = true;  // always on: no documents are created
  bool ListInputLines = false;
  std::string Kind;      // movement kind of the documents, 2
  std::string Document;  // 6
  std::string Invoice;   // 10
  double SideCosts = 0;
};

// The stock share round2(remaining / receipts x side costs) and the
// consumption share round2(side costs - stock share); with a receipts total
// of zero nothing can be divided and both are 0.
struct TSideCostSplit {
  double StockShare = 0, ConsumptionShare = 0;
  double Coefficient = 0;  // side costs / receipts total, 0 with no receipts
  bool Divided = false;
};
TSideCostSplit SplitSideCosts(double receiptsTotal, double remainingTotal, double sideCosts);

// Shares of `total` by the coefficient over the bases, in order; the last
// one takes the rounding difference so that they add up to the total.
std::vector<double> DistributeShares(const std::vector<double>& bases, double coefficient, double total);

// A receipt line's split: receipt value R (value and old side costs),
// consumed C (the issues after it in update order until they exceed R),
// remaining M = round2(R - C), or M = 0 and C = R when they did.
struct TReceiptSplit {
  double Receipt = 0, Consumed = 0, Remaining = 0;
  bool HasRemaining = false, HasConsumed = false;
};
TReceiptSplit SplitReceipt(double receipt, const std::vector<double>& issues);

// The checks of the dialog's values before the run: the message and the
// field it belongs to (3 kind, 5 document, 6 invoice, 7 side costs), or an
// empty message. The kind's movement type comes from the caller.
struct TSideCostProblem {
  std::string Message;
  int Field = -1;
};
TSideCostProblem CheckSideCostConditions(const TSideCostConditions& c, uint8_t kindType, std::string_view kindName);

// The run over the movement headers (the marked documents, or the current
// one) with the stock files, the posting rules and the material groups
// open; writes the protocol and shows it. False when the protocol could not
// be opened.
bool DistributeInvoicedSideCosts(const TSideCostConditions& conditions,
                                 const std::vector<TStockMovementHeader>& documents);

}  // namespace orb::stock
