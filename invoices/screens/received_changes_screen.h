// The dialogs of the changes of received invoices made from the list: the
// payment data of an invoice, the period of the marked invoices, and the
// mikrosaldo list of an invoice.
#pragma once
#include "invoices/screens/received_changes.h"
#include "recfile/record_file.h"

namespace orb::invoices {

// F6 in the entry mode: the payment data of one invoice in the window
// " Doplňující údaje faktury [..]"; false (the walk stops) when left with Esc.
bool EditInvoicePayment(recfile::TRecordFile* table, TReceivedInvoiceHeader& h);
void EditMarkedInvoicesPayment(recfile::TRecordFile* table);

// F10: the period asked for and set in every marked invoice.
void ChangeMarkedInvoicesPeriod(recfile::TRecordFile* table);

// Ctrl+F6: the mikrosaldo list of the invoice while the mikrosaldo is kept
// and open, its new entries prepared from the invoice; the invoice's
// payment state refreshed afterwards.
void ShowInvoiceMicroSaldo(const TReceivedInvoiceHeader& h);

}  // namespace orb::invoices
