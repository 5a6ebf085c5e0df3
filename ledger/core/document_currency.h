// The currency of an accounting or cash document: taken from the account
// link of its controlling account, its rate from the rate list of the
// document's kind, and the exchange difference of a document (or one of its
// lines) that pays an invoice in a currency, computed as the bank computes
// its statements' (exchange_difference_computation.h); the editor's tables
// of the difference are in document_currency_screen.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/pstring.h"
#include "base/real48.h"
#include "ledger/core/accounting_documents.h"
#include "ledger/core/exchange_difference_computation.h"

namespace orb::ledger {

#pragma pack(push, 1)
// The exchange difference of a payment (in memory). The fields after the
// difference amount are the bank unit's own computed values.
struct TExchangeDifferenceRecord {
  TStr<3> Currency;        // 0
  TStr<6> AccountA;        // 4
  TStr<6> AccountB;        // 11
  uint8_t ThirdRate;       // 18
  uint8_t Kind;            // 19: 0 home document paying an invoice, 2 no invoice, 3 currency document paying one
  uint8_t Side;            // 20: 0 MD, 1 DAL
  uint8_t DifferenceKind;  // 21: 0 none, 1 gain, 2 loss
  TReal48 Rate1;           // 22: the invoice's rate
  TReal48 Amount1;         // 28
  TReal48 Rate2;           // 34: the payment's rate
  TReal48 Amount2;         // 40
  TReal48 Rate3;           // 46: the document's rate
  TReal48 Amount3;         // 52
  TReal48 HomeAmount;      // 58
  TReal48 Difference;      // 64
  uint8_t Computed[49];    // 70
};
#pragma pack(pop)
static_assert(sizeof(TExchangeDifferenceRecord) == 119);
static_assert(offsetof(TExchangeDifferenceRecord, Kind) == 19);
static_assert(offsetof(TExchangeDifferenceRecord, Rate1) == 22);
static_assert(offsetof(TExchangeDifferenceRecord, Difference) == 64);

// What the exchange-difference dialog edits besides the record.
struct TExchangeDifferencePosting {
  std::string account, text;
  uint8_t updateMode = 0, kind = 0;
  std::string gain, loss, costCentre, performance, order, machine, plot, unit;
};

// The documents' kind is the source kind of the computation (0 a home
// document paying an invoice, 2 no invoice, 3 a currency document paying
// one); rate and amount 1 the invoice's, 2 the payment's, 3 the document's;
// the third-rate flag is the separate valuation of the payment.
TExchangeDifferenceComputation ExchangeComputationOf(const TExchangeDifferenceRecord& d);
// The computed kind (1 gain, 2 loss) and amount, the rates and amounts.
void StoreExchangeComputation(const TExchangeDifferenceComputation& r, TExchangeDifferenceRecord& d);
// The difference of the record's amounts at the two rates, rounded to
// hundredths: sets the difference kind and amount.
void ComputeDocumentExchangeDifference(TExchangeDifferenceRecord& d);

// The currency and the linked off-balance accounts of the controlling
// account (SUAUR) from its account link; "CZK" and "000000" without a link
// that carries a currency.
void TakeCurrencyFromAccount(TAccountingDocumentHeader& h);
// The rate of KODMENY valid on DATVYST in the rate list of the document's
// kind (cash or accounting); taken only while KURZMENY3 is zero.
void LookUpDocumentRate(TAccountingDocumentHeader& h);

// The kind, the rates and the paid amounts of the record from the header
// (the header pays an invoice) or from a line that pays one.
void SetExchangeRatesFromHeader(TExchangeDifferenceRecord& r, const TAccountingDocumentHeader& h);
void SetExchangeRatesFromLine(TExchangeDifferenceRecord& r, const TAccountingDocumentHeader& h,
                              const TAccountingDocumentLine& l);

// The exchange difference of a saved document (all zero for a document
// that pays no invoice in a currency), the line supplying the values when
// the lines pay invoices.
void BuildDocumentExchangeRecord(TExchangeDifferenceRecord& r, const TAccountingDocumentHeader& h,
                                 const TAccountingDocumentLine& line);

}  // namespace orb::ledger
