/*
 * Reverses the signs of document lines and builds the extra lines for rounding and VAT. The two
 * Add functions only read the document and deliver the finished line in work, without appending
 * it. Rounding lines use shared settings, which LoadRoundingLineSettings must have filled
 * beforehand.
 */
#include "invoices/core/document_reversal.h"

#include "base/kamenicky.h"
#include "invoices/core/vat_settings.h"
#include "records/shell/install_record.h"
#include "common/amounts.h"
#include "common/number_text.h"

namespace orb::invoices {

namespace {

std::string Padded(std::string text, size_t width) {
  // A longer text is cut to the width as well.
  text.resize(width, ' ');
  return text;
}

}  // namespace

bool NegateUnlessZero(double& amount) {
  // The result tells that the amount was zero, not that it was changed; such an amount is left
  // untouched.
  if (common::IsZeroAmount(amount)) return true;
  amount = -amount;
  return false;
}
bool NegateUnlessZero(TReal48& amount) {
  double a = amount.ToDouble();
  bool zero = NegateUnlessZero(a);
  // Writing back only after a change spares a zero amount the conversion to double and back.
  if (!zero) amount = a;
  return zero;
}

void NegateDocumentLines(TOpenTradeDocument& doc) {
  // Quantities and totals change sign together, while the unit prices JEDNCENA and UPRJCENA are
  // not listed and keep theirs. A second call restores the signs.
  static constexpr TLineAmountMember kSigned[] = {
      &TDocumentLine::KUSY,       &TDocumentLine::FAKTMNOZ, &TDocumentLine::KCS,
      &TDocumentLine::KCSDANE,    &TDocumentLine::NAKUPCEN, &TDocumentLine::POZADMNO,
      &TDocumentLine::STORNO_MNO, &TDocumentLine::SPOTRDAN, &TDocumentLine::MNOZSTVI};
  for (TDocumentLine& l : doc.Lines)
    for (TLineAmountMember m : kSigned) NegateUnlessZero(l.*m);
}

void GetVatLineAccount(TOpenTradeDocument& doc, int kind, std::string& account, double& amount) {
  trade::TTradeDocumentHeader& h = doc.H();
  // An export document, a zero VAT amount or another kind leaves account and amount as the caller
  // set them.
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
  // The values are copied, so a later change of the installation record shows only after another
  // load.
  RoundingLineSettings() = {r.SuAuZaokrVynosy.str(), r.StredZaokr.str(), r.VykonZaokr.str()};
}

void AddRoundingLine(TOpenTradeDocument& doc, TDocumentLine& work) {
  work = TDocumentLine{};
  const TRoundingLineSettings& s = RoundingLineSettings();
  work.SUAU = s.SuAuZaokrVynosy;
  work.KCS = doc.H().ROZDILFAKT;
  work.VYKON = s.VykonZaokr;
  work.ZAVSTRED = s.StredZaokr;
  // With a quantity of 1 the unit price and the line total are the same amount, ROZDILFAKT.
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
  // Both need these starting values because GetVatLineAccount may set neither; the line then has
  // an empty account and a zero amount.
  std::string account;
  double amount = 0;
  GetVatLineAccount(doc, kind, account, amount);
  work.SUAU = account;
  work.KCS = amount;
  if (kind == 0) work.TEXRADKU = Padded(std::string("DPH-snížená sazba "_kam), 35);
  else if (kind == 1) work.TEXRADKU = Padded(std::string("DPH-základní sazba"_kam), 35);
  // Normalising comes last so that it sees every field of the finished line.
  DocumentLineHooks().Normalize(work);
}

}  // namespace orb::invoices
