/*
 * Turns the lines of a form definition into the text of a payment file and works out that file's
 * name. ReadDefinitionFile supplies the lines, ReadBankExportParameters takes the separator and
 * character sets from them, and WriteExportSection passes a section's lines to ExportLineValue,
 * which parses, looks up, filters, pads and converts. The parameters must be read before any
 * section, because the separator is state shared with the line parser. TBankExportRun carries the
 * account, the sums and the cached day code from call to call. BuildExportFileName works apart
 * from this, on the account record, the target folder and the account table.
 */
#include "bank/core/bank_export.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "records/bank/account_number.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "closing/core/link_export_paths.h"
#include "codelists/core/normalisers.h"
#include "platform/file.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/user_record.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/amounts.h"
#include "common/codepage.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/enum_names.h"
#include "common/number_text.h"
#include "common/document_services.h"

namespace orb::bank {

namespace {

std::string Title() { return std::string("Export bankovních transakcí"_kam); }

void Warn(std::string_view text) { WarningHook(BoxedLineHook(Title()) + std::string(text)); }

std::string Upper(std::string_view s) { return common::KamUpCaseText(s); }

// The amount in hundredths: written with two decimals, the point removed.
std::string Hundredths(double amount) {
  // 1234.5 becomes "1234.50" and then "123450". Only the point is dropped, so a minus sign would
  // stay in front.
  std::string t = common::TrimText(common::RealToDecimalText(amount, 1, 2));
  std::string out;
  for (char c : t)
    if (c != '.') out += c;
  return out;
}

// The part of a comma-separated text (0 up to the first comma).
std::string CommaPart(std::string_view text, int part) {
  // Steps past one comma per part. With "A, B", part 1 gives "B" and part 2 gives an empty text,
  // since there is no second comma.
  size_t start = 0;
  for (int i = 0; i < part; ++i) {
    const size_t c = text.find(',', start);
    if (c == std::string_view::npos) return "";
    start = c + 1;
  }
  const size_t end = text.find(',', start);
  return common::TrimText(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

// 12345 gives "345"; a shorter number such as 7 stays "7", without leading zeros.
std::string LastThree(std::string_view s) { return std::string(s.size() > 3 ? s.substr(s.size() - 3) : s); }

std::string AccountForExport(std::string_view account) {
  return common::TrimText(codelists::FormatBankAccountNumber(account, false));
}

std::string AccountPrefix(std::string_view account) {
  std::string prefix, number;
  codelists::SplitBankAccount(account, prefix, number, false);
  return prefix;
}
std::string AccountNumberPart(std::string_view account) {
  std::string prefix, number;
  codelists::SplitBankAccount(account, prefix, number, false);
  return number;
}

// The export variables in the order their names are looked up.
constexpr std::string_view kVariableNames =
    "@DVYST @NUZ @CISUZ @IOD @IDO @PEVN @TAJN @CISS @KODPJ @PUCPK @CUCPK @UCPK @CKC @DSPL @PUCPJ @CUCPJ "
    "@UCPJ @VSPJ @POLKC @KSPJ @SSPJ @KODPK @NUCPK @NPK1 @NPK2 @NPK3 @NUCPJ @SSPK @NPJ1 @NPJ2 @NPJ3 @VSPK "
    "@AVFAKT @AVTEXT @AVUCET @POC @POCI @CISPOB @CISPOL @PC @KSS @CISKPOL";

// The index of the variable whose name holds the text (the text starts a
// name, since every name starts with "@"); -1 when none.
int VariableIndex(std::string_view name) {
  // find() reports an empty text at position 0, which would pass for the first variable.
  if (name.empty()) return -1;
  // The first occurrence wins, so a shortened name stands for the first entry that begins with it,
  // and "@POC" must stay ahead of "@POCI" in the list. The comparison is case-sensitive.
  const size_t p = kVariableNames.find(name);
  if (p == std::string_view::npos) return -1;
  int index = 0;
  // The index is the number of blanks before the name: "@CISUZ" has two, hence 2. Names must stay
  // separated by exactly one blank, also where the literal is broken, and their order must match
  // the cases of ExportVariableValue.
  for (size_t i = 0; i < p; ++i)
    if (kVariableNames[i] == ' ') ++index;
  return index;
}

bool ContainsUpper(std::string_view line, std::string_view word) {
  return Upper(line).find(Upper(word)) != std::string::npos;
}

std::string Decimal(int64_t v) { return std::to_string(v); }

// Both bounds belong to the range. The counter is an int, so a range that ends at 255 still
// terminates.
void ChangeClass(TCharacterSet& set, bool plus, int from, int to) {
  for (int c = from; c <= to; ++c) set.set(c, plus);
}

}  // namespace

// One value shared by all callers, changed through the returned reference. It keeps the last
// form's separator until it is set again.
char& DefinitionSeparator() {
  static char separator = ',';
  return separator;
}

bool ParseDefinitionLine(std::string_view line, std::string& name, char& kind, int& width, int& set,
                         std::string& picture, std::string_view title) {
  // Hides the namespace's Warn, so that the messages below carry the caller's title.
  auto Warn = [&](std::string_view text) {
    WarningHook(BoxedLineHook(title.empty() ? Title() : std::string(title)) + std::string(text));
  };
  // The outputs are reset first, so a rejected line leaves the default kind, width, set and
  // picture instead of those of the previous line. The name may already be filled on a false
  // return.
  name.clear();
  picture.clear();
  kind = 'K';
  width = 0;
  set = 0;
  const std::string text = common::TrimText(line);
  std::string value;
  common::SplitKeyValue(text, name, value);
  name = common::TrimText(name);
  const size_t comment = value.find(';');
  if (comment != std::string::npos) value.resize(comment);
  if (name.empty()) {
    Warn("Řádek neobsahuje žádné údaje."_kam);
    return false;
  }
  // Command lines give no value and no message; the section loops recognise the commands they need
  // before parsing.
  if (name[0] == '!') return false;
  const char quote = common::TextSyntax.quoteChar;
  if (name[0] == '@') {
    // Only a variable needs the assignment. A quoted text may stand alone and then gets the
    // default kind K and its own length as width.
    if (text.find('=') == std::string::npos) {
      Warn(std::string("Řádek musí obsahovat znak přiřazení <"_kam) + "=" + ">.\n" + text);
      return false;
    }
  } else if (name[0] != quote) {
    Warn(std::string("Řádek musí začínat znakem <"_kam) + "@" + "> nebo <" + quote + ">.\n" + text);
    return false;
  } else {
    common::StripQuotes(name);
  }
  // The tokens of the value, split at separators outside apostrophes.
  std::vector<std::string> tokens(1);
  // The quotes stay in the token while it is collected, and a separator between them is part of
  // the text, so a picture may contain a comma. The value N,10,1 gives kind N, width 10, set 1 and
  // an empty picture.
  bool quoted = false;
  for (char c : value) {
    if (c == quote) quoted = !quoted;
    if (c == DefinitionSeparator() && !quoted) {
      tokens.emplace_back();
      continue;
    }
    tokens.back() += c;
  }
  for (std::string& t : tokens) t = common::TrimText(t);
  // Missing tokens become empty ones, so the indexes 1 to 3 below exist; tokens after the fourth
  // are ignored.
  tokens.resize(std::max<size_t>(tokens.size(), 4));
  if (!tokens[0].empty()) kind = tokens[0][0];
  // An empty token takes the fallback silently, a token with anything but digits takes it after a
  // warning. Neither makes the line invalid.
  auto number = [&](const std::string& token, int fallback) {
    if (token.empty()) return fallback;
    for (char c : token)
      if (c < '0' || c > '9') {
        Warn(std::string("Chyba formátu čísla <"_kam) + token + ">\n\n" + text);
        return fallback;
      }
    return std::atoi(token.c_str());
  };
  // The default width is the length of the name after its quotes were stripped; for a variable it
  // is the length of the name itself, 5 for "@VSPK", not that of its value.
  width = number(tokens[1], int(name.size()));
  set = number(tokens[2], 0);
  picture = tokens[3];
  common::StripQuotes(picture);
  return true;
}

// Items apply from left to right and a sign holds until the next one, so order matters: V+C-'0'
// adds A to Z, adds 0 to 9 and then takes 0 out again. On failure the set keeps what was applied
// before the bad character.
bool ParseAllowedCharacters(std::string_view value, TCharacterSet& set, size_t& errorPosition) {
  set.reset();
  bool plus = true;
  const char quote = common::TextSyntax.quoteChar;
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == ' ') continue;
    if (c == '+' || c == '-') {
      plus = c == '+';
      continue;
    }
    if (c == quote) {
      // A quoted run adds or removes its characters literally, at most 128 of them. The index ends
      // on the closing quote, which the outer loop then steps over.
      size_t j = i + 1;
      for (int n = 0; j < value.size() && value[j] != quote && n < 128; ++j, ++n) set.set(uint8_t(value[j]), plus);
      i = j;
      continue;
    }
    // Clearing this bit makes a small class letter equal to its capital.
    switch (c & ~0x20) {
      case 'X': ChangeClass(set, plus, 32, 255); break;
      case 'C': ChangeClass(set, plus, '0', '9'); break;
      case 'M': ChangeClass(set, plus, 'a', 'z'); break;
      case 'V': ChangeClass(set, plus, 'A', 'Z'); break;
      case 'S':
        for (char s : std::string_view(" ()+-./:?")) set.set(uint8_t(s), plus);
        ChangeClass(set, plus, '0', '9');
        ChangeClass(set, plus, 'A', 'Z');
        break;
      // The same range of codes that FilterAllowedCharacters replaces through the code table.
      case 'D': ChangeClass(set, plus, 128, 169); break;
      default: errorPosition = i; return false;
    }
  }
  return true;
}

// Tries the character itself, its replacement from the code table, the capital of that, and
// finally a blank; if none is allowed the character is dropped. With only A to Z allowed, "a1"
// gives "A". The result can be shorter than the input, and an empty set removes everything.
std::string FilterAllowedCharacters(std::string_view text, const TCharacterSet& set) {
  const std::string_view toAscii = common::CodeTable(1);
  std::string out;
  for (char ch : text) {
    uint8_t c = uint8_t(ch);
    if (set.test(c)) {
      out += ch;
      continue;
    }
    // The size check keeps the index inside the table. The replaced code is also what the capital
    // below is made from.
    if (c >= 128 && c <= 169 && toAscii.size() == 128) c = uint8_t(toAscii[c - 128]);
    if (set.test(c)) {
      out += char(c);
      continue;
    }
    const uint8_t upper = uint8_t(common::KamUpCase(char(c)));
    if (set.test(upper)) out += char(upper);
    else if (set.test(' ')) out += ' ';
  }
  return out;
}

bool ReadDefinitionFile(std::string_view fileName, std::vector<std::string>& lines, std::string_view title) {
  lines.clear();
  const std::string path = shell::GetFormsFolder() + std::string(fileName);
  platform::TFileHandle h = platform::InvalidFileHandle;
  // A blank file name is reported like a file that cannot be opened, without trying to open the
  // folder path itself.
  if (common::TrimText(fileName).empty() || platform::OpenFile(path, true, true, h) != platform::deNone) {
    ReportBankExportFileError(title, path);
    return false;
  }
  // The file in blocks; a read error ends the reading with the lines read
  // whole before it.
  std::string data;
  platform::TDosError error = platform::deNone;
  // The length of the data so far is the next read position; a block that is not full marks the
  // end of the file.
  for (char block[4096];;) {
    size_t done = 0;
    error = platform::ReadAt(h, data.size(), block, sizeof block, done);
    data.append(block, done);
    if (error != platform::deNone || done < sizeof block) break;
  }
  // Closed before the lines are examined, so the early return below cannot leave the handle open.
  platform::CloseFile(h);
  // Drops the line that the error cut short; without a single line end nothing is kept.
  if (error != platform::deNone) data.erase(data.rfind('\n') == std::string::npos ? 0 : data.rfind('\n') + 1);
  size_t from = 0;
  while (from < data.size()) {
    size_t end = data.find('\n', from);
    if (end == std::string::npos) end = data.size();
    std::string line = data.substr(from, end - from);
    from = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const int kind = common::ClassifyConfigLine(line);
    if (kind == 2) return true;  // "[Konec]": what follows is never read
    if (kind == 0) lines.push_back(line);
  }
  // Reached only when no "[Konec]" line came first, so an error behind that line goes unreported.
  // The result is still true and the whole lines remain usable.
  if (error != platform::deNone) ReportBankExportFileError(title, path, error);
  return true;
}

void ReadBankExportParameters(const std::vector<std::string>& lines, TBankExportParameters& p) {
  p = TBankExportParameters{};
  // The separator outlives a run, so a form that names none must not inherit the one of the form
  // before it.
  DefinitionSeparator() = ',';
  size_t i = 0;
  while (i < lines.size() && !ContainsUpper(lines[i], "[EXP_PARAMETRY]")) ++i;
  // Steps over the section header. When the section is missing the index is already past the end
  // and the defaults stand.
  for (++i; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (ContainsUpper(line, "!KONECSEKCE") || line[0] == '[') break;
    std::string key, value;
    common::SplitKeyValue(line, key, value);
    key = Upper(common::TrimText(key));
    value = common::TrimText(value);
    if (key == "ODDELOVACVEFORMULARI") {
      // A value of one or two characters is not stripped, so a bare separator is taken as written.
      // A value that begins with a semicolon counts as a comment and leaves the comma in force.
      if (value.size() > 2) common::StripQuotes(value);
      if (!value.empty() && value[0] != ';') {
        p.Separator = value[0];
        DefinitionSeparator() = value[0];
      }
    } else if (key.rfind("POVOLENEZNAKY_", 0) == 0) {
      // The prefix has 14 characters, so this is the one right after the underscore. Digits 1 to 6
      // map to Sets[0] to Sets[5], the same numbering as the set token of a definition line.
      const char n = key.size() > 14 ? key[14] : 0;
      if (n < '1' || n > '6') {
        Warn(std::string("Neznámý identifikátor: <"_kam) + key + ">.\n\n" + line.substr(0, 40));
        continue;
      }
      common::StripQuotes(value);
      size_t error = 0;
      // After a forbidden character the set stays in use with what was read before it.
      if (!ParseAllowedCharacters(value, p.Sets[n - '1'], error))
        Warn(std::string("Nepovolený znak: <"_kam) + value[error] + ">.\n\n" + line.substr(0, 40));
    } else if (key == "PREVODNAVELKAPISMENA") {
      p.UpperCase = Upper(value) == "ANO";
    }
  }
}

std::string ReadBankDayCode(const TBankAccountRecord& account, int32_t date) {
  const std::string table = common::TrimText(account.TabulkaKodu.view());
  if (table.empty()) return "";
  const std::string path = shell::ExpandPath(table);
  std::ifstream in(shell::NativePath(path), std::ios::binary);
  if (!in) {
    ReportBankExportFileError("Tabulka tajných kódů"_kam, path);
    return "";
  }
  int16_t d = 0, m = 0, y = 0;
  common::DateToDMY(date, d, m, y);
  std::string line;
  // The table has one line per month: for March three lines are read and the third remains. A
  // table with too few lines gives an empty code.
  for (int i = 0; i < m; ++i)
    if (!std::getline(in, line)) return "";
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // Six columns per day, so day 15 starts at offset 84. A day of 0 would turn into a huge offset
  // and give an empty code, as does a line that is too short.
  const size_t from = size_t(6 * (d - 1));
  return from < line.size() ? common::TrimText(line.substr(from, 6)) : "";
}

std::string ExportVariableValue(std::string_view name, const TPaymentOrderRecord& r, int32_t counter,
                                std::string_view picture, TBankExportRun& run, bool& found) {
  found = true;
  // Dereferenced before the name is looked at, so the run needs an account for any variable, even
  // one taken from the payment row.
  const TBankAccountRecord& a = *run.Account;
  const shell::TUserRecord& u = shell::UserRecord();
  auto t = [](std::string_view s) { return common::TrimText(s); };
  switch (VariableIndex(name)) {
    case 0: return common::DateToText(picture, run.IssueDate);
    case 1: return t(a.NazevKlienta.view());
    case 2: return t(a.CisloKlienta.view());
    case 3: return Decimal(a.IntervalOd.Get());
    case 4: return Decimal(a.IntervalDo.Get());
    case 5: return t(a.PevnaCastKodu.view());
    case 6:
      // The flag is set even when the code comes back empty, so a table that cannot be read is
      // reported once per run and not for every row.
      if (!run.DayCodeRead) {
        run.DayCode = ReadBankDayCode(a, run.IssueDate);
        run.DayCodeRead = true;
      }
      return run.DayCode;
    case 7: return Decimal(run.FileNumber);
    case 8: return t(r.KODBANKY.view());
    case 9: return AccountPrefix(r.CISUCTUV.view());
    case 10: return AccountNumberPart(r.CISUCTUV.view());
    case 11: return AccountForExport(r.CISUCTUV.view());
    // The group sum and the file sum are only read here; the caller has to put them into the run
    // before the section that prints them is written.
    case 12: return Hundredths(run.GroupSum);
    case 13: return common::DateToText(picture, r.DATSPLAT.Get());
    case 14: return AccountPrefix(r.UCETBANKY.view());
    case 15: return AccountNumberPart(r.UCETBANKY.view());
    case 16: return AccountForExport(r.UCETBANKY.view());
    case 17: return t(r.VARSYMB.view());
    case 18: return Hundredths(double(r.CASTKA));
    case 19: return t(r.KONSTSYMB.view());
    case 20: return t(r.SPECSYMB.view());
    case 21: return t(r.KODBANKYV.view());
    case 22: return t(a.NazevUctu.view());
    case 23: return t(u.Adresa.view());
    case 24: return t(u.Nazev2.view());
    case 25: return t(u.Obec.view());
    case 26: return "BANKOVNI UCET";
    case 27: return t(r.SPECSYMB.view());
    case 28: return CommaPart(r.SUBJPLATBY.view(), 0);
    case 29: return CommaPart(r.SUBJPLATBY.view(), 1);
    case 30: return CommaPart(r.SUBJPLATBY.view(), 2);
    case 31: return t(r.VARSYMB.view());
    case 32: return t(r.CISFAKT.view());
    case 33: return t(r.TEXTPLATBY.view());
    case 34: return t(r.SUAU.view());
    case 35: return Decimal(counter);
    case 36: return "0";
    case 37: return t(a.CisloPobocky.view());
    case 38: return Decimal(counter);
    case 39: return LastThree(Decimal(counter));
    case 40: return Hundredths(run.FileSum);
    // Widened before the addition, so the largest counter cannot overflow. A counter of 999 gives
    // "000" here and "999" in the case for the current number.
    case 41: return LastThree(Decimal(int64_t(counter) + 1));
    // An unknown name is returned as its own text, so after the caller's warning it still goes on
    // to the output.
    default: found = false; return std::string(name);
  }
}

std::string ExportLineValue(std::string_view line, const TPaymentOrderRecord& row, int32_t counter,
                            TBankExportRun& run) {
  std::string name, picture;
  char kind = 'K';
  int width = 0, set = 0;
  if (!ParseDefinitionLine(line, name, kind, width, set, picture)) return "";
  switch (kind) {
    // Repeats the first character: '0' with F and width 5 gives "00000". Kinds F and K return
    // here, without filter, capitals or code page conversion.
    case 'F': return name.empty() ? std::string() : std::string(size_t(std::max(width, 0)), name[0]);
    // The name is written as it stands; an "@" name of this kind is not looked up.
    case 'K': return name;
    case 'D':
    case 'N':
    case 'Z':
    case 'R': break;
    default: Warn(std::string("Neznámý typ slova: <"_kam) + kind + ">\n\n" + common::TrimText(line)); return "";
  }
  std::string value = name;
  bool found = false;
  if (!name.empty() && name[0] == '@') {
    value = ExportVariableValue(name, row, counter, picture, run, found);
    if (!found) Warn(std::string("Neznámá proměnná : ["_kam) + name + "].");
  }
  // Filtering comes before padding, because it can shorten the value and because the fill
  // characters must not be filtered. Set 0, the default, means no filter.
  if (set >= 1 && set <= 6 && run.Parameters != nullptr)
    value = FilterAllowedCharacters(value, run.Parameters->Sets[set - 1]);
  switch (kind) {
    case 'N': {
      // Leading zeros are removed and then refilled up to the width: "00123" with width 8 gives
      // "00000123". A value wider than the field is not cut, and an empty one becomes all zeros.
      size_t z = 0;
      while (z < value.size() && value[z] == '0') ++z;
      value.erase(0, z);
      if (int(value.size()) < width) value.insert(0, size_t(width) - value.size(), '0');
      break;
    }
    case 'Z':
      // Text is cut or filled with blanks on the right to exactly the width; width 0 leaves it as
      // it is.
      if (width > 0) {
        if (int(value.size()) > width) value.resize(size_t(width));
        else value.append(size_t(width) - value.size(), ' ');
      }
      break;
    case 'R': {
      // Amounts arrive in hundredths without a point, so the number is divided by ten for each
      // picture character after the last comma or point: "123450" with the picture 0.00 becomes
      // 1234.50. Text that is not a number counts as 0.
      double number = std::strtod(common::TrimText(value).c_str(), nullptr);
      const size_t point = picture.find_last_of(",.");
      if (point != std::string::npos)
        for (size_t i = point + 1; i < picture.size(); ++i) number /= 10;
      value = common::TrimText(common::FormatRealByPicture(picture, "", number));
      if (int(value.size()) < width) value.insert(0, size_t(width) - value.size(), ' ');
      break;
    }
    default: break;
  }
  if (run.Parameters != nullptr && run.Parameters->UpperCase) value = common::KamUpCaseText(value);
  // The conversion must come last, since the filter and the capitals work on the program's own
  // character codes.
  if (run.Account != nullptr) value = common::ConvertToCodePage(run.Account->Kodovani, value);
  return value;
}

void WriteExportSection(std::string& out, const std::vector<std::string>& lines, std::string_view section,
                        const TPaymentOrderRecord& row, int32_t counter, TBankExportRun& run) {
  size_t i = 0;
  while (i < lines.size() && !ContainsUpper(lines[i], section)) ++i;
  // Starts after the first line that contains the section name; a missing section leaves the index
  // past the end and writes nothing.
  for (++i; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line[0] == '[') break;
    // Values are joined without a break until this command, so several definition lines build one
    // output line. It must be tested before ExportLineValue, which returns nothing for a command.
    if (ContainsUpper(line, "!KONECRADKU")) out += "\r\n";
    else out += ExportLineValue(line, row, counter, run);
  }
}

