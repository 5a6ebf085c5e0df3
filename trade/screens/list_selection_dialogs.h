// The dialogs behind the selection keys of the trade-document lists: the
// conditions of the issued invoices' gray +, the write-off selection of
// Ctrl+keypad +, the record selection of the transfer and export lists and
// the marking of the issued invoices not exported yet.
#pragma once
#include <cstdint>

#include "recfile/record_file.h"

namespace orb::trade {

// "Podmínky výběru faktur" over InvoiceSelectionConditions(); true when
// started.
bool AskInvoiceSelectionConditions();
// Gray + of the issued invoices: the dialog, then the marks of the invoices
// in the IČ, issue-date and print-date ranges.
bool SelectInvoicesByConditions(recfile::TRecordFile* header);

// "Výběr pro odpis ze stavu zásob": the date of supply and the station's
// movement-kind expression; true when started.
bool WriteOffSelectionDialog();
// Ctrl+keypad +: the dialog, then the marks of the documents that pass the
// write-off filter.
bool SelectDocumentsForWriteOff(recfile::TRecordFile* header, recfile::TRecordFile* lines, bool stockLinked);

// Gray + of the transfer and export lists with a record selection (2, 3,
// 12, 13, 14, 24, 25, 26): the dialog "Výběr záznamů", then the marks of
// the documents that pass the list's condition.
bool SelectTradeDocumentsForTransfer(recfile::TRecordFile* header, uint8_t moduleCode);
// Gray + of the issued invoices' export list: the invoices with no export
// date yet.
void SelectIssuedInvoicesForExport(recfile::TRecordFile* header);

}  // namespace orb::trade
