// A statement reaches the files only here: its lines and header are
// written, each payment is applied to what it pays (received or issued
// invoice, advance invoice, mikrosaldo, payment order) and the bank account
// moves on. The same routines undo a stored statement line by line before
// it is replaced or deleted.
#pragma once
#include "base/hooks.h"
#include <cstdint>
#include <string>
#include <string_view>

#include "bank/core/bank_accounts.h"
#include "bank/core/bank_documents.h"
#include "bank/core/statement_entry.h"

namespace orb::bank {

// A new statement taken from the import stack marks its rows used in the
// stack (MarkImportStackUsed of the bank import, stored by it).
extern THook<void(const TBankDocumentHeader& h)> MarkImportStackUsedHook;

// True when the statement was stored (a statement without lines is not).
bool SaveStatement();
bool WriteStatement();

void StoreHeaderInBankAccount(const TBankDocumentHeader& h, TBankAccountRecord& account);
void StampStatementOrigin(TBankDocumentHeader& h);

enum TPaymentMode : uint8_t { pmApply = 0, pmReverse = 1 };
// On the line's amount (CASTKA, or HODNMENY2 at KURZMENY1 when both are
// set); false when the invoice is missing.
bool ApplyReceivedInvoicePayment(TPaymentMode mode, std::string_view number, const TBankDocumentLine& line);
bool ApplyIssuedInvoicePayment(TPaymentMode mode, std::string_view number, const TBankDocumentLine& line);

enum TReverseMode : uint8_t { rmAutomatic = 0, rmManual = 1 };
bool ReverseBankDocumentLines(const TBankDocumentHeader& h, TReverseMode mode);
bool DeleteBankDocument(const TBankDocumentHeader& h, TReverseMode mode);

// The accounting document's payment of a kind-3 line undone when its
// statement is deleted: the accounting document of the
// line (its internal number, key 3, in the variable symbol or the invoice
// number) in the period's pair, entered for this statement (the statement's
// number in its DOKLAD), is deleted with the documents' own delete method,
// which takes its invoice payments back first; a document locked by a
// closing is kept. Without such a document nothing is deleted and the
// warning asks to correct the document by hand. The pair is opened around
// it when it is not open. False when nothing was deleted.
bool DeleteLineAccountingDocument(std::string_view documentNumber, const TBankDocumentLine& line);

}  // namespace orb::bank
