// The form "Zaúčtování tržeb" of the revenue posting of issued invoices:
// its header screen (number, total, rounding, customer account, the VAT
// bases and their VAT) and its line screen of 99 posting lines (dimensions,
// stock item, revenue account, amount), and the internal-invoice view. The
// save is trade/core/revenue_posting.h, the selection of unposted
// invoices trade/screens/unposted_selection.h.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "invoices/core/invoice_arithmetic.h"
#include "recfile/record_file.h"
#include "trade/core/document_header.h"
#include "trade/books/revenue_posting.h"
#include "trade/books/revenue_posting_checks.h"
#include "trade/books/revenue_posting_edit.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/kit_window.h"

namespace orb::trade {

// The form's working block: what it edits, the two screens and the window.
struct TRevenuePostingForm : TRevenuePostingEdit {
  uint8_t LastCommand = 0;
  int CurrentLine = 1, CurrentColumn = 0;
  ui::TEntryScreen Header, Lines;
  ui::TWindow* Window = nullptr;
};
// The form set up (nullptr otherwise).
TRevenuePostingForm* RevenuePostingForm();

void SetUpIssuedInvoicePostingForm();
void DisposeIssuedInvoicePostingForm();
// The form for a new invoice (existing false) or the current record of the
// header file (existing true); true when the last command was the save.
bool PostIssuedInvoice(bool existing);
bool PostIssuedInvoiceWithBuffer(bool existing);

// The screens (built by the set-up): the protection of the line fields, the
// actions after a line field, the "+" key.
void SetPostingFieldProtection(TRevenuePostingForm& f);
void PostingLineFieldDone(TRevenuePostingForm& f, int line, int column, bool changed);
void PostingFillKey(TRevenuePostingForm& f, int line, int column);
// A plot, order or machine (column 0, 1, 2) of a line locks the cost centre
// and performance fields that it filled while it is set, and opens them
// again when it is cleared.
void LockLinkedDimensionFields(TRevenuePostingForm& f, int line, int column, bool filled, bool centreFilled,
                               bool performanceFilled);
void ShowPostingDifference(TRevenuePostingForm& f);

// The view " Interní faktury " of the lines (account, amount, workplace,
// action), while internal invoices are switched on (F4 of the form).
void InternalInvoiceLines(TRevenuePostingForm& f);

// The interim entry of command 70: the issued-invoice files opened and the
// form run for new invoices, until the issued-invoice list exists.
void RunRevenuePostingCommand();
// Start-up: the module's entry with the dispatcher.
void RevenuePostingInit();

}  // namespace orb::trade
