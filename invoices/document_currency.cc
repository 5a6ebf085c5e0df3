/*
 * Moves an open document between its two currencies, by exchanging stored pairs of amounts or by
 * applying the rate to the unit prices, and derives a price without VAT, a margin percentage and a
 * customer label. Both conversions run through one routine and differ only in direction.
 */
#include "invoices/document_currency.h"

#include <utility>

#include "ui/common/amounts.h"
#include "ui/common/number_text.h"

namespace orb::invoices {

void SwapDocumentHeaderCurrencyAmounts(TOpenTradeDocument& doc) {
  TTradeDocumentHeaderView h = doc.H();
  for (const THeaderCurrencyPair& p : kHeaderCurrencyPairs) std::swap((h.*p.amount)(), (h.*p.parallel)());
}

void SwapDocumentLineCurrencyAmounts(TDocumentLine& line) {
  for (const TLineCurrencyPair& p : kLineCurrencyPairs) std::swap(line.*p.amount, line.*p.parallel);
}

namespace {

void ConvertDocument(TOpenTradeDocument& doc, bool toAccounting) {
  TTradeDocumentHeaderView h = doc.H();
  double rate = h.KURZ().ToDouble();
  // Leaving at a zero rate also keeps the division below from dividing by zero.
  if (ui::IsZeroReal(rate) || ui::RealsEqual(rate, 1) || !doc.LinesAllocated) return;
  bool exchange = h.VYPOCET_CM() != 0;
  // The exchange ignores toAccounting; the direction matters only where the rate is applied to
  // JEDNCENA.
  if (exchange) SwapDocumentHeaderCurrencyAmounts(doc);
  for (TDocumentLine& l : doc.Lines) {
    if (l.KCS.IsZero()) continue;
    if (exchange) SwapDocumentLineCurrencyAmounts(l);
    else l.JEDNCENA = toAccounting ? l.JEDNCENA.ToDouble() * rate : l.JEDNCENA.ToDouble() / rate;
  }
}

}  // namespace

void ConvertDocumentToAccountingCurrency(TOpenTradeDocument& doc) { ConvertDocument(doc, true); }
void ConvertDocumentToDocumentCurrency(TOpenTradeDocument& doc) { ConvertDocument(doc, false); }

void DerivePriceWithoutVat(double& jednCena, double& opriRazka, double& kcPrirazky, double& uprJCena,
                           double jedCenaDph, double procDane) {
  double withoutVat = Hundredths(DivideOrZero(jedCenaDph, 1 + procDane / 100));
  switch (InvoiceArithmeticSettings().TypVypocetCenyBezDph) {
    case 0:
      // With 121 at 21 % the price without VAT is 100; a jednCena of 80 then gives opriRazka 25.
      opriRazka = 0;
      kcPrirazky = 0;
      uprJCena = withoutVat;
      if (ui::IsZeroAmount(jednCena)) jednCena = uprJCena;
      else opriRazka = (uprJCena - jednCena) / jednCena * 100;
      break;
    case 1:
      // The percentage stays and the amount takes the rest: withoutVat 100, jednCena 80 and
      // opriRazka 10 give 100 - 88 = 12.
      kcPrirazky = Hundredths(withoutVat - jednCena * (1 + opriRazka / 100));
      break;
    default:
      break;
  }
}

double ComputeMarginPercent(double price, double cost) {
  double r = 0;
  uint8_t type = ui::AmountSettings.insTypMarze;
  // Price 125 and cost 100 give 20 here, and 25 under type 2.
  if (type == 1 && price != 0 && cost != 0) r = (price - cost) / price * 100;
  else if (type == 2 && cost != 0) r = price / cost * 100 - 100;
  return Hundredths(r);
}

std::string CustomerShortLabel(TOpenTradeDocument& doc) {
  TTradeDocumentHeaderView h = doc.H();
  std::string address = ui::TrimText(h.ADRESA2().view());
  std::string name(h.NAZODBE1().view());
  if (address.empty()) return name.substr(0, 25);
  size_t start = name.find_first_not_of(' ');
  std::string word;
  if (start != std::string::npos) {
    size_t end = name.find(' ', start);
    word = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
  }
  // The first word of the name precedes the address, so the cut at 25 shortens the address first.
  return (word + " " + address).substr(0, 25);
}

}  // namespace orb::invoices
