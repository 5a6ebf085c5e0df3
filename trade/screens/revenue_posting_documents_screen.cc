/*
 * Prints the posting documents of the issued invoices once the dialog is confirmed. The header
 * pointer is tested before the dialog, so a null header ends the call without asking or writing.
 */
#include "trade/screens/revenue_posting_documents_screen.h"

#include "invoices/screens/received_posting_documents.h"
#include "recfile/marks.h"
#include "trade/screens/revenue_posting_documents.h"

namespace orb::trade {

bool AskRevenueDocumentConditions() {
  return invoices::BuildPostingDocumentsDialog(invoices::RevenueDocumentConditions(),
                                               recfile::SelectedRecordCount(recfile::SelectionState.Selection) > 0);
}

void PrintIssuedInvoiceDocuments(recfile::TRecordFile* header, recfile::TRecordFile* lines) {
  if (header == nullptr || !AskRevenueDocumentConditions()) return;
  WriteIssuedInvoiceDocuments(header, lines);
}

}  // namespace orb::trade
