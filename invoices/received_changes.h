// Changes of marked received invoices made from the list without the entry
// form: the period, the VAT deduction type, the supplier data refilled from
// the supplier register, and the question before a paid invoice is taken
// for a bank payment.
#pragma once
#include <cstdint>
#include <string>

#include "invoices/received_invoice.h"
#include "recfile/record_file.h"

namespace orb::invoices {

// F6 in the entry mode: the payment data of one invoice in the window
// " Doplňující údaje faktury [..]"; false (the walk stops) when left with Esc.
bool EditInvoicePayment(recfile::TRecordFile* table, TReceivedInvoiceHeader& h);
void EditMarkedInvoicesPayment(recfile::TRecordFile* table);

// Taken by a monthly processing or by the VAT closing.
bool IsReceivedInvoiceLocked(const TReceivedInvoiceHeader& h);

// The period of one invoice (the walk's procedure: true goes on). A locked
// invoice is left unchanged with its warning.
bool ChangeInvoicePeriodTo(recfile::TRecordFile* table, TReceivedInvoiceHeader& h, std::string_view period);
// F10: the period asked for and set in every marked invoice.
void ChangeMarkedInvoicesPeriod(recfile::TRecordFile* table);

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

}  // namespace orb::invoices
