/*
 * Compiles text forms into a flat list of check items and runs that list over the records of the
 * linking file, reporting those that meet a check. LoadCheckForm reads a form line by line,
 * SplitCheckLine cuts a line into keyword and value, and CompileStatement turns it into a
 * TCheckItem or, for an include, loads another form in its place. CheckLinkRecord then walks the
 * items in load order, and ReportRecord writes a record out when the conditions before a KONTROLA
 * held. The loading and checking functions share the state in gState, so PrepareSpecificChecks
 * must come first and FinishSpecificChecks last.
 */
#include "closing/core/link_record_checks.h"

#include <memory>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "closing/core/document_transfer.h"
#include "records/codelists/account_set_expr.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/cost_centres.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/core/machines.h"
#include "codelists/core/oj2_units.h"
#include "codelists/core/orders.h"
#include "codelists/core/performances.h"
#include "codelists/core/plots.h"
#include "closing/core/monthly_processing.h"
#include "ledger/reports/account_cards.h"
#include "records/ledger/link_record.h"
#include "print/core/report_output.h"
#include "print/core/variables_text_io.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "base/progress.h"
#include "common/document_services.h"
#include "common/group_totals.h"

namespace orb::closing {
namespace {

// Allocated by PrepareSpecificChecks and released by FinishSpecificChecks. St() dereferences it
// without a test, so code that uses St() may run only between the two.
std::unique_ptr<TSpecificCheckState> gState;

std::string S(std::string_view kam) { return std::string(kam); }
constexpr char kMarker = '\xDF';  // the upper half block

struct TKeyword {
  std::string_view Name;
  uint8_t Code;
};
constexpr TKeyword kKeywords[] = {
    {"MD", ckMD},
    {"DAL", ckDAL},
    {"SUAUR", ckSUAUR},
    {"SUAUS", ckSUAUS},
    {"TYPUDAJE", ckTYPUDAJE},
    {"DOKLAD", ckDOKLAD},
    {"FAKTURA", ckFAKTURA},
    {"ZAKAZ", ckZAKAZ},
    {"STROJ", ckSTROJ},
    {"VYKON", ckVYKON},
    {"POZEM", ckPOZEM},
    {"STRED", ckSTRED},
    {"OJ2", ckOJ2},
    {"TEXT", ckTEXT},
    {"STAV", ckSTAV},
    {"KONTROLA", ckKONTROLA},
    {"NENI_NULA", ckNENI_NULA},
    {"JE_NULA", ckJE_NULA},
    {"NENI_V_CISELNIKU", ckNENI_V_CISELNIKU},
    {"MNOZINA", ckMNOZINA},
    {"NE", ckNE},
    {"OZNAC", ckOZNAC},
    {"EXTERNITEXT", ckEXTERNITEXT},
    {"SOUBOR", ckSOUBOR},
    {"UPOZORNENI", ckUPOZORNENI},
    {"CHYBA", ckCHYBA},
    {"STOPZPRAC", ckSTOPZPRAC},
    {"UCSALDO", ckUCSALDO},
    {"UCPODROZVAH", ckUCPODROZVAH},
    {"KONEC", ckKONEC},
};
// A new keyword needs a code in the header, a row above and a higher count here. Its code also
// matters by position, because IsConditionKeyword and IsValueWord test ranges of codes.
static_assert(sizeof kKeywords / sizeof kKeywords[0] == 30);

// The analytic dimensions a condition can name: the linking-record field,
// the dimension level and the name look-up of its code list.
struct TDimensionCondition {
  uint8_t Keyword;
  int Field;
  int Level;
  std::string (*Name)(std::string_view);
};
constexpr TDimensionCondition kDimensions[] = {
    {ckZAKAZ, 6, 5, codelists::GetOrderName},       {ckSTROJ, 7, 6, codelists::GetMachineName},
    {ckVYKON, 8, 4, codelists::GetPerformanceName}, {ckPOZEM, 9, 7, codelists::GetPlotName},
    {ckSTRED, 10, 3, codelists::GetCostCentreName}, {ckOJ2, 11, 8, codelists::GetOj2Name},
};
// Returns nullptr for a keyword that is not a dimension; callers use that as the test for the
// dimension case.
const TDimensionCondition* DimensionOf(uint8_t keyword) {
  for (const TDimensionCondition& d : kDimensions)
    if (d.Keyword == keyword) return &d;
  return nullptr;
}

// Accepts MD, DAL and the run of codes 8 to 18. OZNAC uses it to make sure that the word it names
// stands for a column.
bool IsConditionKeyword(uint8_t code) { return code == ckMD || code == ckDAL || (code >= ckSUAUR && code <= ckOJ2); }
bool IsValueWord(uint8_t code) {
  // The two ranges leave out codes 31 to 33 (OZNAC, EXTERNITEXT, SOUBOR), which are statements of
  // their own.
  return (code >= ckNENI_NULA && code <= ckNE) || (code >= ckUPOZORNENI && code <= ckUCPODROZVAH);
}

TSpecificCheckState& St() { return *gState; }

uint8_t KeywordCode(std::string_view word) {
  uint32_t v = 0;
  // 0 means an unknown word; it cannot clash with a keyword, as the codes start at 4.
  if (word.empty() || !common::HashTableFind(St().Keywords, word, v)) return 0;
  return uint8_t(v);
}

std::string TrimBlanks(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return std::string(t);
}

// The first word of a value and the rest after it.
void SplitWord(std::string_view value, std::string& word, std::string& rest) {
  const std::string v = TrimBlanks(value);
  const size_t blank = v.find(' ');
  // For "NE 3*" the word is "NE" and the rest "3*". With no blank, substr takes the whole text as
  // the word and the rest is empty.
  word = v.substr(0, blank);
  rest = blank == std::string::npos ? std::string() : TrimBlanks(std::string_view(v).substr(blank));
}

// The file-name part of a name (any folder or drive part dropped).
std::string FileNamePart(std::string_view name) {
  // Callers put the forms folder in front of the result, so a path written in a form is looked up
  // there by its last part only.
  const size_t cut = name.find_last_of("\\/:");
  return TrimBlanks(cut == std::string_view::npos ? name : name.substr(cut + 1));
}

// One statement line of a form.
struct TFormLine {
  std::string Line;     // cut after the first ";"
  std::string Keyword;  // upper case, without "@"
  std::string Value;
  std::string Path;
  int Number = 0;
};

void ReportCheckFormError(std::string_view message, std::string_view text, int position, int length,
                          std::string_view path, int lineNumber) {
  // The flag is not cleared again during the run, so one faulty statement fails the whole
  // preparation. Loading still goes on, which lets the protocol list the errors of the later lines
  // too.
  St().FormError = true;
  print::WriteReportLine("");
  print::WriteReportLine(S("Soubor    : "_kam) + std::string(path));
  print::WriteReportLine(S("Chyba *** : "_kam) + std::string(message.substr(0, 80)));
  if (lineNumber != 0) print::WriteReportLine(S("Řádek     : "_kam) + std::to_string(lineNumber));
  if (text.empty()) return;
  print::WriteReportLine(S("Hodnota   : "_kam) + std::string(text));
  // The position counts from 1 and the label above is 12 characters wide, so position + 11 blanks
  // put the marker under the right character: position 3 gives 14 blanks and a marker in column
  // 15. Position 0 means that the place is unknown and no marker is written.
  if (position > 0)
    print::WriteReportLine(std::string(size_t(position) + 11, ' ') + std::string(size_t(std::max(length, 1)), kMarker));
}

// A word that is not allowed where it stands: the whole line with a marker
// under the word.
void ReportWord(const TFormLine& l, std::string_view message, std::string_view word) {
  const std::string w = common::KamUpCaseText(word.substr(0, 20));
  // Both sides are in upper case, so the word is found however the form spells it. The marker goes
  // under its first occurrence; a word that is not found gives position 0.
  const size_t at = w.empty() ? std::string::npos : common::KamUpCaseText(l.Line).find(w);
  ReportCheckFormError(message, l.Line, at == std::string::npos ? 0 : int(at) + 1, int(w.size()), l.Path, l.Number);
}
void ReportUnknown(const TFormLine& l, std::string_view word) { ReportWord(l, "Neznámý idenfifikátor"_kam, word); }

// Splits a line into keyword and value; false for a line without a
// statement.
bool SplitCheckLine(std::string_view raw, TFormLine& l) {
  std::string line(raw.substr(0, 255));
  // The semicolon itself is kept so that an error report shows the statement with its end; what
  // follows it is free comment text.
  if (const size_t sc = line.find(';'); sc != std::string::npos) line.resize(sc + 1);
  // Only a line with "@" before the first semicolon is a statement, so plain text can stand
  // between statements without being reported.
  if (line.find('@') == std::string::npos || TrimBlanks(line).empty()) return false;
  size_t p = 0;
  while (p < line.size() && line[p] == ' ') ++p;
  // "@MD = @NENI_NULA; text" gives the keyword "MD" and the value "NENI_NULA". Only a blank or a
  // semicolon ends the keyword, so a blank must stand before the equals sign.
  size_t e = p;
  while (e < line.size() && line[e] != ' ' && line[e] != ';') ++e;
  l.Keyword = common::KamUpCaseText(std::string_view(line).substr(p, e - p));
  if (!l.Keyword.empty() && l.Keyword.front() == '@') l.Keyword.erase(0, 1);
  p = e;
  while (p < line.size() && (line[p] == ' ' || line[p] == '=')) ++p;
  // A statement without a semicolon runs to the end of the line.
  const size_t end = std::min(line.find(';', p), line.size());
  l.Value = TrimBlanks(std::string_view(line).substr(p, end - p));
  if (!l.Value.empty() && l.Value.front() == '@') l.Value.erase(0, 1);
  l.Line = std::move(line);
  return true;
}

// Replaces "&UCSALDO" and "&UCPODROZVAH" by the texts of their account
// sets; false with the word when a reference names anything else.
bool ExpandSetReferences(std::string& text, std::string& bad) {
  size_t from = 0;
  for (size_t amp; (amp = text.find('&', from)) != std::string::npos;) {
    // A reference ends at a blank or at the end of the text, so "&UCSALDO 3*" is a reference
    // followed by "3*". Any other character directly behind the name becomes part of the word and
    // makes it unknown.
    const size_t end = std::min(text.find(' ', amp + 1), text.size());
    const std::string word = text.substr(amp + 1, std::min<size_t>(end - amp - 1, 20));
    const uint8_t code = KeywordCode(word);
    if (code != ckUCSALDO && code != ckUCPODROZVAH) {
      bad = word;
      return false;
    }
    const std::string set = common::GetCachedString(code == ckUCSALDO ? 13 : 20);
    text.replace(amp, word.size() + 1, set);
    // The search goes on behind the inserted text. An "&" inside a set is therefore not expanded
    // again, and the loop comes to an end.
    from = amp + set.size();
  }
  return true;
}

// The statements of SUAUR, SUAUS, DOKLAD, FAKTURA and the dimensions: NE,
// the value word, the set references and the syntax of the set expression.
bool CompileSetCondition(const TFormLine& l, uint8_t code, TCheckItem& item) {
  std::string word, rest;
  SplitWord(l.Value, word, rest);
  std::string text = l.Value;
  // NE has to come first, before the value word: "NE NENI_V_CISELNIKU" sets Negate to 1 and then
  // Test to 28, with an empty Text.
  if (KeywordCode(word) == ckNE) {
    item.Negate = 1;
    text = rest;
  }
  // DOKLAD and FAKTURA take the text as a plain set expression: Test stays 0 and "&" references
  // are not expanded.
  if (code != ckDOKLAD && code != ckFAKTURA) {
    SplitWord(text, word, rest);
    item.Test = KeywordCode(word);
    if (item.Test == ckNENI_V_CISELNIKU) {
      text.clear();
    } else if (std::string bad; !ExpandSetReferences(text, bad)) {
      ReportUnknown(l, bad);
      return false;
    }
  }
  int position = 0, length = 0;
  // A trial match against a dummy account, made only for its status and error position. A faulty
  // expression is thus reported with its line number at load time and never reaches the records.
  if (codelists::MatchesSetCondition(text, "0", "999999", 0, position, length, "?",
                                     code == ckSUAUR || code == ckSUAUS) != codelists::scOk) {
    ReportCheckFormError("Chyba ve výrazu"_kam, text, position, length, l.Path, l.Number);
    return false;
  }
  item.Text = std::move(text);
  return true;
}

// Compiles one statement; false to end the form (KONEC).
bool CompileStatement(const TFormLine& l) {
  TSpecificCheckState& s = St();
  const uint8_t code = KeywordCode(l.Keyword);
  if (code == 0) {
    // A reported error still returns true, because false would end the form as KONEC does and the
    // lines below would go unchecked.
    ReportUnknown(l, l.Keyword);
    return true;
  }
  // A line that starts with a value word adds no item and reports nothing.
  if (IsValueWord(code)) return true;
  TCheckItem item;
  item.Keyword = code;
  switch (code) {
    case ckMD:
    case ckDAL:
    case ckSTAV: {
      const uint8_t word = KeywordCode(l.Value);
      // STAV takes one of the three class words, codes 34 to 36; MD and DAL take only the two zero
      // tests.
      const bool ok =
          code == ckSTAV ? word >= ckUPOZORNENI && word <= ckSTOPZPRAC : word == ckNENI_NULA || word == ckJE_NULA;
      if (!ok) {
        ReportUnknown(l, l.Value);
        return true;
      }
      item.Test = word;
      break;
    }
    case ckTYPUDAJE:
    case ckTEXT:
    // The text is stored as written. The file named by EXTERNITEXT is not looked for until a check
    // that uses it reports a record.
    case ckEXTERNITEXT: item.Text = l.Value; break;
    case ckOZNAC: {
      std::string word, rest;
      SplitWord(l.Value, word, rest);
      item.Column = KeywordCode(word);
      if (!IsConditionKeyword(item.Column)) {
        ReportUnknown(l, word);
        return true;
      }
      break;
    }
    case ckKONTROLA: break;
    // The include adds no item of its own: the items of the other form are appended at this point,
    // ahead of the lines that follow here. A KONEC in the included form ends only that form.
    case ckSOUBOR: {
      const std::string name = FileNamePart(l.Value);
      const std::string path = shell::GetFormsFolder() + name;
      const std::string key = common::KamUpCaseText(path);
      bool cycle = false;
      // Only forms still being loaded are compared, so a form may be included twice one after the
      // other, but not from within itself.
      for (const std::string& open : s.Loading) cycle = cycle || common::KamUpCaseText(open) == key;
      // Loading already holds the current form, so at most eight forms are open at once, the
      // outermost included. A form that cannot be read returns false without setting FormError,
      // which is why the last branch sets it.
      if (cycle) ReportWord(l, "Formulář vkládá sám sebe"_kam, name);
      else if (s.Loading.size() >= size_t(kMaxCheckFormDepth))
        ReportWord(l, "Příliš mnoho vnořených formulářů"_kam, name);
      else if (!LoadCheckForm(path)) s.FormError = true;
      return true;
    }
    case ckKONEC: return false;
    default:
      // A condition that failed to compile has been reported already and must not get into the
      // list.
      if (!CompileSetCondition(l, code, item)) return true;
  }
  s.Items.push_back(std::move(item));
  return true;
}

bool IsZero(const TReal48& amount) { return common::IsZeroAmount(amount.ToDouble()); }

std::string Field(const ledger::TLinkRecord& r, int n) { return ledger::GetLinkRecordField(r, n); }

// The condition of one item on a record.
bool EvaluateCondition(const TCheckItem& item, const ledger::TLinkRecord& r) {
  // MD, DAL and TYPUDAJE return straight from the switch, as NE is never compiled for them. The
  // other conditions collect their result first and apply Negate at the end.
  switch (item.Keyword) {
    case ckMD:
    case ckDAL: {
      const bool zero = IsZero(item.Keyword == ckMD ? r.MD : r.DAL);
      return item.Test == ckNENI_NULA ? !zero : zero;
    }
    case ckTYPUDAJE: return RecordTypeMatches(Field(r, 3), item.Text);
    default: break;
  }
  bool result = false;
  if (item.Keyword == ckSUAUR || item.Keyword == ckSUAUS) {
    const std::string account = Field(r, item.Keyword == ckSUAUR ? 1 : 2);
    if (item.Test == ckNENI_V_CISELNIKU) {
      // A blank or zero account meets the condition at once, before NE is applied. The dimensions
      // below do the opposite and return false for a blank value.
      if (common::IsBlankOrZero(account)) return true;
      // An entry is known by its name, so one with an empty name counts as missing from the chart.
      result = common::TrimText(codelists::GetAccountName(account)).empty();
    } else {
      result = codelists::AccountMatchesSet(account, item.Text);
    }
  } else if (item.Keyword == ckDOKLAD || item.Keyword == ckFAKTURA) {
    result = codelists::AccountInSetExpression(Field(r, item.Keyword == ckDOKLAD ? 4 : 17), item.Text);
  } else if (const TDimensionCondition* d = DimensionOf(item.Keyword)) {
    // A dimension that is not in use fails the condition even with NE, so a check that names it
    // cannot fire.
    if (!codelists::IsDimensionUsed(d->Level)) return false;
    const std::string value = Field(r, d->Field);
    if (item.Test == ckNENI_V_CISELNIKU) {
      if (common::IsBlankOrZero(value)) return false;
      result = common::TrimText(d->Name(value)).empty();
    } else {
      result = codelists::AccountInSetExpression(value, item.Text);
    }
  } else {
    return true;
  }
  return item.Negate ? !result : result;
}

void ReportRecord(const ledger::TLinkRecord& r) {
  TSpecificCheckState& s = St();
  std::string heading;
  if (s.Class == ckUPOZORNENI) heading = S("*** [Upozornění] ***"_kam);
  if (s.Class == ckCHYBA) heading = S("*** [Chyba] ***"_kam);
  if (s.Class == ckSTOPZPRAC) {
    heading = S("=== [Závažná chyba] ==="_kam);
    // Only this class stops the run; the other two just leave their lines in the protocol.
    s.Fatal = true;
  }
  print::WriteReportLine("");
  print::WriteReportLine(heading);
  print::WriteReportLine(s.Message);
  // The card line with the dimension columns, whatever the setting says.
  uint8_t& textForm = shell::InstallationRecord().InsTextUK;
  // The installation record is shared by the program and is changed in place here. Header and card
  // line must both be formatted before the old value is put back, and a return added in between
  // would leave the setting changed.
  const uint8_t kept = textForm;
  textForm = 0;
  const std::string header = ledger::FormatLedgerReportHeader();
  print::WriteReportLineEmphasized(header);
  ledger::FormatAccountCardLine(r, false);
  textForm = kept;
  // The markers are placed by the captions in the header, so they need the very text that was
  // printed above the record.
  if (!s.MarkedColumns.empty()) print::WriteReportLine(ColumnMarkerLine(header, s.MarkedColumns));
  s.ErrorsFound = true;
  // Set for each class, so a mere warning also marks the processing as having errors.
  ProcessingRun().ProcessingErrors = true;
  if (s.ExternalFile.empty()) return;
  std::vector<std::string> lines;
  if (print::ReadTextFileLines(s.ExternalFile, lines) != 0) {
    // A missing text file is only noted in the protocol; the check has fired all the same.
    print::WriteReportLine(S(" = soubor nenalezen : "_kam) + s.ExternalFile);
    return;
  }
  // The first line of the text file is left out, just as the first line of a form is its title and
  // not a statement.
  for (size_t i = 1; i < lines.size(); ++i) print::WriteReportLine(lines[i]);
}

void StartNextCheck() {
  TSpecificCheckState& s = St();
  // A check starts as met and each condition can only turn it off. Message and Class are not reset
  // here, so they stay in force for the next checks on the same record until another TEXT or STAV
  // replaces them.
  s.Condition = true;
  s.ItemCounter = 0;
  s.MarkedColumns.clear();
  s.ExternalFile.clear();
}

}  // namespace

TSpecificCheckState* SpecificCheckState() { return gState.get(); }

bool RecordTypeMatches(std::string_view type, std::string_view mask) {
  // Only the first eight characters of the mask count.
  std::string m(mask.substr(0, 8));
  const size_t star = m.find('*');
  for (char& c : m)
    if (c == '*') c = '?';
  if (star != std::string::npos && m.size() < type.size()) m.insert(star, type.size() - m.size(), '?');
  if (m.size() != type.size()) return false;
  for (size_t i = 0; i < m.size(); ++i)
    if (m[i] != '?' && common::KamUpCase(m[i]) != common::KamUpCase(type[i])) return false;
  return true;
}

std::string ColumnMarkerLine(const std::string& heading, const std::vector<uint8_t>& columns) {
  // As long as the heading, so a position found in the heading can be used directly as an index
  // here.
  std::string line(heading.size(), ' ');
  for (const uint8_t column : columns) {
    // The caption of the column and the part of it the marker covers.
    std::string caption;
    size_t from = 0, length = std::string::npos;
    switch (column) {
      // The ten blanks belong to the caption, so the marker covers 13 characters of the amount
      // column and not just the two letters; DAL works the same way.
      case ckMD: caption = "          MD "; break;
      case ckDAL: caption = "          DAL"; break;
      // The blanks on both sides keep the search from stopping at "SUAU-s"; from and length then
      // leave them out of the marker.
      case ckSUAUR: caption = " SUAU ", from = 1, length = 4; break;
      case ckSUAUS: caption = "SUAU-s"; break;
      case ckTYPUDAJE: caption = " TYP ", from = 1, length = 3; break;
      case ckDOKLAD: caption = "DOKLAD"; break;
      case ckFAKTURA: caption = "FAKTURA"; break;
      default:
        if (const TDimensionCondition* d = DimensionOf(column))
          caption = common::TrimText(codelists::GetDimensionShortHeading(d->Level));
    }
    const size_t at = caption.empty() ? std::string::npos : heading.find(caption);
    // A column that the heading does not show is passed over, so a form may mark a dimension that
    // is not printed.
    if (at == std::string::npos) continue;
    length = std::min(length, caption.size() - from);
    for (size_t i = at + from; i < at + from + length; ++i) line[i] = kMarker;
  }
  // In a line of blanks only, the search gives npos and adding 1 wraps to 0, so everything is
  // erased and the result is empty.
  line.erase(std::min(line.find_last_not_of(' ') + 1, line.size()));
  return line;
}

bool LoadCheckForm(const std::string& path) {
  TSpecificCheckState& s = St();
  std::vector<std::string> lines;
  if (const int e = print::ReadTextFileLines(path, lines); e != 0) {
    // Codes 2 and 3 are written to the protocol as a form not found; other errors go to the file
    // error dialog. FormError is left to the caller in both cases.
    if (e == 2 || e == 3) {
      print::WriteReportLine(S(" = formulář nenalezen   : "_kam) + path);
    } else {
      common::SmallDialogSources().reportFileError("Specifické kontroly"_kam, path, e);
    }
    return false;
  }
  print::WriteReportLine(S(" = načtení formuláře   : "_kam) + path);
  if (!lines.empty()) {
    print::WriteReportLine(S(" === "_kam) + lines[0]);
    print::WriteReportLine("");
  }
  // Entered before the first statement is compiled, so that a nested SOUBOR sees this form as
  // open. The loop is left by break and not by return, so that the entry is always taken off
  // again.
  s.Loading.push_back(path);
  for (size_t i = 1; i < lines.size(); ++i) {
    TFormLine l;
    l.Path = path;
    l.Number = int(i) + 1;
    if (!SplitCheckLine(lines[i], l)) continue;
    if (!CompileStatement(l)) break;
  }
  s.Loading.pop_back();
  // FormError belongs to the whole run, so an error in an included form also fails the forms
  // around it.
  return !s.FormError;
}

bool PrepareSpecificChecks() {
  // Made before the first test, so that FinishSpecificChecks has a state to report and free even
  // when the preparation stops early.
  gState = std::make_unique<TSpecificCheckState>();
  TSpecificCheckState& s = St();
  if (!codelists::IsChartOpen()) {
    WarningHook(BoxedLineHook(S("Soubor není otevřen"_kam)) + S("Účtová osnova"_kam));
    s.FormError = true;
    return false;
  }
  bool ok = common::HashTableInit(s.Keywords, 39, 0, 1) == common::htOk;
  for (const TKeyword& k : kKeywords)
    if (ok) ok = common::HashTableAdd(s.Keywords, k.Name, k.Code) == common::htOk;
  if (!ok) {
    common::HashTableFree(s.Keywords);
    s.FormError = true;
    return false;
  }
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  const std::string maker = common::TrimText(ins.InsFrmSpecKontr.view());
  const std::string user = common::TrimText(ins.InsFrmSpecKontrUsr.view());
  // A blank name means that there is no such form. With both names blank the preparation succeeds
  // with an empty list and every record passes.
  if (!maker.empty()) {
    print::WriteReportLine("");
    print::WriteReportLineEmphasized("[Specifické kontroly]"_kam);
    ok = LoadCheckForm(shell::GetFormsFolder() + maker);
  }
  // The user's form is not read once the maker's form has failed.
  if (ok && !user.empty()) ok = LoadCheckForm(shell::GetFormsFolder() + user);
  if (!ok) s.FormError = true;
  return ok;
}

bool CheckLinkRecord(const ledger::TLinkRecord& record) {
  TSpecificCheckState& s = St();
  StartNextCheck();
  // Fatal, Message and Class start afresh for each record, while Items, ErrorsFound and FormError
  // last for the run.
  s.Fatal = false;
  s.Message.clear();
  s.Class = 0;
  for (const TCheckItem& item : s.Items) {
    ++s.ItemCounter;
    switch (item.Keyword) {
      case ckTEXT: s.Message = item.Text; break;
      case ckSTAV: s.Class = item.Test; break;
      case ckOZNAC:
        // Marks beyond the limit of 50 are dropped without a message.
        if (s.MarkedColumns.size() < size_t(kMaxMarkedColumns)) s.MarkedColumns.push_back(item.Column);
        break;
      case ckEXTERNITEXT: s.ExternalFile = shell::GetFormsFolder() + FileNamePart(item.Text); break;
      case ckKONTROLA:
        // The counter includes KONTROLA itself, so 1 means an empty check, which never fires. A
        // check with only a TEXT reaches 2 and, having no condition to fail, fires on every
        // record. Items behind the last KONTROLA are never reported.
        if (s.ItemCounter > 1 && s.Condition) ReportRecord(record);
        StartNextCheck();
        break;
      default:
        // After the first failed condition the rest of the check is not evaluated.
        if (s.Condition) s.Condition = EvaluateCondition(item, record);
    }
  }
  return !s.Fatal;
}

void FinishSpecificChecks() {
  if (!gState) return;
  TSpecificCheckState& s = St();
  common::HashTableFree(s.Keywords);
  // Fatal tells only about the last record; ErrorsFound is the flag that remembers an earlier one.
  const bool errors = s.ErrorsFound || s.Fatal || s.FormError;
  if (errors) print::WriteReportLine("");
  print::WriteReportLine(S(" = specifické kontroly : "_kam) +
                         S(errors ? "nalezeny chyby ..."_kam : "v pořádku, bez chyb ..."_kam));
  gState.reset();
}

bool RunSpecificChecks() {
  bool ok = PrepareSpecificChecks();
  if (ok) {
    recfile::TRecordFile* f = ledger::LinkFiles().File;
    progress::Open("Zpracování dat"_kam);
    progress::SetLine1("Specifické kontroly"_kam);
    progress::SetLine2(common::PeriodWithCentury(common::PeriodSettings.ucetniObdobi));
    common::OpenSharedCodeLists();
    // Without an open file the size is 0 and the loop does not run, which also keeps size - 1 from
    // being used when it is negative.
    const int32_t size = f ? recfile::FileSizeInRecords(f) : 0;
    uint32_t counter = 0;
    // Record 0 is not a data record: a size of 5 means records 1 to 4 and a progress total of 4.
    for (int32_t n = 1; n < size; ++n) {
      progress::Step(counter, uint32_t(size - 1));
      ledger::TLinkRecord r;
      if (!recfile::ReadRecordAt(f, ledger::LinkBytes(r), n)) continue;
      // A record with a nonzero byte among the first four of Link is not live and is passed over,
      // as is one that cannot be read.
      if (r.Link[0] != 0 || r.Link[1] != 0 || r.Link[2] != 0 || r.Link[3] != 0) continue;
      // The loop goes on after a fatal check, so the protocol lists the faults of all records
      // before the run reports failure.
      if (!CheckLinkRecord(r)) ok = false;
    }
    common::CloseSharedCodeLists();
    if (progress::OnTop()) progress::Close();
  }
  // Called after a failed preparation as well, since the state is allocated by then.
  FinishSpecificChecks();
  return ok;
}

}  // namespace orb::closing
