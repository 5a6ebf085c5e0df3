// The lines of the document editor: which of the fourteen columns of a line
// are open, protected or hidden (by the installation's dimension switches,
// the kind of the line's account and the dimension codes entered), and the
// first filling of an empty lines array from the header's VAT.
#pragma once
#include <array>

#include "ledger/core/accounting_documents.h"

namespace orb::ledger {

inline constexpr int kLineColumns = 14;
// Columns: 0 account, 1 amount, 2 plot, 3 order, 4 machine, 5 cost centre,
// 6 performance, 7 stock item, 8 quality, 9 sales route, 10 pieces,
// 11 quantity, 12 variable symbol, 13 invoice.
enum class TColumnState : uint8_t { Open, Protected, Hidden };
using TLineColumnStates = std::array<TColumnState, kLineColumns>;

// The states of a line's columns. invoiceColumnsOff: the in-memory switch
// that F6 toggles (starts as UdRadkyBezVS).
TLineColumnStates LineColumnStates(const TAccountingDocumentLine& l, bool invoiceColumnsOff);

// After a dimension code was entered in column 2..6: the other open
// dimension columns of the line (without the performance when the plot was
// entered) become protected when the code is not blank, open when blank.
void ApplyDimensionEntry(TLineColumnStates& states, int column, bool codeBlank);

// Fills an empty lines array: the VAT lines on the installation's VAT
// accounts (output or input by the header's side; group 0 gives none) and
// then the remaining amount without an account.
void PrefillDocumentLines(const TAccountingDocumentHeader& h, TDocumentLines& lines);

// Clears a line as a new document has it: normalised, the stock item "0"
// followed by 14 blanks and the account "0".
void ClearDocumentLine(TAccountingDocumentLine& l);

}  // namespace orb::ledger
