/*
 * Reads a statement form file and checks it on the way, filling the one shared statement state.
 * CheckStatementForm takes the title, then the header with its directives, column lines and cell
 * definitions, then gives the period slots their periods, and then hands the body lines to
 * ParseStatementBodyLine. The order matters: cells rely on columns and on cells defined before
 * them, and the body relies on them all. ResetStatementState has to run first, because reading
 * adds to the state without clearing it. Faults go to the protocol, and reading mostly goes on
 * after them, so one run can report many.
 */
#include "print/core/statement_form.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "print/core/expr_evaluator.h"
#include "print/core/expr_formula.h"
#include "print/core/statement_compute.h"
#include "print/core/statement_fields.h"
#include "print/core/variables_definition.h"
#include "records/shell/folders.h"
#include "common/number_text.h"
#include "common/periods.h"

namespace orb::print {

using common::TrimText;

namespace {

// The screen's width, the width of a form that names none.
constexpr int kScreenWidth = 80;

// A reset assigns over this object instead of replacing it, so references handed out by
// StatementState stay valid, though their contents change.
TStatementState gState;

std::string Str(std::string_view s) { return std::string(s); }

std::string Upper(std::string_view s) {
  std::string r(s);
  // The cast matters: bytes above 127 can be negative as char, and toupper is undefined for those.
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

TStatementProtocol& P() { return StatementProtocol(); }

// The position (1-based) of the value in the current line, for markers.
int ValuePosition(std::string_view value) {
  // In "@POPIS=9" the value "9" gives 8. The first occurrence in the line counts. A text that no
  // longer stands in the line, for example after its variables were replaced, gives 1, and an
  // empty value gives 0, which means no position.
  if (value.empty()) return 0;
  size_t at = P().lineText.find(value);
  return at == std::string::npos ? 1 : static_cast<int>(at) + 1;
}

// The whole current line is reported, with the marker at position, and the position is noted first
// for the statement list.
void LineError(std::string_view message, int position, int length = 0) {
  NoteFirstErrorPosition(position);
  ReportLineError(message, P().lineText, position, length);
}

// For faults that concern the line as a whole: no marker and no column.
void PlainError(std::string_view message) {
  NoteFirstErrorPosition(0);
  ReportLineError(message, P().lineText, 0, 0);
}

// The text has to be a number to its end: "12x" is refused. Empty text is tested apart, since
// strtol would take it as a complete 0. value is written even when the answer is false.
bool ParseInt(std::string_view text, long& value) {
  std::string t = TrimText(text);
  if (t.empty()) return false;
  char* end = nullptr;
  value = std::strtol(t.c_str(), &end, 10);
  return end && *end == 0;
}

// The same rule for reals; strtod also takes exponents, so "1e3" is 1000.
bool ParseReal(std::string_view text, double& value) {
  std::string t = TrimText(text);
  if (t.empty()) return false;
  char* end = nullptr;
  value = std::strtod(t.c_str(), &end);
  return end && *end == 0;
}

// An integer directive inside lo..hi; answers false after reporting.
bool RangeDirective(std::string_view value, long lo, long hi, std::string_view message, long& out) {
  // out may hold the refused number after a false answer, so callers store it only on true.
  if (ParseInt(value, out) && out >= lo && out <= hi) return true;
  LineError(message, ValuePosition(value), static_cast<int>(value.size()));
  return false;
}

// For @VYSKA_OKNA with 3 and 250 the text reads "@VYSKA_OKNA je mimo rozsah <3..250>."
std::string RangeText(std::string_view name, long lo, long hi) {
  return Str(name) + Str(" je mimo rozsah <") + std::to_string(lo) + ".." + std::to_string(hi) + ">.";
}

// The checked name of @METODY, @DEFINUSR and @DEFINFRM.
std::string CheckFormFileReference(std::string_view value) {
  // 12 characters hold 8 for the name, the dot and 3 for the extension; anything from the first
  // blank on is dropped. A name without a dot has an empty extension and is reported. The name is
  // returned after an error too, and the caller stores it; the failure shows in the protocol.
  std::string name = Str(value.substr(0, 12));
  name = name.substr(0, name.find(' '));
  size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.empty() || ext.size() > 3) {
    LineError("Chyba v názvu souboru"_kam, ValuePosition(value), static_cast<int>(value.size()));
  } else if (!FindFormFile(name)) {
    StatementWarning("Soubor nenalezen", Str("Adresář : "_kam) + StatementFormsFolder().substr(0, 50) + "~" +
                                             Str("Soubor  : ") + name + "~" +
                                             Str("Soubor obsahuje předpis pro zpracování."_kam) + "~" +
                                             Str("Konaktujte dodavatele programu."));
    LineError("Soubor nenalezen", ValuePosition(value), static_cast<int>(value.size()));
  }
  return name;
}

void RequireFile(std::string_view value) {
  // Only reports: the caller has already stored the name.
  if (!FindStatementTextFile(value))
    LineError(Str("Soubor ") + Str(value) + " nebyl nalezen.", ValuePosition(value), static_cast<int>(value.size()));
}

std::string CurrentPeriod() { return StatementPeriod(); }

}  // namespace

TStatementState& StatementState() { return gState; }

// Must run before CheckStatementForm, which takes the captions and the protocol's kind from the
// value set here. The definition variables are reset along with the state, as they too belong to
// the form being read.
void ResetStatementState(uint8_t kind) {
  gState = TStatementState();
  ResetDefinitionVariables();
  gState.kind = kind;
  gState.controlTitle = Str("Kontrolní tabulka"_kam);
}

// The period starts with the two-digit month; ApplyColumnLine and CheckStatementForm replace just
// these two characters to get another month of the same year.
std::string StatementPeriod() { return shell::Naming().UcetniObdobi; }

// Carries out one header directive. A number outside its range is reported and leaves the earlier
// setting in place. When a directive is repeated, a single setting takes the last valid value,
// while the controls and the summing order grow by each one.
void ApplyStatementDirective(std::string_view line) {
  std::string name, value;
  SplitDirective(line, name, value);
  TStatementState& s = gState;
  long n = 0;
  double r = 0;
  auto text = [&](size_t limit) { return value.substr(0, limit); };
  if (name == "@ZAKAZ_STRANKOVANI") {
    s.noPaging = true;
  } else if (name == "@SOUBOR_HLAVA" || name == "@SOUBOR_SOUCET" || name == "@SOUBOR_PATA") {
    std::string& target = name == "@SOUBOR_HLAVA" ? s.headFile : name == "@SOUBOR_SOUCET" ? s.sumFile : s.footFile;
    target = text(67);
    RequireFile(target);
  } else if (name == "@METODY") {
    s.methodsFile = CheckFormFileReference(value);
  } else if (name == "@DEFINUSR") {
    s.definUsr = CheckFormFileReference(value);
  } else if (name == "@DEFINFRM") {
    s.definFrm = CheckFormFileReference(value);
  } else if (name == "@EXPORT") {
    s.exportTarget = text(255);
  } else if (name == "@PORADI_SOUCTU") {
    // ValuePosition is 1-based and the check wants an offset, hence the 1 taken off here and in
    // the similar calls below.
    if (CheckRowList(value, ValuePosition(value) - 1)) {
      for (const std::string& item : SplitAccountText(value)) {
        int row = 0;
        for (char c : item) {
          if (!std::isdigit(static_cast<unsigned char>(c))) break;
          // Stops the number at four digits, so a long run cannot overflow: "12345" becomes 1234.
          // Reading of an item ends at its first character that is no digit.
          if (row < 1000) row = row * 10 + (c - '0');
        }
        if (s.sumRowOrder.size() < kStatementRows) s.sumRowOrder.push_back(row);
      }
    }
  } else if (name == "@SLOUPEC_TISKU") {
    if (RangeDirective(value, 80, 250, "Číslo sloupce mimo rozsah <80..250>."_kam, n))
      s.formWidth = static_cast<int>(n);
  } else if (name == "@MAX_SLOUPEC") {
    // Kept as a minimum; CheckStatementForm raises the counts to it after the body has been read.
    if (RangeDirective(value, 1, kStatementColumns, RangeText("@MAX_SLOUPEC", 1, kStatementColumns), n))
      s.minColumns = static_cast<int>(n);
  } else if (name == "@MAX_RADEK") {
    if (RangeDirective(value, 1, kStatementRows, RangeText("@MAX_RADEK", 1, kStatementRows), n))
      s.minRows = static_cast<int>(n);
  } else if (name == "@POPIS") {
    if (RangeDirective(value, 0, 3, "Hodnota mimo rozsah <0..3>.", n)) s.protocolLevel = static_cast<uint8_t>(n);
  } else if (name == "@FILTR_UCET") {
    // Set before the syntax check, so a faulty filter still counts as given. The filter then keeps
    // its earlier value, and an empty one admits no account.
    s.accountFilterGiven = true;
    if (CheckAccountFilterSyntax(value)) s.accountFilter = value;
  } else if (name == "@KLIC") {
    if (CheckKeyConditionSyntax(value)) s.keyFilter = text(255);
  } else if (name == "@ZAOKROUH_VYP") {
    s.rounding = false;
  } else if (name.rfind("@ZAOKROUH_", 0) == 0 &&
             (name == "@ZAOKROUH_0001" || name == "@ZAOKROUH_001" || name == "@ZAOKROUH_01" || name == "@ZAOKROUH_1" ||
              name == "@ZAOKROUH_10" || name == "@ZAOKROUH_100" || name == "@ZAOKROUH_1000")) {
    // The text behind the 10 characters of "@ZAOKROUH_". A leading 0 means a fraction: "001" gives
    // 10 to the power -2, or 0.01, while "100" gives 10 to the power 2, or 100, and "1" gives 1.
    std::string digits = name.substr(10);
    s.roundingUnit = digits[0] == '0' ? std::pow(10.0, -static_cast<double>(digits.size() - 1))
                                      : std::pow(10.0, static_cast<double>(digits.size() - 1));
  } else if (name == "@ZAOKROUH_NAHORU") {
    s.roundingMode = 0;
  } else if (name == "@ZAOKROUH_MATEMATICKY") {
    s.roundingMode = 1;
  } else if (name == "@ZAOKROUH_DOLU") {
    s.roundingMode = 2;
  } else if (name == "@EDIT") {
    s.editComputed = true;
  } else if (name == "@NAHRADA_PROMENNYCH") {
    s.replaceVariables = true;
  } else if (name == "@CISLO_SOUBORU") {
    // A value that is not a number is ignored.
    if (ParseInt(value, n) && RangeDirective(value, 2, 17, "Číslo MS mimo rozsah <2..17>."_kam, n))
      s.ledgerLevel = static_cast<int>(n);
  } else if (name == "@KLC_DELKA") {
    if (RangeDirective(value, 10, 78, Str("Délka textu je mimo rozsah <"_kam) + "10..78>.", n))
      s.keyTextWidth = static_cast<int>(n);
  } else if (name == "@UROVEN_CHYBA" || name == "@UROVEN_POZOR") {
    if (ParseReal(value, r)) {
      // The controls stay in form order, with a code for the directive: 1 @KONTROLA, 2
      // @UROVEN_CHYBA, 3 @CHYBA, 4 @UROVEN_POZOR, 5 @UPOZORNENI. A level is kept twice, as text
      // here and as a number in errorLevel or warningLevel, where the last one wins.
      s.controls.push_back({static_cast<uint8_t>(name == "@UROVEN_CHYBA" ? 2 : 4), value});
      (name == "@UROVEN_CHYBA" ? s.errorLevel : s.warningLevel) = r;
    } else {
      LineError("Číslo mimo rozsah."_kam, ValuePosition(value), static_cast<int>(value.size()));
    }
  } else if (name == "@KONTROLA") {
    s.controls.push_back({1, value});
  } else if (name == "@UPOZORNENI" || name == "@CHYBA") {
    // The replacement is tried on a copy to find unknown variables; the control is stored with its
    // variables still in the text.
    std::string copy = value;
    if (!SubstituteDefinitionVariables(copy, 0, 0, ValuePosition(value) - 1, true)) return;
    if (!FormFileReferenced(value)) {
      LineError("Soubor nenalezen.", ValuePosition(value), static_cast<int>(value.size()));
      return;
    }
    s.controls.push_back({static_cast<uint8_t>(name == "@CHYBA" ? 3 : 5), value});
  } else if (name == "@FRM_OK") {
    s.okText = value;
  } else if (name == "@CELY_ROK") {
    s.wholeYear = true;
  } else if (name == "@VYSKA_OKNA") {
    if (RangeDirective(value, 3, 250, RangeText("@VYSKA_OKNA", 3, 250), n)) s.windowHeight = static_cast<int>(n);
  } else if (name == "@SIRKA_OKNA") {
    // The height has to come first, because a width above 0 makes StatementWindowBox use the
    // height without looking whether one was given.
    if (s.windowHeight == 0) {
      LineError("Nejprve musíte definovat výšku okna: @VYSKA_OKNA"_kam, ValuePosition(value), 0);
    } else if (RangeDirective(value, 10, 250, RangeText("@SIRKA_OKNA", 10, 250), n)) {
      s.windowWidth = static_cast<int>(n);
      // The body lines are cut or padded to formWidth, so the form takes the width of its window.
      s.formWidth = static_cast<int>(n);
    }
  } else {
    size_t at = P().lineText.find(name.empty() ? std::string("@") : name.substr(0, 1));
    size_t start = line.find_first_not_of(' ');
    (void)at;
    LineError(Str("Neznámý identifikátor..."_kam), start == std::string_view::npos ? 1 : static_cast<int>(start) + 1,
              static_cast<int>(name.size()));
  }
}

// The n-th column line defines column n; the letter in its first part is not read. The count rises
// even for a line that turns out too short, so the following lines keep their letters and the
// short one stays undefined.
void ApplyColumnLine(std::string_view line) {
  TStatementState& s = gState;
  ++s.columnCount;
  if (s.columnCount > kStatementColumns) return;  // the caller reports and ends
  std::vector<std::string> fields;
  std::string_view rest = line;
  while (true) {
    size_t bar = rest.find('|');
    std::string_view field = rest.substr(0, bar);
    fields.emplace_back(field);  // by position: "A|###||V|M" has an empty formula
    if (bar == std::string_view::npos) break;
    rest = rest.substr(bar + 1);
  }
  // Five parts are needed, the period being the fifth; a sixth one with the slot is optional.
  if (fields.size() <= 4) return;
  TStatementColumn& c = s.columns[s.columnCount - 1];
  c.defined = true;
  // The defaults are those of a column of the current period; "S" or an empty period part leaves
  // them so.
  c.slot = 1;
  c.period = CurrentPeriod();
  c.monthOffset = 0;
  // Kept because a missing slot is reported later, when the reader has long passed this line.
  c.line = P().lineNumber;
  c.picture = TrimText(fields[1]).substr(0, 20);
  c.formula = TrimText(fields[2]);
  std::string type = TrimText(fields[3]);
  // V, P and S give types 1, 2 and 3, and anything else 0. Types 1 and 2 are the ones that may
  // hold account texts and take a period slot.
  c.type = type.empty() ? 0 : type[0] == 'V' ? 1 : type[0] == 'P' ? 2 : type[0] == 'S' ? 3 : 0;
  std::string periodField = TrimText(fields[4]);  // the column's period: S, M or O<offset>
  int periodFieldPosition = ValuePosition(fields[4]);
  char first = periodField.empty() ? 'S' : periodField[0];
  if (first == 'S') {
  } else if (first == 'M') {
    // "M" is the same month a year back, in slot 2.
    c.period = common::AddMonthsToPeriod(c.period, -12);
    c.slot = 2;
    c.monthOffset = -12;
  } else if (first == 'O') {
    // Slot 0 means not assigned: the sixth part has to name one, or CheckStatementForm reports the
    // column.
    c.slot = 0;
    c.period.clear();
    // Letters behind the "O" are skipped. With "_" the number is a month of the current year,
    // otherwise an offset from the current period: "O-3" goes three months back, and "O_6" gives
    // month 06.
    size_t i = 1;
    while (i < periodField.size() && std::isalpha(static_cast<unsigned char>(periodField[i]))) ++i;
    bool absolute = i < periodField.size() && periodField[i] == '_';
    if (absolute) ++i;
    double value = 0;
    uint8_t code = EvaluateExpressionPlain(std::string_view(periodField).substr(i), value);
    if (code != kExprOk) {
      LineError(ExpressionErrorText(code), periodFieldPosition + static_cast<int>(i), 0);
    } else {
      // The fraction is dropped towards zero, so -1.5 counts as -1.
      int months = static_cast<int>(std::trunc(value));
      std::string current = CurrentPeriod();
      if (absolute) {
        // Puts the month, padded to two digits, in place of the first two characters of the
        // current period and keeps the year behind it.
        c.period = (months < 10 ? "0" : "") + std::to_string(months) + current.substr(2);
      } else {
        c.period = common::AddMonthsToPeriod(current, months);
      }
      c.monthOffset = months;
    }
  } else {
    LineError(ExpressionErrorText(kExprUnknownIdentifier), periodFieldPosition, 0);
  }
  if (fields.size() >= 6) {
    std::string slot = TrimText(fields[5]);
    // The prefix may be in either case, but the slot sign behind it has to be a digit 1..9 or a
    // capital A..F: "OBDA" is slot 10 and "OBDF" slot 15. The length test protects the access to
    // the fourth character.
    bool ok = slot.size() >= 4 && Upper(slot.substr(0, 3)) == "OBD";
    int number = 0;
    if (ok) {
      char d = slot[3];
      if (d >= '1' && d <= '9') number = d - '0';
      else if (d >= 'A' && d <= 'F') number = d - 'A' + 10;
      else ok = false;
    }
    // Goes over the slot that S, M or O has set; a faulty part is reported and leaves that slot.
    if (ok) c.slot = number;
    else
      LineError(ExpressionErrorText(kExprUnknownIdentifier), ValuePosition(fields[5]), static_cast<int>(slot.size()));
  }
}

namespace {

// Splits "~" address [".." address] "=" text; positions are 1-based in the line.
struct TCellLine {
  std::string first, last;
  // last is filled only when this is set.
  bool range = false;
  std::string text;
};

TCellLine SplitCellLine(std::string_view line) {
  TCellLine r;
  // Starts behind the leading "~", which the caller has already seen.
  size_t i = 1;
  std::string address;
  while (i < line.size() && (line[i] == '.' || line[i] == '!' || std::isdigit(static_cast<unsigned char>(line[i])) ||
                             (line[i] >= 'A' && line[i] <= 'Z')))
    address += line[i++];
  // The search starts at offset 2, as an address takes at least a letter and a digit: in "A1..A5"
  // the dots are at 2, giving "A1" and "A5".
  size_t dots = address.find("..", 2);
  if (address.size() > 2 && dots != std::string::npos) {
    r.range = true;
    r.first = address.substr(0, dots);
    r.last = address.substr(dots + 2);
  } else {
    r.first = address;
  }
  while (i < line.size() && (line[i] == ' ' || line[i] == '=')) ++i;
  r.text = RemoveAbsoluteMarks(TrimText(line.substr(i)));
  return r;
}

// Replaces every "~" reference (a column letter and a row) by the
// referenced cell's definition; false after a report.
bool ExpandCellReferences(std::string& text, int row, int column) {
  // Ends because a stored definition has had its own references replaced before storing, so no new
  // "~" comes in with it.
  size_t at;
  while ((at = text.find('~')) != std::string::npos) {
    size_t i = at + 1;
    char letter = i < text.size() ? text[i] : 0;
    if (letter < 'A' || letter > 'O') {
      ReportCellError(kExprColumnOutOfRange, text, row, column);
      return false;
    }
    size_t digitsStart = ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i == digitsStart) return false;
    // strtol stops at the largest long on overflow, so an absurdly long row number also ends up
    // outside the range below.
    long refRow = std::strtol(text.substr(digitsStart, i - digitsStart).c_str(), nullptr, 10);
    if (refRow < 1 || refRow > kStatementRows) {
      ReportCellError(kExprRowOutOfRange, text, row, column);
      return false;
    }
    // The referenced cell must be defined earlier in the form; a later definition is still empty
    // here and gives the error.
    const std::string& referenced = gState.cells[refRow - 1][letter - 'A'].text;
    if (referenced.empty()) {
      int position = ValuePosition(text.substr(at, i - at));
      NoteFirstErrorPosition(position);
      ReportLineError(ExpressionErrorText(kExprCellUndefined), P().lineText, position, static_cast<int>(i - at));
      return false;
    }
    // The brackets keep the referenced formula together: "~A1*2" with A1 as "B2+C2" becomes
    // "(B2+C2)*2", where plain insertion would double C2 alone.
    text.replace(at, i - at, "(" + referenced + ")");
  }
  return true;
}

// Takes the definition through replacement, expansion and checks, and writes the cell at the very
// end. A failure on the way leaves the cell as it was.
void StoreCell(int row, int column, std::string text) {
  TStatementState& s = gState;
  const TStatementColumn& col = s.columns[column - 1];
  // With @NAHRADA_PROMENNYCH the "&" variables are replaced once, as the
  // form is read; the fill and the recomputation then take the text as it is.
  if (s.replaceVariables && text.find('&') != std::string::npos &&
      !SubstituteDefinitionVariables(text, row, column, ValuePosition(text) - 1, true))
    return;
  if (text.find('~') != std::string::npos) {
    // An account text takes the referenced definitions in; a formula takes
    // the referenced cells' formulas as bracketed parts.
    bool expanded = text.find('$') != std::string::npos
                        ? CheckCellReferences(text, row, column, ValuePosition(text) - 1, true)
                        : ExpandCellReferences(text, row, column);
    if (!expanded) return;
  }
  TStatementCell& cell = s.cells[row - 1][column - 1];
  uint8_t kind;
  // A "$" makes an account text filled from the ledger (kind 1); any other text is a formula (kind
  // 2).
  if (text.find('$') != std::string::npos) {
    // The columns have to stand before the cells in the form, otherwise an account text finds its
    // column undefined here.
    if (col.slot == 0 || !col.defined) {
      PlainError("Odkaz na sloupec, který nemá definováno období"_kam);
      return;
    }
    if (col.type != 1 && col.type != 2) {
      PlainError("Odkaz na sloupec, který není VykazPčen pro načítání dat z MS"_kam);
      return;
    }
    if (!CheckAccountText(text, false, s.columnCount)) return;
    // An empty or missing filter admits every account only when no
    // @FILTR_UCET was given; a given empty filter admits none.
    if (s.accountFilterGiven && !CheckAccountsInFilter(s.accountFilter, text)) return;
    kind = 1;
  } else {
    // The formula is prepared and evaluated on a copy, with default values, just to find faults.
    // The result is thrown away and the cell gets the text unprepared.
    std::string prepared = text;
    TFormulaError error;
    if (!PrepareFormula(prepared, ValuePosition(text) - 1, true, TFormulaValues(), error)) {
      ReportFormulaError(error, row, column);
      return;
    }
    double value = 0;
    uint8_t code = EvaluateExpressionPlain(prepared, value);
    if (code != kExprOk) {
      // Both positions are 1-based: a formula starting in column 5 with its error at 3 is marked
      // in column 7.
      LineError(ExpressionErrorText(code), ValuePosition(text) + ExpressionErrorPosition() - 1, 0);
      return;
    }
    if (static_cast<int>(s.formulaCells.size()) >= kMaxFormulaCells) {
      PlainError(Str("Překročení max. počtu "_kam) + std::to_string(kMaxFormulaCells) + " definic " +
                 Str("buněk, "_kam) + std::to_string(s.formulaCells.size() + 1));
      return;
    }
    kind = 2;
  }
  // The first definition stays and the second is refused. This comes last, so a faulty second
  // definition is reported for its own fault first.
  if (!cell.text.empty()) {
    std::string name = CellName(row, column);
    PlainError(Str("Buňka "_kam) + name + Str(" je již naplněna výrazem : "_kam) + "~" + name + "=" + cell.text + ".");
    return;
  }
  cell.kind = kind;
  cell.text = std::move(text);
  // Keeps the order of the form, and its size is what the limit above counts.
  if (kind == 2) s.formulaCells.emplace_back(row, column);
}

}  // namespace

