// The balance-sheet-day exchange differences of the saldokonto: for every
// account and invoice with an open balance in a foreign currency, the home
// balance is compared with the foreign balance at the balance-day rate and
// the difference becomes an entry of type R, kept in !SALDO_K, added to the
// period saldokonto and posted. The same evaluation without entries is the
// foreign-currency check of the saldokonto. Every inconsistency is an item
// of the current report and sets the check's error flag.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "base/pstring.h"
#include "base/real48.h"
#include "records/receivables/saldo_record.h"
#include "recfile/record_file.h"

namespace orb::receivables {

#pragma pack(push, 1)
// The foreign-currency data of the invoice an entry belongs to.
struct TInvoiceForeignData {
  TReal48 Rate;       // 0
  TStr<3> Currency;   // 6: "0" and two blanks when not filled
  TReal48 Invoiced;   // 10
  TReal48 Invoiced2;  // 16: the same value again
  TReal48 Remaining;  // 22: still to be paid
};
// What the posting of one R entry needs besides the entry: the closing
// settings and the dimensions of the exchange-difference postings.
struct TExchangePostingParams {
  TStr<6> Document;         // 0: "Doklad kurzových rozdílů"
  TStr<6> GainAccount;      // 7: "Účet kurzového zisku"
  TStr<6> LossAccount;      // 14: "Účet kurzové ztráty"
  TStr<6> TransferAccount;  // 21: "Účet kurzových převodů"
  TStr<5> CostCentre;       // 28
  TStr<4> Performance;      // 34
  TStr<4> Order;            // 39
  TStr<4> Machine;          // 44
  TStr<5> Plot;             // 49
  TStr<6> Oj2;              // 55
};
#pragma pack(pop)
static_assert(sizeof(TInvoiceForeignData) == 28);
static_assert(offsetof(TInvoiceForeignData, Currency) == 6);
static_assert(offsetof(TInvoiceForeignData, Remaining) == 22);
static_assert(sizeof(TExchangePostingParams) == 62);
static_assert(offsetof(TExchangePostingParams, CostCentre) == 28);
static_assert(offsetof(TExchangePostingParams, Oj2) == 55);

// Results of FindInvoiceForeignData.
enum TInvoiceLookupResult : uint8_t {
  ilFoundIssued = 1,
  ilFoundReceived = 2,
  ilNotForeign = 3,       // not an invoice in a foreign currency, or without a rate
  ilMissingIssued = 4,    // not among the issued invoices
  ilMissingReceived = 5,  // not among the received invoices
  ilBooksClosed = 6,      // the invoice books are not open
};

// Kind 1 the issued, 2 the received invoices; any other by the account
// (suppliers: received, customers: issued; else not an invoice).
uint8_t FindInvoiceForeignData(const TSaldoRecord& entry, TInvoiceForeignData& data, uint8_t kind);
// SuAu + invoice number: the group of the evaluation.
std::string SaldoAccountInvoiceKey(const TSaldoRecord& entry);
// The tolerance of the balance-day rate in per cent (Saldo_ToleranceKurzMeny;
// 50 in place of a value outside 0 ... 99.99, logged).
double SaldoRateTolerance();
// "Saldokonto ──> faktura : {...},  SuAu : {...} [!]".
std::string SaldoInvoiceLine(const TSaldoRecord& entry);

// The group walk over a saldokonto file in key 1 order; with a target the R
// entries are added to it.
void WalkSaldoCurrencyGroups(recfile::TRecordFile* saldo, recfile::TRecordFile* target, int32_t balanceDay);

// The balance-day differences of the current period into !SALDO_K, the
// period saldokonto and the posting hook.
void PostExchangeDifferences();
// Removes the period's R entries from the file (!SALDO_K); nothing when the
// processing was stopped.
void ZeroSaldoExchangeDifferences(recfile::TRecordFile* file, std::string_view period, bool stopped);
// The period's exchange-difference entries leave the saldokonto opening
// state (!SALDO_K), inside a write section with exclusive access; nothing
// when the run was stopped.
void ClearBalanceDayDifferences(bool stopped);
// The foreign-currency check of the period saldokonto.
void CheckSaldoForeignCurrency();

// Cancelling a closing: the current period's balance-day differences leave
// the mikrosaldo (while it is kept) and the saldokonto opening state
// (!SALDO_K), the received and issued invoices open around it.
void ZeroBalanceDayDifferencesOfPeriod();

}  // namespace orb::receivables
