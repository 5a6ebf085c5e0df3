// Start-up of the trade documents: the helpers and the store, the routines
// the invoice records, the receivables, the bank and the closing reach the
// trade documents through, the "TD" file sets of the dispatcher's
// trade-document commands and the dispatcher's entries of the exchange.
#pragma once

namespace orb::trade {

// The helpers, the hooks of the invoice records, the receivables overview's
// issued invoices and the "TD" file sets.
void InitTradeDocuments();

// The issued invoices as the saldokonto, the closing, the DAXO import, the
// customer card and the partner analysis reach them (part of the above).
void InstallIssuedInvoiceBooks();

// The issued invoices of the receivables and payables overview, read slot
// by slot in the open current pair (part of InitTradeDocuments).

// Registers the dispatcher's entries of the exchange: ExportDocumentsDbf
// and ImportDocumentsDbf (argument: the kind) over the open "TD" pair.
void InitTradeDocumentExchange();

}  // namespace orb::trade