// Handles "~A1=text" and a range along one row or one column, "~A1..A5=text", storing the text
// cell by cell.
void ApplyCellDefinition(std::string_view line) {
  TCellLine c = SplitCellLine(line);
  int lastColumn = 0, lastRow = 0;
  if (c.range) {
    // A reference to another cell's definition is refused inside a range; the search skips the "~"
    // that opens the line.
    if (line.find('~', 1) != std::string_view::npos) {
      PlainError("Náhrada definice není povolena."_kam);
      return;
    }
    if (!CheckCellAddress(c.last, lastColumn, lastRow, true, true)) return;
    gState.definitionsEditable = false;
  }
  int column = 0, row = 0;
  if (!CheckCellAddress(c.first, column, row, true, true)) return;
  int steps = 0, rowStep = 0, columnStep = 0;
  if (c.range) {
    int rows = lastRow - row, columns = lastColumn - column;
    // The end has to lie behind the start, and equal addresses are refused as well.
    if (rows < 0 || columns < 0 || (rows == 0 && columns == 0)) {
      PlainError("Adresa buňky [Do] musí být větší než adresa [Od]. // A1..A5, A1..D1"_kam);
      return;
    }
    if (rows > 0 && columns > 0) {
      PlainError("Nelze definovat plochu. V rozsahu musí být stejné řádky nebo sloupce."_kam);
      return;
    }
    // For A1..A5 rows is 4, so steps is 4 and rowStep 1; the loop includes both ends and stores
    // five cells. A single address leaves steps at 0 and runs once.
    steps = rows > 0 ? rows : columns;
    rowStep = rows > 0 ? 1 : 0;
    columnStep = columns > 0 ? 1 : 0;
  }
  bool account = c.text.find('$') != std::string::npos;
  for (int step = 0; step <= steps; ++step) {
    int r = row + step * rowStep, k = column + step * columnStep;
    // An account text goes unchanged into each cell. A formula is shifted by the distance from the
    // first cell: the third cell of a range down a column is shifted by 2 rows and 0 columns.
    std::string text = account ? c.text : ShiftCellReferences(c.text, step * rowStep, step * columnStep);
    StoreCell(r, k, text);
  }
}

