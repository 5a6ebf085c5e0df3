// The monthly transfer of the posted issued invoices of the processed
// period into the month's linking file: per invoice its lines, a VAT line
// per rate and the rounding line as pairs of the customer's account against
// each revenue, VAT and rounding account; an invoice without the posted
// mark or without a customer account is a protocol line and not
// transferred.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orb::trade {

// Over the issued-invoice files of the current pair (opened here for the
// run when the caller has not). The protocol section "[Vystavené faktury]";
// false only when a processed mark could not be written or Escape stopped
// the walk.
bool TransferIssuedInvoices();
// The currency and period of the invoice of a kind (1 received, 2 issued)
// for the conversion of a withdrawn currency; false when there is none.
bool FindTransferInvoiceCurrency(std::string_view invoiceNumber, uint8_t kind, std::string& currency,
                                 std::string& period);
// The records of the issued-invoice header file, for the run's progress.
uint32_t IssuedInvoiceHeaderCount();

}  // namespace orb::trade
