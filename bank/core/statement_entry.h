// Entry of one bank statement: the payment item a line is while it is
// edited, the statement held in memory (its items and the stored header of
// an edited statement), the statement's currency and sums, the checks of a
// line and of the whole statement before it is saved, and the steps that
// fill the header from a bank account and a line from a posting code or a
// payment order. The screens that drive them are the statement editor's.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bank/core/bank_accounts.h"
#include "bank/core/bank_documents.h"

namespace orb::bank {

// One line of the statement being edited. Amounts are signed as stored
// (money in positive) unless InsBankaTxtStrany shows side 1 positive.
struct TBankPaymentItem {
  int32_t OrderNumber = 0;      // INTDOKLAD
  uint8_t Kind = 0;             // 0 none, 1 received, 2 issued invoice, 3 accounting document, 4 payment order
  uint8_t Side = 0;             // STRANA
  std::string VariableSymbol;   // 10
  std::string InvoiceNumber;    // 10
  std::string AdvanceInvoice;   // 10: CISLOFAZAL
  std::string PartnerIco;       // 8
  std::string InvoiceCurrency;  // 3
  std::string Account;          // 6: SUAU
  std::string StoredAccount;    // 6: SUAU of the stored line
  int32_t PaymentDate = 0;      // DATUHRADY
  double Amount = 0;            // statement currency
  double SecondAmount = 0;      // the other currency
  std::string Text;             // 20
  std::string SecondText;       // 20
  int32_t ImportRecord = 0;
  double ExchangeAmount = 0;
  double Rate1 = 0, Rate2 = 0, Rate3 = 0;  // KURZMENY1..3
  double InvoiceForeign = 0;               // HODNMENY1
  double PaidForeign = 0;                  // HODNMENY2
  std::string GainAccount, LossAccount;    // 6
  std::string CostCentre, Performance, Order, Machine, Plot, Oj2;
  bool ThirdRate = false;  // TRETIKURZ
};

// The statement in memory.
struct TStatementEntry {
  std::vector<TBankPaymentItem> Items;
  TBankPaymentItem Current;
  // The statement replaces a stored one (the update mode of the header
  // table); StoredHeader of the context is that statement as loaded.
  bool Existing = false;
  std::string LastAccount, LastBankCode;  // the next new statement starts with them
  // Defaults of the next exchange-rate difference, kept for the run.
  std::string GainAccount, LossAccount, CostCentre, Performance, Order, Machine, Plot, Oj2;
  bool DefaultsLoaded = false;
};
TStatementEntry& StatementEntry();
void ResetStatementEntry();

bool IsImportedStatement(const TBankDocumentHeader& h);
bool IsForeignCurrencyStatement(const TBankDocumentHeader& h);
void SwapStatementCurrencies(TBankDocumentHeader& h);
void FlipPaymentItemSigns(TBankPaymentItem& item);
void NormalizePaymentItem(TBankPaymentItem& item);

// New (kind other than 1) or the current header of the context (1).
// The stored line and the payment item of the entry, one into the other
// (signs flipped when the statement shows positive sides).
TBankPaymentItem LineToPaymentItem(const TBankDocumentHeader& h, const TBankDocumentLine& line);
void PaymentItemToLine(int lineNumber, const TBankDocumentHeader& h, TBankDocumentLine& line,
                       const TBankPaymentItem& item);
// The lines of the context's statement read into the entry's items.
void LoadStatement();

void StartStatement(uint8_t kind);
void NewPaymentItem();
// The sums and balances of the context's header from the items.
void RecomputeStatementTotals(TBankDocumentHeader& h);

void SetStatementCurrencyFromAccount(std::string_view suau, TBankDocumentHeader& h);
void FillHeaderFromBankAccount(TBankDocumentHeader& h, const TBankAccountRecord& account, bool editing);
// Sorts the items of an offsetting statement (IČ neither blank nor zero).
void SortPaymentItems(std::string_view ico);
// |a| and |b| differ by no more than ToleranceUhradBanka.
bool WithinPaymentTolerance(double a, double b);

// The line checks: true, or false with the message and the field to go to.
bool CheckPaymentItemQuiet(const TBankPaymentItem& item, const TBankDocumentHeader& h, int& field,
                           std::string& message);
// The same with the message box "Chyba v řádku dokladu banky"; sets the
// context's line-check flag.
bool CheckPaymentItem(int& field, const TBankPaymentItem& item);
// An item of another partner or currency on an offsetting account is
// warned about and cleared; true when it stayed.
bool CheckOffsettingItem(TBankPaymentItem& item, const TBankDocumentHeader& h);
bool IsOffsettingStatement(const TBankDocumentHeader& h);
// A statement in a currency without a rate takes the rate of its currency
// on its date from the rate list the bank documents use.
void DefaultStatementRate(TBankDocumentHeader& h);
// The statement rate against the account's average rate and the
// installation's rate tolerance; a rate outside the band is asked about.
bool CheckStatementRate(double rate, double averageRate);
bool CheckStatementDate();

// Before a save: 0 passed, 1 refused at the header (field 6 for the number,
// 9 for the date), 2 refused at a line (the failing line becomes current),
// 3 an offsetting statement out of balance.
struct TStatementCheck {
  uint8_t Result = 0;
  int Field = -1;
  size_t Line = 0;
};
TStatementCheck CheckStatementBeforeSave();
// The number check of a statement's document number: not blank or zero and
// no other statement of the number. An edited statement keeps its own.
bool CheckStatementNumber(const TBankDocumentHeader& h, bool report);

// A line of kind 0 whose counter-account is neither a cash nor a
// profit-and-loss account: asks whether to enter an accounting document for
// it and, when one is saved, makes the line a kind-3 line of that document.
// True for a cash or profit-and-loss account (nothing is offered).
bool OfferAccountingDocumentForLine(TBankPaymentItem& item);
// The accounting-document editor pre-filled from the statement line; true
// with the saved document's number. The start-up stores
// EnterAccountingDocumentForLine (bank/screens/statement_documents.h); the default
// (runs without the documents) says the editor is not available and saves
// nothing.
extern THook<bool(const TBankDocumentHeader& header, const TBankPaymentItem& item, std::string& number)>
    NewAccountingDocumentForLineHook;

// The posting dimensions and exchange-rate difference of an accepted line
// of a foreign invoice; false when the difference was not accepted.
bool EditItemExchangeDifference(TBankPaymentItem& item, TBankDocumentHeader& h);

}  // namespace orb::bank
