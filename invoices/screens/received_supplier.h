// The supplier of a received invoice: found in the supplier register by the
// invoice's bank details, and its data copied into the invoice.
#pragma once
#include "partners/core/suppliers.h"
#include "records/invoices/received_invoice.h"

namespace orb::invoices {

// The supplier's data into the header (when the header holds a bank account
// or code) and the VAT subject, class and declaration by the supplier's
// subject type after the EU accession.
void FillReceivedInvoiceFromSupplier(const partners::TSupplierRecord& s, TReceivedInvoiceHeader& h);
// The supplier by the header's bank account, bank code and specific symbol
// (key 3 of the supplier register, opened for it when closed).
bool FindSupplierOfReceivedInvoice(const TReceivedInvoiceHeader& h, partners::TSupplierRecord& s);
}  // namespace orb::invoices
