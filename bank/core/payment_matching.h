// Matching a payment to what it may settle: the unpaid received and issued
// invoices and the open payment orders of a variable symbol, collected and
// turned into payment items (the list that offers them is
// payment_matching_screen.h). Also the condition variables
// of the receivable reports, reminders and the invoice inventory, with the
// rules the inventory dialog applies to them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bank/core/payment_orders.h"
#include "bank/core/posting_codes.h"
#include "bank/core/statement_entry.h"
#include "base/hooks.h"

namespace orb::bank {

// Mode 1 a bank statement line, 2 other callers.
struct TPaymentCandidate {
  TBankPaymentItem Item;
  bool PaidByOrder = false;  // "p": a payment order pays the invoice
};

// The candidates of a symbol (right-aligned in 10), sorted by invoice
// number; unpaid ones only, none already a line of the open statement.
std::vector<TPaymentCandidate> CollectPaymentCandidates(std::string_view symbol, int32_t date, uint8_t mode);
// The item of a payment order (kind 4, side 1, the order's numbers,
// counter-account, partner and dimensions); the amount is left as it is.
void FillItemFromOrderRecord(const TPaymentOrderRecord& r, TBankPaymentItem& item);

// The counter-account and dimensions of a bank posting code.
void FillItemPostingFromCode(const TBankPostingCodeRecord& r, TBankPaymentItem& item);

// A row of the candidate list.
std::string FormatCandidateRow(const TPaymentCandidate& c);
std::string PaymentKindName(uint8_t kind);
// The open statement already has the candidate (mode 1, InsNoControlVS).
bool IsItemInDocument(const TBankPaymentItem& candidate, uint8_t mode);

// What the variable-symbol pick and the no-unpaid-document menu answer: an
// invoice chosen, the pick cancelled, nothing unpaid found, or one of the menu
// rows below the candidates.
enum TPaymentPick : uint8_t {
  ppChosen = 0,
  ppCancelled = 1,
  ppNothingUnpaid = 2,
  ppReceivedList = 3,  // " 1. Seznam přijatých faktur"
  ppIssuedList = 4,    // " 2. Seznam vystavených faktur"
  ppPostingCodes = 5,  // " 3. Seznam účtovacích předpisů" (statement lines only)
  ppContinue = 6,      // "Pokračovat v pořízení"
};

// The candidate of an invoice number (as the lists' choice fills it).
bool ReceivedInvoiceCandidate(std::string_view number, uint8_t mode, TBankPaymentItem& item);
bool IssuedInvoiceCandidate(std::string_view number, uint8_t mode, TBankPaymentItem& item);

// The condition variables of the three dialogs, kept between calls.
struct TInvoiceConditions {
  int16_t OverdueDays = 0;
  int32_t AsOfDate = 0;
  double RemainingAtLeast = 0;
  std::string PeriodFrom, PeriodTo;  // "MM-RR"
  double MinimalPenalty = 0;
  std::string HandledBy;  // 20
  uint8_t SelectionType = 1;
  std::string IcoFrom, IcoTo;  // 8
  double OffsetFrom = 0, OffsetTo = 0;
  bool ListAll = false, SortByRemaining = false, SelectByPeriod = false;
  int32_t StateDate = 0;
  std::string StatePeriod;  // 5
  int32_t DocumentDate = 0;
  int32_t IssueFrom = 0, IssueTo = 0, PrintFrom = 0, PrintTo = 0;
};
TInvoiceConditions& InvoiceConditions();
// What the inventory dialog does after every field (and on opening).
void ApplyInventoryConditionRules(TInvoiceConditions& c);

}  // namespace orb::bank