namespace {

// The form file being read, with its own line counter.
struct TFormReader {
  std::ifstream in;
  int fileLine = 0;
  // Mirrors each line into the protocol, where the error routines and ValuePosition look for the
  // current line. Reading past this method would make errors point at the wrong line.
  bool Next(std::string& line) {
    if (!std::getline(in, line)) return false;
    // The file is opened as binary, so the CR of each line end is still there.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ++fileLine;
    P().lineNumber = fileLine;
    P().lineText = line;
    // A line that is too long, like one too many below, is reported and still handed on.
    if (line.size() > kMaxFormLineLength)
      PlainError(Str("Překročena maximální délka řádku ["_kam) + std::to_string(kMaxFormLineLength) +
                 Str("] znaků : "_kam) + std::to_string(line.size()));
    if (fileLine > kMaxStatementFormLines)
      PlainError(Str("Překročen maximální počet řádků ["_kam) + std::to_string(kMaxStatementFormLines) +
                 Str("] formuláře :"_kam) + std::to_string(fileLine));
    return true;
  }
};

bool Contains(std::string_view line, std::string_view what) { return line.find(what) != std::string_view::npos; }

void SkipSection(TFormReader& r, int& first, int& last) {
  first = r.fileLine + 1;
  std::string line;
  while (r.Next(line)) {
    // A commented-out end mark does not end the section.
    if (!line.empty() && line[0] == ';') continue;
    // Either end mark closes either section.
    if (Contains(line, "[Konec_DefinFrm]") || Contains(line, "[Konec_Tisku]")) {
      last = r.fileLine - 1;
      return;
    }
  }
  // Without an end mark the section runs to the end of the file, and nothing is left for the
  // header or the body.
  last = r.fileLine;
}

bool OpenFormFile(TFormReader& r, std::string_view name) {
  auto path = FindFormFile(name);
  if (!path) return false;
  r.in = std::ifstream(*path, std::ios::binary);
  // Lines are counted per file, so errors in an included file carry its own line numbers.
  r.fileLine = 0;
  return r.in.good();
}

void FileError(std::string_view name) {
  ReportStatementFileError(StatementKindTitle(gState.kind), StatementFormsFolder() + Upper(name));
}

}  // namespace

