/*
 * Checks the texts of a statement form and collects what is wrong in one error protocol file. The
 * checks for addresses, methods, cell references, accounts and sets return false and report
 * through ReportLineError or ReportCellError, which open the shared protocol on first use.
 * ResetStatementProtocol starts a new form, and FinishStatementProtocol closes the run and offers
 * the file for viewing. The first error position has to be noted before its error is reported,
 * because reporting sets the flag that blocks the note. Lookups of form files in the forms folder
 * are here as well.
 */
#include "print/core/statement_errors.h"

#include <cctype>
#include <filesystem>
#include <fstream>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/file.h"
#include "platform/file_stream.h"
#include "recfile/rebuild.h"
#include "records/codelists/account_set_expr.h"
#include "print/core/expr_evaluator.h"
#include "print/core/expr_formula.h"
#include "print/core/statement_form.h"
#include "print/core/statement_methods.h"
#include "print/core/variables_definition.h"
#include "records/shell/folders.h"
#include "common/number_text.h"

namespace orb::print {

using common::TrimText;

namespace {

// One protocol serves all reports. Its lineText and lineNumber must describe the form line being
// checked, since markers and error positions are derived from them.
TStatementProtocol gProtocol;

std::string Str(std::string_view s) { return std::string(s); }

// Appends to the protocol file; the first write of a run recreates it.
bool AppendToProtocolFile(std::string_view text, bool truncate) {
  // The result is true when writing failed, the opposite of the check functions below.
  const std::string line = std::string(text) + "\r\n";
  return (truncate ? platform::ReplaceFileContents(gProtocol.fileName, line)
                   : platform::AppendFileContents(gProtocol.fileName, line)) != platform::deNone;
}

void ReportProtocolFileError() { ReportStatementFileError(StatementKindTitle(gProtocol.kind), gProtocol.fileName); }

}  // namespace

std::string StatementKindTitle(uint8_t kind) {
  switch (kind) {
    case skVykazy: return Str(" Výkazy "_kam);
    case skKalkulace: return Str(" Kalkulace "_kam);
    case skRozbory: return Str(" Rozbory "_kam);
    case skVysledovky: return Str(" Výsledovky "_kam);
    case skSetup: return Str(" Speciální nastavení"_kam);
    default: return "???";
  }
}

void ReportStatementFileError(std::string_view caption, std::string_view file) {
  WarningHook(Str(caption) + Str(": chyba souboru "_kam) + Str(file));
}

std::map<std::string, TFirstErrorPosition>& StatementFirstErrors() {
  // Kept apart from the protocol, so ResetStatementProtocol does not clear the positions noted for
  // other forms. The keys are upper-cased form file names.
  static std::map<std::string, TFirstErrorPosition> errors;
  return errors;
}

std::string StatementFormsFolder() {
  std::string folder = platform::NativeFileName(shell::GetFormsFolder());
  // An empty folder stays empty instead of becoming "/", which would name the root directory.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

TStatementProtocol& StatementProtocol() { return gProtocol; }

void ResetStatementProtocol(uint8_t kind, std::string_view title, std::string_view formFile) {
  // Drops everything from the previous form, including an open state, the error count and the
  // noted first error. A protocol that should still be offered must be finished before this.
  gProtocol = TStatementProtocol();
  gProtocol.kind = kind;
  gProtocol.formTitle = Str(title);
  gProtocol.formFileName = Str(formFile);
}

void OpenStatementProtocol() {
  // Every report calls this, so only the first call of a run may write the header; another pass
  // would truncate the lines already collected.
  if (gProtocol.open) return;
  gProtocol.errorFlag = false;
  gProtocol.fileName = platform::NativeFileName(shell::GetErrorProtocolName());
  std::string header = Str("Formulář : "_kam) + gProtocol.formTitle;
  if (AppendToProtocolFile(header, true)) {
    ReportProtocolFileError();
    return;
  }
  // Set only after the file could be created. If that failed, the next report tries again, and
  // lines are not appended to the file of an earlier run.
  gProtocol.open = true;
  if (AppendToProtocolFile(Str("Soubor   : ") + StatementFormsFolder() + gProtocol.formFileName, false) ||
      AppendToProtocolFile(std::string(80, '-'), false))
    ReportProtocolFileError();
}

// Returns true on failure, including when the protocol could not be opened; that error was already
// shown while opening.
bool WriteStatementProtocolLine(std::string_view text) {
  OpenStatementProtocol();
  if (!gProtocol.open) return true;
  if (AppendToProtocolFile(text, false)) {
    ReportProtocolFileError();
    return true;
  }
  return false;
}

void ReportLineError(std::string_view message, std::string_view value, int markerColumn, int markerLength) {
  OpenStatementProtocol();
  WriteStatementProtocolLine(Str("Chyba [!] : ") + Str(message.substr(0, 80)));
  if (gProtocol.lineNumber != 0)
    WriteStatementProtocolLine(Str("Řádek     : "_kam) + std::to_string(gProtocol.lineNumber));
  if (!value.empty()) {
    WriteStatementProtocolLine(Str("Hodnota   : ") + Str(value));
    // The marker line stands under the value, whose label is 12 characters wide. Column 5 with
    // length 3 gives 16 spaces and three dashes. Column 0 means no marker, and a length of 0 still
    // draws one dash.
    if (markerColumn != 0)
      WriteStatementProtocolLine(std::string(12 + markerColumn - 1, ' ') +
                                 std::string(markerLength > 0 ? markerLength : 1, '-'));
  }
  WriteStatementProtocolLine("");
  // Set after the protocol was opened, because opening clears it. It is also set when the lines
  // could not be written, so the error still counts.
  gProtocol.errorFlag = true;
  ++gProtocol.reported;
}

void ReportCellError(uint8_t code, std::string_view value, int row, int column) {
  OpenStatementProtocol();
  WriteStatementProtocolLine(Str("Chyba [!] : ") + ExpressionErrorText(code));
  WriteStatementProtocolLine(Str("Buňka     : "_kam) + CellName(row, column));
  WriteStatementProtocolLine(Str("Hodnota   : ") + Str(value));
  WriteStatementProtocolLine("");
  gProtocol.errorFlag = true;
  ++gProtocol.reported;
  // Level 2 makes FinishStatementProtocol speak of processing errors; line errors leave the level
  // alone and get the milder text.
  gProtocol.level = 2;
}

void NoteFirstErrorPosition(int column) {
  // Only the first error since the reset is kept, and nothing is noted once an error has been
  // reported. Callers therefore call this before ReportLineError.
  if (gProtocol.firstNoted || gProtocol.errorFlag) return;
  gProtocol.firstNoted = true;
  StatementFirstErrors()[common::KamUpCaseText(gProtocol.formFileName)] = {gProtocol.lineNumber, column};
}

void ReportFormulaError(const TFormulaError& error, int row, int column) {
  // An error inside the form line gets a marker at its position; any other is reported with the
  // cell it belongs to.
  if (error.inLine) {
    NoteFirstErrorPosition(error.position);
    ReportLineError(ExpressionErrorText(error.code), gProtocol.lineText, error.position, error.length);
  } else {
    ReportCellError(error.code, error.value, row, column);
  }
}

void FinishStatementProtocol(bool ask) {
  if (!gProtocol.open) return;
  gProtocol.open = false;
  // A protocol without errors is closed without a question. Without ask, one with errors is shown
  // directly.
  if (gProtocol.errorFlag) {
    bool show = true;
    if (ask) {
      std::string text =
          gProtocol.level == 2 ? Str("Zjištěny chyby při zpracování"_kam) : Str("Zjištěny nepatrné vady na kráse"_kam);
      text += "~~\x01" + Str("Nabídnout protokol"_kam) + "\x01?";
      show = QuestionHook(text);
    }
    if (show) recfile::ViewReportHook(gProtocol.fileName);
  }
  gProtocol.errorFlag = false;
}

// Splits a form line into an upper-cased name and its value. "@export = data.dbf ; note" gives
// "@EXPORT" and "data.dbf". A line holding only a semicolon comment gives two empty strings.
void SplitDirective(std::string_view line, std::string& name, std::string& value) {
  name.clear();
  value.clear();
  size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  while (i < line.size() && i < 250 && line[i] != ' ' && line[i] != ';')
    name += static_cast<char>(std::toupper(static_cast<unsigned char>(line[i++])));
  while (i < line.size() && (line[i] == ' ' || line[i] == '=')) ++i;
  size_t end = line.find(';', i);
  value = TrimText(line.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
}

namespace {
void AddressError(std::string_view message, std::string_view address, int position) {
  NoteFirstErrorPosition(0);
  ReportLineError(message, address, position, 0);
}
}  // namespace

// Reads a column letter, a row number or both, depending on what is wanted. Exclamation marks
// before the letter and among the digits are skipped, so "!B!12" gives column 2 and row 12. The
// column may already be set when the row turns out wrong, so both outputs count only after true.
bool CheckCellAddress(std::string_view address, int& column, int& row, bool columnWanted, bool rowWanted,
                      int position) {
  if (address.empty()) {
    AddressError("Chybná definice buňky."_kam, address, position);
    return false;
  }
  size_t i = 0;
  if (columnWanted) {
    if (i < address.size() && address[i] == '!') ++i;
    char c = i < address.size() ? address[i] : 0;
    if (c < 'A' || c > 'O') {
      AddressError("Sloupec je mimo povolený rozsah [A..O]."_kam, address, position);
      return false;
    }
    column = c - 64;
    ++i;
  }
  if (rowWanted) {
    // Every digit is read, so that A1250 is no row 125 and A0 no row at all.
    long value = 0;
    int digits = 0;
    for (; i < address.size(); ++i) {
      char c = address[i];
      if (c == '!') continue;
      if (c < '0' || c > '9') break;
      // Growth stops above 100000, which keeps a long number from overflowing while it stays far
      // too large for a row.
      if (value <= 100000) value = value * 10 + (c - '0');
      ++digits;
    }
    // A missing number gets its own message, separate from a number outside the range.
    if (digits == 0) {
      AddressError(Str("Chybí číslo řádku v rozsahu [1.."_kam) + std::to_string(kMaxCellRow) + "].", address, position);
      return false;
    }
    if (value < 1 || value > kMaxCellRow) {
      AddressError(Str("Číslo řádku je mimo povolený rozsah [1.."_kam) + std::to_string(kMaxCellRow) + "].", address,
                   position);
      return false;
    }
    row = static_cast<int>(value);
  }
  return true;
}

// Position counts from 1. Length covers the dollar sign and its digits, so callers can cut the
// method off: "$12,311" gives method 12 and length 3. Text without a dollar sign at that place is
// valid and gives method 0 and length 0.
bool CheckMethodNumber(int position, std::string_view text, int& method, int& length) {
  method = 0;
  length = 0;
  size_t i = static_cast<size_t>(position - 1);
  if (i >= text.size() || text[i] != '$') return true;
  length = 1;
  long number = 0;
  for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, ++length)
    if (number < 1000) number = number * 10 + (text[i] - '0');
  if (number > 20) {
    NoteFirstErrorPosition(2);
    ReportLineError(Str("číslo metody "_kam) + std::to_string(number) + Str(" je mimo rozsah !"_kam), text, 2, 0);
    return false;
  }
  method = static_cast<int>(number);
  return true;
}

// Replaces each "~" reference by the text of the cell it names, directly in the caller's string.
// The search starts from the beginning after each replacement, so references inside inserted text
// are expanded as well. After false the string may be partly changed, with the tilde or the whole
// reference already removed.
bool CheckCellReferences(std::string& text, int row, int column, int textOffset, bool lineMode) {
  if (text.empty()) return false;
  const TStatementState& s = StatementState();
  int method = -1;  // of the whole text; -1 not yet read
  size_t at;
  while ((at = text.find('~')) != std::string::npos) {
    text.erase(at, 1);
    char letter = at < text.size() ? text[at] : 0;
    if (letter < 'A' || letter > 'O') {
      ReportCellError(kExprColumnOutOfRange, text, row, column);
      return false;
    }
    size_t i = at + 1;
    long refRow = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      // The cap prevents overflow, and the range check below still sees a number that is too
      // large.
      if (refRow <= 1000) refRow = refRow * 10 + (text[i] - '0');
      ++i;
    }
    if (i == at + 1) return false;
    if (refRow < 1 || refRow > kMaxCellRow) {
      ReportCellError(kExprRowOutOfRange, text, row, column);
      return false;
    }
    std::string reference = text.substr(at, i - at);
    text.erase(at, i - at);
    std::string referenced = TrimText(s.cells[static_cast<size_t>(refRow - 1)][static_cast<size_t>(letter - 'A')].text);
    // The place of the tilde in the form line, counted from 1. With offset 10 and "311,~B7" the
    // tilde has index 4, so the position is 15; the marker length 3 covers the tilde and "B7".
    int position = textOffset + static_cast<int>(at) + 1;
    if (referenced.empty()) {
      if (lineMode) {
        NoteFirstErrorPosition(position);
        ReportLineError(ExpressionErrorText(kExprCellUndefined), StatementProtocol().lineText, position,
                        static_cast<int>(reference.size()) + 1);
      } else {
        ReportCellError(kExprCellUndefined, text, row, column);
      }
      return false;
    }
    int length = 0;
    // The method of the surrounding text is read once, at the first reference, and kept for the
    // later ones.
    if (method < 0) {
      method = 0;
      if (!text.empty() && text[0] == '$' && !CheckMethodNumber(1, text, method, length)) return false;
    }
    int refMethod = 0;
    bool refHasMethod = referenced[0] == '$';
    if (refHasMethod && !CheckMethodNumber(1, referenced, refMethod, length)) return false;
    bool textHasMethod = !text.empty() && text[0] == '$';
    if (textHasMethod && refHasMethod) {
      // One text can use only one method, so a referenced cell with a different number is an
      // error.
      if (refMethod != method) {
        std::string name = CellName(static_cast<int>(refRow), letter - 64);
        if (lineMode) {
          NoteFirstErrorPosition(1);
          ReportLineError(Str("Ve výrazu : "_kam) + StatementProtocol().lineText + Str(", je použita jiná metoda"_kam),
                          Str("Buňka ["_kam) + name + "] = " + referenced, static_cast<int>(name.size()) + 13,
                          length - 1);
        } else {
          ReportCellError(kExprSyntax, referenced, row, column);
        }
        return false;
      }
      // The method already stands at the start of the text, so the copy in the referenced cell is
      // cut off. "$3,~B7" with "$3,311" in B7 becomes "$3,,311,".
      referenced.erase(0, static_cast<size_t>(length));
      referenced = TrimText(referenced);
    }
    // Where a method is involved, a closing comma keeps the inserted items apart from the text
    // that follows.
    if ((textHasMethod || refHasMethod) && (referenced.empty() || referenced.back() != ',')) referenced += ',';
    text.insert(at, referenced);
  }
  return true;
}

std::string ColumnPart(std::string_view text, int column) {
  // The added "#" ends the last column, so the search for the end always succeeds. In
  // "#A311#B321,322" column 2 starts after "#B" and gives "321,322". A column that does not occur
  // gives an empty string.
  std::string all = Str(text) + "#";
  std::string mark = std::string("#") + static_cast<char>(column + 64);
  size_t at = all.find(mark);
  if (at == std::string::npos) return {};
  size_t start = at + 2;
  size_t end = all.find('#', start);
  return TrimText(std::string_view(all).substr(start, end - start));
}

// Resolves a column defined as a sum of others by joining their account lists. With
// "#A311#B321#C=A+B" column 3 gives ",311,321,". Only one level is resolved: a named column that
// itself begins with "=" is inserted as it stands.
std::string ColumnAccountText(std::string_view text, int column) {
  std::string part = ColumnPart(text, column);
  if (part.empty() || part[0] != '=') return part;
  std::string result = ",";
  std::string_view rest = std::string_view(part).substr(1);
  while (!rest.empty()) {
    size_t plus = rest.find('+');
    std::string item = TrimText(rest.substr(0, plus));
    rest = plus == std::string_view::npos ? std::string_view() : rest.substr(plus + 1);
    if (item.empty()) continue;
    if (item[0] < 'A' || item[0] > 'O') {
      NoteFirstErrorPosition(0);
      ReportLineError(ExpressionErrorText(kExprColumnOutOfRange), text, 0, 0);
      // A wrong column letter is reported and left out, and the remaining items are still joined.
      continue;
    }
    std::string named = ColumnPart(text, item[0] - 64);
    result += named;
    if (result.back() != ',') result += ',';
  }
  return result;
}

// Takes every run of digits and question marks as an account and tests it against the filter. All
// accounts are tested, so one call can report several errors, but only the first is offered as the
// first error position.
bool CheckAccountsInFilter(std::string_view filter, std::string_view text) {
  bool ok = true;
  size_t i = 0;
  auto accountChar = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '?'; };
  while (i < text.size()) {
    while (i < text.size() && text[i] != '$' && !accountChar(text[i])) ++i;
    if (i >= text.size()) break;
    // The digits after a dollar sign are a method number, so they are skipped and not tested as an
    // account.
    if (text[i] == '$') {
      ++i;
      while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
      while (i < text.size() && !accountChar(text[i])) ++i;
      continue;
    }
    size_t start = i;
    std::string account;
    while (i < text.size() && accountChar(text[i])) {
      if (account.size() < 6) account += text[i] == '?' ? '9' : text[i];
      ++i;
    }
    // Accounts are compared at six places, with "9" for each question mark and each missing place:
    // "31?" becomes "319999". Places beyond the sixth are dropped.
    account.resize(6, '9');
    // An empty filter admits no account (the set rule would admit all).
    bool inside = !TrimText(filter).empty() && codelists::AccountMatchesSet(account, filter);
    if (!inside) {
      if (ok) NoteFirstErrorPosition(0);
      ReportLineError(Str("Účet "_kam) + account + " mimo rozsah @FILTR_UCET=" + Str(filter), text,
                      static_cast<int>(start) + 1, static_cast<int>(i - start));
      ok = false;
    }
  }
  return ok;
}

