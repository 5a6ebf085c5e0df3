// What the monthly processing takes of the received invoices: the transfer
// of the period's invoices into the month's linking file (a pair per cost
// posting line, the reverse-charge memo pairs, the processed mark), the
// currency and period of an invoice for the conversion of a withdrawn
// currency, the reverse-charge VAT accounts of the period and the count of
// invoices for the run's progress. Stored into the closing's hooks at
// start-up.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orb::invoices {

// Every live invoice of the current period; false only when Escape stopped
// the source or a processed mark could not be written.
bool TransferReceivedInvoices();
// The currency code and period ("MM-RR") of the received invoice with the
// number; false when there is none.
bool FindReceivedInvoiceCurrency(std::string_view invoiceNumber, std::string& currency, std::string& period);
// The two accounts of the tax the buyer declares (reduced and basic rate)
// of the VAT setting valid on the current period's first day; false when
// no setting applies.
bool PeriodReverseChargeAccounts(std::string& reduced, std::string& basic);
// The records of the received-invoice header file.
uint32_t ReceivedInvoiceHeaderCount();
// The current pair of received-invoice tables around the document step.
void OpenReceivedInvoicesForTransfer();
void CloseReceivedInvoicesForTransfer();

void InstallReceivedTransfer();

}  // namespace orb::invoices
