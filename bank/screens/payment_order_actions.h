// The payment-order list's actions on its marked rows: print and export,
// the stamp of the rows that went out, the archive switch and move.
#pragma once
#include <string>
#include <vector>

#include "bank/core/bank_export.h"
#include "bank/core/payment_orders.h"

namespace orb::bank {

// The key of the work file of print and export: due date, payer bank and
// account, recipient bank and account, amount descending.
std::string PaymentWorkFileKey(const TPaymentOrderRecord& r);
// The marked rows of the file in the work file's key order.
std::vector<TExportRow> MarkedPaymentOrders(recfile::TRecordFile* file);
// DATZPRAC := the working date and DATVYST := the issue date on each row.
void StampProcessedPaymentOrders(recfile::TRecordFile* file, const std::vector<TExportRow>& rows, int32_t issueDate);
// The export (withExport) and the paper orders of the marked rows into the
// list file; the rows are stamped only when what they went into was
// written. False when nothing went out.
bool ExportMarkedPaymentOrders(recfile::TRecordFile* file, bool withExport, std::string& listFile);
// The list's command hook (false: the command was done here).
bool PaymentOrderListCommand(recfile::TRecordFile* table);
// F6: switch to the other file, or move rows to it.
void PaymentOrderActionsMenu(recfile::TRecordFile* table);
// Moves the marked rows (with none marked: the paid, issued rows due by the
// limit, or from the archive the last batch) to the other file after the
// question; the number moved.
int MovePaymentOrdersBetweenFiles(recfile::TRecordFile* table, bool fromArchive, int32_t dueLimit);

}  // namespace orb::bank
