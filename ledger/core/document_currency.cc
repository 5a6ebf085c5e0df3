/*
 * Gives a document its currency and rate and computes the exchange difference of a payment. The
 * account link of SUAUR decides the currency, and the rate lookup then depends on that currency
 * and on DATVYST, so the two steps belong in this order. For the difference, the record is filled
 * from the header or a line, copied into the computation's own type, computed and copied back.
 */
#include "ledger/core/document_currency.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_kinds.h"
#include "codelists/core/exchange_rates.h"
#include "ledger/core/account_links.h"
#include "common/amounts.h"

namespace orb::ledger {

// The kind, the rates and the paid amounts of the record from the header
// (the header pays an invoice) or from a line that pays one.
void SetExchangeRatesFromHeader(TExchangeDifferenceRecord& r, const TAccountingDocumentHeader& h) {
  // A document in a foreign currency is kind 3 at any rate, 1.00 included.
  r.Kind = h.DRUHFAKTURY == 0 ? 2 : h.CIZIMENA != 0 ? 3 : 0;
  r.Rate1 = double(h.KURZMENY1);
  r.Rate2 = double(h.KURZMENY2);
  r.Rate3 = double(h.KURZMENY3);
  r.Amount1 = double(h.HODNMENY1);
  r.Amount2 = double(h.HODNMENY2);
}
void SetExchangeRatesFromLine(TExchangeDifferenceRecord& r, const TAccountingDocumentHeader& h,
                              const TAccountingDocumentLine& l) {
  // Invoice kinds 1 and 2 both give kind 3 here, without a look at CIZIMENA; a line that pays no
  // invoice gives 2. Rate3 is still the header's, since one document rate serves its lines.
  r.Kind = (l.RDRUHFAKTURY == 1 || l.RDRUHFAKTURY == 2) ? 3 : 2;
  r.Rate1 = double(l.RKURZMENY1);
  r.Rate2 = double(l.RKURZMENY2);
  r.Rate3 = double(h.KURZMENY3);
  r.Amount1 = double(l.RHODNMENY1);
  r.Amount2 = double(l.RHODNMENY2);
}

TExchangeDifferenceComputation ExchangeComputationOf(const TExchangeDifferenceRecord& d) {
  TExchangeDifferenceComputation r;
  r.Currency = d.Currency.str();
  r.DebitAccount = d.AccountA.str();
  r.CreditAccount = d.AccountB.str();
  r.SeparatelyValued = d.ThirdRate != 0;
  r.SourceKind = d.Kind;
  r.Side = d.Side;
  r.K1 = double(d.Rate1);
  r.CM1 = double(d.Amount1);
  r.K2 = double(d.Rate2);
  r.CM2 = double(d.Amount2);
  r.K3 = double(d.Rate3);
  r.CM3 = double(d.Amount3);
  r.UB = double(d.HomeAmount);
  return r;
}

void StoreExchangeComputation(const TExchangeDifferenceComputation& r, TExchangeDifferenceRecord& d) {
  d.AccountA = std::string_view(r.DebitAccount);
  d.AccountB = std::string_view(r.CreditAccount);
  // Currency, Kind and Side are inputs only and are not written back. The flag is stored as plain
  // 0 or 1.
  d.ThirdRate = r.SeparatelyValued ? 1 : 0;
  d.Rate1 = r.K1;
  d.Amount1 = r.CM1;
  d.Rate2 = r.K2;
  d.Amount2 = r.CM2;
  d.Rate3 = r.K3;
  d.Amount3 = r.CM3;
  d.HomeAmount = r.UB;
  d.DifferenceKind = r.Result;
  d.Difference = r.KR;
}

void ComputeDocumentExchangeDifference(TExchangeDifferenceRecord& d) {
  TExchangeDifferenceComputation r = ExchangeComputationOf(d);
  ComputeExchangeDifferenceCore(r);
  StoreExchangeComputation(r, d);
}

void TakeCurrencyFromAccount(TAccountingDocumentHeader& h) {
  // Only links opened here are closed again, so a caller that already holds them open can go on
  // using them.
  const bool opened = !AccountLinksOpen();
  if (opened) OpenAccountLinks();
  const TAccountCurrency c = LookupAccountCurrency(h.SUAUR.view());
  if (opened) CloseAccountLinks();
  if (!c.foreign) {
    h.KODMENY = "CZK";
    h.CISUCETX1 = "000000";
    h.CISUCETX2 = "000000";
    h.CIZIMENA = 0;
    return;
  }
  h.KODMENY = std::string_view(c.currency);
  h.CISUCETX1 = std::string_view(c.controlling);
  h.CISUCETX2 = std::string_view(c.contra);
  // The flag follows the stored code rather than the link's foreign mark: a link that carries
  // "CZK" still leaves a home document.
  h.CIZIMENA = h.KODMENY.view() != "CZK";
}

void LookUpDocumentRate(TAccountingDocumentHeader& h) {
  const codelists::TRateListKind kind = codelists::RateListOfDocumentType(
      codelists::IsCashAccount(h.SUAUR.view()) ? codelists::rdCash : codelists::rdAccountingDocuments);
  const bool opened = !codelists::IsRateListOpen(kind);
  if (opened) codelists::OpenExchangeRateList(kind);
  const double rate = codelists::FindExchangeRate(kind, h.KODMENY.view(), int32_t(h.DATVYST));
  if (opened) codelists::CloseExchangeRateList(kind);
  // A rate already in the header is kept, and a lookup that finds nothing leaves the field as it
  // was.
  if (!common::IsZeroReal(rate) && common::IsZeroReal(double(h.KURZMENY3))) h.KURZMENY3 = rate;
}

void BuildDocumentExchangeRecord(TExchangeDifferenceRecord& r, const TAccountingDocumentHeader& h,
                                 const TAccountingDocumentLine& line) {
  // Clearing comes first, so the early return below hands back an empty record when either rate or
  // the currency amount is zero.
  r = TExchangeDifferenceRecord{};
  if (common::IsZeroReal(double(h.KURZMENY1)) || common::IsZeroReal(double(h.KURZMENY2)) ||
      common::IsZeroAmount(double(h.MENAMD) + double(h.MENADAL)))
    return;
  const uint8_t side = IsDocumentWorkAreaAllocated() ? DocumentSide(DocumentWorkArea().Header) : DocumentSide(h);
  r.Side = side == 1 ? 1 : 0;
  // FAKTVRADKU tells where the invoice data sits: not zero means the lines pay invoices, so rates
  // and amounts, Amount3 included, come from the given line. Otherwise the header supplies them
  // and line is not read.
  if (h.FAKTVRADKU != 0) {
    SetExchangeRatesFromLine(r, h, line);
    r.Amount3 = double(line.HODNMENY);
  } else {
    SetExchangeRatesFromHeader(r, h);
    r.Amount3 = double(h.MENAMD) + double(h.MENADAL);
  }
  r.ThirdRate = h.TRETIKURZ;
  ComputeDocumentExchangeDifference(r);
}

}  // namespace orb::ledger
