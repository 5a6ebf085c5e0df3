/*
 * Turns the text of a posting form into typed assignments: a line is split into identifier and
 * value, the identifier is looked up in a table, and the value is checked by the rule of its kind.
 * The table gives for each name its class, its kind and the byte offset of its field in one of
 * four records, so a loader can store values without code per variable. The checks answer with an
 * empty text for an accepted value or with the message of a refusal.
 */
#include "closing/core/posting_form_language.h"

#include <cstddef>
#include <cstdlib>
#include <map>

#include "base/kamenicky.h"
#include "records/closing/posting_form_records.h"
#include "records/codelists/account_set_expr.h"
#include "print/core/expr_evaluator.h"

namespace orb::closing {
namespace {

std::string S(std::string_view kam) { return std::string(kam); }

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
std::string UpperText(std::string_view t) {
  std::string u(t);
  for (char& c : u) c = Upper(c);
  return u;
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Bytes up to the blank go, tabs and other control characters included. The unsigned cast matters:
// where char is signed, accented Kamenický bytes would be negative and be trimmed as blanks.
std::string_view Trim(std::string_view t) {
  while (!t.empty() && static_cast<unsigned char>(t.front()) <= ' ') t.remove_prefix(1);
  while (!t.empty() && static_cast<unsigned char>(t.back()) <= ' ') t.remove_suffix(1);
  return t;
}

// The order is that of the set arrays in the records: AddSets turns the index of a name into the
// offset of its text, so a swapped pair would store sets under the wrong dimension.
constexpr std::string_view kDimensionNames[kFormDimensions] = {"STRED", "VYKON", "ZAKAZ", "STROJ", "POZEM", "OJ2"};

using TVariableMap = std::map<std::string, TFormVariable, std::less<>>;

// emplace keeps an entry that is already there, so a second registration of one name would be
// dropped without notice. Offset and capacity are narrowed to 16 and 8 bits.
void Add(TVariableMap& m, std::string name, TFormClass cls, bool g1, TFormValueKind kind, TFormTarget target,
         size_t offset, size_t capacity = 0) {
  TFormVariable v;
  v.name = name;
  v.cls = cls;
  v.tableG1 = g1;
  v.kind = kind;
  v.target = target;
  v.offset = uint16_t(offset);
  v.capacity = uint8_t(capacity);
  m.emplace(std::move(name), std::move(v));
}

// Six set variables, one per dimension: prefix + dimension + suffix, at
// consecutive texts of 128 from offset.
void AddSets(TVariableMap& m, std::string_view prefix, std::string_view suffix, TFormClass cls, TFormTarget target,
             size_t offset) {
  for (int d = 0; d < kFormDimensions; ++d)
    Add(m, std::string(prefix) + std::string(kDimensionNames[d]) + std::string(suffix), cls, false, vkSet, target,
        offset + size_t(d) * sizeof(TFormSet), 128);
}

// The kind and capacity given here must agree with the layout of the member named in offsetof,
// because the loader writes through a byte pointer where the compiler checks nothing.
TVariableMap BuildVariables() {
  TVariableMap m;
  const char* sections[] = {"ZACATEK", "VSTUP", "VYSTUP", "KONEC"};
  // The numbers run from 1 in the order of fsZacatek to fsKonec, leaving 0 for no section.
  for (uint8_t i = 0; i < 4; ++i) {
    TFormVariable v;
    v.name = sections[i];
    v.cls = fcSection;
    v.kind = vkSection;
    v.section = uint8_t(i + 1);
    m.emplace(v.name, v);
  }
  using G = TPostingFormGlobals;
  using L = TPostingLoadGlobals;
  using I = TInputDefinition;
  using O = TOutputDefinition;
  // Table G1.
  Add(m, "GTYPZPRAC", fcGlobal, true, vkFormMode, ftGlobals, offsetof(G, GTYPZPRAC));
  Add(m, "GITYPZPRAC", fcGlobal, true, vkInputMode, ftLoad, offsetof(L, GITYPZPRAC));
  Add(m, "GSTOPZPRAC", fcGlobal, true, vkSwitch, ftGlobals, offsetof(G, GSTOPZPRAC));
  Add(m, "GPOPIS", fcGlobal, true, vkDetail, ftGlobals, offsetof(G, GPOPIS));
  Add(m, "GTEXT", fcGlobal, true, vkText, ftLoad, offsetof(L, GTEXT), 50);
  Add(m, "GDOKLAD", fcGlobal, true, vkDocument, ftLoad, offsetof(L, GDOKLAD), 6);
  Add(m, "GITYP", fcGlobal, true, vkType, ftLoad, offsetof(L, GITYP), 3);
  Add(m, "GOTYP", fcGlobal, true, vkType, ftLoad, offsetof(L, GOTYP), 3);
  Add(m, "GKOEF", fcGlobal, true, vkCoefficient, ftLoad, offsetof(L, GKOEF));
  // The strides count the length byte before each text: 128 + 1 for a set and 100 + 1 for a
  // method. GP3 thus lies 2 * 129 = 258 bytes behind GP1, and GM3 2 * 101 = 202 bytes behind GM1.
  for (int k = 0; k < 10; ++k) {
    Add(m, "GP" + std::to_string(k + 1), fcGlobal, true, vkSet, ftLoad, offsetof(L, GP) + size_t(k) * 129, 128);
    Add(m, "GM" + std::to_string(k + 1), fcGlobal, true, vkMethod, ftGlobals, offsetof(G, GM) + size_t(k) * 101, 100);
  }
  Add(m, "GIMETN", fcGlobal, true, vkMethodNumber, ftGlobals, offsetof(G, GIMETN));
  Add(m, "GIMETZ", fcGlobal, true, vkMethodNumber, ftGlobals, offsetof(G, GIMETZ));
  Add(m, "GOMETN", fcGlobal, true, vkMethodNumber, ftGlobals, offsetof(G, GOMETN));
  Add(m, "GOMETZ", fcGlobal, true, vkMethodNumber, ftGlobals, offsetof(G, GOMETZ));
  Add(m, "GIUCTOVAT", fcGlobal, true, vkSide, ftLoad, offsetof(L, GIUCTOVAT));
  Add(m, "GIMINUSN", fcGlobal, true, vkSwitch, ftLoad, offsetof(L, GIMINUSN));
  Add(m, "GIOTOCSTRANU", fcGlobal, true, vkSwitch, ftLoad, offsetof(L, GIOTOCSTRANU));
  // Table G2.
  AddSets(m, "GI", "X", fcGlobal, ftLoad, offsetof(L, GIX));
  AddSets(m, "GO", "X", fcGlobal, ftLoad, offsetof(L, GOX));
  Add(m, "GOPODMB", fcGlobal, false, vkCondition, ftLoad, offsetof(L, GOPODMB), 128);
  AddSets(m, "GO", "B", fcGlobal, ftLoad, offsetof(L, GOB));
  Add(m, "GIPODMB", fcGlobal, false, vkCondition, ftLoad, offsetof(L, GIPODMB), 128);
  AddSets(m, "GI", "B", fcGlobal, ftLoad, offsetof(L, GIB));
  // Tables I1 and I2.
  Add(m, "IPODM", fcInput, false, vkCondition, ftInput, offsetof(I, IPODM), 128);
  AddSets(m, "I", "", fcInput, ftInput, offsetof(I, F));
  Add(m, "ISUAUF", fcInput, false, vkSet, ftInput, offsetof(I, ISUAUF), 128);
  Add(m, "ISUAUR", fcInput, false, vkAccount, ftInput, offsetof(I, ISUAUR), 6);
  Add(m, "ISUAUS", fcInput, false, vkAccount, ftInput, offsetof(I, ISUAUS), 6);
  Add(m, "ITEXT", fcInput, false, vkText, ftInput, offsetof(I, ITEXT), 50);
  Add(m, "IDOKLAD", fcInput, false, vkDocument, ftInput, offsetof(I, IDOKLAD), 6);
  Add(m, "ITYP", fcInput, false, vkType, ftInput, offsetof(I, ITYP), 3);
  Add(m, "IMETN", fcInput, false, vkMethodNumber, ftInput, offsetof(I, IMETN));
  Add(m, "IMETZ", fcInput, false, vkMethodNumber, ftInput, offsetof(I, IMETZ));
  AddSets(m, "I", "X", fcInput, ftInput, offsetof(I, X));
  Add(m, "IPODMB", fcInput, false, vkCondition, ftInput, offsetof(I, IPODMB), 128);
  AddSets(m, "I", "B", fcInput, ftInput, offsetof(I, B));
  Add(m, "IPODMU", fcInput, false, vkCondition, ftInput, offsetof(I, IPODMU), 128);
  AddSets(m, "I", "U", fcInput, ftInput, offsetof(I, U));
  Add(m, "IPODMS", fcInput, false, vkCondition, ftInput, offsetof(I, IPODMS), 128);
  AddSets(m, "I", "S", fcInput, ftInput, offsetof(I, S));
  Add(m, "ISUAUPS", fcInput, false, vkAccount, ftInput, offsetof(I, ISUAUPS), 6);
  Add(m, "ISUAU1XU", fcInput, false, vkAccount, ftInput, offsetof(I, ISUAU1XU), 6);
  Add(m, "ISUAU1YU", fcInput, false, vkAccount, ftInput, offsetof(I, ISUAU1YU), 6);
  Add(m, "ISUAU2XU", fcInput, false, vkAccount, ftInput, offsetof(I, ISUAU2XU), 6);
  Add(m, "ISUAU2YU", fcInput, false, vkAccount, ftInput, offsetof(I, ISUAU2YU), 6);
  // Unlike GKOEF and OKOEF, this coefficient is kept as expression text of up to 128 characters
  // and gets no range check.
  Add(m, "IKOEF", fcInput, false, vkCondition, ftInput, offsetof(I, IKOEF), 128);
  Add(m, "ITYPZPRAC", fcInput, false, vkInputMode, ftInput, offsetof(I, ITYPZPRAC));
  Add(m, "IUCTOVAT", fcInput, false, vkSide, ftInput, offsetof(I, IUCTOVAT));
  Add(m, "IMINUSN", fcInput, false, vkSwitch, ftInput, offsetof(I, IMINUSN));
  Add(m, "IOTOCSTRANU", fcInput, false, vkSwitch, ftInput, offsetof(I, IOTOCSTRANU));
  // Table O.
  Add(m, "OPODMB", fcOutput, false, vkCondition, ftOutput, offsetof(O, OPODMB), 128);
  AddSets(m, "O", "B", fcOutput, ftOutput, offsetof(O, B));
  AddSets(m, "O", "X", fcOutput, ftOutput, offsetof(O, X));
  AddSets(m, "O", "", fcOutput, ftOutput, offsetof(O, F));
  Add(m, "OSUAUF", fcOutput, false, vkSet, ftOutput, offsetof(O, OSUAUF), 128);
  Add(m, "OKOEF", fcOutput, false, vkCoefficient, ftOutput, offsetof(O, OKOEF));
  Add(m, "OTEXT", fcOutput, false, vkText, ftOutput, offsetof(O, OTEXT), 50);
  Add(m, "ODOKLAD", fcOutput, false, vkDocument, ftOutput, offsetof(O, ODOKLAD), 6);
  Add(m, "OTYP", fcOutput, false, vkType, ftOutput, offsetof(O, OTYP), 3);
  Add(m, "OMETN", fcOutput, false, vkMethodNumber, ftOutput, offsetof(O, OMETN));
  Add(m, "OMETZ", fcOutput, false, vkMethodNumber, ftOutput, offsetof(O, OMETZ));
  return m;
}

// Built at the first call and not changed afterwards, so the pointers FindFormVariable hands out
// into the map stay valid.
const TVariableMap& Variables() {
  static const TVariableMap m = BuildVariables();
  return m;
}

}  // namespace

bool SplitFormLine(std::string_view line, std::string& identifier, std::string& value) {
  identifier.clear();
  value.clear();
  std::string_view t = Trim(line);
  if (t.empty() || t.find_first_of("@[") == std::string_view::npos) return false;
  // A semicolon ends the statement wherever it stands, inside a text value too. Cutting before the
  // first character is judged makes a line that starts with a semicolon hold no statement.
  if (const size_t c = t.find(';'); c != std::string_view::npos) t = t.substr(0, c);
  if (t.empty()) return false;
  // The identifier is trimmed and cut to 30 characters.
  auto take = [&identifier](std::string_view name) { identifier = std::string(Trim(Trim(name).substr(0, 30))); };
  // Text after the closing bracket is ignored. Empty brackets answer true with an empty
  // identifier, which the caller has to skip.
  if (t.front() == '[') {
    const size_t close = t.find(']');
    if (close == std::string_view::npos) return false;
    take(t.substr(1, close - 1));
    return true;
  }
  if (t.front() != '@') return false;
  const size_t blank = t.find(' ');
  if (blank == std::string_view::npos) return false;
  // The first "=" of the statement goes: after the blank, or right after
  // the name ("@GTEXT= text" assigns as "@GTEXT = text" does).
  std::string head(t.substr(1, blank - 1));
  // Only one equals sign goes, so a comparison in the value survives: "@IPODM = A=1" gives IPODM
  // and "A=1".
  std::string rest(t.substr(blank + 1));
  if (const size_t eq = head.find('='); eq != std::string::npos) head.erase(eq, 1);
  else if (const size_t eq2 = rest.find('='); eq2 != std::string::npos) rest.erase(eq2, 1);
  take(head);
  value = std::string(Trim(rest));
  return true;
}

const TFormVariable* FindFormVariable(std::string_view identifier) {
  const TVariableMap& m = Variables();
  const auto it = m.find(UpperText(Trim(identifier)));
  return it == m.end() ? nullptr : &it->second;
}

int ParseSwitchWord(std::string_view value) {
  const std::string u = UpperText(Trim(value));
  if (u == "ZAPNUTO" || u == "ZAP" || u == "ANO" || u == "1") return 1;
  if (u == "VYPNUTO" || u == "VYP" || u == "NE" || u == "0") return 0;
  return -1;
}

// number is written while digits are read, so "12a" fails with 12 left in it; use it only after
// true. At most nine digits keep the sum within a 32-bit long, and a sign is refused as a
// non-digit.
bool ParseWholeNumber(std::string_view value, long& number) {
  const std::string_view t = Trim(value);
  if (t.empty() || t.size() > 9) return false;
  number = 0;
  for (char c : t) {
    if (!IsDigit(c)) return false;
    number = number * 10 + (c - '0');
  }
  return true;
}

bool ParseFormReal(std::string_view value, double& number) {
  std::string t(Trim(value));
  for (char& c : t)
    if (c == ',') c = '.';
  // The character filter keeps out exponents, hexadecimal, INF and NAN, which strtod would take.
  // What passes it but is no number, such as "1.2.3" or a lone "-", is caught below because strtod
  // stops before the end.
  if (t.empty() || t.find_first_not_of("+-.0123456789") != std::string::npos) return false;
  char* end = nullptr;
  number = std::strtod(t.c_str(), &end);
  return end != nullptr && *end == '\0';
}

std::string CheckAccountValue(std::string_view value) {
  if (value.empty()) return S("Chybí číslo účtu"_kam);
  if (value.size() != 6) return S("Číslo účtu musí být uvedeno na 6 míst"_kam);
  long n = 0;
  // The size is compared again after trimming, so " 12345" is refused though it has six
  // characters. The lower bound works on the number: "000999" fails and "001000" passes.
  if (!ParseWholeNumber(value, n) || Trim(value).size() != 6 || n < 1000 || n > 999999)
    return S("Číslo účtu mimo povolený rozsah <001000..999999>"_kam);
  return {};
}

// Both ends of the range are allowed. Zero is refused, which leaves a stored 0 free to mean that
// no coefficient was given. coefficient may hold the refused number after a failure.
std::string CheckCoefficientValue(std::string_view value, double& coefficient) {
  if (!ParseFormReal(value, coefficient) || coefficient < 0.001 || coefficient > 999)
    return S("Koeficient mimo povolený rozsah <0,001..999>"_kam);
  return {};
}

// out receives the number without leading zeros, "0042" as "42", and stays untouched on refusal.
// The upper bound keeps it within the six characters of the document fields.
std::string CheckDocumentValue(std::string_view value, std::string& out) {
  long n = 0;
  if (!ParseWholeNumber(value, n) || n < 1 || n > 999999)
    return S("Číslo dokladu mimo povolený rozsah <1..999999>"_kam);
  out = std::to_string(n);
  return {};
}

// The expression is tried out with fixed arguments and only the status counts: anything other than
// scOk refuses the value, while position and length are dropped.
std::string CheckSetValue(std::string_view value) {
  std::string t(Trim(value));
  int position = 0, length = 1;
  if (codelists::MatchesSetCondition(t, "0", "999999", 0, position, length, "?", false) != codelists::scOk)
    return S("Chyba v definici množiny."_kam);
  return {};
}

// The limit equals the capacity of GTEXT, ITEXT and OTEXT in the table. It stands again as text in
// the message, so these places have to change together.
std::string CheckTextValue(std::string_view value) {
  if (value.size() <= 50) return {};
  return S("Příliš dlouhý popis. Délka je ["_kam) + std::to_string(value.size()) + S("] znaků, maximum je ["_kam) +
         "50].";
}

// One or two letters are all that MergePostingType can place.
std::string CheckTypeValue(std::string_view value) {
  if (value.size() >= 1 && value.size() <= 2) return {};
  return S("Délka ["_kam) + std::to_string(value.size()) + S("], je mimo povolený rozsah <1..2>"_kam);
}

std::string CheckDetailValue(std::string_view value, uint8_t& detail) {
  long n = 0;
  if (ParseWholeNumber(value, n) && n >= 1 && n <= 3) {
    detail = uint8_t(n);
    return {};
  }
  return S("Hodnota ["_kam) + std::string(Trim(value)) + S("] je mimo povolený rozsah <1..3>"_kam);
}

std::string CheckMethodValue(std::string_view value) {
  // A method is kept in 100 characters: a longer one is refused rather
  // than cut into another expression.
  if (std::string m = CheckValueLength(value, 100); !m.empty()) return m;
  // The method is evaluated once with every value at 1, only to learn whether the evaluator
  // accepts it; the result itself is dropped.
  print::TExpressionValues ones;
  ones.fill(1.0);
  print::SetExpressionCell("", 1);
  double result = 0;
  if (print::EvaluateExpression(value, ones, print::kLedgerMode, result) != print::kExprOk)
    return S("Metodu nelze vyhodnotit ..."_kam);
  return {};
}

// code is written only for an accepted word, so a refusal leaves the caller's byte alone. A kind
// that has no words is accepted with code untouched.
std::string CheckWordValue(TFormValueKind kind, std::string_view value, uint8_t& code) {
  const std::string u = UpperText(Trim(value));
  switch (kind) {
    case vkSwitch: {
      const int s = ParseSwitchWord(value);
      if (s < 0) return S("Hodnota přepínače není povolena"_kam);
      code = uint8_t(s);
      return {};
    }
    case vkFormMode:
      if (u == "VSTUP_VYSTUP") code = fmInputOutput;
      else if (u == "POUZE_VSTUP") code = fmInputOnly;
      else return S("Neznámá hodnota. Povoleno [VSTUP_VYSTUP, POUZE_VSTUP]."_kam);
      return {};
    case vkInputMode:
      if (u == "NORMAL") code = imNormal;
      else if (u == "UZAVERKA") code = imClosing;
      else if (u == "JEDNOSTR") code = imOneSided;
      else return S("Neznámá hodnota. Povoleno [Normal, Uzaverka, Jednostr]."_kam);
      return {};
    case vkSide:
      if (u == "NA_DAL") code = sdCredit;
      else if (u == "NA_MD") code = sdDebit;
      else return S("Neznámá hodnota. Povoleno [Na_Md, Na_Dal]."_kam);
      return {};
    default: return {};
  }
}

// A shorter type is padded with blanks first so that all three places exist. "G0I" with "X"
// becomes "G0X"; with "AB" it becomes "B0A".
std::string MergePostingType(std::string_view type, std::string_view letters) {
  std::string t(type.substr(0, 3));
  t.resize(3, ' ');
  if (letters.size() == 1) {
    t[2] = letters[0];
  } else if (letters.size() >= 2) {
    t[2] = letters[0];
    t[0] = letters[1];
  }
  return t;
}

// The maximum itself is still accepted: by default 128 bytes pass and 129 do not.
std::string CheckValueLength(std::string_view value, size_t maximum) {
  if (value.size() <= maximum) return {};
  return S("Příliš dlouhý text. Délka textu je ["_kam) + std::to_string(value.size()) + S("] znaků, maximum je ["_kam) +
         std::to_string(maximum) + "].";
}

}  // namespace orb::closing
