// The lower half of the document editor: the entry screen over the 99
// lines of the work area (fourteen columns a line), its column heading and
// remaining amount, the hint line and the line position, the code-list
// links of the dimension columns, the grey + (copy from the line above,
// the remaining amount), and the two views over the same lines: the
// descriptions (F10) and the internal invoices (F4).
#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "ledger/core/accounting_documents.h"

namespace orb::ui {
struct TEntryScreen;
}

namespace orb::ledger {

void BuildLinesScreen(ui::TEntryScreen& s);
// Recomputes the open, protected and hidden fields of every line and the
// navigation of the lines screen.
void SetLineFieldStates();
// The remaining amount on the separator row (a line of 13 when zero).
void ShowRemainingAmount();
// The heading, the remaining amount and the lines.
void DrawLinesArea();
// The column heading of the lines.
std::string LinesHeading(const TAccountingDocumentHeader& h);
// The heading of the amount column: the currency, "-" and the side the
// lines take ("DAL" for an MD document, "MD" for a DAL one), or "Hodnota "
// while the header has no amount; right-aligned in 13.
std::string LinesAmountHeading(const TAccountingDocumentHeader& h);
// The heading of the descriptions view (F10).
std::string LineDescriptionsHeading(const TAccountingDocumentHeader& h);
// Where a column's heading lies on the heading row: first screen column and
// width (0 for the invoice columns, which have none).
std::pair<int, int> LineColumnHeadingSpan(int column);

// The grey + on a field of the lines screen (field = (line - 1) x 14 +
// column): the amount column takes the remaining amount; the account and
// the dimension columns of line 2 onwards take the line above's code.
void CopyFromLine(TDocumentLines& lines, const TAccountingDocumentHeader& h, int field);
void CopyFromLineAbove(int field);

// The post-edit of a line column: the account normalised, the links of a
// plot, an order or a machine to their cost centre and performance, the
// stock item normalised, the empty codes completed.
void ApplyLineEdit(TAccountingDocumentLine& l, int column);

// F6: the invoice columns of saldokonto lines off or on for the rest of
// the run.
void ToggleInvoiceColumns();
bool InternalInvoicesOn();
void EditLineDescriptions();
void EditInternalInvoices();

// Hides a field (blanks in the background colour, protected) or shows it
// again with its own prompt and value.
void HideEntryField(ui::TEntryScreen& s, int number, bool hide);
// Drops what HideEntryField kept of a screen's fields (before it is disposed).
void ForgetHiddenFields(const ui::TEntryScreen& s);

// "[" + line (2) + ":" + column (2) + "]".
std::string LinePositionText(int line, int column);

// The grey + key gives command 46 while on is set (the editor's fields
// that take it), its own binding otherwise.
void SetGreyPlus(bool on);
// The command the entry screens' key table gives a key (0 when none).
uint8_t KeyCommand(uint16_t key);

}  // namespace orb::ledger
