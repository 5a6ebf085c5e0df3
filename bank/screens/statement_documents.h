// What the statement editor asks of the accounting documents and the bank
// posting codes: the documents' list behind F3 of the line list, the
// document entered for a line whose account has no invoice, the posting key
// of a profit-and-loss line, and the posting code made from a line of an
// imported statement (F10 "Ulož vzor").
#pragma once
#include <string>

#include "bank/core/bank_documents.h"
#include "bank/core/statement_entry.h"
#include "ledger/core/accounting_documents.h"

namespace orb::bank {

// F3: the period's accounting documents in the general mode; the pair is
// opened around the list when it is not open.
void RunStatementAccountingDocuments();

// The new document's pre-fill from the statement and its line: the
// statement's number and date, the invoice number and the date of payment,
// the text "Banka", the line's counter-account as the controlling account,
// the line's text on line 1 and its home-currency amount (the second
// amount of a foreign statement), positive, on MD for side 0 or DAL for
// side 1.
void FillDocumentFromBankLine(ledger::TDocumentWorkArea& w, const TBankDocumentHeader& h, const TBankPaymentItem& item);
// The document editor run once with that pre-fill (the routine the
// start-up stores in NewAccountingDocumentForLineHook); true with the
// saved document's internal number.
bool EnterAccountingDocumentForLine(const TBankDocumentHeader& h, const TBankPaymentItem& item, std::string& number);

// A profit-and-loss counter-account asks the posting dimensions (the
// dialog " Zaúčtování " of the mandatory ones, of all six for an existing
// line or a payment-order line) pre-filled from the line; false when it was
// cancelled. Any other account passes untouched.
bool EditLinePostingKey(TBankPaymentItem& item, const TBankDocumentHeader& h, bool existingLine);

// F10 "Ulož vzor": a new bank posting code from the line (name and text the
// line's text, the variable symbol, the invoice number, the amount and the
// counter-account the line's), normalised and opened in the posting-code
// form for completion and saving. 0 saved, 1 cancelled.
uint8_t SaveLinePostingPattern(const TBankPaymentItem& item);

}  // namespace orb::bank
