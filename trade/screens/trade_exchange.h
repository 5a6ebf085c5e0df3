// The trade documents between installations: issued invoices, received
// and issued orders, delivery notes and cash sales pass with their lines
// and attached text lines through the document exchange. F6 in a kind's
// export list sends the marked documents; the import commands take an
// export into the open pair (renumbered when the installation asks), and
// the issued invoices of an export can be listed without importing them.
#pragma once
#include <cstdint>
#include <string>

#include "exchange/core/document_exchange.h"

namespace orb::trade {

// The exchanged kinds by their header file code (69 issued invoices, 71
// received orders, 73 issued orders, 75 cash sales, 83 delivery notes).
struct TTradeExchangeKind {
  uint8_t headerCode = 0, lineCode = 0;
  int exportDevice = 0, importDevice = 0;
};
// The kind of a header file code; headerCode 0 for a code not exchanged.
TTradeExchangeKind TradeExchangeKindOf(uint8_t headerCode);
// The kind of an export list (trade list codes 4, 14, 18, 22, 26); 0 none.
uint8_t TradeExchangeHeaderCodeOfList(uint8_t listCode);

// The engine's description over the given working pair.
exchange::TDocumentExchangeKind TradeDocumentExchangeKind(uint8_t headerCode, recfile::TRecordFile* headers,
                                                          recfile::TRecordFile* lines, bool forExport);
// One document into the exchange tables: the exported copy without the
// realisation date and the stock write-off flag when the register says
// so, with the station's installation number; sent, the working header
// takes the working date as its export date.
bool CopyTradeDocumentToExchange(uint8_t* header, int32_t number, exchange::TExchangeTables& x);

// The issued invoices whose numbers lie within the ends (each right-aligned
// in 10) marked in the selection; the number marked.
int32_t MarkIssuedInvoicesInRange(recfile::TRecordFile* headers, std::string_view from, std::string_view to);
// With no issued invoice marked: the window " Výběr pro export " asks the
// range of numbers and marks it; false after Esc or when none lies in it
// ("Nebyl nalezen ani jeden záznam splňující zadané podmínky.").
bool ChooseIssuedInvoicesForExport(recfile::TRecordFile* headers);

// The marked documents of the kind (issued invoices: the chosen range
// when none is marked) into the exchange.
bool ExportTradeDocuments(uint8_t headerCode, recfile::TRecordFile* headers, recfile::TRecordFile* lines);
bool ImportTradeDocuments(uint8_t headerCode, recfile::TRecordFile* headers, recfile::TRecordFile* lines);
void BrowseIssuedInvoiceExchange();
// The browse row: number, variable symbol, text, customer (17), amount.
std::string IssuedInvoiceExchangeRow(const uint8_t* header);

// The import entries of the dispatcher and the export of marked issued
// invoices.
void RegisterTradeDocumentExchange();

}  // namespace orb::trade
