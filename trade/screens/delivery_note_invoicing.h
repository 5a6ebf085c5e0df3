// Invoicing of delivery notes from the delivery-note list: the selection by
// invoicing conditions (gray +), the question when an invoiced note is
// marked, and the run (F6) that turns the marked notes into issued invoices
// one to one or summed by customer, marks each note invoiced with the number
// of its invoice and compares the sums at the end.
#pragma once
#include <string>
#include <vector>

#include "recfile/record_file.h"
#include "trade/core/document_header.h"

namespace orb::trade {

// The outcome of the last run (tests and the final message).
struct TDeliveryNoteInvoicingResult {
  double SumNotes = 0;
  double SumInvoices = 0;
  int32_t Invoices = 0;
  // The invoice numbers made, in order.
  std::vector<std::string> InvoiceNumbers;
  // Delivery notes that could not be marked invoiced, or whose invoice
  // could not be stored (their mark taken back).
  std::vector<std::string> NotMarked, NotInvoiced;
};
TDeliveryNoteInvoicingResult& DeliveryNoteInvoicingResult();

// True when the note has no invoiced date, or the user wants it again.
bool DeliveryNoteInvoicedQuery(const TTradeDocumentHeader& h);
// True when the order has no date of its full delivery, or the user wants
// it again for the realisation.
bool OrderFullyDeliveredQuery(const TTradeDocumentHeader& h);
// Records are marked, or the current note may be invoiced.
bool HasDeliveryNotesToInvoice(recfile::TRecordFile* f);
// The dialog "Výběr dokladů" and the marking of the notes that pass it.
void SelectDeliveryNotesForInvoicing(recfile::TRecordFile* f);
// The run over the marked notes (or the current one) of the current pair.
void InvoiceDeliveryNotes(recfile::TRecordFile* f);

}  // namespace orb::trade
