/*
 * Supplies the numbered calculation methods of statements and parses account texts that start with
 * a method mark. A method table is first filled from one of two built-in lists and then overlaid
 * with the [Metody] section of an ini file. The active/passive functions run in a fixed order: the
 * block is built from the text, amounts are added account by account, and only then is it resolved
 * into one sum. They share no state here; the caller holds the table and the block.
 */
#include "print/core/statement_methods.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "base/kamenicky.h"
#include "records/codelists/account_set_expr.h"
#include "print/core/statement_errors.h"
#include "common/ini_file.h"
#include "common/number_text.h"

namespace orb::print {

using common::TrimText;

namespace {

struct TBuiltInMethod {
  std::string_view method;
  std::string_view comment;
};

// A method's number is its position plus one and also its key in the methods file, so reordering
// entries would change what existing numbers mean.
constexpr std::array<TBuiltInMethod, 18> kLedgerMethods{{
    {"PsrMD/1000", "roční počáteční stav MD"_kam},
    {"PsrDal/1000", "roční počáteční stav Dal"_kam},
    {"CoMD/1000", "celkové obraty MD"_kam},
    {"CoDal/1000", "celkové obraty Dal"_kam},
    {"(PsrMD-PsrDal)/1000", "roční počáteční stav MD - roční počáteční stav Dal"_kam},
    {"(CoMD-CoDal)/1000", "celkové obraty MD  - celkové obraty Dal"_kam},
    {"(PsrDal-PsrMD)/1000", "počáteční stav Dal - počáteční stav MD"_kam},
    {"(CoDal-CoMD)/1000", "celkové obraty Dal - celkové obraty MD"_kam},
    {"ZuMD/1000", "roční počáteční stav MD  + celkové obraty MD"_kam},
    {"ZuDal/1000", "roční počáteční stav Dal + celkové obraty Dal"_kam},
    {"(ZuMD-ZuDal)/1000", "(PSrMD  + celkové obraty MD)  - (PSrDal + celkové obraty Dal)"_kam},
    {"(ZuDal-ZuMD)/1000", "(PSrDal + celkové obraty Dal) - (PSrMD  + celkové obraty MD)"_kam},
    {"(Zust-RZust)/1000", "Změna stavu = podle povahy účtu (Aktivní pasivní);"_kam},
    {"MoMD/1000", "mesicni obraty MD"},
    {"MoDal/1000", "mesicni obraty DAL"},
    {"(PsrMD-PsrDal)/1000+(PsMD-PsDal)/1000", "počáteční stav na začátku měsíce"_kam},
    {"(MoMD-MoDal)/1000", "změna stavu v měsíci Má dáti - Dal"_kam},
    {"(MoDal-MoMD)/1000", "změna stavu v měsíci Dal - Má dáti."_kam},
}};

constexpr std::array<TBuiltInMethod, 4> kCalculationMethods{{
    {"ZuMdDal", "zůstatek MD mínus zůstatek DAL"_kam},
    {"ZuDalMd", "zůstatek DAL mínus zůstatek MD"_kam},
    {"ZuMd", "zůstatek MD"_kam},
    {"ZuDal", "zůstatek DAL"_kam},
}};

// Numbers start at 1. Zero or a negative number wraps to a huge index, so it fails the size check
// like a number past the end and gives an empty method and comment.
TBuiltInMethod BuiltIn(bool calculation, int number) {
  size_t i = static_cast<size_t>(number - 1);
  if (calculation) return i < kCalculationMethods.size() ? kCalculationMethods[i] : TBuiltInMethod{};
  return i < kLedgerMethods.size() ? kLedgerMethods[i] : TBuiltInMethod{};
}

void FillBuiltIn(bool calculation, TMethodTable& methods) {
  for (int n = 1; n <= kStatementMethodCount; ++n) methods[n - 1] = std::string(BuiltIn(calculation, n).method);
}

// The built-in methods go in first because they remain when the file does not load and serve as
// the default for each key missing from it.
void LoadMethods(bool calculation, const std::string& path, TMethodTable& methods) {
  FillBuiltIn(calculation, methods);
  common::TIniFile ini;
  common::LoadIniFile(ini, path);
  if (!ini.Loaded()) return;
  // The default lines are appended before the values are read, so the saved file holds the full
  // commented list and the reads below find the built-in values.
  if (ini.newFile || ini.unreadable) {
    for (const std::string& line : DefaultMethodsFileLines(calculation)) common::AppendIniLine(ini.lines, line);
  }
  for (int n = 1; n <= kStatementMethodCount; ++n)
    methods[n - 1] = common::ReadIniValue(ini, "Metody", std::to_string(n), methods[n - 1]);
  common::SaveIniFile(ini);
}

}  // namespace

void DefaultStatementMethods(TMethodTable& methods) { FillBuiltIn(false, methods); }
void DefaultCalculationMethods(TMethodTable& methods) { FillBuiltIn(true, methods); }

std::string MethodComment(bool calculation, int number) { return std::string(BuiltIn(calculation, number).comment); }

// Numbers past the end of the built-in list still get a line with an empty value, for example "5="
// for calculations. The section name must stay the one LoadMethods reads.
std::vector<std::string> DefaultMethodsFileLines(bool calculation) {
  std::vector<std::string> lines;
  lines.emplace_back("[Metody]");
  lines.emplace_back(calculation
                         ? std::string(";     D=Definice rozšířených metod pro KALKULACE v jednotkách ..."_kam)
                         : std::string(";     D=Definice rozšířených metod pro VYKAZY+ROZBORY v tisících ..."_kam));
  for (int n = 1; n <= kStatementMethodCount; ++n) {
    TBuiltInMethod m = BuiltIn(calculation, n);
    lines.push_back(std::to_string(n) + "=" + std::string(m.method));
    lines.push_back(";     Metoda" + std::to_string(n) + "=> " + std::string(m.comment));
  }
  return lines;
}

void LoadStatementMethods(const std::string& path, TMethodTable& methods) { LoadMethods(false, path, methods); }
void LoadCalculationMethods(const std::string& path, TMethodTable& methods) { LoadMethods(true, path, methods); }

void MethodsForStatement(uint8_t kind, std::string_view methodsFile, TMethodTable& methods) {
  // Kinds from skSetup upwards use no methods, so the table is emptied and no file is touched.
  if (kind == skSetup || kind > skSetup) {
    methods.fill(std::string());
    return;
  }
  bool calculation = kind == skKalkulace;
  std::string name = TrimText(methodsFile);
  if (name.empty()) {
    FillBuiltIn(calculation, methods);
    return;
  }
  // The file stays inside the forms folder: an existing one of any case,
  // else a new one under the upper-cased plain name.
  std::string path;
  if (auto found = FindFormFile(name)) {
    path = *found;
  } else {
    // Keeps what follows the last slash, backslash or colon, so "sub\met.ini" becomes "MET.INI" in
    // the forms folder.
    std::string plain = name.substr(name.find_last_of("/\\:") == std::string::npos ? 0 : name.find_last_of("/\\:") + 1);
    for (char& c : plain) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A name ending in a separator leaves nothing, and the dot names denote folders; neither can
    // be a file, so the built-in methods are used.
    if (plain.empty() || plain == "." || plain == "..") {
      FillBuiltIn(calculation, methods);
      return;
    }
    path = StatementFormsFolder() + plain;
  }
  LoadMethods(calculation, path, methods);
}

// Empty methods are skipped but the others keep their own numbers, padded to two characters. The
// heading and the closing blank line are present even when no method is set.
std::vector<std::string> MethodsProtocolLines(const TMethodTable& methods) {
  std::vector<std::string> lines{"METODY"};
  for (int n = 1; n <= kStatementMethodCount; ++n) {
    if (methods[n - 1].empty()) continue;
    std::string number = std::to_string(n);
    if (number.size() < 2) number = " " + number;
    lines.push_back(number + " = " + methods[n - 1]);
  }
  lines.emplace_back();
  return lines;
}

// Length of the key prefix that identifies a level; a level not listed gives 0, which makes
// LevelKeyPart return an empty text.
int LevelKeyLength(int level) {
  switch (level) {
    case 2:
    case 7: return 5;
    case 3:
    case 8:
    case 10: return 9;
    case 4:
    case 5:
    case 6: return 4;
    case 9:
    case 11: return 13;
    case 12: return 10;
    case 13: return 14;
    case 14: return 2;
    case 15: return 6;
    case 16: return 1;
    case 17: return 28;
    default: return 0;
  }
}

std::string LevelKeyPart(int level, std::string_view key) {
  std::string part(key.substr(0, static_cast<size_t>(LevelKeyLength(level))));
  // On these levels blanks inside the key count as zeros: level 3 turns "221  0015" into
  // "221000015". A key shorter than the level length is not padded.
  if (level == 3 || (level >= 8 && level <= 13))
    for (char& c : part)
      if (c == ' ') c = '0';
  return part;
}

// Splits at commas, trims each item and drops one trailing "$". Empty items vanish, so "221$,
// ,-311A" gives "221" and "-311A"; BuildActivePassiveBlock relies on this when it reads the first
// and last character.
std::vector<std::string> SplitAccountText(std::string_view text) {
  std::vector<std::string> items;
  std::string_view rest = text;
  while (true) {
    size_t comma = rest.find(',');
    std::string item = TrimText(rest.substr(0, comma));
    if (!item.empty() && item.back() == '$') item.pop_back();
    if (!item.empty()) items.push_back(item);
    if (comma == std::string_view::npos) break;
    rest = rest.substr(comma + 1);
  }
  return items;
}

// Returns -1 when the text has no "$" mark, with rest then the unchanged text, and 0 for a "$"
// without digits. "$12 221,311" gives 12 and the rest "221,311".
int LeadingMethod(std::string_view text, std::string* rest) {
  std::string_view t = text;
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  if (t.empty() || t.front() != '$') {
    if (rest) *rest = std::string(text);
    return -1;
  }
  size_t i = 1;
  int number = 0;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) {
    // Stops the number growing past four digits, which prevents overflow; further digits are still
    // consumed so they do not end up in the rest.
    if (number < 1000) number = number * 10 + (t[i] - '0');
    ++i;
  }
  if (i < t.size()) ++i;  // the separating character
  if (rest) *rest = std::string(t.substr(i));
  return number;
}