// Answers true when no error was reported. A file that cannot be opened and too many columns end
// the reading at once; other faults are collected to the end of the form.
bool CheckStatementForm(std::string_view name) {
  TStatementState& s = gState;
  s.fileName = Upper(TrimText(name));
  TFormReader r;
  if (!OpenFormFile(r, s.fileName)) {
    FileError(s.fileName);
    return false;
  }
  std::string line;
  // The first line is the title whatever it holds and is not examined as a directive.
  r.Next(line);
  s.title = line.substr(0, 80);
  ResetStatementProtocol(s.kind, s.title, s.fileName);
  // The reset has just cleared the line number and text that Next set, so they are put back for
  // the title line.
  P().lineNumber = r.fileLine;
  P().lineText = line;
  bool anyError = false;
  auto noteError = [&] { anyError = anyError || P().errorFlag; };
  // Header.
  bool bodyStarts = false, stop = false;
  while (!stop && r.Next(line)) {
    // The test for blank lines has to come first, as it ensures that line[0] exists here and in
    // the tests below.
    if (TrimText(line).empty() || line[0] == ';') continue;
    if (line.rfind("#INCLUDE", 0) == 0) {
      size_t eq = line.find('=');
      std::string target = eq == std::string::npos ? std::string() : line.substr(eq + 1);
      target = TrimText(target.substr(0, target.find(';')));
      // Reading moves over to the included file and does not come back: lines behind #INCLUDE in
      // the first file are not read. The header goes on in the new file, and the body comes from
      // there too.
      r.in.close();
      // Set before the file is opened, so that the reports which follow name the included file.
      P().formFileName = Upper(target);
      if (!OpenFormFile(r, target)) {
        FileError(target);
        noteError();
        FinishStatementProtocol(false);
        return false;
      }
      r.Next(line);  // its title
      continue;
    }
    if (Contains(line, "@VYK") || Contains(line, "@FORM")) continue;
    if (Contains(line, "[Zacatek_DefinFrm]")) {
      SkipSection(r, s.definitionFirst, s.definitionLast);
      continue;
    }
    if (Contains(line, "[Zacatek_Tisku]")) {
      SkipSection(r, s.printFirst, s.printLast);
      continue;
    }
    if (Contains(line, "@ZACATEK") || Contains(line, "[Zacatek_Formulare]")) {
      bodyStarts = true;
      break;
    }
    // The first test that fits decides what a line is: one with "|" is a column line even if it
    // holds an "@", and a "~" or "#" line with an "@" goes to the directives.
    if (Contains(line, "|")) {
      ApplyColumnLine(line);
      if (s.columnCount > kStatementColumns) {
        PlainError(Str("Překročení max. počtu sloupců "_kam) + std::to_string(kStatementColumns) + " definic, " +
                   std::to_string(s.columnCount));
        stop = true;
      }
    } else if (Contains(line, "@")) {
      ApplyStatementDirective(line);
    } else if (line[0] == '#') {
      // Field lines count only when @EXPORT has already been read; before that they are passed
      // over.
      if (s.exportTarget.empty()) continue;
      std::vector<std::string> f = SplitAccountText(line.substr(1));
      if (f.size() <= 4) {
        StatementWarning("Export DBF", "Chyba v definici pole.");
        continue;
      }
      // The name is cut to 12 characters, the second part gives one letter, and a number that
      // cannot be read becomes 0.
      s.dbfFields.push_back(
          {f[0].substr(0, 12), f[1][0], std::atoi(f[2].c_str()), std::atoi(f[3].c_str()), std::atoi(f[4].c_str())});
    } else if (line[0] == '~') {
      ApplyCellDefinition(line);
    }
  }
  if (stop) {
    FinishStatementProtocol(false);
    return false;
  }
  // The definition variables of the form: its files and its section.
  TDefinitionVariablesState& variables = DefinitionVariables();
  // Filled in before the body is read, because the "@&" words there are checked against the
  // definition variables.
  variables.DefinUsrName = s.definUsr;
  variables.DefinFrmName = s.definFrm;
  variables.FormFileName = s.fileName;
  variables.DefinitionFirstLine = s.definitionFirst;
  variables.DefinitionLastLine = s.definitionLast;
  // Periods of the columns.
  int columns = std::min(s.columnCount, kStatementColumns);
  for (int k = 1; k <= columns; ++k) {
    TStatementColumn& c = s.columns[k - 1];
    if (c.slot == 0) {
      // The reader already stands at the body, so the column's own line is put back for the
      // report.
      P().lineNumber = c.line;
      NoteFirstErrorPosition(0);
      ReportLineError(Str("Chybí přiřazení období"_kam), Str("Sloupec : ") + static_cast<char>('A' + k - 1), 0, 0);
      continue;
    }
    if ((c.type == 1 || c.type == 2) && !c.period.empty()) {
      // The year is counted from its month 12, and the column's offset is applied to that: an "M"
      // column gets month 12 of the year before.
      if (s.wholeYear) c.period = common::AddMonthsToPeriod("12" + CurrentPeriod().substr(2), c.monthOffset);
      // The first column that uses a slot decides its period and source; later ones in the same
      // slot do not change them. This must be finished before the body, where CheckPeriodSlot
      // looks the periods up.
      if (s.slotPeriod[c.slot].empty()) {
        s.slotPeriod[c.slot] = c.period;
        s.slotSource[c.slot] = c.type;
      }
    }
  }
  // Body.
  if (s.formWidth == 0) s.formWidth = kScreenWidth;
  if (bodyStarts) {
    ResetStatementBody();
    int bodyLines = 0;
    bool anyMarked = false;
    while (r.Next(line)) {
      if (Contains(line, "@KONEC") || Contains(line, "[Konec_Formulare]")) break;
      // Comment lines are not counted, so the line number given to the fields matches the line's
      // place in s.body.
      if (!line.empty() && line[0] == ';') continue;
      // The rest of the body is not read once the limit is passed.
      if (++bodyLines > kMaxBodyLines) {
        PlainError(Str("Překročení počtu řádků mezi <@ZACATEK> a <@KONEC>. Maximum je ["_kam) +
                   std::to_string(kMaxBodyLines) + "].");
        break;
      }
      bool marked = false;
      if (Contains(line, "@")) marked = ParseStatementBodyLine(line, bodyLines);
      // Follows the parsing, since it would cut off tags beyond the form width. With a width of 80
      // the line gets 81 characters, the last being the mark: 254 for a marked line, otherwise a
      // blank.
      line.resize(static_cast<size_t>(s.formWidth) + 1, ' ');
      line.back() = marked ? static_cast<char>(254) : ' ';
      if (marked) {
        // The first marked line ends the header (which may be empty).
        if (!anyMarked) s.headerEnd = bodyLines - 1;
        anyMarked = true;
        s.footerStart = bodyLines + 1;
      }
      s.body.push_back(line);
    }
    // When the last body line is marked, the start lies beyond the body, and 0 says that there is
    // no footer.
    if (s.footerStart > static_cast<int>(s.body.size())) s.footerStart = 0;
  }
  // Cells on account and sum rows.
  for (int row = 1; row <= kStatementRows; ++row) {
    // Can run only now, as the body gives the rows their kinds. A row of accounts or sums defines
    // its cells itself, so a cell with its own definition on it would have two.
    const TStatementRow& rr = s.rows[row - 1];
    if (rr.kind != 1 && rr.kind != 2) continue;
    for (int k = 1; k <= kStatementColumns; ++k) {
      const TStatementCell& cell = s.cells[row - 1][k - 1];
      if (cell.text.empty()) continue;
      // The conflict is between two places of the form, so the report carries no line number.
      P().lineNumber = 0;
      NoteFirstErrorPosition(0);
      ReportLineError(
          Str("Buňka je umístěna na řádku, který je definován jako "_kam) + (rr.kind == 1 ? "@Ucet" : "@Radek"),
          "~" + CellName(row, k) + "=" + cell.text + " <=!=> " + rr.definition, 0, 0);
    }
  }
  // Applied after the checks, so columns added by the minimum were not accepted as defined while
  // the body was read.
  s.rowCount = std::max(s.rowCount, s.minRows);
  s.columnCount = std::max(std::min(s.columnCount, kStatementColumns), s.minColumns);
  // Read before the protocol is finished, so the answer does not depend on what finishing clears.
  bool errors = P().reported > 0;
  FinishStatementProtocol(false);
  (void)anyError;
  return !errors;
}

}  // namespace orb::print
