// The checks of a customer before goods or services are supplied: a trade
// ban or an exclusion from the register stops the supply; for invoices,
// delivery notes and received orders the customer's unpaid issued invoices
// (found by IČ) are summed and compared with the credit limit and with the
// threshold of overdue debts. They run when a customer is taken into a
// document header and when a new document is about to be saved; an answer
// of true means the document stays open (the entry screen's exit becomes 0,
// no save takes place).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "records/partners/customers.h"
#include "trade/core/document_header.h"

namespace orb::trade {

// The totals of one scan of the customer's invoices.
struct TUnpaidInvoiceScan {
  int32_t Count = 0;
  double Unpaid = 0;
  double Overdue = 0;
  double ThisDocument = 0;
};

// Whether an index key of the unpaid invoices by IČ belongs to the customer
// (its first 8 characters are the IČ).
bool SameCustomerId(std::string_view key, std::string_view ico);
// Adds an invoice whose remaining amount is above zero (an overpaid one does
// not count); overdue on `today` also into the overdue total.
void AddUnpaidInvoice(TUnpaidInvoiceScan& scan, const TTradeDocumentHeader& h, int32_t today);

// The list of the customer's unpaid invoices over the current header file,
// for looking only; the trade screens store it (nothing by default).
extern THook<void(std::string_view ico)> ShowCustomerUnpaidInvoicesHook;

// True when the customer is under a trade ban or excluded from the register
// (the warning has been shown).
bool CheckCustomerTradeBan(const partners::TCustomerRecord& customer);

// The credit check for module codes 0, 11 and 15 over the issued invoices
// (for codes 11 and 15 FAKTURYH is opened in place of the current header
// file for the time of the check); `documentTotal` is this document's total.
// True when the document must stay open: the credit limit is zero or
// exceeded, the overdue debts pass the threshold, or the invoice file could
// not be opened (its error has been reported).
bool CheckCustomerCreditLimit(const partners::TCustomerRecord& customer, uint8_t moduleCode, double documentTotal);
// The scan of the last credit check (for the screens and tests).
const TUnpaidInvoiceScan& LastUnpaidInvoiceScan();

}  // namespace orb::trade
