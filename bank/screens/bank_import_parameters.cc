/*
 * Reads the import sections of an account's form file and applies them to lines of the bank's
 * file. One reader fills the general settings, the other a table of record types, and both
 * remember which section is open while they walk the text. For a line of the bank's file,
 * IdentifyImportLine finds the section, and its index goes to GetImportVariable, which finds the
 * row and cuts out the value. The lookups change neither settings nor table.
 */
#include "bank/screens/bank_import_parameters.h"

#include <cstdlib>
#include <vector>

#include "bank/core/bank_export.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "print/screens/form_chooser.h"
#include "common/number_text.h"

namespace orb::bank {

namespace {

// A delimited field must be closed by a separator within the first 1000 characters, or it comes
// out empty; 'P' rows are not bound by this.
constexpr int kLineLimit = 1000;

std::string Title() { return std::string("Import bankovních transakcí"_kam); }

void Warn(std::string_view text) { WarningHook(BoxedLineHook(Title()) + std::string(text)); }

std::string Upper(std::string_view s) { return common::KamUpCaseText(s); }

bool Contains(std::string_view line, std::string_view word) {
  return Upper(line).find(Upper(word)) != std::string::npos;
}

bool SameWord(std::string_view a, std::string_view b) { return Upper(a) == Upper(b); }

std::string Head(std::string_view s, size_t n) { return std::string(s.substr(0, n)); }

// The text of a row in the line by its word type: a run of characters for
// "P", the n-th delimited field for "V" (text delimiters switching inside and
// outside a text when regarded). Any other type gives nothing.
std::string ExtractRowText(std::string_view line, const TImportRowDefinition& row, const TBankImportParameters& p,
                           bool regardDelimiters) {
  if (row.WordType == 'P') {
    if (row.Position < 1 || size_t(row.Position) > line.size()) return "";
    // Position 5 with Length 3 takes characters 5 to 7, or what is left of a shorter line. A
    // negative length becomes 0; cast to size_t it would take the whole rest.
    return std::string(line.substr(size_t(row.Position - 1), size_t(std::max<int16_t>(row.Length, 0))));
  }
  if (row.WordType != 'V' || row.Position < 1) return "";
  // Positions are 1-based; field 1 starts after the character DelimitedStart.
  int previous = p.DelimitedStart;
  int counted = 0;
  bool inside = false;
  const int end = std::min<int>(int(line.size()), kLineLimit);
  for (int j = 1; j <= end; ++j) {
    const char c = line[size_t(j - 1)];
    if (regardDelimiters && c == p.TextDelimiter) {
      inside = !inside;
      continue;
    }
    if (c != p.FieldSeparator || inside) continue;
    ++counted;
    if (counted == row.Position) {
      // Two adjacent separators, or a DelimitedStart beyond the first separator, leave no
      // characters. Without this test the length below could turn negative and, as size_t, take
      // the rest of the line.
      if (j - 1 < previous + 1) return "";
      return std::string(line.substr(size_t(previous), size_t(j - 1 - previous)));
    }
    // The 1-based position of this separator is also the 0-based index of the character after it,
    // where the next field starts.
    previous = j;
  }
  return "";
}

}  // namespace

std::string CleanImportField(std::string_view text, char delimiter) {
  std::string s = common::TrimText(text);
  if (!s.empty() && s.front() == delimiter) s.erase(0, 1);
  // The second emptiness test matters for a text of a single delimiter, which the first removal
  // has already emptied.
  if (!s.empty() && s.back() == delimiter) s.pop_back();
  return s;
}

bool ReadBankImportParameters(std::string_view fileName, TBankImportParameters& p, TBankAccountWork& work) {
  std::vector<std::string> lines;
  if (!ReadDefinitionFile(fileName, lines, Title())) {
    print::ShowMissingFormMessage();
    return false;
  }
  // Defaults are set once the file was read, so a failed call leaves the caller's settings and
  // AfterLoadMode as they were.
  p = TBankImportParameters{};
  work.AfterLoadMode = 1;
  enum { kNone, kParameters, kPostingCodes, kOperations } section = kNone;
  for (const std::string& line : lines) {
    if (Contains(line, "!KonecSekce")) {
      section = kNone;
      continue;
    }
    if (Contains(line, "[Imp_Parametry]")) {
      section = kParameters;
      continue;
    }
    if (Contains(line, "[Imp_KodUctovani]")) {
      section = kPostingCodes;
      continue;
    }
    if (Contains(line, "[Imp_KodOperace]")) {
      section = kOperations;
      continue;
    }
    if (section == kNone) continue;
    std::string key, value;
    common::SplitKeyValue(line, key, value);
    key = common::TrimText(key);
    value = common::TrimText(value);
    if (section == kParameters) {
      if (SameWord(key, "FormatUctu")) {
        // One word selects 0, and whatever else stands there, a misspelling included, selects 1.
        // The default is kept when the key is missing; for KontrolaNavaznosti that default is 0.
        p.AccountFormat = SameWord(value, "Vnitrni") ? 0 : 1;
      } else if (SameWord(key, "StruktZaznamu")) {
        p.RecordStructure = SameWord(value, "SHlavickami") ? 0 : 1;
      } else if (SameWord(key, "KontrolaNavaznosti")) {
        p.ContinuityOff = SameWord(value, "Ano") ? 0 : 1;
      } else if (SameWord(key, "OddelovacProm") || SameWord(key, "OddelovacText")) {
        // A quoted value such as "," is longer than two characters and gets unwrapped, while a
        // bare " stays as it is and can serve as the text delimiter. An empty value keeps the
        // default.
        if (value.size() > 2) common::StripQuotes(value);
        if (!value.empty()) (SameWord(key, "OddelovacProm") ? p.FieldSeparator : p.TextDelimiter) = value[0];
      } else if (SameWord(key, "PocatekVariabFormatu")) {
        p.DelimitedStart = int16_t(std::atoi(value.c_str()));
      } else if (SameWord(key, "ImpSoubor")) {
        work.AfterLoadMode = SameWord(value, "Vymazat") ? 2 : SameWord(value, "Ponechat") ? 3 : 1;
      }
    } else if (section == kPostingCodes) {
      for (auto [name, field] :
           {std::pair{"Debet", &p.DebitCode}, std::pair{"Kredit", &p.CreditCode},
            std::pair{"StornoDebet", &p.StornoDebitCode}, std::pair{"StornoKredit", &p.StornoCreditCode}})
        if (SameWord(key, name)) *field = Head(value, 20);
    } else {
      if (SameWord(key, "Uhrada")) p.PaymentCode = Head(value, 2);
      else if (SameWord(key, "Inkaso")) p.CollectionCode = Head(value, 2);
    }
  }
  return true;
}

void ReadImportRowDefinitions(std::string_view fileName, std::string_view prefix, TImportDefinitionTable& table) {
  table = TImportDefinitionTable{};
  std::vector<std::string> lines;
  if (!ReadDefinitionFile(fileName, lines, Title())) return;
  // The row grammar is the export's, with its standard separator.
  const char separator = DefinitionSeparator();
  // The separator is shared with the export, so its old value is put back after the loop. The
  // limit errors leave by break, not return, to reach that line.
  DefinitionSeparator() = ',';
  int rows = 0;
  bool open = false;
  for (const std::string& line : lines) {
    if (Contains(line, prefix)) {
      if (table.Count == kImportSections) {
        Warn(std::string("Překročení max. počtu sekcí: <"_kam) + std::to_string(kImportSections) + ">.\n" + line);
        break;
      }
      ++table.Count;
      rows = 0;
      open = true;
      const size_t close = line.find(']');
      // The header is kept in row 0, which the first definition row then fills further; later rows
      // copy it from there.
      table.Sections[size_t(table.Count - 1)][0].Section =
          Head(line, close == std::string::npos ? line.size() : close + 1);
      continue;
    }
    if (Contains(line, "!KonecSekce")) {
      open = false;
      continue;
    }
    if (!open) continue;
    auto& section = table.Sections[size_t(table.Count - 1)];
    if (rows == kImportSectionRows) {
      Warn(std::string("Překročení max. počtu řádků sekce: <"_kam) + std::to_string(kImportSectionRows) + ">.\n" +
           line);
      break;
    }
    TImportRowDefinition& row = section[size_t(rows)];
    row.Section = Head(section[0].Section, 30);
    ++rows;
    std::string name, picture;
    char kind = 'K';
    int width = 0, position = 0;
    // A true answer means the line could not be parsed. The row still takes its place with type
    // '?', so its variable is found but gives an empty value.
    if (!ParseDefinitionLine(line, name, kind, width, position, picture, Title())) {
      row.Key = Head(name, 15);
      row.WordType = '?';
      continue;
    }
    row.Key = Head(name, 15);
    row.WordType = kind;
    row.Length = int16_t(width);
    row.Position = int16_t(position);
    row.Picture = Head(picture, 20);
    if (kind != 'P' && kind != 'V')
      Warn(std::string("Chybný typ slova: <"_kam) + kind + std::string(">, platí pouze <"_kam) + "P,V" + ">.\n" + line);
  }
  DefinitionSeparator() = separator;
}

int IdentifyImportLine(std::string_view line, const TImportDefinitionTable& table, const TBankImportParameters& p) {
  for (int s = 0; s < table.Count; ++s) {
    const TImportRowDefinition& id = table.Sections[size_t(s)][0];
    // Without the Key test, an empty extract would equal an empty key and the section would claim
    // lines it does not describe.
    if (id.Position <= 0 || id.Key.empty()) continue;
    if (ExtractRowText(line, id, p, false) == id.Key) return s;
  }
  return -1;
}

const TImportRowDefinition* FindImportRow(const TImportDefinitionTable& table, int section, std::string_view name) {
  if (section < 0 || section >= table.Count) return nullptr;
  // Keys were cut to 15 characters on reading, so the name is cut the same way to match.
  const std::string key = Head(name, 15);
  for (const TImportRowDefinition& row : table.Sections[size_t(section)])
    if (row.WordType != 0 && row.Key == key) return &row;
  return nullptr;
}

std::string GetImportVariable(std::string_view line, std::string_view name, int section,
                              const TImportDefinitionTable& table, const TBankImportParameters& p) {
  const TImportRowDefinition* row = FindImportRow(table, section, name);
  if (row == nullptr) return "";
  return CleanImportField(ExtractRowText(line, *row, p, true), p.TextDelimiter);
}

}  // namespace orb::bank
