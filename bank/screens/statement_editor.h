// The driver of one statement-entry run: the header screen, the line
// editor and the line list of a statement, the commands the user gives on
// them (save, invoice lists, posting codes, line deletion, sign, leave),
// and the next statement after a save. The list of bank documents starts it
// for a new statement or for the statement in the context's header.
#pragma once
#include <cstdint>
#include <string>

#include "bank/core/statement_entry.h"

namespace orb::bank {

// Start kind 1 edits the statement in the context's header (the editor ends
// after its save); any other kind starts with a new statement.
void BankStatementEditor(uint8_t startKind);

// The "+" key of the line editor: the field's value from the line before.
void CopyFieldFromPreviousLine(int field, TBankPaymentItem& item, size_t position);

// The text of a line-list row; past the last item the empty row.
std::string FormatPaymentItemRow(const TBankPaymentItem* item);
std::string PaymentKindCode(uint8_t kind);

}  // namespace orb::bank
