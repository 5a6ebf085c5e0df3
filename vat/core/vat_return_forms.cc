/*
 * Turns the names used in VAT return forms into printed values and moves the taxpayer data between
 * a return and the settings. A name is looked up in the number list of its generation, the number
 * or the name then selects a cell, rate, field or check mark, and a picture formats it, with a
 * default when the form gives none. The name lists are built once and also feed the hash tables,
 * so both lookups agree on the numbers. New returns are set up here from the accounting period and
 * the settings. Whether a period is a month or a quarter comes from the installation record, not
 * from the return.
 */
#include "vat/core/vat_return_forms.h"

#include <cstring>

#include "base/kamenicky.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "records/shell/install_record.h"
#include "vat/core/vat_return_settings.h"

namespace orb::vat {

// The picture from the form wins; the fallback is used only when the form gave none. The same rule
// holds for the whole numbers below, while texts and dates have a default of their own.
std::string FormPictureAmount(double v, std::string_view picture, std::string_view fallback) {
  return common::FormatNumberPicture(picture.empty() ? fallback : picture, v);
}
std::string FormPictureWhole(int v, std::string_view picture, std::string_view fallback) {
  return common::FormatIntegerPicture(picture.empty() ? fallback : picture, v);
}
// Without a picture the text passes through unchanged, neither cut nor trimmed.
std::string FormPictureText(std::string_view text, std::string_view picture) {
  return picture.empty() ? std::string(text) : common::FormatByTextPicture(picture, text);
}
std::string FormPictureDate(int32_t day, std::string_view picture) {
  // The default picture is used within this one expression on purpose: a view of a temporary
  // string is valid only until the end of the full statement, so it must not be stored in a
  // variable first.
  return common::DateToText(picture.empty() ? std::string_view(common::LongDatePicture()) : picture, day);
}

namespace {

using TNames = std::vector<std::pair<std::string, int>>;

// Numbers the names one after another from first, so the position in the list is the mapping. A
// name inserted in the middle shifts the numbers of all that follow it and would part them from
// the constants they belong to.
void AddRun(TNames& names, int first, std::initializer_list<const char*> list) {
  for (const char* n : list) names.emplace_back(n, first++);
}

TNames PdphNames() {
  TNames n;
  // Cells are numbered from 1 while the array of names starts at 0, hence the c - 1.
  for (int c = 1; c <= kPdphCells; ++c) n.emplace_back(kPdphCellNames[c - 1], c);
  // Sixteen names whose distance from kFirstRate is also the index into ComputedRates: R302K gives
  // 0, R322K gives 4 and R535K gives 15. The order here must match the order in which the rates
  // are stored.
  AddRun(n, pdph::kFirstRate,
         {"R302K", "R303K", "R304K", "R305K", "R322K", "R323K", "R324K", "R325K", "R332K", "R333K", "R334K", "R335K",
          "R444K", "R445K", "R534K", "R535K"});
  AddRun(n, pdph::kNote,
         {"POZNAMKA",   "TYP",        "P",          "O",         "ROK",     "EU",     "DATMDUVOD",  "DATMZPRAC",
          "DATMODESL",  "DATMUHRADY", "DATMPRIKAZ", "DATMSTORN", "NE",      "DIC",    "FINURAD",    "OBCHJMENO1",
          "OBCHJMENO2", "OBCHJMENO3", "PRIJMENI",   "JMENO",     "TITUL",   "ADRESA", "HLCINNOST1", "HLCINNOST2",
          "PPRIJMENI",  "PJMENO",     "PPOSTAVENI", "ZS",        "SP",      "ODCH",   "VA",         "VN",
          "CISUCTUV",   "KBV",        "UCETBANKY",  "KBA",       "VARSYMB", "KSM",    "SPECSYMB",   "SUBJPLATBY",
          "TEXTPLATBY", "SUAU",       "CISFAKT10"});
  return n;
}

TNames Dph2Names() {
  TNames n;
  for (int c = 1; c <= kDph2Cells; ++c) n.emplace_back(kDph2CellNames[c - 1], c);
  // This generation has a single name for the computed rate, where the first has a run of sixteen.
  n.emplace_back("RXXXK", dph2::kRate);
  AddRun(n, dph2::kNote,
         {"POZNAMKA",   "TYP",        "TYPSUBJ",    "P",          "O",          "ROK",      "DATMDUVOD", "DATMZPRAC",
          "DATMODESL",  "DATMUHRADY", "DATMPRIKAZ", "DATMSTORN",  "NE",         "DIC",      "XDIC",      "DICZASTUP",
          "FINURAD",    "OBCHJMENO1", "OBCHJMENO2", "OBCHJMENO3", "PRIJMENI",   "JMENO",    "TITUL",     "ADRESA",
          "HLCINNOST1", "HLCINNOST2", "PPRIJMENI",  "PJMENO",     "PPOSTAVENI", "XOBEC",    "XPSC",      "XTELEFON",
          "XULICE",     "XFAX",       "XOKRES",     "XSTAT",      "HSESTAVIL",  "HTELEFON", "ZS",        "SP",
          "ODCH",       "KOEFZ",      "VA",         "VN",         "CISUCTUV",   "KBV",      "UCETBANKY", "KBA",
          "VARSYMB",    "KSM",        "SPECSYMB",   "SUBJPLATBY", "TEXTPLATBY", "SUAU",     "CISFAKT10"});
  return n;
}

// Words are numbered from 0, so 0 is a valid result of a search and only a negative number means
// that the word is unknown.
TNames Words(std::initializer_list<const char*> list) {
  TNames n;
  AddRun(n, 0, list);
  return n;
}

// The first match wins and the case must agree; VatPrintValue puts names into upper case before
// they get here.
int Find(const TNames& names, std::string_view name) {
  for (const auto& [n, v] : names)
    if (n == name) return v;
  return -1;
}

// Fills a hash table with the same names and numbers the linear search uses. It is all or nothing:
// the result is true only when every name went in.
bool Build(common::TStringHashTable& table, const TNames& names) {
  if (common::HashTableInit(table, 155, 0, 1) != common::htOk) return false;
  for (const auto& [n, v] : names) {
    uint32_t found = 0;
    // A name already present is treated as a failure, so each list must be free of duplicates. The
    // table is freed before the return, and the caller is not left with a half-filled one.
    if (common::HashTableFind(table, n, found) || common::HashTableAdd(table, n, uint32_t(v)) != common::htOk) {
      common::HashTableFree(table);
      return false;
    }
  }
  return true;
}

// Read afresh at each call. It decides how MESIC is understood: the value 2 is February for a
// monthly payer and the second quarter for a quarterly one.
bool Quarterly() { return shell::InstallationRecord().CtvrtletniZO != 0; }

// Short names for the four formatters. They are function pointers, which carry no default
// arguments, so each call through them has to pass every argument.
const auto Amount = FormPictureAmount;
const auto Whole = FormPictureWhole;
const auto Text = FormPictureText;
const auto Date = FormPictureDate;

template <size_t N, size_t M>
void CutInto(TStr<N>& target, const TStr<M>& source) {
  // Keeps the first N characters: with N = 10, a text of 12 characters loses its last two. A
  // shorter text is taken whole.
  target = source.view().substr(0, std::min(N, source.view().size()));
}
template <size_t N>
void CutInto(TStr<N>& target, const std::string& source) {
  target = std::string_view(source).substr(0, std::min(N, source.size()));
}
template <size_t N>
void CutInto(std::string& target, const TStr<N>& source) {
  // Trailing spaces are dropped on the way to a std::string, so a field of nothing but blanks
  // becomes an empty text. Leading and inner spaces stay.
  std::string t(source.view());
  while (!t.empty() && t.back() == ' ') t.pop_back();
  target = t;
}

// The shared fields of a return (both generations) a print may name, by
// the name itself; "" when the name is not among them.
template <typename R>
bool SharedValue(const R& r, std::string_view name, std::string_view picture, std::string& value) {
  // Both record types name these members alike, so one template serves them both. When it returns
  // false, value is untouched and the caller goes on to the names of its own generation.
  struct TDate {
    const char* name;
    int32_t value;
  };
  const TDate dates[] = {{"DATMDUVOD", r.DAT_DUVOD},   {"DATMZPRAC", r.DAT_ZPRAC},   {"DATMODESL", r.DAT_ODESL},
                         {"DATMUHRADY", r.DAT_UHRADY}, {"DATMPRIKAZ", r.DAT_PRIKAZ}, {"DATMSTORN", r.DAT_STORNO}};
  for (const TDate& d : dates)
    if (name == d.name) {
      value = Date(d.value, picture);
      return true;
    }
  struct TText {
    const char* name;
    std::string_view value;
  };
  // The views point into the record itself, which is enough because they are used only during this
  // call.
  const TText texts[] = {{"POZNAMKA", r.POZN.view()},         {"DIC", r.DIC.view()},
                         {"FINURAD", r.FINURAD.view()},       {"OBCHJMENO1", r.OBCHJMENO1.view()},
                         {"OBCHJMENO2", r.OBCHJMENO2.view()}, {"OBCHJMENO3", r.OBCHJMENO3.view()},
                         {"PRIJMENI", r.PRIJMENI.view()},     {"JMENO", r.JMENO.view()},
                         {"TITUL", r.TITUL.view()},           {"HLCINNOST1", r.HLCINNOST1.view()},
                         {"HLCINNOST2", r.HLCINNOST2.view()}, {"PPRIJMENI", r.PPRIJMENI.view()},
                         {"PJMENO", r.PJMENO.view()},         {"PPOSTAVENI", r.PPOSTAVENI.view()}};
  for (const TText& t : texts)
    if (name == t.name) {
      value = Text(t.value, picture);
      return true;
    }
  // The dates and texts have returned by now; what is left are the numbers and the name of the
  // return type. The name O gives MESIC as stored, be it a month or a quarter.
  if (name == "TYP") value = Text(VatReturnTypeName(r.TYP), picture);
  else if (name == "P") value = Whole(r.PORADI, picture, "##");
  else if (name == "O") value = Whole(r.MESIC, picture, "##");
  else if (name == "ROK") value = Whole(r.ROK, picture, "####");
  else return false;
  return true;
}

// The text words both generations share.
template <typename R>
bool SharedWord(const R& r, const TVatReturnSettings& s, std::string_view word, std::string_view picture,
                std::string& value) {
  // RP, OP and DP tick the return types 0, 1 and 2, so at most one of them is marked. Of MS and CT
  // only the one matching the payer kind shows the number and the other prints a single space: a
  // quarterly payer with MESIC 2 gets a blank month and quarter 2.
  if (word == "TEXTOBD") value = VatReturnPeriodKindText();
  else if (word == "RP") value = CheckMarkText(s, r.TYP == 0);
  else if (word == "OP") value = CheckMarkText(s, r.TYP == 1);
  else if (word == "DP") value = CheckMarkText(s, r.TYP == 2);
  else if (word == "MS") value = Quarterly() ? " " : Whole(r.MESIC, picture, "##");
  else if (word == "CT") value = Quarterly() ? Whole(r.MESIC, picture, "##") : " ";
  else return false;
  return true;
}

std::string Percent(double v, std::string_view picture) { return Amount(v, picture, "##.##%"); }

bool PdphValue(const TVatReturnPdph& r, const TVatReturnSettings& s, std::string_view name, std::string_view picture,
               std::string& value) {
  // The order of the tests matters: cells and rates are settled by number, the remaining names by
  // text, and the words come last. The result is false only for a name that is in neither list.
  const int number = VatFormNameNumber(TVatGeneration::Pdph, name);
  if (number >= 1 && number <= kPdphCells) {
    // Cell 38 gets four decimals by default, the other cells print as whole numbers. A picture
    // given in the form overrides both.
    value = Amount(CellValue(r, number), picture, number == 38 ? "#.####" : "##########");
    return true;
  }
  if (number >= pdph::kFirstRate && number <= pdph::kLastRate) {
    value = Percent(s.ComputedRates[size_t(number - pdph::kFirstRate)], picture);
    return true;
  }
  // A known name always returns true, even when it prints nothing, so the caller can tell an empty
  // value from an unknown name.
  if (number >= 0) {
    if (SharedValue(r, name, picture, value)) return true;
    if (name == "ADRESA") value = Text(r.ADRESA.view(), picture);
    else if (name == "NE") value = CheckMarkText(s, r.ZADNEPLNE != 0);
    else if (name == "ZS") value = CheckMarkText(s, s.ZakazVstupu);
    else if (name == "SP") value = CheckMarkText(s, s.SoucetPriz);
    else if (name == "ODCH") value = Percent(s.OdchylkaDph, picture);
    else value.clear();  // EU, VA, VN and the payment template print nothing
    return true;
  }
  if (VatFormTextWordNumber(TVatGeneration::Pdph, name) < 0) return false;
  if (SharedWord(r, s, name, picture, value)) return true;
  // The shared words are gone by now, so only EA and EN get here. EA is ticked for PLNENI_EU equal
  // to 1 and EN for 0; with any other value neither is.
  value = CheckMarkText(s, name == "EA" ? r.PLNENI_EU == 1 : r.PLNENI_EU == 0);
  return true;
}

bool Dph2Value(const TVatReturnDph2& r, const TVatReturnSettings& s, std::string_view name, std::string_view picture,
               std::string& value) {
  const int number = VatFormNameNumber(TVatGeneration::Dph2, name);
  if (number >= 1 && number <= kDph2Cells) {
    value = Amount(CellValue(r, number), picture, IsFourDecimalCell(number) ? "#.####" : "##########");
    return true;
  }
  if (number >= 0) {
    // The single rate of this generation sits in element 0 of ComputedRates, the element the first
    // generation prints as R302K.
    if (number == dph2::kRate) value = Percent(s.ComputedRates[0], picture);
    else if (SharedValue(r, name, picture, value)) return true;
    else if (name == "XDIC") value = Text(r.DIC.view(), picture);
    else if (name == "DICZASTUP") value = Text(r.DICZASTUP.view(), picture);
    else if (name == "XOBEC") value = Text(r.XOBEC.view(), picture);
    else if (name == "XPSC") value = Text(r.XPSC.view(), picture);
    else if (name == "XTELEFON") value = Text(r.XTELEFON.view(), picture);
    else if (name == "XULICE") value = Text(r.XULICE.view(), picture);
    else if (name == "XFAX") value = Text(r.XFAX.view(), picture);
    else if (name == "XOKRES") value = Text(r.XOKRES.view(), picture);
    else if (name == "XSTAT") value = Text(r.XSTAT.view(), picture);
    else if (name == "HSESTAVIL") value = Text(r.HSESTAVIL.view(), picture);
    else if (name == "HTELEFON") value = Text(r.HTELEFON.view(), picture);
    else if (name == "NE") value = CheckMarkText(s, r.ZADNEPLNE != 0);
    else if (name == "ZS") value = CheckMarkText(s, s.ZakazVstupu);
    else if (name == "SP") value = CheckMarkText(s, s.SoucetPriz);
    else if (name == "ODCH") value = Percent(s.OdchylkaDph, picture);
    else value.clear();  // TYPSUBJ, ADRESA, KOEFZ, VA, VN and the payment template print nothing
    return true;
  }
  if (VatFormTextWordNumber(TVatGeneration::Dph2, name) < 0) return false;
  if (SharedWord(r, s, name, picture, value)) return true;
  // PD, IO and ND stand for the kinds 0, 1 and 2, and the remaining word, DZ, for 3. These are the
  // numbers of VatSubjectTypeName, not the positions in the word list, where ND comes before IO.
  const uint8_t kind = name == "PD" ? 0 : name == "IO" ? 1 : name == "ND" ? 2 : 3;
  value = CheckMarkText(s, r.TYPSUBJ == kind);
  return true;
}

template <typename R>
void InitShared(R& r, TVatReturnSettings& s) {
  // Clears the whole record, so this must run before anything else is filled in.
  r = R{};
  r.PORADI = 1;
  r.DAT_ZPRAC = common::WorkingDate();
  const std::string& period = common::PeriodSettings.ucetniObdobi;
  const int month = common::PeriodMonth(period);
  // Maps months to quarters: 1 to 3 give 1, 4 gives 2 and 12 gives 4. Month 0 gives (0 + 2) / 3 =
  // 0, so a missing period stays 0 for both kinds of payer.
  r.MESIC = uint8_t(Quarterly() ? (month + 2) / 3 : month);
  r.ROK = uint16_t(common::YearOfPeriod(period));
  // The note is made from ROK and MESIC, so both must be set first. For a quarterly payer the
  // number after the dash is the quarter.
  std::string note =
      std::string("Přiznání k DPH za "_kam) + std::to_string(r.ROK) + "-" + common::IntToText2ZeroPad(r.MESIC);
  r.POZN = note;
  // Starting a new return also withdraws a pending save of the settings, which is why the settings
  // are not passed as const.
  s.SavePending = false;
}

}  // namespace

const std::vector<std::pair<std::string, int>>& VatFormNames(TVatGeneration g) {
  // Both lists are built at the first call, whichever generation is asked for, and the returned
  // reference stays valid until the program ends.
  static const TNames first = PdphNames(), second = Dph2Names();
  return g == TVatGeneration::Pdph ? first : second;
}

const std::vector<std::pair<std::string, int>>& VatFormTextWords(TVatGeneration g) {
  static const TNames first = Words({"TEXTOBD", "RP", "OP", "DP", "MS", "CT", "EA", "EN"});
  // The first six words of the other list and the ones here differ in position: MS is 4 there but
  // 8 here. A word number therefore has a meaning only together with its generation.
  static const TNames second = Words({"TEXTOBD", "RP", "OP", "DP", "PD", "ND", "IO", "DZ", "MS", "CT"});
  return g == TVatGeneration::Pdph ? first : second;
}

bool BuildVatFormNameTable(common::TStringHashTable& table, TVatGeneration g) { return Build(table, VatFormNames(g)); }
bool BuildVatFormTextTable(common::TStringHashTable& table, TVatGeneration g) {
  return Build(table, VatFormTextWords(g));
}

int VatFormNameNumber(TVatGeneration g, std::string_view name) { return Find(VatFormNames(g), name); }
int VatFormTextWordNumber(TVatGeneration g, std::string_view word) { return Find(VatFormTextWords(g), word); }

bool IsFourDecimalCell(int cell) { return cell == 80 || cell == 82; }
// Not the opposite of the document test below: cell 76 passes both, while 74, 75 and 93 pass
// neither. A change to one list does not carry over to the other.
bool IsComputedCell(int cell) {
  return cell == 67 || cell == 68 || cell == 76 || cell == 81 || cell == 83 || (cell >= 88 && cell <= 92);
}
bool IsDocumentCell(int cell) {
  // Everything not excluded below counts as a document cell, so the range has to be checked first;
  // otherwise -1 or 97 would pass.
  if (cell < 0 || cell > 96) return false;
  return !(cell == 67 || cell == 68 || cell == 74 || cell == 75 || (cell >= 80 && cell <= 83) ||
           (cell >= 88 && cell <= 93));
}
bool IsSumCellPdph(int cell) {
  // The range 56 to 59 covers the four cells that VatReturnTotals reads for this generation.
  return cell == 8 || cell == 18 || (cell >= 37 && cell <= 39) || (cell >= 56 && cell <= 59);
}

std::string VatSubjectTypeName(uint8_t type) {
  switch (type) {
    case 0: return std::string("plátce daně"_kam);
    case 1: return std::string("identifikovaná osoba"_kam);
    case 2: return std::string("neplátce daně"_kam);
    case 3: return std::string("daňový zástupce"_kam);
    default: return "?";
  }
}

uint8_t StepChoice(uint8_t value, int select, uint8_t last) {
  // Steps round the values 0 to last. With last = 3, a step forward from 3 gives 0 and a step back
  // from 0 gives 3. A value beyond the range, say 7, goes to 0 or to 3 in the same way, but with
  // select 0 it is returned as it is.
  if (select > 0) return value >= last ? 0 : uint8_t(value + 1);
  if (select < 0) return value == 0 || value > last ? last : uint8_t(value - 1);
  return value;
}

std::string VatReturnPeriodKindText() {
  // The three spaces in front of the shorter word make both texts eight characters long, so what
  // follows them in a form stays in its column.
  return Quarterly() ? std::string("Čvrtletí"_kam) : std::string("   Měsíc"_kam);
}

std::string CheckMarkText(const TVatReturnSettings& s, bool condition) { return condition ? s.VyberAno : s.VyberNe; }

bool VatPrintValue(TVatGeneration g, const uint8_t* record, const TVatReturnSettings& s, std::string_view name,
                   std::string_view picture, std::string& value) {
  // Cleared first, so an unknown name leaves an empty value behind and not the one from the
  // previous call.
  value.clear();
  // The limit of 20 includes the leading character removed below, so at most 19 characters of the
  // name itself are compared.
  if (name.size() > 20) name = name.substr(0, 20);
  // Must stay ahead of substr(1), which throws on an empty view.
  if (name.empty()) return false;
  // Drops the first character without looking at it and raises the rest to upper case: "@rok" is
  // searched as "ROK".
  const std::string upper = common::KamUpCaseText(name.substr(1));
  // The generation alone decides how the bytes are read, and nothing checks it here. The record
  // must really hold a return of that generation, or the fields come from the wrong places.
  if (g == TVatGeneration::Pdph)
    return PdphValue(*reinterpret_cast<const TVatReturnPdph*>(record), s, upper, picture, value);
  return Dph2Value(*reinterpret_cast<const TVatReturnDph2*>(record), s, upper, picture, value);
}

namespace {

// The taxpayer fields both generations keep, in one direction or the other.
template <typename R>
void SharedTaxpayerTo(R& r, const TVatReturnSettings& s) {
  // A text longer than its record field is cut here. Copying it back with SharedTaxpayerFrom then
  // puts the shortened text into the settings.
  CutInto(r.DIC, s.Dic);
  CutInto(r.FINURAD, s.FinUrad);
  CutInto(r.OBCHJMENO1, s.ObchJmeno1);
  CutInto(r.OBCHJMENO2, s.ObchJmeno2);
  CutInto(r.OBCHJMENO3, s.ObchJmeno3);
  CutInto(r.PRIJMENI, s.Prijmeni);
  CutInto(r.JMENO, s.Jmeno);
  CutInto(r.TITUL, s.Titul);
  CutInto(r.HLCINNOST1, s.HlCinnost1);
  CutInto(r.HLCINNOST2, s.HlCinnost2);
  CutInto(r.PPRIJMENI, s.PPrijmeni);
  CutInto(r.PJMENO, s.PJmeno);
  CutInto(r.PPOSTAVENI, s.PPostaveni);
}

template <typename R>
void SharedTaxpayerFrom(const R& r, TVatReturnSettings& s) {
  CutInto(s.Dic, r.DIC);
  CutInto(s.FinUrad, r.FINURAD);
  CutInto(s.ObchJmeno1, r.OBCHJMENO1);
  CutInto(s.ObchJmeno2, r.OBCHJMENO2);
  CutInto(s.ObchJmeno3, r.OBCHJMENO3);
  CutInto(s.Prijmeni, r.PRIJMENI);
  CutInto(s.Jmeno, r.JMENO);
  CutInto(s.Titul, r.TITUL);
  CutInto(s.HlCinnost1, r.HLCINNOST1);
  CutInto(s.HlCinnost2, r.HLCINNOST2);
  CutInto(s.PPrijmeni, r.PPRIJMENI);
  CutInto(s.PJmeno, r.PJMENO);
  CutInto(s.PPostaveni, r.PPOSTAVENI);
}

}  // namespace

void CopyTaxpayerToRecordPdph(TVatReturnPdph& r, const TVatReturnSettings& s) {
  SharedTaxpayerTo(r, s);
  CutInto(r.ADRESA, s.Adresa);
  // Comes after the last field has been copied, so that it works on the complete record.
  NormalizeVatReturnPdph(r);
}

void CopyTaxpayerFromRecordPdph(const TVatReturnPdph& r, TVatReturnSettings& s) {
  SharedTaxpayerFrom(r, s);
  CutInto(s.Adresa, r.ADRESA);
}

void LoadTaxpayerDefaults(TVatReturnDph2& r, const TVatReturnSettings& s) {
  SharedTaxpayerTo(r, s);
  // The subject kind, the representative's number and the split address exist only in this
  // generation; the first one keeps a single ADRESA instead.
  r.TYPSUBJ = s.TypSubj;
  CutInto(r.DICZASTUP, s.DicZastup);
  CutInto(r.XOBEC, s.Obec);
  CutInto(r.XPSC, s.Psc);
  CutInto(r.XTELEFON, s.Telefon);
  CutInto(r.XULICE, s.Ulice);
  CutInto(r.XFAX, s.Fax);
  CutInto(r.XOKRES, s.Okres);
  CutInto(r.XSTAT, s.Stat);
  CutInto(r.HSESTAVIL, s.HSestavil);
  CutInto(r.HTELEFON, s.HTelefon);
  NormalizeVatReturnDph2(r);
}

// The reverse of LoadTaxpayerDefaults, field for field; a field added to one belongs in the other
// as well. Only the settings in memory change here, and SavePending is not raised.
void SaveTaxpayerDefaults(const TVatReturnDph2& r, TVatReturnSettings& s) {
  SharedTaxpayerFrom(r, s);
  s.TypSubj = r.TYPSUBJ;
  CutInto(s.DicZastup, r.DICZASTUP);
  CutInto(s.Obec, r.XOBEC);
  CutInto(s.Psc, r.XPSC);
  CutInto(s.Telefon, r.XTELEFON);
  CutInto(s.Ulice, r.XULICE);
  CutInto(s.Fax, r.XFAX);
  CutInto(s.Okres, r.XOKRES);
  CutInto(s.Stat, r.XSTAT);
  CutInto(s.HSestavil, r.HSESTAVIL);
  CutInto(s.HTelefon, r.HTELEFON);
}

void InitVatReturnPdph(TVatReturnPdph& r, TVatReturnSettings& s) {
  // InitShared has to be first because it clears the record; after the taxpayer copy it would wipe
  // that data out.
  InitShared(r, s);
  CopyTaxpayerToRecordPdph(r, s);
}

void InitVatReturnDph2(TVatReturnDph2& r, TVatReturnSettings& s) {
  InitShared(r, s);
  LoadTaxpayerDefaults(r, s);
  // The coefficient from the settings is preset only when the return has a period; with MESIC 0
  // the cell keeps the zero of a new record.
  if (r.MESIC != 0) Cell(r, Dph2CellNumber("R550B")) = s.KoefZal;
}

TVatReturnTotals VatReturnTotals(TVatGeneration g, const uint8_t* record) {
  TVatReturnTotals t;
  if (g == TVatGeneration::Pdph) {
    const auto& r = *reinterpret_cast<const TVatReturnPdph*>(record);
    // Filled by position, and the last two cells are deliberately not in ascending order: 59 comes
    // before 58. The other generation pairs with it as 56 to 89, 57 to 88, 59 to 91 and 58 to 90.
    t = {CellValue(r, 56), CellValue(r, 57), CellValue(r, 59), CellValue(r, 58)};
  } else {
    const auto& r = *reinterpret_cast<const TVatReturnDph2*>(record);
    t = {CellValue(r, 89), CellValue(r, 88), CellValue(r, 91), CellValue(r, 90)};
  }
  return t;
}

int32_t VatReturnPeriodEndDate(int year, uint8_t period, bool quarterly) {
  // A quarter is turned into its last month, so quarter 2 gives June. Period 0 is taken as
  // December, and anything past the year, such as quarter 5 with month 15, is held at December
  // too.
  int month = quarterly ? 3 * period : period;
  if (month < 1) month = 12;
  if (month > 12) month = 12;
  // December is handled apart because the general way below would need a month 13.
  if (month == 12) return common::DMYToDate(31, 12, int16_t(year));
  // The last day is the day before the first of the next month, which gets leap years right:
  // February 2004 is 1 March less one day, 29 February.
  return common::DMYToDate(1, int16_t(month + 1), int16_t(year)) - 1;
}

}  // namespace orb::vat
