// The dialogs of the receivable reports and the penalty list (the unpaid-
// invoice conditions, the debtors report's options), the penalty run over
// the marked invoices of the issued-invoice list, and the commands 8, 64,
// 301 to 303 and 65 registered with the dispatcher.
#pragma once
#include <cstdint>

#include "recfile/record_file.h"
#include "trade/books/receivable_reports.h"

namespace orb::trade {

bool AskUnpaidInvoiceConditionsDialog(uint8_t type, bool referenceDateEditable);
bool DebtorsOptionsDialog(TDebtorsOptions& options);

// The penalty list (mode 7 of the issued invoices): the test of a mark, the
// selection by the conditions and the run that creates the penalty invoices.
bool PenaltyListMarkAllowed(const TTradeDocumentHeader& h);
bool SelectPenaltyCandidates(recfile::TRecordFile* file);
// The number of penalty invoices created.
int CreatePenaltyInvoices(recfile::TRecordFile* file);

// The reminder list (mode 8) and the receivable inventory list (mode 6):
// the selections by conditions and the prints of the letters.
bool AskInventoryInvoiceConditionsDialog();
bool SelectReminderCandidates(recfile::TRecordFile* file);
bool SelectInventoryCandidates(recfile::TRecordFile* file);
void PrintReminders(recfile::TRecordFile* header, recfile::TRecordFile* lines, uint8_t moduleCode);
void PrintReceivableInventory(recfile::TRecordFile* header, recfile::TRecordFile* lines, uint8_t moduleCode);

void InitReceivableReports();

}  // namespace orb::trade