int CountGroupRows(const std::vector<TExportRow>& rows, size_t from, int maximum, double& sum) {
  sum = 0;
  if (from >= rows.size()) return 0;
  const TPaymentOrderRecord& first = rows[from].Row;
  const std::string account = NormalizeBankAccountNumber(first.CISUCTUV.view());
  int count = 0;
  // Rows are compared with the first one on due date, bank and account, and the first difference
  // ends the group. Only neighbouring rows are joined, so rows that belong together must be sorted
  // next to each other. Due dates 5, 5, 6 give a count of 2. The first row matches itself, so a
  // valid start index gives at least 1 and a caller stepping by the count moves on.
  for (size_t i = from; i < rows.size(); ++i) {
    const TPaymentOrderRecord& r = rows[i].Row;
    // A maximum of 0 or less means no limit.
    if (count > 0 && (maximum > 0 && count >= maximum)) break;
    if (r.DATSPLAT.Get() != first.DATSPLAT.Get() || r.KODBANKYV.view() != first.KODBANKYV.view() ||
        NormalizeBankAccountNumber(r.CISUCTUV.view()) != account)
      break;
    sum += double(r.CASTKA);
    ++count;
  }
  return count;
}

bool BuildExportFileName(TBankAccountRecord& a, int32_t issueDate, std::string& fileName, int& fileNumber) {
  std::string folder = common::TrimText(a.ExportAdresar.view());
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  std::string full = shell::ExpandPath(folder + common::TrimText(a.ExportSoubor.view()));
  const size_t slash = full.find_last_of("\\/");
  const std::string dir = slash == std::string::npos ? std::string() : full.substr(0, slash);
  std::string name = slash == std::string::npos ? full : full.substr(slash + 1);
  int16_t d = 0, m = 0, y = 0;
  common::DateToDMY(issueDate, d, m, y);
  char buf[8];
  // Replaces the first occurrence only, in small letters, and tells whether there was one, so the
  // caller can fall back to shorter marks.
  auto replace = [&](std::string_view what, const std::string& with) {
    const size_t p = name.find(what);
    if (p == std::string::npos) return false;
    name.replace(p, what.size(), with);
    return true;
  };
  std::snprintf(buf, sizeof buf, "%02d%02d", d % 100, m % 100);
  // For 5 March "ddmm" becomes "0503"; if the two marks are not adjacent in this order they are
  // replaced separately.
  if (!replace("ddmm", buf)) {
    std::snprintf(buf, sizeof buf, "%02d", d % 100);
    replace("dd", buf);
    std::snprintf(buf, sizeof buf, "%02d", m % 100);
    replace("mm", buf);
  }
  std::snprintf(buf, sizeof buf, "%04d", y % 10000);
  // The four-letter mark must be tried first, otherwise "rr" would fill only half of "rrrr".
  if (!replace("rrrr", buf)) {
    std::snprintf(buf, sizeof buf, "%02d", y % 100);
    replace("rr", buf);
  }
  // Searched after the date is filled in, because the position is used as an index into the final
  // name.
  const size_t x = name.find('x');
  char sequence = '1';
  // With numbering switched on, the account's own counter decides and the folder is not searched.
  // It restarts at 1 when the working date, not the issue date, differs from the last export.
  if (a.CislovaniDavky != 0) {
    const int32_t today = common::WorkingDate();
    if (a.DatumExportu.Get() == today) {
      a.CisloDavky = uint8_t(a.CisloDavky + 1);
    } else {
      a.CisloDavky = 1;
      a.DatumExportu = today;
    }
    // A counter of 10 gives ':', the character after '9', which the limit check below refuses.
    sequence = char('0' + a.CisloDavky);
  } else if (x != std::string::npos) {
    std::string mask = name;
    mask[x] = '?';
    bool any = false;
    char highest = 0;
    std::error_code ec;
    // With the error code a folder that does not exist yet yields no entries instead of an
    // exception, and the sequence stays at '1'.
    for (const auto& e : std::filesystem::directory_iterator(shell::NativePath(dir.empty() ? "." : dir), ec)) {
      const std::string found = e.path().filename().string();
      // The equal length ensures that position x exists in the found name.
      if (!e.is_regular_file(ec) || found.size() != mask.size() || !shell::MaskMatches(mask, found)) continue;
      if (!any || uint8_t(found[x]) > uint8_t(highest)) highest = found[x];
      any = true;
    }
    if (any) {
      // The next number follows the highest one found, not the first gap: after '3' comes '4', and
      // after '9' comes ':', which is refused below.
      sequence = char(highest + 1);
      // Happens when the highest match still has the letter x at that place; numbering then starts
      // at 1.
      if (common::KamUpCase(sequence) == 'Y') sequence = '1';
    }
  }
  if (x != std::string::npos) name[x] = sequence;
  fileName = dir.empty() ? name : dir + "\\" + name;
  const std::string lines = std::string("Adresář : "_kam) + dir + "\n" + "Soubor  : " + name + "\n";
  bool ok = true;
  // The checks form a chain, so at most one message appears: no folder is created once the daily
  // limit is passed, and the question about replacing comes only when the folder is usable.
  if (uint8_t(sequence) > uint8_t('9')) {
    Warn(lines + std::string("V jednom dni je možno provést maximálně ["_kam) + "9" + std::string("] exportů."_kam));
    ok = false;
  } else if (!dir.empty() && !shell::FolderExists(dir) && !shell::CreateDirectoryPath(dir)) {
    Warn("Adresář nelze vytvořit."_kam);
    ok = false;
  } else if (shell::FileExists(fileName) &&
             !QuestionHook(BoxedLineHook(Title()) + lines +
                           std::string("Soubor stejného jména už existuje, chcete jej nahradit?"_kam))) {
    ok = false;
  }
  fileNumber = sequence - '0';
  // The counter and the date of the last export are written back even when
  // the export stops here.
  TBankAccountFileState& st = BankAccounts();
  if (st.File != nullptr) {
    TBankAccountRecord old{};
    int32_t number = 0;
    // Only the key fields are filled for the read. The stored record is then the base of the
    // update, so other changes made to the caller's copy are not saved with the counter.
    old.KodBanky = a.KodBanky;
    old.CisloUctu = a.CisloUctu;
    if (recfile::ReadRecordByMainKeyRef(st.File, reinterpret_cast<uint8_t*>(&old), number)) {
      TBankAccountRecord updated = old;
      updated.CisloDavky = a.CisloDavky;
      updated.DatumExportu = a.DatumExportu;
      recfile::UpdateRecord(st.File, reinterpret_cast<const uint8_t*>(&old), reinterpret_cast<const uint8_t*>(&updated),
                            number);
    }
  }
  if (!ok) return false;
  // The day's sequence is shifted into the account's interval, whose start of 0 counts as 1:
  // sequence 3 with a start of 101 gives file number 103. A number above the upper bound stops the
  // export.
  const int start = a.IntervalOd.Get() == 0 ? 1 : a.IntervalOd.Get();
  fileNumber = fileNumber + start - 1;
  if (fileNumber > a.IntervalDo.Get()) {
    Warn(std::string("Účet banky "_kam) + " : " + "[" + common::TrimText(a.CisloUctu.view()) + "/" +
         common::TrimText(a.KodBanky.view()) + "]" + "\n" + std::string("Interval čísel souborů : ["_kam) +
         Decimal(start) + ".." + Decimal(a.IntervalDo.Get()) + "]." + "\n" + std::string("Číslo souboru ["_kam) +
         Decimal(fileNumber) + std::string("] je mimo povolený interval!"_kam));
    return false;
  }
  return true;
}

std::string BankTransferFolder() {
  // A local copy, so adjusting the drive letter does not change the settings record.
  char drive = shell::InstallationRecord().CopyDataDrive;
  common::NormalizeTransferDrive(drive);
  return closing::DriveRoot(drive);
}

void ReportBankExportFileError(std::string_view title, std::string_view path, int error) {
  common::TSmallDialogSources& s = common::SmallDialogSources();
  // When the small dialogs have shown the error nothing more is done; the fallback box names the
  // file but not the error number.
  if (s.reportFileError(title, path, error)) return;
  WarningHook(BoxedLineHook(title) + std::string("Chyba souboru "_kam) + std::string(path));
}

}  // namespace orb::bank
