#include "invoices/core/document_reversal.h"

#include "base/kamenicky.h"
#include "base/stand_ins.h"
#include "invoices/core/vat_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/program_log.h"
#include "common/amounts.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "common/shell_values.h"

namespace orb::invoices {

namespace {

bool NotDone(std::string_view service) {
  shell::WriteProgramLogLine(std::string(service) +
                             std::string(" - neprovedeno: tato část programu zatím není k dispozici"_kam));
  return false;
}

std::string Padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// The reminder, penalty and mikrosaldo payment state of a header.
void ClearPaymentState(trade::TTradeDocumentHeader& h) {
  h.DATUPOMI = 0;
  h.DENPENAL = 0;
  h.CISPENFA = "";
  h.PENFACIS = "";
  h.SUMPREDPIS = 0.0;
  h.SUM_UHRADA = 0.0;
}

}  // namespace

TTradeDocumentStoreHooks::TTradeDocumentStoreHooks()
    : InitHeader([](TTradeDocumentHeaderImage&) { return NotDone("InitTradeDocumentHeader"); },
                 TStandIn{"TradeDocumentStoreHooks().InitHeader", "trade-documents"}),
      ReadLines([](TOpenTradeDocument&, std::string_view) { return NotDone("CheckTradeDocumentLineCount"); },
                TStandIn{"TradeDocumentStoreHooks().ReadLines", "trade"}),
      UpdateHeader([](const TTradeDocumentHeaderImage&) { return NotDone("StoreTradeDocument"); },
                   TStandIn{"TradeDocumentStoreHooks().UpdateHeader", "trade"}),
      StoreNew([](TOpenTradeDocument&) { return NotDone("StoreTradeDocument"); },
               TStandIn{"TradeDocumentStoreHooks().StoreNew", "trade"}) {}

TTradeDocumentStoreHooks& TradeDocumentStoreHooks() {
  static TTradeDocumentStoreHooks hooks;
  return hooks;
}

bool NegateUnlessZero(double& amount) {
  if (common::IsZeroAmount(amount)) return true;
  amount = -amount;
  return false;
}
bool NegateUnlessZero(TReal48& amount) {
  double a = amount.ToDouble();
  bool zero = NegateUnlessZero(a);
  if (!zero) amount = a;
  return zero;
}

void NegateDocumentLines(TOpenTradeDocument& doc) {
  static constexpr TLineAmountMember kSigned[] = {
      &TDocumentLine::KUSY,       &TDocumentLine::FAKTMNOZ, &TDocumentLine::KCS,
      &TDocumentLine::KCSDANE,    &TDocumentLine::NAKUPCEN, &TDocumentLine::POZADMNO,
      &TDocumentLine::STORNO_MNO, &TDocumentLine::SPOTRDAN, &TDocumentLine::MNOZSTVI};
  for (TDocumentLine& l : doc.Lines)
    for (TLineAmountMember m : kSigned) NegateUnlessZero(l.*m);
}

void GetVatLineAccount(TOpenTradeDocument& doc, int kind, std::string& account, double& amount) {
  trade::TTradeDocumentHeader& h = doc.H();
  if (h.VYVOZ) return;
  if (kind == 0 && !common::IsZeroAmount(h.DPH_05PR.ToDouble())) {
    account = CurrentVatSetting().OutputReduced;
    amount = h.DPH_05PR.ToDouble();
  } else if (kind == 1 && !common::IsZeroAmount(h.DPH_23PR.ToDouble())) {
    account = CurrentVatSetting().OutputBasic;
    amount = h.DPH_23PR.ToDouble();
  }
}

TRoundingLineSettings& RoundingLineSettings() {
  static TRoundingLineSettings settings;
  return settings;
}

void LoadRoundingLineSettings() {
  const shell::TInstallationRecord& r = shell::InstallationRecord();
  RoundingLineSettings() = {r.SuAuZaokrVynosy.str(), r.StredZaokr.str(), r.VykonZaokr.str()};
}

void AddRoundingLine(TOpenTradeDocument& doc, TDocumentLine& work) {
  work = TDocumentLine{};
  const TRoundingLineSettings& s = RoundingLineSettings();
  work.SUAU = s.SuAuZaokrVynosy;
  work.KCS = doc.H().ROZDILFAKT;
  work.VYKON = s.VykonZaokr;
  work.ZAVSTRED = s.StredZaokr;
  work.FAKTMNOZ = 1.0;
  work.MNOZSTVI = 1.0;
  work.JEDNOTKA = "x";
  work.UPRJCENA = doc.H().ROZDILFAKT;
  work.TEXRADKU = std::string("Zaokrouhlení"_kam) + std::string(7, ' ');
  DocumentLineHooks().Normalize(work);
}

void AddVatLine(TOpenTradeDocument& doc, int kind, TDocumentLine& work) {
  work = TDocumentLine{};
  work.FAKTMNOZ = 1.0;
  work.MNOZSTVI = 1.0;
  std::string account;
  double amount = 0;
  GetVatLineAccount(doc, kind, account, amount);
  work.SUAU = account;
  work.KCS = amount;
  if (kind == 0) work.TEXRADKU = Padded(std::string("DPH-snížená sazba "_kam), 35);
  else if (kind == 1) work.TEXRADKU = Padded(std::string("DPH-základní sazba"_kam), 35);
  DocumentLineHooks().Normalize(work);
}

bool ReverseOneDocument(TOpenTradeDocument& doc, const TTradeDocumentHeaderImage& sourceImage,
                        const TTradeDocumentHeaderImage& preparedImage) {
  TTradeDocumentStoreHooks& store = TradeDocumentStoreHooks();
  TTradeDocumentHeaderImage sourceCopy = sourceImage;
  TTradeDocumentHeaderImage prepared = preparedImage;
  trade::TTradeDocumentHeader& p = trade::HeaderOf(prepared);
  std::string reversalNumber = common::TrimText(p.CISLOFA.view());
  common::TDayNumber today = common::WorkingDate();

  // The source counts as reversed (and, without the mikrosaldo, settled).
  doc.Header = sourceCopy;
  trade::TTradeDocumentHeader& h = doc.H();
  std::string sourceNumber(h.CISLOFA.view());
  h.TEXTFAKT = Padded("Storno+" + reversalNumber, 20);
  if (!common::InsMSaldoHook()) {
    h.UHRADKCS = h.UHRADKCS.ToDouble() + h.FAKTUKCS.ToDouble();
    h.DATUHRAD = today;
  }
  store.NormalizeHeader(doc.Header);
  if (!store.UpdateHeader(doc.Header)) return false;

  doc.Lines.fill(TDocumentLine{});
  if (!store.ReadLines(doc, sourceNumber)) return false;
  NegateDocumentLines(doc);

  doc.Header = sourceCopy;
  for (THeaderAmount a : {&trade::TTradeDocumentHeader::FAKTUKCS, &trade::TTradeDocumentHeader::ZAKL05PR,
                          &trade::TTradeDocumentHeader::ZAKL23PR, &trade::TTradeDocumentHeader::ROZDILFAKT,
                          &trade::TTradeDocumentHeader::SUMATRZEB, &trade::TTradeDocumentHeader::ZAKL00PR,
                          &trade::TTradeDocumentHeader::DPH_05PR, &trade::TTradeDocumentHeader::DPH_23PR})
    NegateUnlessZero(h.*a);
  h.TEXTFAKT = Padded("Storno-" + common::TrimText(sourceNumber), 20);
  h.STORNOFA = sourceNumber;
  h.CISLOFA = p.CISLOFA;
  h.VARSYMB = p.CISLOFA;
  h.DOKLA143 = p.DOKLA143;
  h.UHRADKCS = h.FAKTUKCS;
  h.DATUHRAD = today;
  h.DENODESL = today;

  // The reversal is taxed at the source's rates: when the rates of the
  // working date differ, the DUZP stays and the printed DUZP is today.
  int32_t sourceDuzp = h.DENPOVIN;
  SelectVatRatesForDate(sourceDuzp);
  double reduced = CurrentVatSetting().ReducedRate, basic = CurrentVatSetting().BasicRate;
  SelectVatRatesForDate(today);
  bool sameRates =
      int(reduced) == int(CurrentVatSetting().ReducedRate) && int(basic) == int(CurrentVatSetting().BasicRate);
  if (sameRates) {
    h.DENPOVIN = today;
    h.DATUSKUT2 = 0;
  } else {
    h.DATUSKUT2 = today;
  }
  h.DENSPLAT = today;
  h.OBDOBI = common::PeriodSettings.ucetniObdobi;
  ClearPaymentState(h);

  store.NormalizeHeader(doc.Header);
  store.UpdateCustomerAccount(doc.Header);
  if (!store.StoreNew(doc)) return false;
  if (common::InsMSaldoHook() && !common::TrimText(h.STORNOFA.view()).empty())
    store.RefreshInvoiceBalance(h.STORNOFA.view(), h.SUAUODBE.view());
  return true;
}

int ReverseSelectedDocuments(TOpenTradeDocument& doc, const std::vector<TTradeDocumentHeaderImage>& selected,
                             const TTradeDocumentHeaderImage& prepared) {
  int stored = 0;
  TTradeDocumentHeaderImage next = prepared;
  for (size_t i = 0; i < selected.size(); ++i) {
    if (i > 0 && !TradeDocumentStoreHooks().InitHeader(next)) break;
    if (ReverseOneDocument(doc, selected[i], next)) ++stored;
  }
  return stored;
}

}  // namespace orb::invoices
