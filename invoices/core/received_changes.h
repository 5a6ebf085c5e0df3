// Changes of marked received invoices made from the list without the entry
// form: the period, the VAT deduction type, the supplier data refilled from
// the supplier register, the paying account, the question before a paid
// invoice is taken for a bank payment and the new mikrosaldo entry of an
// invoice. Their dialogs and the mikrosaldo list: received_changes_screen.h.
#pragma once
#include <cstdint>
#include <string>

#include "base/hooks.h"
#include "invoices/core/received_invoice.h"
#include "ledger/core/micro_saldo.h"
#include "recfile/record_file.h"

namespace orb::invoices {

// The header normalised and rewritten at the current record against the copy
// taken before the change.
bool RewriteReceivedInvoiceHeader(recfile::TRecordFile* table, const TReceivedInvoiceHeader& before,
                                  TReceivedInvoiceHeader& h);

// Taken by a monthly processing or by the VAT closing.
bool IsReceivedInvoiceLocked(const TReceivedInvoiceHeader& h);

// The period of one invoice (the walk's procedure: true goes on). A locked
// invoice is left unchanged with its warning.
bool ChangeInvoicePeriodTo(recfile::TRecordFile* table, TReceivedInvoiceHeader& h, std::string_view period);
// Why the deduction type of an invoice cannot change: 0 it can, 1 locked,
// 2 a period before January 2001.
int ClaimMoveRefusal(const TReceivedInvoiceHeader& h);
// The coefficient set added into the full-claim set and cleared.
void MoveCoefficientSetToFullClaim(TReceivedInvoiceHeader& h);
bool MoveReducedClaimToFullClaim(recfile::TRecordFile* table, TReceivedInvoiceHeader& h);
// Ctrl+F10 "Změna typu odpočtu" over the marked invoices.
void ChangeMarkedInvoicesDeduction(recfile::TRecordFile* table);

// Ctrl+F5: the supplier data of every invoice found in the register by its
// bank account, bank code and specific symbol. The number rewritten.
int FillSupplierData(recfile::TRecordFile* table, bool ask = true);

// Enter in the bank pick mode: an invoice with a balance at once, a paid
// one after the question.
bool AcceptInvoiceForPayment(const TReceivedInvoiceHeader& h);

// The own bank account of the payment orders: the bank-account list in its
// pick mode gives the bank code and the account number; false when nothing
// was chosen. The bank stores its list here; until it does, the user is
// told the list is not available.
extern THook<bool(std::string& bankCode, std::string& account)> PickPayingBankAccountHook;
// The chosen account into KODVRUB and UCETVRUB of one invoice (the walk's
// procedure: true goes on).
bool SetInvoicePayingAccount(recfile::TRecordFile* table, TReceivedInvoiceHeader& h, std::string_view bankCode,
                             std::string_view account);
// Ctrl+Enter in the payment-order mode: the current invoice marked for a
// payment order (when it may go into one), the account picked and written
// into every marked invoice.
void ChangeMarkedInvoicesPayingAccount(recfile::TRecordFile* table);

// The new entry of the invoice's history: the invoice's own entry of the
// current period and working date, without amounts, text "Oprava", kind 0
// and type "X".
void PrepareMicroSaldoEntry(const TReceivedInvoiceHeader& h, ledger::TMicroSaldoRecord& r);
}  // namespace orb::invoices
