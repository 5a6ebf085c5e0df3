/*
 * Computes, fills and checks the VAT amounts in a received invoice header, which holds three sets
 * of bases and VAT amounts, one per claim kind. Field edits go through VatClaimSet, whose pointers
 * lead into the header, so a write through them changes the invoice at once. After a field is
 * filled or edited, the after-field rule derives its counterpart and applies the supply class,
 * which may move the whole amount to ZAKL0DPH. The dialog exchange copies all three sets by index.
 * The check before saving works on a copy, stops at the first failure and reports the field for
 * the cursor.
 */
#include "invoices/core/received_invoice_vat.h"

#include <array>
#include <cmath>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "invoices/core/document_dates.h"
#include "invoices/core/invoice_arithmetic.h"
#include "invoices/core/vat_settings.h"
#include "partners/core/countries.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "common/amount_pictures.h"
#include "common/codepage.h"
#include "common/currency.h"
#include "common/num_picture.h"
#include "common/number_text.h"

namespace orb::invoices {

namespace {

double H(double x) { return Hundredths(x); }
bool VatPayer() { return shell::UnitIsVatPayer(); }

// The twelve reals of the three sets, bases first within each set.
std::array<TReal48*, 6> Bases(TReceivedInvoiceHeader& h) {
  // The pointers lead into h, so callers can sum the reals or clear them in place. The header must
  // outlive the array.
  return {&h.ZDPH_SS_1, &h.ZDPH_ZS_1, &h.ZDPH_SS_0, &h.ZDPH_ZS_0, &h.ZAKL1DPH, &h.ZAKL2DPH};
}
std::array<TReal48*, 6> Vats(TReceivedInvoiceHeader& h) {
  return {&h.HDPH_SS_1, &h.HDPH_ZS_1, &h.HDPH_SS_0, &h.HDPH_ZS_0, &h.CAST1DPH, &h.CAST2DPH};
}
double Sum(const std::array<TReal48*, 6>& v) {
  double s = 0;
  for (const TReal48* r : v) s += double(*r);
  return s;
}

}  // namespace

// A claim kind other than 1 or 2 falls to the full-claim set, and VatClaimKindText uses the same
// fallback. The initialisers are positional and must follow the member order of TVatClaimSet:
// reduced base, reduced VAT, basic base, basic VAT.
TVatClaimSet VatClaimSet(TReceivedInvoiceHeader& h, int claimKind) {
  switch (claimKind) {
    case 1: return {&h.ZDPH_SS_0, &h.HDPH_SS_0, &h.ZDPH_ZS_0, &h.HDPH_ZS_0};
    case 2: return {&h.ZAKL1DPH, &h.CAST1DPH, &h.ZAKL2DPH, &h.CAST2DPH};
    default: return {&h.ZDPH_SS_1, &h.HDPH_SS_1, &h.ZDPH_ZS_1, &h.HDPH_ZS_1};
  }
}

// Takes the part of FAKTKCS not explained by ZAKL0DPH and the three sets together. An amount of
// 1210 with base 1000 and VAT 210 leaves 0. The same figures with PRIZNATDPH set leave 210,
// because VAT declared by the recipient is not part of the invoiced amount.
double ReceivedInvoiceVatDifference(const TReceivedInvoiceHeader& header) {
  if (header.TYPFAKT == 0) return 0;
  // Bases and Vats need a header they can point into for writing, hence the copy.
  TReceivedInvoiceHeader h = header;
  const double m = h.PRIZNATDPH != 0 ? 0 : 1;
  return H(double(h.FAKTKCS) - double(h.ZAKL0DPH) - Sum(Bases(h)) - m * Sum(Vats(h)));
}

// Adds the basic-rate VAT of all three sets, whichever claim kind NAROKDPH currently selects.
double ReceivedInvoiceBasicVat(const TReceivedInvoiceHeader& h) {
  return double(h.CAST2DPH) + double(h.HDPH_ZS_0) + double(h.HDPH_ZS_1);
}
double ReceivedInvoiceReducedVat(const TReceivedInvoiceHeader& h) {
  return double(h.CAST1DPH) + double(h.HDPH_SS_0) + double(h.HDPH_SS_1);
}
double ReceivedInvoiceTotalVat(const TReceivedInvoiceHeader& h) {
  return ReceivedInvoiceBasicVat(h) + ReceivedInvoiceReducedVat(h);
}

// Overwrites both VAT amounts, even ones typed by hand, but leaves the two sets not selected by
// NAROKDPH as they are. Rate kind 0 is the reduced rate and 1 the basic one.
void ComputeReceivedInvoiceVatFromBase(TReceivedInvoiceHeader& h) {
  const TVatClaimSet s = CurrentVatClaimSet(h);
  *s.ReducedVat = ComputeVatForRateKind(double(*s.ReducedBase), 0);
  *s.BasicVat = ComputeVatForRateKind(double(*s.BasicBase), 1);
}

void ApplyReceivedSupplyClass(TReceivedInvoiceHeader& h, bool vatPayer) {
  // Must come before the class test, so that a firm that pays no VAT also gets its table cleared
  // below.
  if (!vatPayer) h.TYPFAKT = 0;
  // These classes carry no VAT table: the whole amount becomes not taxable and all twelve reals
  // are cleared. With FAKTKCS 500, ZAKL0DPH becomes 500 and the VAT difference is 0.
  if (h.TYPFAKT == 0 || h.TYPFAKT == 8 || h.TYPFAKT == 10) {
    h.ZAKL0DPH = double(h.FAKTKCS);
    for (TReal48* r : Bases(h)) *r = 0.0;
    for (TReal48* r : Vats(h)) *r = 0.0;
  } else if (h.TYPFAKT == 3) {
    // Class 3 loses its bases but keeps its VAT amounts and ZAKL0DPH, which is why the fill and
    // after-field rules leave this class alone.
    for (TReal48* r : Bases(h)) *r = 0.0;
  }
}

void ApplyReceivedSupplyClass(TReceivedInvoiceHeader& h) { ApplyReceivedSupplyClass(h, VatPayer()); }

// Writes one field and nothing else. The VAT belonging to a filled base appears once
// AfterReceivedInvoiceVatField runs for the same field.
bool FillReceivedInvoiceVatField(TReceivedInvoiceHeader& h, int field) {
  if (h.TYPFAKT == 3 || field < rfReducedBase || field > rfNotTaxable) return false;
  const double difference = ReceivedInvoiceVatDifference(h);
  // Class 0 ends here too, since its difference is defined as 0.
  if (difference == 0) return false;
  const TVatClaimSet s = CurrentVatClaimSet(h);
  TReal48* target = field == rfReducedBase  ? s.ReducedBase
                    : field == rfReducedVat ? s.ReducedVat
                    : field == rfBasicBase  ? s.BasicBase
                    : field == rfBasicVat   ? s.BasicVat
                                            : &h.ZAKL0DPH;
  // An amount already present is never overwritten by the fill.
  if (double(*target) != 0) return false;
  // The difference still contains the VAT of this rate, so it is divided out. At an assumed rate
  // of 21, a difference of 1210 gives 1210 * 100 / 121 = 1000, leaving 210 for the VAT field. When
  // the recipient declares the VAT, the difference has none in it and goes into the base whole.
  if ((field == rfReducedBase || field == rfBasicBase) && h.PRIZNATDPH == 0) {
    const double rate = field == rfReducedBase ? GetReducedVatRate() : GetBasicVatRate();
    *target = H(DivideOrZero(difference * 100, 100 + rate));
  } else {
    *target = H(difference);
  }
  return true;
}

void AfterReceivedInvoiceVatField(TReceivedInvoiceHeader& h, int field, bool vatPayer) {
  if (h.TYPFAKT == 3) return;
  const TVatClaimSet s = CurrentVatClaimSet(h);
  switch (field) {
    // A changed base replaces its VAT amount; a changed VAT amount leaves an existing base alone.
    case rfReducedBase: *s.ReducedVat = ComputeVatForRateKind(double(*s.ReducedBase), 0); break;
    case rfBasicBase: *s.BasicVat = ComputeVatForRateKind(double(*s.BasicBase), 1); break;
    case rfReducedVat:
    case rfBasicVat: {
      const int kind = field == rfReducedVat ? 0 : 1;
      TReal48* base = kind == 0 ? s.ReducedBase : s.BasicBase;
      TReal48* vat = kind == 0 ? s.ReducedVat : s.BasicVat;
      // The class rules run before the split, so VAT typed into a class without a VAT table is
      // already zero and is not split into a new base.
      ApplyReceivedSupplyClass(h, vatPayer);
      // VAT entered while the base is empty is taken as a gross amount and divided into both
      // fields. At an assumed rate of 21, an entry of 1210 ends as about 1000 base and 210 VAT.
      if (double(*base) == 0 && double(*vat) != 0) {
        double b = 0, v = 0;
        SplitGrossByCoefficientVatRounded(kind, double(*vat), b, v);
        *base = b;
        *vat = v;
      }
      // The class rules have already been applied in this branch.
      return;
    }
    // The not taxable field has no counterpart to derive, so only the class rules follow.
    default: break;
  }
  // Runs after the VAT was computed from the base, so that for classes 0, 8 and 10 the fresh VAT
  // is cleared along with its base.
  ApplyReceivedSupplyClass(h, vatPayer);
}

std::string VatClaimKindText(uint8_t claimKind) {
  switch (claimKind) {
    case 1: return std::string("[DPH-bez nároku]"_kam);
    case 2: return std::string("[DPH-krácení K.]"_kam);
    default: return std::string("[DPH-plný nárok]"_kam);
  }
}

namespace {

// The header's reals in the order of the dialog's claim groups (full claim,
// no claim, coefficient; reduced base, basic base, reduced VAT, basic VAT).
using TSuppliesGroupReals = std::array<std::array<TReal48*, 4>, 3>;
// Both exchange functions copy by position, so this order must stay in step with the indexes of
// TReceivedSuppliesData::Groups. A swapped pair would silently exchange amounts between claim
// kinds or rates.
TSuppliesGroupReals SuppliesGroupReals(TReceivedInvoiceHeader& h) {
  return {{{&h.ZDPH_SS_1, &h.ZDPH_ZS_1, &h.HDPH_SS_1, &h.HDPH_ZS_1},
           {&h.ZDPH_SS_0, &h.ZDPH_ZS_0, &h.HDPH_SS_0, &h.HDPH_ZS_0},
           {&h.ZAKL1DPH, &h.ZAKL2DPH, &h.CAST1DPH, &h.CAST2DPH}}};
}

}  // namespace

TReceivedSuppliesData ReceivedSuppliesFromHeader(const TReceivedInvoiceHeader& h) {
  TReceivedSuppliesData d{};
  // Either a positive DATUZ141 or a set UZAV_DPH makes the dialog read-only; SuppliesProtection
  // then locks all its parts.
  d.ReadOnly = (h.DATUZ141 > 0 || h.UZAV_DPH != 0) ? 1 : 0;
  d.TotalProtected = double(h.HODMENY) != 0 ? 1 : 0;
  d.Country = h.H_KOD_ZEME;
  d.SubjectKind = h.TYPSUBJDPH;
  d.DeclareOnInput = h.PRIZNATDPH;
  d.DocumentKind = h.TYPDOKLDPH;
  d.VatClass = h.TYPFAKT;
  d.Total = h.FAKTKCS;
  d.NonTaxable = h.ZAKL0DPH;
  // The pointer table needs a writable header, so the amounts are read through a copy.
  TReceivedInvoiceHeader copy = h;
  const TSuppliesGroupReals groups = SuppliesGroupReals(copy);
  for (int g = 0; g < 3; ++g)
    for (int a = 0; a < 4; ++a) d.Groups[g][a] = *groups[size_t(g)][size_t(a)];
  return d;
}

// Reverses ReceivedSuppliesFromHeader for the data fields. ReadOnly and TotalProtected only steer
// the dialog and are not stored, and NAROKDPH keeps its value.
void ReceivedSuppliesToHeader(const TReceivedSuppliesData& d, TReceivedInvoiceHeader& h) {
  h.H_KOD_ZEME = d.Country;
  h.TYPSUBJDPH = d.SubjectKind;
  h.PRIZNATDPH = d.DeclareOnInput;
  h.TYPDOKLDPH = d.DocumentKind;
  h.TYPFAKT = d.VatClass;
  h.FAKTKCS = d.Total;
  h.ZAKL0DPH = d.NonTaxable;
  const TSuppliesGroupReals groups = SuppliesGroupReals(h);
  for (int g = 0; g < 3; ++g)
    for (int a = 0; a < 4; ++a) *groups[size_t(g)][size_t(a)] = d.Groups[g][a];
}

std::string VatDifferenceMessage() {
  char b[32];
  // The number is padded to ten characters here and trimmed below, so a tolerance of 1.0 shows as
  // 1.00.
  std::snprintf(b, sizeof b, "%10.2f", kReceivedInvoiceVatTolerance);
  return std::string("Rozdíl mezi vypočítanou částkou DPH a uvedenou částkou je větší než ["_kam) + "\x02" +
         common::TrimText(b) + "\x01" + "] !";
}

// Makes no exception for the invoice's own stored record, which would match itself. The save check
// therefore calls it for new records only.
bool IsSuspectedDuplicate(const TReceivedInvoiceHeader& h, recfile::TRecordFile* headers) {
  if (headers == nullptr) return false;
  TReceivedInvoiceHeader probe = h;
  // The search key must have the stored form, right-aligned to ten characters, or equal symbols
  // would not meet in the index.
  const std::string key = common::RightAlignNumberOrZero(common::TrimText(probe.VARSYMB.view()), 10);
  std::string k = key;
  int32_t number = 0;
  bool found = false;
  if (recfile::SearchKeyAtLeast(headers, k, number, 2)) {
    // The search may land on a larger key, and equal symbols lie next to each other, so the walk
    // ends at the first different key or the first match.
    while (k == key && !found) {
      TReceivedInvoiceHeader stored{};
      // A record that cannot be read counts as no match and the walk goes on. Amounts are compared
      // without their fraction: 1210.40 matches 1210.90, but 1210.99 does not match 1211.00.
      if (recfile::ReadRecordAt(headers, reinterpret_cast<uint8_t*>(&stored), number))
        found = std::trunc(double(stored.FAKTKCS)) == std::trunc(double(h.FAKTKCS)) &&
                stored.SPECSYMB.view() == h.SPECSYMB.view() && stored.KODBANKY.view() == h.KODBANKY.view() &&
                stored.UCTBANKY.view() == h.UCTBANKY.view();
      if (!recfile::NextKeyEntry(headers, k, number, 2)) break;
    }
  }
  // Running off the end of the index or a failed read may leave a status behind, so it is cleared
  // before control returns to the caller.
  recfile::ResetEngineStatus();
  return found;
}

namespace {

std::string SaveTitle() { return BoxedLineHook(std::string("Fakturu nelze uložit"_kam)); }
std::string SaveQuestion() { return std::string("Uložit doklad na disk ? "_kam); }

// The VAT pair of a rate is suspicious when it differs from the VAT of the
// base by more than the tolerance and is not what the split of base + VAT
// gives back.
bool VatPairSuspicious(int kind, double base, double vat) {
  // The small addition lets a difference of exactly 1.00 pass despite binary rounding. With a
  // computed VAT of 210, an entered 211 is accepted here, while 212 goes on to the split test.
  if (std::fabs(H(ComputeVatForRateKind(base, kind) - vat)) <= kReceivedInvoiceVatTolerance + 1e-9) return false;
  double b = 0, v = 0;
  SplitGrossByCoefficientVatRounded(kind, H(base + vat), b, v);
  return !(H(b) == H(base) && H(v) == H(vat));
}

}  // namespace

// Hard errors show a warning and refuse the save; doubtful states ask and let the user go on. The
// field parameter is written only when the result is false, so callers must not read it after
// success.
bool CheckReceivedInvoiceBeforeSave(const TReceivedInvoiceHeader& header, bool newRecord, recfile::TRecordFile* headers,
                                    int& field) {
  TReceivedInvoiceHeader h = header;
  // Returns false in every case, so a check can report and leave in one statement.
  auto error = [&field](int f, std::string_view text) {
    WarningHook(SaveTitle() + std::string(text));
    field = f;
    return false;
  };
  // True means that the user accepted the state and the remaining checks continue.
  auto question = [&field](int f, std::string_view text) {
    if (WarningQuestionHook(text)) return true;
    field = f;
    return false;
  };
  // Called at once, so that a return inside ends only this chain; the date check below still
  // follows when it yields true.
  bool ok = [&]() {
    // The header comes normalised: an empty number, symbol or account is
    // the "0" or "000000" that the normaliser makes of it.
    auto blank = [](std::string_view t) { return common::IsBlankOrZero(common::TrimText(t)); };
    if (blank(h.CISLOFA.view())) return error(rfNumber, "Číslo faktury nesmí být nulové ! "_kam);
    if (blank(h.SUAUDODA.view())) return error(rfSuAu, "SuAu dodavatele nesmí být nulový !"_kam);
    if (blank(h.VARSYMB.view())) return error(rfVarSymbol, "Variabilní symbol nesmí být nulový !"_kam);
    if (blank(h.KONSTSYM.view())) return error(rfConstSymbol, "Konstantní symbol nesmí být nulový !"_kam);
    if (h.DENVYSTA <= 0) return error(rfIssueDate, "Datum vystavení faktury nesmí být nulové !"_kam);
    // The rate date is required only when the invoice is in a foreign currency.
    if (h.DATMENY == 0 && common::IsForeignCurrency(h.KODMENY))
      return error(rfRateDate, "Datum kurzu nesmí být nulové !"_kam);
    if (h.DENSPLAT <= 0) return error(rfDueDate, "Datum splatnosti nesmi byt nulové !"_kam);
    if (double(h.FAKTKCS) == 0 &&
        !question(rfAmount, std::string("Částka na faktuře nesmí být nulová !"_kam) + "~" + SaveQuestion()))
      return false;
    if (newRecord && IsSuspectedDuplicate(h, headers) &&
        !question(rfAmount, BoxedLineHook(std::string("Podezřelá faktura"_kam)) +
                                std::string("Faktura se stejným variabilním symbolem, "_kam) +
                                std::string("částkou a číslem bankovního "_kam) +
                                std::string("účtu už v souboru existuje. "_kam) +
                                std::string("\x01"
                                            "Chcete přesto tuto fakturu uložit ?"
                                            "\x01"_kam)))
      return false;
    // A firm that pays no VAT skips the table checks but still goes through the date check.
    if (!VatPayer()) return true;
    if (AfterEuAccession()) {
      if (common::TrimText(h.DIC_DODA.view()).empty() && (h.TYPSUBJDPH == 0 || h.TYPSUBJDPH == 3)) {
        std::string text =
            std::string(
                "Chybí daňové identifikační číslo.~~\x01"
                "Dodavatel je "_kam) +
            std::string(h.TYPSUBJDPH == 0 ? "tuzemský plátce DPH."_kam : "osoba registrovaná k dani v EU."_kam);
        if (!common::TrimText(h.H_KOD_ZEME.view()).empty()) {
          // The invoice module keeps no country list open: the name is read
          // from the list opened for it.
          const bool wasOpen = partners::IsCountryFileOpen();
          // The list is opened only if it was closed, and closed again only in that case, so a
          // caller that has it open keeps it open.
          if (!wasOpen) partners::OpenCountryFile();
          text += std::string("\x01~~Země : \x02"_kam) +
                  common::TrimText(partners::GetCountryName(h.H_KOD_ZEME.view())) + "\x02";
          if (!wasOpen) partners::CloseCountryFile();
        }
        return error(rfDic, text);
      }
      // The total covers all three sets, so VAT entered under another claim kind also satisfies
      // this check.
      if (h.PRIZNATDPH != 0 && ReceivedInvoiceTotalVat(h) == 0)
        return error(rfReducedBase,
                     "Faktura s povinností přiznat daň na vstupu. ~~\x01"
                     "Doplňte tabulku DPH\x01.~"_kam);
    }
    // The pair checks look at the set selected by NAROKDPH; the other two enter only into the
    // overall difference further down.
    const TVatClaimSet s = CurrentVatClaimSet(h);
    const struct {
      int kind, vatField;
      double base, vat;
    } rates[2] = {{0, rfReducedVat, double(*s.ReducedBase), double(*s.ReducedVat)},
                  {1, rfBasicVat, double(*s.BasicBase), double(*s.BasicVat)}};
    for (const auto& r : rates) {
      // Without a base there is nothing to compute from. This also lets class 3 through, whose
      // bases are cleared.
      if (r.base == 0) continue;
      if (r.vat == 0) return error(r.vatField, "Částka daně je nulová ! "_kam);
      if (VatPairSuspicious(r.kind, r.base, r.vat) &&
          !question(r.vatField, BoxedLineHook(std::string("Podezřelý stav"_kam)) + VatDifferenceMessage() + "~\x01" +
                                    SaveQuestion()))
        return false;
    }
    // Compares the whole table with the invoiced amount. An amount of 1212 against base 1000 and
    // VAT 210 differs by 2.00 and asks, while 1211 passes within the tolerance.
    if (std::fabs(ReceivedInvoiceVatDifference(h)) > kReceivedInvoiceVatTolerance + 1e-9 &&
        !question(rfNotTaxable, BoxedLineHook(std::string("Podezřelý stav"_kam)) +
                                    std::string("Součet údajů DPH je jiný než fakturovaná částka !"_kam) + "~" +
                                    SaveQuestion()))
      return false;
    return true;
  }();
  // Runs only after the other checks passed. Whichever date is refused, the cursor goes to the
  // supply date.
  if (ok && !CheckDocumentDates(h.OBDOBI.view(), h.DENVYSTA, h.DATUSKUT, VatPayer() && h.TYPFAKT != 0, 0)) {
    field = rfSupplyDate;
    ok = false;
  }
  return ok;
}

}  // namespace orb::invoices
