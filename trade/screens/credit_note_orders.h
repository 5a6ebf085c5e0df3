// Payment orders for credit notes: in the payment-order mode of the issued
// invoices the user marks the credit notes to be paid out to customers;
// the test made before a credit note is marked, the bulk selection of
// credit notes by conditions and the clearing of the date on which their
// payment order was printed. The printing and export of the orders belong
// to the bank.
#pragma once
#include <cstdint>
#include <string>

#include "base/hooks.h"
#include "recfile/record_file.h"
#include "trade/core/document_header.h"

namespace orb::trade {

// The conditions of the bulk selection, kept between runs.
struct TPaymentOrderConditions {
  std::string NumberFrom, NumberTo;  // 10 each
  int32_t DueFrom = 0, DueTo = 0;
  double MaxOne = 0;    // the maximum amount of one document
  double MaxTotal = 0;  // the maximum total of all documents
};
TPaymentOrderConditions& PaymentOrderConditions();
// The selection dialog; false when left without confirmation. The
// stand-in asks nothing, logs it and answers false.
extern THook<bool(TPaymentOrderConditions&)> AskPaymentOrderSelection;
// The dialog " Výběr pro příkaz k úhradě " the start-up stores there: the
// number and due-date ranges, the maximum of one document and of all; the
// conditions change only when it is confirmed with "OK".
bool AskPaymentOrderSelectionDialog(TPaymentOrderConditions& c);
// The bank's payment orders of the credit notes marked in the header file,
// exported (F6) or printed (F9); each credit note that went into an order
// gets the date of its payment order (DENPRIKA).
bool MakeCreditNotePaymentOrders(recfile::TRecordFile* header, bool forExport);

// The amount a credit note pays out: its negated remaining amount.
double CreditNotePayoutAmount(const TTradeDocumentHeader& h);
// Called before the current document of the header file is marked.
bool PaymentOrderMarkAllowed(recfile::TRecordFile* header, const TTradeDocumentHeader& h, int32_t record);
void SelectCreditNotesForPaymentOrders(recfile::TRecordFile* header);
bool ClearPaymentOrderDates(recfile::TRecordFile* header);

}  // namespace orb::trade