namespace {
// The position of the text in the current form line (1-based, 1 when it
// cannot be found) for markers and first-error notes.
int PositionInLine(std::string_view text) {
  size_t at = gProtocol.lineText.find(text);
  return at == std::string::npos ? 1 : static_cast<int>(at) + 1;
}

bool CheckSetSyntax(std::string_view text, std::string_view minimum, std::string_view maximum, std::string_view extra,
                    std::string_view message, int offset) {
  std::string copy = Str(text);
  int position = 0, length = 0;
  // A result of 0 means that the syntax is right; otherwise position and length describe the
  // faulty place.
  if (codelists::MatchesSetCondition(copy, minimum, maximum, 20, position, length, extra, false) == 0) return true;
  // The noted position refers to the whole form line and needs the offset. The marker below refers
  // to the printed text alone, and a position of 0 is raised to 1 because column 0 would suppress
  // the marker.
  NoteFirstErrorPosition(position + offset);
  ReportLineError(message, text, position > 0 ? position : 1, length);
  return false;
}
}  // namespace

bool CheckAccountText(std::string_view text, bool columnsAllowed, int columnCount) {
  // Variables are filled in on a copy, so the definition held by the caller keeps its variable
  // names.
  std::string copy = Str(text);
  SubstituteDefinitionVariables(copy, 0, 0, PositionInLine(text) - 1, true);
  size_t hash = copy.find('#');
  if (hash != std::string::npos && !columnsAllowed) {
    NoteFirstErrorPosition(static_cast<int>(hash) + 1);
    ReportLineError("Nepovolený znak"_kam, copy, static_cast<int>(hash) + 1, 1);
    return false;
  }
  bool ok = true;
  auto checkPart = [&](const std::string& whole) {
    // The leading "$" and method number choose the method; the items follow.
    std::string part;
    LeadingMethod(whole, &part);
    part = TrimText(part);
    if (part.empty()) return;
    if (!CheckSetSyntax(part, "0", "999999", "$?AP", "Neplatný výraz"_kam, PositionInLine(part) - 1)) ok = false;
  };
  if (hash != std::string::npos) {
    // Each column is resolved and checked by itself, so sums of columns are tested in their joined
    // form. Columns without a part are empty and pass.
    for (int c = 1; c <= columnCount; ++c) checkPart(ColumnAccountText(copy, c));
  } else {
    checkPart(copy);
  }
  return ok;
}

