// The checks of an issued invoice's revenue posting before it is stored:
// the customer's account, the account and the required dimensions of every
// line that carries an amount, the amounts of the lines brought from the
// trade documents, and the balance between the header and the lines; and
// the date check of the issued documents.
#pragma once
#include <cstdint>
#include <string>

#include "invoices/core/invoice_arithmetic.h"

namespace orb::trade {

// Module codes of the trade-document commands that the posting knows.
enum : uint8_t {
  kModuleIssuedInvoices = 0,
  kModuleInvoiceCorrection = 3,
  kModuleRevenuePosting = 5,
  kModuleCashSales = 23,
  kModuleOffers = 28,
  kModuleCosting = 29,
};

// Columns of a posting line (the line screen has 12 fields a line).
enum : int {
  rpPlot = 0,
  rpOrder = 1,
  rpMachine = 2,
  rpCentre = 3,
  rpPerformance = 4,
  rpStockItem = 5,
  rpQuality = 6,
  rpRoute = 7,
  rpAccount = 8,
  rpPieces = 9,
  rpQuantity = 10,
  rpAmount = 11,
};
inline constexpr int kPostingLineColumns = 12;
// The entry-field number of a column of a line (1..99) in the line screen.
inline int PostingLineFieldNumber(int line, int column) { return kPostingLineColumns * (line - 1) + column; }

// Whether a line amount counts: with NulovaTrzba_RadkuFa 1 any amount that
// is not exactly zero, otherwise one that is not zero to hundredths.
bool PostingAmountCarried(double amount);

struct TRevenuePostingCheck {
  bool ok = true;
  int line = 0;   // 1..99 of the offending line, 0 for the header
  int field = 0;  // the line screen's field to return to; -1 the header's customer account
  std::string message;
};

// The check over the open document (module code of the current command,
// whether the posting form calls it for an existing invoice). The header and
// lines keep the right-aligned dimension codes and the posted mark whatever
// the answer. Nothing is shown.
TRevenuePostingCheck CheckIssuedInvoicePosting(invoices::TOpenTradeDocument& doc, uint8_t moduleCode,
                                               bool fromPostingForm, bool existingInvoice);
// The check with its warning "Doklad nelze uložit" shown on failure; line
// and field tell where the user goes back to.
bool CheckIssuedInvoiceBeforePosting(invoices::TOpenTradeDocument& doc, int& field, bool fromPostingForm, int& line,
                                     bool existingInvoice = false);
// The date check of issued invoices, the posting and cash sales (module
// codes 0, 5 and 23) while the period check of invoices is on.
bool CheckIssuedInvoiceDates(invoices::TOpenTradeDocument& doc, uint8_t moduleCode);

}  // namespace orb::trade
