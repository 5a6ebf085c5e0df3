// The two listings of the marked rows of the payment-order list: the
// proposal ("NÁVRH PŘÍKAZU K ÚHRADĚ") and the control listing ("KONTROLNÍ
// OPIS PŘÍKAZU K ÚHRADĚ"), into a list file shown in the report viewer.
#pragma once
#include <string>
#include <vector>

#include "bank/core/payment_orders.h"

namespace orb::bank {

enum : uint8_t { plProposal = 1, plControl = 2 };

struct TListingLine {
  std::string Text;
  bool Emphasised = false;
};

// The four lines of one marked row in the listing of the kind.
std::vector<TListingLine> PaymentOrderListingRow(const TPaymentOrderRecord& r, uint8_t kind);
// The page header of the listing of the context's kind, with the sum of the
// marked rows.
void PaymentOrderListPageHeader();
// Prints the row of the listing of the context's kind.
void PrintPaymentOrderListRow(const TPaymentOrderRecord& r);
// The listing of the marked rows of the file into the list folder under the
// file's name with the period list extension; the list file's name, empty
// when nothing was written.
std::string PrintPaymentOrderListing(recfile::TRecordFile* file, uint8_t kind);

}  // namespace orb::bank