bool CheckAccountFilterSyntax(std::string_view text) {
  return CheckSetSyntax(text, "0", "999999", "?", "Neplatný výraz"_kam, PositionInLine(text) - 1);
}

bool CheckKeyConditionSyntax(std::string_view text) {
  // Keys may run up to twenty digits, and no extra characters are allowed.
  return CheckSetSyntax(text, "0", std::string(20, '9'), "", "Neplatný výraz"_kam, PositionInLine(text) - 1);
}

// Unlike the checks above, the offset comes from the caller and is not searched for in the form
// line.
bool CheckRowList(std::string_view text, int textOffset) {
  return CheckSetSyntax(text, "0", "250", "", "Chyba v zadání výrazu"_kam, textOffset);
}

std::optional<std::string> FindFormFile(std::string_view name) {
  std::string wanted = TrimText(name);
  // Only plain names inside the forms folder: no separators, no drive, no "..".
  if (wanted.empty() || wanted.find_first_of("/\\:") != std::string::npos || wanted == "." || wanted == "..")
    return std::nullopt;
  auto upper = [](std::string t) {
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return t;
  };
  std::string folder = StatementFormsFolder();
  std::error_code ec;
  // The exact spelling wins. Only then is the folder searched without regard to letter case, which
  // matters on file systems that distinguish it.
  if (std::filesystem::is_regular_file(folder + wanted, ec)) return folder + wanted;
  // With the error code, a folder that cannot be opened gives an empty search instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder, ec))
    if (entry.is_regular_file(ec) && upper(entry.path().filename().string()) == upper(wanted))
      return entry.path().string();
  return std::nullopt;
}

std::optional<std::string> FindStatementTextFile(std::string_view name) {
  std::string wanted = TrimText(name);
  // A plain name is looked up in the forms folder; a name with a separator or drive is resolved as
  // a DOS path and may lie elsewhere.
  if (wanted.find_first_of("/\\:") == std::string::npos) return FindFormFile(wanted);
  std::string path;
  std::error_code ec;
  if (platform::ResolveDosName(wanted, path) != platform::deNone || !std::filesystem::is_regular_file(path, ec))
    return std::nullopt;
  return path;
}

// Takes the name from the percent sign to the next space, drops its path and looks for it in the
// forms folder. "%C:\F\A.TXT x" looks for "A.TXT". A text without a percent sign names no file and
// passes, while a percent sign without a name fails.
bool FormFileReferenced(std::string_view text) {
  size_t percent = text.find('%');
  if (percent == std::string_view::npos) return true;
  std::string_view rest = text.substr(percent + 1);
  std::string name = Str(rest.substr(0, rest.find(' ')));
  size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  return FindFormFile(name).has_value();
}

}  // namespace orb::print
