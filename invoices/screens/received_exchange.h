// The received invoices between installations: F6 in the export mode of
// the received-invoice list (command 18) sends the marked invoices with
// their lines through the document exchange; command 19 imports such an
// export into the open tables (renumbered when the installation asks),
// command 20 lists its invoices without importing them.
#pragma once
#include "exchange/core/document_exchange.h"

namespace orb::invoices {

inline constexpr int kReceivedInvoiceDeviceKind = 3;

// Over the given working tables (the open ones by default).
exchange::TDocumentExchangeKind ReceivedInvoiceExchangeKind(recfile::TRecordFile* headers, recfile::TRecordFile* lines);
// One invoice copied into the exchange tables; sent, its export date
// becomes the working date in the working table.
bool CopyReceivedInvoiceToExchange(uint8_t* header, int32_t number, exchange::TExchangeTables& x);

void ExportReceivedInvoices(recfile::TRecordFile* headers);
void ImportReceivedInvoices();
void BrowseReceivedInvoiceExchange();
// The row of the browse: number, variable symbol, text, supplier, amount.
std::string ReceivedInvoiceExchangeRow(const uint8_t* header);

// Registers the module entries of the import and of the exchange browse.
void RegisterReceivedInvoiceExchange();

}  // namespace orb::invoices
