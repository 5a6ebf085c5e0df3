// Writing a document of the editor: an edited document is first taken back
// (its header and lines deleted), then the header is added under its
// internal number and the lines follow under consecutive line numbers. The
// cash balance of a cash account behind F6.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "ledger/core/accounting_documents.h"

namespace orb::ledger {

// The values the editor remembers for its next document (installation
// values of the mode, the deduction group, the last internal number).
struct TDocumentMemory {
  uint8_t deductionGroup = 0;
  std::string lastInternalNumber;
};
TDocumentMemory& DocumentMemory();

// Keeps the stored document's header and its stored lines as read, for the
// check of a later save of it.
void RememberDocumentAsRead(TDocumentWorkArea& w, const TAccountingDocumentHeader& h);

// Writes the work area's header image and lines. existing: the header's
// saved copy and the saved lines are the document as read
// (RememberDocumentAsRead), which is taken back first; when another
// station changed its header or any of its lines since, the save is refused
// with 8101 (reported), nothing written. mode: the
// document mode (1 cash, 2 accounting, 3 general) whose remembered number
// and account are updated. The new internal number is assigned under the
// header file's write lock; the header goes first (a number taken
// meanwhile by another station gives the next one), then the lines. When
// the old document cannot be taken back, or an add fails, what was already
// changed is undone, the work area is left as it was and the answer is
// false; the record layer has reported the error.
bool WriteDocument(TDocumentWorkArea& w, uint8_t mode, bool existing);

// The list's delete method: the document's lines and then its header.
// Payments in the document are not taken back here.
bool DeleteDocumentWithLines(recfile::TRecordFile* table, uint8_t* record, int32_t number);

// The balance of a cash account: PSR + PS of the ledger (the state at the
// start of the month) plus MD and DAL of this period's documents whose
// controlling account it is. ok is false when the ledger can't be opened.
struct TCashBalance {
  bool ok = false;
  double md = 0, dal = 0;
  double currencyMd = 0, currencyDal = 0;
  double balance = 0, currencyBalance = 0, rate = 0;
};
TCashBalance ComputeCashBalance(std::string_view account);

}  // namespace orb::ledger
