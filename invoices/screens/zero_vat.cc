/*
 * Supplies the wording and the rules for zero VAT: texts of several lengths for a type number, the
 * types that may be offered, and the check of a line's rate against the rates in force. The type
 * number indexes one table; numbers outside it get blanks or an empty text. A VAT setting must be
 * selected for the date first, since SelectZeroVatTexts reads the accession flag left by that
 * selection and fills the shared allowed set, from which the offered list and the stepping work.
 */
#include "invoices/screens/zero_vat.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string_view>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/code_list.h"
#include "invoices/screens/vat_settings.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/date_text.h"

namespace orb::invoices {

namespace {

using codelists::Cut;
using codelists::Pad;

struct TZeroVatTexts {
  std::string_view text52, text41, text22, text20, label13;
};

// The row index is the type number, which the allowed set, ZeroVatTypeGroup and the description
// form names use too, so rows must not be reordered.
const TZeroVatTexts kTypes[kZeroVatTypeCount] = {
    {"není předmětem daně z přidané hodnoty"_kam, "Není předmětem daně z přidané hodnoty"_kam,
     "není předmětem daně PH"_kam, "není předmětem daně"_kam, "Není předměte"_kam},
    {"osvobozená plnění bez nároku na odpočet daně"_kam, "Bez nároku na odpočet daně"_kam, "bez nároku na odpočet"_kam,
     "bez nároku na odpočt"_kam, "Bez nároku od"_kam},
    {"přeprava osob mezi státy EU,mezi státy 3tích zemí"_kam, "EU: přeprava osob mezi státy, EU & svět"_kam,
     "přeprava osob mezi EU"_kam, "přeprava osob EU"_kam, "Přeprava osob"_kam},
    {"základ daně dani nepodléhající"_kam, "Plnění nepodléhá dani"_kam, "dani nepodléhá"_kam, "dani nepodléhá"_kam,
     "NepodléháDani"_kam},
    {"vývoz zboží do třetí země,odeslání na celní území"_kam, "Vývoz zboží do třetí země (mimo EU)"_kam,
     "vývoz zboží, zahraničí"_kam, "vývoz zboží, třetí Z"_kam, "Vývoz zboží"_kam},
    {"poskytnutí služby do třetí země"_kam, "Poskytnutí služby do třetí země"_kam, "služby do třetí země"_kam,
     "služby do třetí země"_kam, "Vývoz služeb"_kam},
    {"přeprava a služby přímo vázané na dovoz a vývoz"_kam, "Přeprava a služby vázané vývoz a dovoz"_kam,
     "mezinárodní přeprava"_kam, "mezinárodní přeprava"_kam, "Vývoz přeprav"_kam},
    {"přemístění obch.majetku do jiného členského státu"_kam, "EU: přemístění obchodního majetku"_kam,
     "EU:přemístění obch.maj"_kam, "EU:přemístění ob.maj"_kam, "EU:přemís.maj"_kam},
    {"dodání zboží do jiného členského státu"_kam, "EU: dodání zboží"_kam, "EU:dodání zboží"_kam, "EU:dodání zboží"_kam,
     "EU:zboží"_kam},
    {"dodání služeb do jiného členského státu"_kam, "EU: poskytnutí služeb"_kam, "EU:poskytnutí služeb"_kam,
     "EU:poskytnutí služeb"_kam, "EU:služby"_kam},
    {"dodání dopravního prostředku do jiného státu EU"_kam, "EU: dodání nového dopravního prostředku"_kam,
     "EU:dopravní prostředek"_kam, "EU:dopravní prostřed"_kam, "EU:dopr.prost"_kam},
    {"osvobození od DPH ve zvláštních případech"_kam, "Zvláštní případy"_kam, "zvláštní případy"_kam,
     "zvláštní případy"_kam, "Zvláštní příp"_kam},
    {"třístranný obchod, dodavatel je prostřední osobou"_kam, "EU: třístranný obchod, prostřední osoba"_kam,
     "EU:3sO prostředník"_kam, "EU:3sO prostředník"_kam, "EU:3sO prostř"_kam},
    {"třístranný obchod, dodavatel je prodávajícím"_kam, "EU: třístranný obchod,prodávající osoba"_kam,
     "EU:3sO prodávající"_kam, "EU:3sO prodávající"_kam, "EU:3sO prodav"_kam},
};

constexpr std::string_view kBasicRate = "základní sazba"_kam;
constexpr std::string_view kReducedRate = "snížená sazba"_kam;

bool IsType(int type) { return type >= 0 && type < kZeroVatTypeCount; }

std::string RateText(double rate) {
  char b[32];
  std::snprintf(b, sizeof b, "%g%%", rate);
  return b;
}

}  // namespace

TZeroVatState& ZeroVatState() {
  static TZeroVatState s;
  return s;
}

void ResetZeroVatState() { ZeroVatState() = TZeroVatState{}; }

void SelectZeroVatTexts() {
  TZeroVatState& z = ZeroVatState();
  if (AfterEuAccession()) {
    z.Allowed.set();
    return;
  }
  // The set is cleared first because an earlier date may have allowed every type. Before the
  // accession types 2 and 7 to 13 stay out.
  z.Allowed.reset();
  for (int t : {0, 1, 3, 4, 5, 6}) z.Allowed.set(size_t(t));
}

std::vector<uint8_t> OfferedZeroVatTypes() {
  std::vector<uint8_t> out;
  for (uint8_t t : kZeroVatOfferedOrder)
    if (ZeroVatState().Allowed.test(t)) out.push_back(t);
  return out;
}

// The answer indexes the three group colours of the description window, so it must stay within 0
// to 2; numbers outside the table fall into group 2.
int ZeroVatTypeGroup(int type) {
  if (type == 0 || type == 1 || type == 3 || type == 11) return 0;
  if (type >= 4 && type <= 6) return 1;
  return 2;
}

std::string GetNotSubjectToVatText(int type) { return Pad(IsType(type) ? kTypes[type].text52 : "", 52); }

std::string ZeroVatTypeShortText(int type) {
  return IsType(type) ? std::string(kTypes[type].text41) : std::string(41, ' ');
}

// A non-zero rate overrides the type. With a reduced rate of 5 and no separate limit, rate 5 gives
// the reduced text and 19 the basic one; at rate 0 the type decides.
std::string GetZeroVatReasonText(int type, double rate) {
  if (rate != 0) type = rate <= ReducedRateLimitValue() ? kReducedRateText : kBasicRateText;
  if (type == kBasicRateText) return std::string(kBasicRate);
  if (type == kReducedRateText) return std::string(kReducedRate);
  return IsType(type) ? std::string(kTypes[type].text22) : std::string(22, ' ');
}

std::string ZeroVatTypeText20(int type) {
  if (type == kBasicRateText) return std::string(kBasicRate);
  if (type == kReducedRateText) return std::string(kReducedRate);
  return IsType(type) ? std::string(kTypes[type].text20) : std::string();
}

void StepZeroVatType(uint8_t& type, int step) {
  if (step == 0) return;
  const std::vector<uint8_t> offered = OfferedZeroVatTypes();
  if (offered.empty()) return;
  int at = -1;
  for (size_t i = 0; i < offered.size(); ++i)
    if (offered[i] == type) at = int(i);
  const int n = int(offered.size());
  // A type not offered steps from before the first one (or after the last).
  if (at < 0) at = step > 0 ? -1 : n;
  // Adding n before the second % is needed because C++ gives -1 % 6 as -1: with six types offered,
  // stepping back from place 0 leads to 5, and stepping on from place 5 leads to 0.
  at = ((at + (step > 0 ? 1 : -1)) % n + n) % n;
  type = offered[size_t(at)];
}

std::string ZeroVatTypeLabelText(int type) { return IsType(type) ? std::string(kTypes[type].label13) : ""; }

// The kinds have their own numbering, not that of kTypes: kind 2 is an export of goods, type 2 the
// transport of persons. An unknown kind gives an empty text.
std::string GetVatExemptKindText(int kind) {
  std::string_view t;
  switch (kind) {
    case 0: t = "osvobozeno od DPH, nezapočítává se do koeficientu"_kam; break;
    case 1: t = "osvobozeno od DPH, započítává se do koeficientu"_kam; break;
    case 3: t = "není zdanitelné plnění, nejde do přiznání k DPH"_kam; break;
    case 5: t = "vývoz služeb"_kam; break;
    case 6: t = "mezinárodní přeprava"_kam; break;
    case 7: t = "vývoz zboží beze změny vlastnictkého práva"_kam; break;
    case 2:
    case 4: t = "vývoz zboží"_kam; break;
    default: break;
  }
  return std::string(t);
}

// The remainder keeps the number within the four-byte buffer: type 4 gives "DPH_TEXT.F04", and
// even -13 needs just three characters and the closing zero.
std::string ZeroVatDescriptionFormName(int type) {
  char b[4];
  std::snprintf(b, sizeof b, "%02d", type % 100);
  return std::string("DPH_TEXT.F") + b;
}

void ShowZeroVatTypeDescription(int type) {
  const std::string form = shell::GetFormsFolder() + ZeroVatDescriptionFormName(type);
  std::ifstream in(shell::NativePath(form), std::ios::binary);
  if (!in) {
    // No description form installed: the type's own text.
    ReportHook(GetNotSubjectToVatText(type));
    return;
  }
  std::string text, line;
  // Binary mode can leave a carriage return at the line end, so it is removed before the lines are
  // joined with '~'. Blank lines ahead of the first text add nothing.
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!text.empty()) text += '~';
    text += line;
  }
  ReportHook(text);
}

bool NormalizeLineVatRate(double& rate) {
  const auto whole = [](double r) { return std::trunc(r); };
  const double w = whole(rate);
  if (w == 0 || w == whole(GetReducedVatRate()) || w == whole(GetBasicVatRate())) return true;
  rate = rate <= ReducedRateLimitValue() ? GetReducedVatRate() : GetBasicVatRate();
  return false;
}

bool NormalizeLineVatRate(TReal48& rate) {
  double r = rate;
  const bool kept = NormalizeLineVatRate(r);
  if (!kept) rate = r;
  return kept;
}

std::string VatRateNotAllowedText() {
  const TCurrentVatSetting& c = CurrentVatSetting();
  // The literal is split after the first \x01 because a hex escape takes in all the hex digits
  // that follow, so "\x010" would be a single character. The date and rates are those of the
  // setting selected last.
  return std::string("Sazby DPH platné od "_kam) + common::DateToText(common::LongDatePicture(), c.ValidFrom) + "~~" +
         std::string("Povolené hodnoty: "_kam) +
         "\x01"
         "0%\x01, \x01" +
         RateText(c.ReducedRate) + "\x01, \x01" + RateText(c.BasicRate) + "\x01.";
}

}  // namespace orb::invoices
