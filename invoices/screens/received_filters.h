// The record-selection conditions "Výběr záznamů" kept in the installation
// record, the archive filter of received invoices built on them, and the
// transfer of the marked received invoices between the register
// DOFAKTUH/DOFAKTUR and its archive.
#pragma once
#include <cstdint>
#include <string>

#include "invoices/core/received_invoice.h"
#include "recfile/record_file.h"

namespace orb::invoices {

struct TRecordSelectConditions {
  std::string PeriodFrom, PeriodTo;  // "MM-RR"
  std::string NumberFrom, NumberTo;  // right-aligned in 10, "0" when empty
  int32_t PaidBefore = 0;            // 31.12.2049 when zero
};
// The conditions of the installation record, normalised.
TRecordSelectConditions RecordSelectConditions();
void StoreRecordSelectConditions(const TRecordSelectConditions& c);
// The dialog "Výběr záznamů"; true when the user started.
bool SelectRecordsDialog();

bool ReceivedInvoicePassesArchiveFilter(const TReceivedInvoiceHeader& h, const TRecordSelectConditions& c);
// Marks every invoice of the table that passes; the number marked.
int32_t MarkReceivedInvoicesForArchive(recfile::TRecordFile* table, const TRecordSelectConditions& c);
// Grey plus in the archive modes: the dialog, then the marks.
bool ReceivedInvoiceArchiveFilter(recfile::TRecordFile* table);

// Moves one invoice (its header given) with its lines from one pair into the
// other: header and lines are stored in the target first, within write
// sections of both pairs, and deleted from the source only then; when a
// store fails what was stored in the target is removed again and the
// invoice stays in the source. A number already in the target leaves both
// copies as they are and asks whether to go on. True: the walk goes on.
bool MoveReceivedInvoice(const TReceivedInvoiceHeader& h, TReceivedInvoiceFiles& source, TReceivedInvoiceFiles& target);
// F6 in the archive modes: the marked invoices of the open pair into its
// partner (the archive of the register, or the register of an archive).
void MoveMarkedReceivedInvoices(recfile::TRecordFile* table);

}  // namespace orb::invoices
