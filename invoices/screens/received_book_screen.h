// The command of the book of received invoices and its conditions dialog.
#pragma once
#include "invoices/screens/received_book.h"

namespace orb::invoices {

// The dialog "Kniha faktur"; true when the user chose to print.
bool BookConditionsDialog(TBookConditions& c, bool& twoLines);
// With selected false the dialog and the whole file, else the marked
// invoices of the module's list.
void PrintReceivedInvoiceBook(bool selected);

}  // namespace orb::invoices