bool HasActivePassiveItems(std::string_view text) {
  return text.find('A') != std::string_view::npos || text.find('P') != std::string_view::npos;
}

// Tests the condition by a trial match over the range from "0" to all nines, "99999" for level 2.
// A result of 0 means it was accepted; position and length are not passed on.
bool ValidateKeyCondition(std::string_view text, int level, std::string& message) {
  message.clear();
  std::string copy(text);
  int position = 0, length = 0;
  // A level without a key length still needs one digit, otherwise the upper bound would be empty.
  int digits = std::max(LevelKeyLength(level), 1);
  if (codelists::MatchesSetCondition(copy, "0", std::string(static_cast<size_t>(digits), '9'), 0, position, length, "?",
                                     false) == 0)
    return true;
  message = "Chyba v zadání výrazu"_kam;
  return false;
}

// On too many items it returns false with an empty block, but count still holds the number found.
// A leading method mark is skipped.
bool BuildActivePassiveBlock(std::string_view text, std::vector<TActivePassiveItem>& block, int& count) {
  block.clear();
  std::string rest;
  LeadingMethod(text, &rest);
  std::vector<std::string> items = SplitAccountText(rest);
  count = static_cast<int>(items.size());
  if (count > kMaxActivePassiveItems) return false;
  for (std::string& item : items) {
    TActivePassiveItem entry;
    // Kind and sign are read before the item is moved away. The suffix and the minus stay in the
    // item text, which is later passed whole to MatchAccountItem.
    entry.kind = item.back() == 'A' ? 1 : item.back() == 'P' ? 2 : 0;
    entry.subtract = item.front() == '-';
    entry.item = std::move(item);
    block.push_back(std::move(entry));
  }
  return true;
}

// The first matching item takes the whole amount, so the order of items decides when several
// match. The amount is added with its own sign, since subtraction is applied only on resolving.
// False means no item matched.
bool AddToActivePassiveBlock(std::vector<TActivePassiveItem>& block, std::string_view account, double amount) {
  for (TActivePassiveItem& entry : block) {
    uint8_t exclusion = 0, kind = 0, method = 0;
    if (!codelists::MatchAccountItem(account, entry.item, exclusion, kind, method)) continue;
    entry.amount += amount;
    return true;
  }
  return false;
}

double ResolveActivePassiveBlock(const std::vector<TActivePassiveItem>& block) {
  double sum = 0;
  for (const TActivePassiveItem& entry : block) {
    // Items marked A or P count only with a positive balance, plain ones when the balance exceeds
    // 0.0095 either way. With A at 50, P at -20 and a subtracted plain item at 30, the sum is 50 -
    // 30 = 20.
    bool counts = entry.kind == 0 ? std::fabs(entry.amount) > 0.0095 : entry.amount > 0;
    if (!counts) continue;
    sum += entry.subtract ? -entry.amount : entry.amount;
  }
  return sum;
}

}  // namespace orb::print
