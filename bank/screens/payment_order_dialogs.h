// The dialogs of the payment-order list: its parameters (" Parametry příkazu
// k úhradě " and " Přesun do archívu "), the selection conditions with the
// selection they drive, the sort-order menu and the search by order.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "bank/core/payment_orders.h"
#include "ui/entry/entry_screen.h"

namespace orb::bank {

// The modes of the parameters dialog.
enum : int {
  pmVatPayment = 1,  // the VAT payment adds its row
  pmPrint = 2,       // before printing or exporting: the issue date only
  pmNewRow = 3,      // a new row: with its document number
  pmArchive = 4,     // the due-date limit of the move to the archive
};

// The dialog of the mode; false when cancelled. OK stores the dates (and in
// mode 3 the document number, the next free one when left blank) in the
// context; mode 4 stores the limit in `PaymentOrderArchiveLimit`.
bool AskPaymentOrderParameters(int mode);
// The due-date limit of the move to the archive: the working date − 30 until
// the dialog set another; kept while the program runs.
int32_t& PaymentOrderArchiveLimit();

// The due-date conditions of the selection, kept while the program runs.
struct TPaymentOrderDueRange {
  int32_t From = 0, To = 0;
};
TPaymentOrderDueRange& PaymentOrderDueRange();
// The dialog " Podmínky výběru "; false when cancelled.
bool AskPaymentOrderConditions();
// Marks the rows within the conditions of the context and of the due range
// (processed rows only when asked), walking index 1 from the from date to the
// to date; rows already marked are skipped; the first row marked here is
// remembered in the context. The number marked.
int SelectPaymentOrders(recfile::TRecordFile* file);
// The list's select command: the conditions moved to the working date, the
// dialog, then the marks cleared and the selection made.
void SelectPaymentOrdersByConditions(recfile::TRecordFile* file);

// The items of the sort menu with their key numbers.
struct TPaymentOrderSortItem {
  int key;
  std::string text;
};
const std::vector<TPaymentOrderSortItem>& PaymentOrderSortItems();
// F7: the menu " Třídění "; a chosen order without rows falls back to order 1
// after the message.
void ChoosePaymentOrderSortOrder(recfile::TRecordFile* file);
// Falls back to order 1 with the message when the current order holds no
// key; true when it did.
bool CheckPaymentOrderSortOrder(recfile::TRecordFile* file);
// The search of the list: the prompt by order and the key built from an
// empty, normalised row holding the value.
void BuildPaymentOrderSearchField(ui::TEntryScreen& screen, recfile::TRecordFile* file, bool fromMenu);
void BuildPaymentOrderSearchKey(std::string& key, int spare, recfile::TRecordFile* file);

}  // namespace orb::bank
