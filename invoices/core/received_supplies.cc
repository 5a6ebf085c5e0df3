/*
 * Holds the rules of the received supplies dialog: which supply classes and subject kinds may be
 * chosen, which fields are locked and how the amounts follow each other. SetAllowedSupplyClasses
 * narrows the choices kept in shared state, and StepSupplyClass moves within them. The amount
 * functions work on TReceivedSuppliesData alone: a fill puts the remainder into an empty field,
 * the change rule derives its counterpart, and the field rule then applies the class. A group's
 * amounts are indexed with the two bases first and their VAT two places later.
 */
#include "invoices/core/received_supplies.h"

#include "base/stand_ins.h"

#include "base/kamenicky.h"
#include "invoices/core/invoice_arithmetic.h"
#include "invoices/core/vat_settings.h"
#include "common/amounts.h"
#include "common/currency.h"
#include "common/enum_names.h"
#include "common/number_text.h"

namespace orb::invoices {

THook<void()> VatSettingsDialogHook{[] {}, TStandIn{"VatSettingsDialogHook", "vat"}};

std::string ReceivedSupplyClassName(uint8_t vatClass) {
  static constexpr std::string_view names[] = {
      "není zdanitelné plnění "_kam, "přijatá plnění tuzemsko"_kam, "dovoz ze států mimo EU "_kam,
      "režim dočasného použití"_kam, "zboží osoby registr. EU"_kam, "služby osoby registr.EU"_kam,
      "dopr.prostř.os.regis.EU"_kam, "dopr.prostř.os.nereg.EU"_kam, "pořízení prostř.osob.EU"_kam,
      "služby zahr.osoby povin"_kam, "osvobozené zboží o.r.EU"_kam};
  if (vatClass > 10) return "???";
  if (vatClass == 2 && !ReceivedSuppliesState().AfterEuAccession) return std::string("dovoz                  ");
  return std::string(names[vatClass]);
}

TReceivedSuppliesState& ReceivedSuppliesState() {
  static TReceivedSuppliesState s;
  return s;
}

namespace {
// Replaces the previous set instead of adding to it. Numbers must be 0 to 10, since
// std::bitset::set throws beyond its size.
void AllowClasses(std::initializer_list<int> classes) {
  std::bitset<11>& a = ReceivedSuppliesState().AllowedClasses;
  a.reset();
  for (int c : classes) a.set(size_t(c));
}
// The subject kinds live in the shared enum state, not in this unit's own. The reset also clears
// bit 255, which ends a switched-off restriction.
void AllowSubjectKinds(std::initializer_list<int> kinds) {
  auto& a = common::EnumNamesState().allowedVatPayerKinds;
  a.reset();
  for (int k : kinds) a.set(size_t(k));
}
}  // namespace

// Class 10 is left out at the start; it becomes available for subject kind 3 or when the
// restriction is switched off.
void InitReceivedSuppliesUnit() { AllowClasses({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}); }

void AllowPreEuSupplyClasses() { AllowClasses({0, 1, 2, 3}); }

// Bit 255 serves as the flag: the narrowing calls set no kind above 6, so it is on only after the
// full set() below.
bool SupplyChoiceRestrictionOff() { return common::EnumNamesState().allowedVatPayerKinds.test(255); }

void SwitchOffSupplyChoiceRestriction() {
  ReceivedSuppliesState().AllowedClasses.set();
  common::EnumNamesState().allowedVatPayerKinds.set();
}

// Before accession the country and subject kind play no part. Afterwards the country limits the
// subject kinds and the subject kind limits the classes, both only with RestrictByCountry on.
// Every call replaces both sets, so it also cancels SwitchOffSupplyChoiceRestriction.
void SetAllowedSupplyClasses(std::string_view country, uint8_t subjectKind) {
  const TReceivedSuppliesState& s = ReceivedSuppliesState();
  if (!s.AfterEuAccession) {
    AllowClasses({0, 1, 2, 3});
    AllowSubjectKinds({0, 1, 2, 6});
    return;
  }
  AllowSubjectKinds({0, 1, 2, 3, 4, 5, 6});
  const std::string code = common::TrimText(country);
  if (s.RestrictByCountry && !code.empty()) {
    // The home country is tested first, so its code is not treated as that of another EU country.
    // A blank country skips this and leaves kinds 0 to 6.
    if (code == common::TrimText(common::CurrencyState().homeCountryCode.view())) AllowSubjectKinds({0, 1, 2});
    else if (common::IsEuCountry(code)) AllowSubjectKinds({3, 4});
    else AllowSubjectKinds({5, 6});
  }
  AllowClasses({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  if (!s.RestrictByCountry) return;
  // Narrows the wide set made above; a subject kind outside 0 to 6 keeps all of it.
  switch (subjectKind) {
    case 0: AllowClasses({0, 1}); break;
    case 1: AllowClasses({0}); break;
    case 2: AllowClasses({0, 2, 3}); break;
    case 3: AllowClasses({0, 4, 5, 6, 8, 10}); break;
    case 4: AllowClasses({0, 7}); break;
    case 5: AllowClasses({0, 2, 9}); break;
    case 6: AllowClasses({0, 2}); break;
    default: break;
  }
}

// Before accession no class qualifies unless the restriction is switched off.
bool SupplyClassAllowsSelfAssessment(uint8_t vatClass) {
  if (!ReceivedSuppliesState().AfterEuAccession && !SupplyChoiceRestrictionOff()) return false;
  switch (vatClass) {
    case 2:
    case 4:
    case 5:
    case 6:
    case 7:
    case 9: return true;
    default: return false;
  }
}

// Steps to the next allowed class, wrapping round at both ends. A value that is not allowed is
// first replaced by the lowest allowed class, and direction 0 does only that.
std::string StepSupplyClass(uint8_t& value, int direction) {
  const std::bitset<11>& a = ReceivedSuppliesState().AllowedClasses;
  // With an empty set the searches below would never find an allowed class.
  if (a.none()) return ReceivedSupplyClassName(value);
  int first = 0;
  while (!a.test(size_t(first))) ++first;
  int v = value <= 10 && a.test(value) ? value : first;
  if (direction > 0 || direction < 0) {
    // Adding 10 modulo 11 is one step back without going negative. With classes 0, 4, 5, 6, 8 and
    // 10 allowed, a step forward from 6 passes 7 and stops at 8, and a step back from 0 gives 10.
    const int step = direction > 0 ? 1 : 10;
    do v = (v + step) % 11;
    while (!a.test(size_t(v)));
  }
  value = uint8_t(v);
  return ReceivedSupplyClassName(value);
}

double SuppliesRemainder(const TReceivedSuppliesData& d) {
  double r = double(d.Total) - double(d.NonTaxable);
  for (const auto& g : d.Groups) {
    r -= double(g[gaReducedBase]) + double(g[gaBasicBase]);
    if (!d.DeclareOnInput) r -= double(g[gaReducedVat]) + double(g[gaBasicVat]);
  }
  // Removes the tiny remains of binary subtraction, so a balanced table tests as zero.
  common::RoundToHundredths(r);
  return r;
}

// A true member means that the part is locked. Class 3 locks the bases but leaves VAT open, and
// VAT declared by the recipient locks VAT but not the bases.
TSuppliesProtection SuppliesProtection(const TReceivedSuppliesData& d) {
  TSuppliesProtection p;
  if (d.ReadOnly) return {true, true, true, true, true, true};
  const bool afterEu = ReceivedSuppliesState().AfterEuAccession;
  const bool off = SupplyChoiceRestrictionOff();
  const uint8_t c = d.VatClass;
  const bool nonPayer = d.SubjectKind == 1;
  p.subject = !((d.SubjectProtected == 0 && afterEu) || off);
  p.total = d.TotalProtected != 0;
  p.declare = !SupplyClassAllowsSelfAssessment(c);
  p.bases = nonPayer || c == 0 || c == 3 || c == 8 || c == 10;
  p.vat = nonPayer || c == 0 || c == 8 || c == 10 || d.DeclareOnInput != 0;
  p.classAndDocument = nonPayer;
  return p;
}

// Rotates the groups: full claim goes to no claim, no claim to coefficient, and coefficient to
// full claim. The coefficient value is held aside because its place is overwritten first. Three
// calls restore the original layout.
void MoveSuppliesClaimGroups(TReceivedSuppliesData& d) {
  for (int a = 0; a < 4; ++a) {
    const TReal48 coefficient = d.Groups[gsCoefficient][a];
    d.Groups[gsCoefficient][a] = d.Groups[gsNoClaim][a];
    d.Groups[gsNoClaim][a] = d.Groups[gsFullClaim][a];
    d.Groups[gsFullClaim][a] = coefficient;
  }
}

namespace {
// Amount indexes alternate between the rates: 0 and 2 are reduced, 1 and 3 basic.
int RateKind(int amount) { return amount % 2; }  // 0 reduced, 1 basic
double RateOf(int amount) { return RateKind(amount) == 0 ? GetReducedVatRate() : GetBasicVatRate(); }
bool IsBase(int amount) { return amount < 2; }
}  // namespace

bool FillSuppliesAmount(TReceivedSuppliesData& d, int group, int amount) {
  if (d.VatClass == 3) return false;
  const double remainder = SuppliesRemainder(d);
  TReal48& field = d.Groups[group][amount];
  // Fills only an empty field, and only when something remains to be placed.
  if (common::IsZeroAmount(remainder) || !common::IsZeroAmount(double(field))) return false;
  double value = remainder;
  // The remainder includes VAT unless the recipient declares it. At an assumed rate of 21, 1210
  // becomes a base of 1000, and AfterSuppliesAmountChanged then adds 210 VAT.
  if (IsBase(amount) && !d.DeclareOnInput) {
    value = remainder * 100.0 / (100.0 + RateOf(amount));
    common::RoundToHundredths(value);
  }
  field = value;
  return true;
}

void AfterSuppliesAmountChanged(TReceivedSuppliesData& d, int group, int amount) {
  if (d.VatClass == 3) return;
  auto& g = d.Groups[group];
  const int kind = RateKind(amount);
  if (IsBase(amount)) {
    g[amount + 2] = ComputeVatForRateKind(double(g[amount]), kind);
    return;
  }
  TReal48& base = g[amount - 2];
  // VAT typed without a base is taken as gross and split over both fields; with a base present it
  // stays as entered.
  if (common::IsZeroAmount(double(base)) && !common::IsZeroAmount(double(g[amount]))) {
    double b = 0, v = 0;
    SplitGrossByCoefficientVatRounded(kind, double(g[amount]), b, v);
    base = b;
    g[amount] = v;
  }
}

// Repeats the class rules of ApplyReceivedSupplyClass on the dialog data, so header and dialog
// must be changed together.
void AfterSuppliesField(TReceivedSuppliesData& d, bool vatPayer) {
  // The declaration flag is dropped for classes that do not allow it; otherwise SuppliesRemainder
  // would keep ignoring the VAT amounts.
  if (!SupplyClassAllowsSelfAssessment(d.VatClass)) d.DeclareOnInput = 0;
  if (!vatPayer) d.VatClass = 0;
  const uint8_t c = d.VatClass;
  if (c == 0 || c == 8 || c == 10) {
    d.NonTaxable = d.Total;
    for (auto& g : d.Groups)
      for (TReal48& x : g) x = 0.0;
  } else if (c == 3) {
    // Only the bases go; VAT amounts and NonTaxable stay as entered.
    for (auto& g : d.Groups) g[gaReducedBase] = g[gaBasicBase] = 0.0;
  }
}

}  // namespace orb::invoices
