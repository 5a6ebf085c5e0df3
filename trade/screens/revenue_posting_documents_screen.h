// The dialog "Doklady" of the revenue posting documents of issued invoices
// and the print it starts (trade/screens/revenue_posting_documents.h).
#pragma once
#include "recfile/record_file.h"

namespace orb::trade {

// The dialog "Doklady" on the revenue conditions; true to print.
bool AskRevenueDocumentConditions();
// The dialog and the print over the header and line files of the issued
// invoices; the report is shown in the viewer afterwards.
void PrintIssuedInvoiceDocuments(recfile::TRecordFile* header, recfile::TRecordFile* lines);

}  // namespace orb::trade
