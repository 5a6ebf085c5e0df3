/*
 * Prepares new document headers, converts open documents between currencies and derives prices,
 * margins and labels. Conversion works in place, either swapping the two stored amount sets or
 * scaling unit prices by the header's rate. VYPOCET_CM chooses between them, and
 * InitNewDocumentHeader sets it from the global settings.
 */
#include "invoices/core/document_currency.h"

#include <cstdlib>
#include <utility>

#include "invoices/core/document_reversal.h"
#include "records/trade/document_files.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "common/dates.h"
#include "common/periods.h"

#include "common/amounts.h"
#include "common/number_text.h"

namespace orb::invoices {

void SwapDocumentHeaderCurrencyAmounts(TOpenTradeDocument& doc) {
  trade::TTradeDocumentHeader& h = doc.H();
  // The table of member pointers decides what is exchanged; an amount field not listed there keeps
  // its value.
  for (const THeaderCurrencyPair& p : kHeaderCurrencyPairs) std::swap((h.*p.amount), (h.*p.parallel));
}

void SwapDocumentLineCurrencyAmounts(TDocumentLine& line) {
  for (const TLineCurrencyPair& p : kLineCurrencyPairs) std::swap(line.*p.amount, line.*p.parallel);
}

namespace {

void ConvertDocument(TOpenTradeDocument& doc, bool toAccounting) {
  trade::TTradeDocumentHeader& h = doc.H();
  double rate = h.KURZ.ToDouble();
  // This test precedes the first swap, so the header is not exchanged while the lines stay behind.
  if (common::IsZeroReal(rate) || common::RealsEqual(rate, 1) || !doc.LinesAllocated) return;
  bool exchange = h.VYPOCET_CM != 0;
  if (exchange) SwapDocumentHeaderCurrencyAmounts(doc);
  for (TDocumentLine& l : doc.Lines) {
    if (l.KCS.IsZero()) continue;
    // With a rate of 25 a unit price of 10 becomes 250 towards the accounting currency, and 250
    // becomes 10 on the way back. The line's other amounts are not recomputed here.
    if (exchange) SwapDocumentLineCurrencyAmounts(l);
    else l.JEDNCENA = toAccounting ? l.JEDNCENA.ToDouble() * rate : l.JEDNCENA.ToDouble() / rate;
  }
}

}  // namespace

void ConvertDocumentToAccountingCurrency(TOpenTradeDocument& doc) { ConvertDocument(doc, true); }
void ConvertDocumentToDocumentCurrency(TOpenTradeDocument& doc) { ConvertDocument(doc, false); }

void InitNewDocumentHeader(TOpenTradeDocument& doc, int kind) {
  // Clearing first means that a field not set below keeps nothing of an earlier document.
  doc.Header.fill(0);
  trade::TTradeDocumentHeader& h = doc.H();
  const shell::TInstallationRecord& r = shell::InstallationRecord();
  std::string method = shell::GlobalText("VystaveneFaktury", "MetodaVypoctuFaktury_CM");
  // A setting with no text counts as 1; 0 needs a text that is present and a switch that reads as
  // off.
  h.VYPOCET_CM = method.empty() || shell::GlobalSwitch("VystaveneFaktury", "MetodaVypoctuFaktury_CM") ? 1 : 0;
  h.DATVZNIKU = common::TodayDate();
  h.CASVZNIKU = common::CurrentTime();
  h.CISLODBE = "0";
  h.DICODBER = "0";
  h.ICOODBER = "0";
  h.STRED = "0";
  std::string period = common::PeriodSettings.ucetniObdobi;
  h.OBDOBI = period;
  h.ROK = uint16_t(std::atoi(common::PeriodYearText(period).c_str()));
  common::TDayNumber today = common::WorkingDate();
  h.DENODESL = today;
  h.DENPOVIN = today;
  // The due date counts from the working date, like the two dates above, while DATVZNIKU holds
  // today's date.
  h.DENSPLAT = common::IncDate(today, int16_t(r.PocetDniSplatnostiFakt), 0, 0);
  h.ZPUSDOPR = r.ZpusobDopr.view();
  h.JEDVYSKL = r.JednotkaVyskl.view();
  h.VYSTAVIL = r.Vystavil.view();
  h.DRUHDODA = r.DruhDoda.view();
  h.DUVODZKR = r.DuvodZkrSplat.view();
  h.KONSTSYM = r.KonstSymb.view();
  h.FORMAUHR = trade::GetDefaultPaymentForm(uint8_t(kind));
  h.PLATPODM = r.InsPlatebPodm;
  h.PENALEPR = r.PenaltyRatePerDay;
  // The "0" set above stays when the installation record has a blank centre.
  if (!common::TrimText(r.ZavStred.view()).empty()) h.STRED = r.ZavStred.view();
  std::string account = common::TrimText(r.UcetDoda.view());
  // The resize pads a short account with blanks and cuts a long one to 16 characters; the bank
  // code below gets 4 in the same way.
  account.resize(16, ' ');
  h.UCTBANKY = account;
  std::string bank(r.KodBanky.view());
  bank.resize(4, ' ');
  h.KODBANKY = bank;
  trade::NormalizeTradeDocumentHeader(h);
}

void DerivePriceWithoutVat(double& jednCena, double& opriRazka, double& kcPrirazky, double& uprJCena, double jedCenaDph,
                           double procDane) {
  // A price of 121 with 21 percent VAT gives 121 / 1.21 = 100.
  double withoutVat = Hundredths(DivideOrZero(jedCenaDph, 1 + procDane / 100));
  switch (InvoiceArithmeticSettings().TypVypocetCenyBezDph) {
    case 0:
      opriRazka = 0;
      kcPrirazky = 0;
      uprJCena = withoutVat;
      // A zero basic price takes the derived price, which also keeps the division below from a
      // zero divisor. Otherwise the basic price stays and the percentage absorbs the difference:
      // 80 against 100 gives (100 - 80) / 80 * 100 = 25.
      if (common::IsZeroAmount(jednCena)) jednCena = uprJCena;
      else opriRazka = (uprJCena - jednCena) / jednCena * 100;
      break;
    // With a basic price of 80, a correction of 10 percent and 100 without VAT, the amount is 100
    // - 88 = 12. The other outputs keep their values.
    case 1: kcPrirazky = Hundredths(withoutVat - jednCena * (1 + opriRazka / 100)); break;
    default: break;
  }
}

double ComputeMarginPercent(double price, double cost) {
  double r = 0;
  uint8_t type = common::AmountSettings.insTypMarze;
  // A price of 125 over a cost of 100 gives 25 by method 1 and 20 by method 2.
  if (type == 1 && !common::IsZeroReal(cost) && !common::IsZeroReal(price)) r = (price - cost) / cost * 100;
  else if (type == 2 && price != 0) r = 100 - cost / price * 100;
  return Hundredths(r);
}

std::string CustomerShortLabel(TOpenTradeDocument& doc) {
  trade::TTradeDocumentHeader& h = doc.H();
  std::string address = common::TrimText(h.ADRESA2.view());
  std::string name(h.NAZODBE1.view());
  if (address.empty()) return name.substr(0, 25);
  size_t start = name.find_first_not_of(' ');
  std::string word;
  if (start != std::string::npos) {
    size_t end = name.find(' ', start);
    word = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
  }
  // "Dum barev" with the address "Brno" gives "Dum Brno"; a blank name leaves just the separating
  // blank before the address.
  return (word + " " + address).substr(0, 25);
}

}  // namespace orb::invoices
