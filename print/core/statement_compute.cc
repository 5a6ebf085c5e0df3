/*
 * Fills a statement form with ledger amounts and computes its sums, formulas and controls.
 * FillStatement drives a run: it opens the fill protocol, prepares the active/passive blocks,
 * loads the periods, resolves the blocks into cells, recomputes and checks the control table,
 * either once or through RunPerKey for each key found in the ledger plus a total. The steps share
 * gCompute (cells, totals, protocol state), gBlocks and the open form in StatementState, so their
 * order matters: blocks exist before loading, and are resolved before RecomputeStatement reads the
 * cells. Rows, columns and period slots count from 1 throughout, while the arrays behind cells and
 * columns start at 0.
 */
#include "print/core/statement_compute.h"
#include "print/core/report_gen.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/file.h"
#include "platform/file_stream.h"
#include "recfile/rebuild.h"
#include "records/codelists/account_set_expr.h"
#include "print/core/expr_formula.h"
#include "print/core/statement_errors.h"
#include "print/core/statement_fields.h"
#include "print/core/statement_form.h"
#include "print/core/statement_methods.h"
#include "print/core/statement_output.h"
#include "print/core/variables_definition.h"
#include "records/shell/folders.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "common/processing_log.h"
#include "platform/clock.h"
#include "base/progress.h"

namespace orb::print {

using common::TrimText;

namespace {

// Maps a 1-based cell to its place in the flat array, 15 columns to a row: row 2, column 3 gives
// 15 + 2 = 17. It checks no range; StatementCellValue and SetStatementCellValue do that before
// calling it.
size_t CellIndex(int row, int column) { return static_cast<size_t>((row - 1) * 15 + (column - 1)); }

TStatementComputeState gCompute;

std::string Str(std::string_view s) { return std::string(s); }

bool IsZero(double x) { return std::fabs(x) <= common::kAmountTolerance; }

// The source of a program without the general-ledger module: it
// opens no period and tells the user so once per fill.
class TNoLedgerSource : public ILedgerSource {
 public:
  // Returning false makes both the loading and the key collection skip the period. The warning
  // flag lives in the object, and FillStatement asks for a new source on each run, so several
  // slots give one message and the next fill warns again.
  bool Open(std::string_view period, uint8_t source, int) override {
    if (!told_) {
      told_ = true;
      StatementWarning(StatementKindTitle(StatementState().kind),
                       Str(source == 2 ? "Plán hlavní knihy"_kam : "Hlavní kniha"_kam) + Str(" za období "_kam) +
                           Str(period) +
                           Str(" není v této verzi programu k dispozici, buňky z ní zůstávají prázdné."_kam));
    }
    return false;
  }
  bool Next(TStatementLedgerRecord&) override { return false; }
  void Close() override {}

 private:
  bool told_ = false;
};

// The period "MM-RR" with its century: "MM-RRRR".
std::string PeriodWithCentury(std::string_view period) {
  // Two-digit years below 50 belong to 20xx and the rest to 19xx: "03-49" becomes "03-2049" and
  // "03-50" becomes "03-1950". A text too short to hold a year comes back unchanged.
  if (period.size() < 5) return Str(period);
  int year = std::atoi(Str(period.substr(3, 2)).c_str());
  return Str(period.substr(0, 3)) + std::to_string(year < 50 ? 2000 + year : 1900 + year);
}

// The fill protocol: lines go to the file opened at the start of a fill.
platform::TFileOutStream gFillProtocol;

void FillLine(std::string_view text) {
  // Callers need not ask whether a protocol is wanted: outside a fill, or with the protocol level
  // at 0, the line is dropped. Otherwise it is kept in memory as well as written to the file.
  if (!gCompute.protocolOpen) return;
  gCompute.protocolLines.emplace_back(text);
  gFillProtocol << text << "\r\n";
}

// Control-table protocol lines: only at @POPIS 2 and 3.
void ControlLine(std::string_view text) {
  if (StatementState().protocolLevel >= 2) FillLine(text);
}

// Besides writing the line it marks the run as faulty. That flag makes RunControlTable append the
// control part of the form and keeps FillStatement from showing the form's OK text.
void ErrorProtocolLine(std::string_view text) {
  WriteStatementProtocolLine(text);
  StatementProtocol().errorFlag = true;
}

// The cells of the form: ledger cells, computed cells.
template <typename F>
void ForEachCell(F&& f) {
  const TStatementState& s = StatementState();
  // The form's own counts are cut to the array limits, so a callback may index rows and columns
  // directly.
  for (int row = 1; row <= std::min(s.rowCount, kStatementRows); ++row)
    for (int column = 1; column <= std::min(s.columnCount, kStatementColumns); ++column) f(row, column);
}

// Rounds to the unit: mode 0 away from zero, 1 half up, 2 towards zero.
double RoundToUnit(double x, double unit, uint8_t mode) {
  // Works on the magnitude and puts the sign back at the end, so negative amounts mirror positive
  // ones: at unit 1, -2.5 gives -3 in mode 1, and -2.1 gives -3 in mode 0 but -2 in mode 2. The
  // unit is a divisor and must not be zero.
  double q = std::fabs(x) / unit;
  // A value that went through the 6-byte real may miss its digit by a hair.
  constexpr double kHair = 1e-9;
  // Without the hair, a stored 12 that reads back as 12.0000000001 would be rounded up to 13 in
  // mode 0, and one that reads back as 11.9999999999 would drop to 11 in mode 2.
  double n = mode == 0 ? std::ceil(q - kHair) : mode == 2 ? std::floor(q + kHair) : std::floor(q + 0.5 + kHair);
  double r = n * unit;
  return x < 0 ? -r : r;
}

// The sum of the rows of a @RADEK definition in one column; parsing stops
// at the first item that is not a row number or range of at most 3 digits.
double SumRowDefinition(std::string_view definition, int column) {
  // Takes a comma-separated list of rows and ranges, a leading minus subtracting the whole item:
  // "1,3..5,-7" is row 1 plus rows 3, 4 and 5 less row 7. Empty items are skipped; at a malformed
  // item the sum of the items before it is returned.
  std::string text = TrimText(definition);
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  double sum = 0;
  size_t pos = 0;
  auto readNumber = [&](std::string_view item, size_t& i, int& n) {
    size_t start = i;
    n = 0;
    while (i < item.size() && std::isdigit(static_cast<unsigned char>(item[i])) && i - start < 3)
      n = n * 10 + (item[i++] - '0');
    // Succeeds only when the number ends where reading stopped, so "1234" is refused rather than
    // taken as row 123.
    return i > start && (i == item.size() || !std::isdigit(static_cast<unsigned char>(item[i])));
  };
  while (pos <= text.size()) {
    size_t comma = text.find(',', pos);
    std::string item = TrimText(text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos));
    // After the last item pos is moved past the end, which ends the loop; a position equal to the
    // length still means one (empty) item to look at, as after a trailing comma.
    pos = comma == std::string::npos ? text.size() + 1 : comma + 1;
    if (item.empty()) continue;
    bool minus = item[0] == '-';
    size_t i = minus ? 1 : 0;
    int from = 0, to = 0;
    if (!readNumber(item, i, from)) break;
    to = from;
    if (item.compare(i, 2, "..") == 0) {
      i += 2;
      if (!readNumber(item, i, to)) break;
    }
    if (i != item.size()) break;
    // Rows outside the form's limits are left out, and a range written backwards, such as "5..3",
    // adds nothing.
    for (int r = std::max(from, 1); r <= std::min(to, kStatementRows); ++r) {
      double v = StatementCellValue(gCompute.values, r, column);
      sum += minus ? -v : v;
    }
  }
  return sum;
}

// The formulas see the cells and the key coefficient of the open statement.
TFormulaValues CurrentFormulaValues() { return TFormulaValues{&gCompute.values, gCompute.keyCoefficient}; }

// Prepares a formula against the current values and evaluates it; false
// (after a report) on an error.
bool EvaluateCellFormula(std::string text, int row, int column, double& value) {
  // The text is a private copy, so substituting variables leaves the form's definition as it was
  // for the next recompute. The value is zeroed first because callers may store it without looking
  // at the result.
  value = 0;
  const TStatementState& s = StatementState();
  if (!s.replaceVariables && !SubstituteDefinitionVariables(text, row, column, 0, false)) return false;
  if (text.find('~') != std::string::npos && !CheckCellReferences(text, row, column, 0, false)) return false;
  // Preparation works on a second copy, so that an evaluation error is reported with the formula's
  // text from before it was prepared.
  std::string prepared = text;
  TFormulaError error;
  if (!PrepareFormula(prepared, 0, false, CurrentFormulaValues(), error)) {
    ReportFormulaError(error, row, column);
    return false;
  }
  uint8_t code = EvaluateExpressionPlain(prepared, value);
  if (code != kExprOk) {
    ReportCellError(code, text, row, column);
    // A failed evaluation may have left something in value; the caller stores it regardless, so it
    // must be 0 here.
    value = 0;
    return false;
  }
  return true;
}

}  // namespace

double StatementCellValue(const TStatementValues& values, int row, int column) {
  // A cell outside the form reads as 0, and the setter below ignores one, so formulas and sum
  // definitions that name such a cell do no harm to memory.
  if (row < 1 || row > kStatementRows || column < 1 || column > kStatementColumns) return 0;
  return values.cells[CellIndex(row, column)].ToDouble();
}
void SetStatementCellValue(TStatementValues& values, int row, int column, double value) {
  if (row < 1 || row > kStatementRows || column < 1 || column > kStatementColumns) return;
  // Cells hold 6-byte reals of about eleven significant digits, so a value read back can differ
  // slightly from the double stored. Comparisons and rounding must allow for that.
  values.cells[CellIndex(row, column)] = TReal48::FromDouble(value);
}

void LedgerRecordToVariables(const TStatementLedgerRecord& r, TExpressionValues& t) {
  // The positions are the contract with the method expressions, which see these amounts as
  // variables by index; moving one changes the result of existing forms. The caller passes an
  // uninitialised table, so the entries after index 11 rely on this fill.
  t.fill(0);
  t[0] = r.psrMaDati;
  t[1] = r.psrDal;
  t[2] = r.psMaDati;
  t[3] = r.psDal;
  t[4] = r.moMaDati;
  t[5] = r.moDal;
  t[6] = r.coMaDati;
  // Indexes 8 and 9 combine the ps and mo quantities, while 10 and 11 repeat the mo part alone.
  t[7] = r.coDal;
  t[8] = r.psKusy + r.moKusy;
  t[9] = r.psMnozs + r.moMnozs;
  t[10] = r.moKusy;
  t[11] = r.moMnozs;
}

THook<std::unique_ptr<ILedgerSource>()> StatementLedgerSourceHook{
    []() -> std::unique_ptr<ILedgerSource> { return std::make_unique<TNoLedgerSource>(); }};

void StatementReport(std::string_view text) { ReportHook(text); }
void StatementWarning(std::string_view heading, std::string_view text) { WarningHook(Str(heading) + ": " + Str(text)); }

std::string StatementFillProtocolName() { return platform::NativeFileName(shell::GetNumberedProtocolName(10)); }

std::string StatementListFileName(std::string_view formName) {
  std::string name(formName);
  // The form's name is cut at its first dot, and a name without one is used whole: "ROZBOR.TXT"
  // gives a list file called "ROZBOR" with the period's list extension, in the list folder.
  return platform::NativeFileName(shell::GetListFolder() + name.substr(0, name.find('.')) + shell::GetPeriodListExt());
}

TStatementComputeSources& StatementComputeSources() {
  static TStatementComputeSources sources;
  return sources;
}
void ResetStatementComputeSources() { StatementComputeSources() = TStatementComputeSources(); }

TStatementComputeState& StatementCompute() { return gCompute; }
void ResetStatementCompute() {
  // The stream is not part of the state object, so it is closed separately. The fresh state also
  // clears protocolOpen, after which FillLine writes nothing.
  if (gFillProtocol.is_open()) gFillProtocol.close();
  gCompute = TStatementComputeState();
}

// Zeroes ledger and computed cells. Cells of class 0 keep their amounts, so typed values survive a
// fill.
void ClearStatementValues() {
  ForEachCell([](int row, int column) {
    if (StatementCellClass(row, column) != 0) SetStatementCellValue(gCompute.values, row, column, 0);
  });
  gCompute.modified = true;
}

// Puts 1 into each ledger cell and recomputes nothing itself. After a following RecomputeStatement
// without a conflicting rounding unit, a sum row over three ledger rows shows 3, which reveals
// what a total takes in.
void FillTestOnes() {
  ForEachCell([](int row, int column) {
    if (StatementCellClass(row, column) == 1) SetStatementCellValue(gCompute.values, row, column, 1);
  });
}

// Rebuilds what the form derives from its ledger and typed cells. The five steps build on each
// other, so a step moved earlier would read cells still at zero. Computed cells are cleared first,
// which keeps a repeated call from working with results of the previous one.
void RecomputeStatement() {
  const TStatementState& s = StatementState();
  TStatementValues& v = gCompute.values;
  // 1. Computed cells start from zero.
  ForEachCell([&](int row, int column) {
    if (StatementCellClass(row, column) == 2) SetStatementCellValue(v, row, column, 0);
  });
  // 2. The cells of V and P columns rounded.
  if (s.rounding) {
    for (int column = 1; column <= std::min(s.columnCount, kStatementColumns); ++column) {
      uint8_t type = s.columns[column - 1].type;
      if (type != 1 && type != 2) continue;
      // Rounding comes before summing so that a total agrees with the rows shown above it: 1.4 and
      // 1.4 at unit 1, half up, give 1 + 1 = 2, not 3. The rounded amount replaces the exact one
      // in the cell.
      for (int row = 1; row <= kStatementRows; ++row) {
        double x = StatementCellValue(v, row, column);
        if (x != 0) SetStatementCellValue(v, row, column, RoundToUnit(x, s.roundingUnit, s.roundingMode));
      }
    }
  }
  // 3. Sum rows in the order of @PORADI_SOUCTU; rows not listed stay 0.
  for (int column = 1; column <= std::min(s.columnCount, kStatementColumns); ++column)
    for (int row : s.sumRowOrder) {
      if (row < 1 || row > kStatementRows || s.rows[row - 1].kind != 2) continue;
      // A sum row that includes another sum row must come after it in the order; placed before it,
      // it would add the zero left by step 1.
      SetStatementCellValue(v, row, column, SumRowDefinition(s.rows[row - 1].definition, column));
    }
  // 4. S columns, per row, from the row's cells A..O.
  for (int row = 1; row <= std::min(s.rowCount, kStatementRows); ++row)
    for (int column = 1; column <= std::min(s.columnCount, kStatementColumns); ++column) {
      const TStatementColumn& c = s.columns[column - 1];
      // This runs for sum rows too, so a formula here replaces what step 3 stored in the same
      // cell: a ratio column is computed from the row's totals, not added up. Without a formula
      // the step 3 value stays.
      if (c.type != 3 || TrimText(c.formula).empty()) continue;
      TExpressionValues letters{};
      // The letters are read again for each column, so an S column can use the results of S
      // columns to its left.
      for (int k = 1; k <= kStatementColumns; ++k) letters[k - 1] = StatementCellValue(v, row, k);
      double result = 0;
      uint8_t code = EvaluateExpressionWith(c.formula, letters, result);
      if (code != kExprOk) {
        ReportCellError(code, c.formula, row, column);
        result = 0;
      }
      SetStatementCellValue(v, row, column, result);
    }
  // 5. Formula cells in the order of their definition: each sees the
  // results of the ones defined before it.
  for (auto [row, column] : s.formulaCells) {
    double value = 0;
    // The returned success is not needed: a formula that failed has been reported and leaves 0,
    // which is stored so that later formulas see 0.
    EvaluateCellFormula(s.cells[row - 1][column - 1].text, row, column, value);
    SetStatementCellValue(v, row, column, value);
  }
}

// Grades a control result by its magnitude. A value equal to a level does not exceed it: with
// levels 1 and 0.01, a result of 0.01 is OK, -0.5 is a warning and 1.5 an error. controlState and
// the protocol level keep the worst grade met, so a later OK does not lower them.
void CompareControlLevels(double value) {
  TStatementState& s = StatementState();
  double a = std::fabs(value);
  if (a > s.errorLevel) {
    ControlLine("=== [chyba]");
    gCompute.controlState = 2;
    StatementProtocol().level = 2;
  } else if (a > s.warningLevel) {
    ControlLine("--- [pozor]");
    gCompute.controlState = std::max<uint8_t>(gCompute.controlState, 1);
    if (StatementProtocol().level < 1) StatementProtocol().level = 1;
  } else {
    ControlLine("... [OK]");
  }
}

// Carries out one entry of the control table: tag 1 evaluates a control, 2 and 4 set the error and
// warning levels, 3 and 5 give the messages for an error and a warning. Entries act in the order
// of the table, so a level applies to the controls after it and a message to the control before
// it.
void EvaluateControlTable(uint8_t tag, std::string_view text) {
  TStatementState& s = StatementState();
  switch (tag) {
    case 1: {
      // Each control starts clean, so the messages that follow judge this one and not an earlier
      // failure.
      gCompute.controlState = 0;
      ControlLine("");
      ControlLine("@KONTROLA = " + Str(text));
      ControlLine("@UROVEN_CHYBA = " + common::TrimText(common::RealToDecimalText(s.errorLevel, 0, 4)));
      ControlLine("@UROVEN_POZOR = " + common::TrimText(common::RealToDecimalText(s.warningLevel, 0, 4)));
      // Evaluates one formula and grades it. The flag decides what happens when preparation fails:
      // within a list the formula is still logged and graded as 0, while a formula standing alone
      // ends after its error report.
      auto one = [&](const std::string& formula, bool always) {
        std::string prepared = formula;
        TFormulaError error;
        bool ok = PrepareFormula(prepared, 0, false, CurrentFormulaValues(), error);
        if (!ok) ReportFormulaError(error, 0, 0);
        if (!ok && !always) return;
        double value = 0;
        if (ok) {
          uint8_t code = EvaluateExpressionPlain(prepared, value);
          if (code != kExprOk) {
            ReportCellError(code, formula, 0, 0);
            value = 0;
          }
        }
        ControlLine(formula + "=" + (ok ? prepared : std::string()));
        CompareControlLevels(value);
      };
      // A comma always separates formulas here, and the worst grade in the list becomes the grade
      // of the whole control.
      if (text.find(',') != std::string_view::npos) {
        size_t pos = 0;
        std::string t(text);
        while (pos <= t.size()) {
          size_t comma = t.find(',', pos);
          std::string formula = TrimText(t.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos));
          pos = comma == std::string::npos ? t.size() + 1 : comma + 1;
          if (!formula.empty()) one(formula, true);
        }
      } else {
        one(TrimText(text), false);
      }
      if (gCompute.controlState != 0) {
        // Warnings pass through ErrorProtocolLine as well, so a mere warning also sets the error
        // flag and suppresses the OK text.
        ErrorProtocolLine("");
        ErrorProtocolLine(gCompute.controlState == 2 ? "*** [Chyba] ***" : Str("--- [Upozornění] ---"_kam));
        const std::string& key = StatementBody().currentKey;
        if (!TrimText(key).empty()) ErrorProtocolLine("<" + TrimText(key) + "> " + gCompute.keyText + "[!]");
      }
      break;
    }
    case 2:
    case 4: {
      bool ok = false;
      double level = common::DecimalTextToReal(TrimText(text), &ok);
      // A text that is not a number leaves the level as it was.
      if (ok) (tag == 2 ? s.errorLevel : s.warningLevel) = level;
      break;
    }
    case 3:
    case 5: {
      // The grade must match exactly, so a control followed by both messages prints one of them at
      // most, and an OK control prints neither.
      if ((tag == 3 && gCompute.controlState != 2) || (tag == 5 && gCompute.controlState != 1)) break;
      ControlLine((tag == 3 ? "@CHYBA = " : "@POZOR = ") + Str(text));
      std::string message(text);
      if (!SubstituteDefinitionVariables(message, 0, 0, 0, false)) break;
      size_t percent = message.find('%');
      if (percent == std::string::npos) {
        ErrorProtocolLine(message);
        break;
      }
      // The name runs from the percent sign to the next space: "viz %POKYN.TXT dole" looks for
      // POKYN.TXT. The file's lines then stand in for the message, whose own text is not written.
      size_t end = message.find(' ', percent);
      std::string name = message.substr(percent + 1, end == std::string::npos ? std::string::npos : end - percent - 1);
      // The file is looked up in the forms folder only.
      std::optional<std::string> path = FindFormFile(name);
      if (!path) break;
      std::ifstream in(*path, std::ios::binary);
      std::string line;
      bool first = true;
      while (std::getline(in, line)) {
        // The file is read in binary mode, so the carriage return of a CR LF line is still there
        // and has to be removed.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The first line goes to the fill protocol alone and does not mark an error; the lines
        // after it go to the statement protocol.
        if (first) FillLine(line);
        else ErrorProtocolLine(line);
        first = false;
      }
      break;
    }
    default: break;
  }
}

void RunControlTable() {
  TStatementState& s = StatementState();
  // With a level of zero the smallest remainder of the arithmetic would count as a deviation, so
  // zero levels get defaults. This happens before the entries run, so the table can still set its
  // own.
  if (std::fabs(s.errorLevel) <= common::kAmountTolerance) s.errorLevel = 1;
  if (std::fabs(s.warningLevel) <= common::kAmountTolerance) s.warningLevel = 0.01;
  for (const TControlEntry& e : s.controls) EvaluateControlTable(e.tag, e.value);
  int control = 0;
  for (const TStatementField& f : StatementBody().fields)
    if (f.keyword == 6) control = f.bodyLine;
  // The flag may come from loading as well as from a control. The form is then copied from the
  // last field with keyword 6 to its end, so the protocol shows the control part with its values.
  if (StatementProtocol().errorFlag && control > 0) {
    WriteStatementProtocolLine("");
    for (int line = control; line <= static_cast<int>(s.body.size()); ++line)
      WriteStatementProtocolLine(StatementScreenLine(line));
  }
}

namespace {

using TBlocks = std::map<std::pair<int, int>, std::vector<TActivePassiveItem>>;

// The account text of a ledger cell, or empty.
std::string LedgerCellText(int row, int column) {
  const TStatementState& s = StatementState();
  const TStatementCell& cell = s.cells[row - 1][column - 1];
  // A text given in the cell itself takes precedence over the row's definition.
  if (cell.kind == 1) return cell.text;
  if (s.rows[row - 1].kind == 1) return ColumnAccountText(s.rows[row - 1].definition, column);
  return {};
}

// The active/passive blocks of the ledger cells whose text has "A" or "P".
void PrepareBlocks(TBlocks& blocks) {
  blocks.clear();
  ForEachCell([&](int row, int column) {
    if (StatementCellClass(row, column) != 1) return;
    std::string text = LedgerCellText(row, column);
    if (!HasActivePassiveItems(text)) return;
    std::vector<TActivePassiveItem> block;
    int count = 0;
    // A text with too many items gets an error report and no block; its amounts are then added
    // directly to the cell like those of an ordinary ledger cell.
    if (BuildActivePassiveBlock(text, block, count)) {
      blocks[{row, column}] = std::move(block);
      return;
    }
    WriteStatementProtocolLine(Str("Chyba *** : Překročen počet proměnných pro AP účty. Maximum je ["_kam) +
                               std::to_string(kMaxActivePassiveItems) + Str("], použito ["_kam) +
                               std::to_string(count) + "].");
    WriteStatementProtocolLine(Str("Buňka     : "_kam) + CellName(row, column) + " " + text);
    StatementProtocol().errorFlag = true;
  });
}

// Must run once all periods are loaded, since a block can be resolved only from complete amounts.
// It may overwrite the cell because loading sends the amounts of such a cell to its block instead.
void ResolveBlocks(const TBlocks& blocks) {
  for (const auto& [cell, block] : blocks)
    SetStatementCellValue(gCompute.values, cell.first, cell.second, ResolveActivePassiveBlock(block));
}

// Built by FillStatement before the first load and emptied after the run; between keys only the
// amounts are zeroed.
TBlocks gBlocks;

// The cell being loaded, for the account-side report.
std::pair<int, int> gLoadingCell{0, 0};

// While a statement is filled: an account that is neither an asset nor a
// liability account met with an item without "A" or "P".
void ReportActivePassiveError(std::string_view account) {
  WriteStatementProtocolLine(
      Str("Chyba *** : Účet je [aktivní-pasívní]. Musí mít definován zůstatek [A] nebo [P]."_kam));
  WriteStatementProtocolLine(Str("Buňka     : "_kam) + CellName(gLoadingCell.first, gLoadingCell.second));
  WriteStatementProtocolLine("Hodnota   : " + Str(account));
  StatementProtocol().errorFlag = true;
  StatementProtocol().level = 2;
}

// One period of one source into the cells.
void LoadLedgerForStatement(ILedgerSource& source, const std::string& period, uint8_t kind, bool& abort) {
  // Reads the ledger once and offers each record that passes the filters to all columns and rows,
  // so one account can feed several cells. A period that does not open is passed over.
  TStatementState& s = StatementState();
  if (!source.Open(period, kind, s.ledgerLevel)) return;
  const bool keyMode = StatementBody().keyMode;
  const std::string& currentKey = StatementBody().currentKey;
  OpenReportProgress(Str("Načtení dat z hlavní knihy za období "_kam) + PeriodWithCentury(period),
                     LevelCaption(s.ledgerLevel), keyMode ? "[" + currentKey + "]" : std::string());
  TStatementLedgerRecord record;
  std::string sumAccount;
  double sum = 0;
  auto flushSum = [&] {
    if (!sumAccount.empty() && s.protocolLevel >= 2)
      FillLine("... " + sumAccount + std::string(static_cast<size_t>(LevelKeyLength(s.ledgerLevel) + 15), ' ') +
               common::RealToDecimalText(sum, 15, 2));
    sumAccount.clear();
    sum = 0;
  };
  while (!abort && source.Next(record)) {
    // A key pressed and the question answered yes stops this load and the
    // remaining periods; the statement is computed from what was read.
    if (progress::AskInterruptOnKey()) {
      abort = true;
      break;
    }
    std::string keyPart = LevelKeyPart(s.ledgerLevel, record.key);
    // Rejected records are listed from protocol level 3 on, so that a user can see why an account
    // is absent.
    auto skip = [&] {
      if (s.protocolLevel >= 3)
        FillLine("NE  " + keyPart + " " + record.account + " .... " + PeriodWithCentury(period));
    };
    if (keyMode) {
      // A blank current key sets no limit, so a single fill without a key takes the records of all
      // keys that pass the key filter.
      if (!TrimText(currentKey).empty() && keyPart != currentKey) {
        skip();
        continue;
      }
      if (!s.keyFilter.empty() && !codelists::AccountMatchesSet(keyPart, s.keyFilter)) {
        skip();
        continue;
      }
    }
    // An empty @FILTR_UCET admits no account: a form that reads the ledger
    // must name the accounts it takes.
    if (s.accountFilter.empty() || !codelists::AccountMatchesSet(record.account, s.accountFilter)) {
      skip();
      continue;
    }
    bool taken = false;
    for (int column = 1; column <= std::min(s.columnCount, kStatementColumns); ++column) {
      const TStatementColumn& col = s.columns[column - 1];
      // The column is matched by period and kind rather than by slot number, which lets one
      // reading serve all slots that share them. A slot below 1 is tested first because it must
      // not index the slot table.
      if (col.type != kind || col.slot < 1 || s.slotPeriod[col.slot] != period) continue;
      for (int row = 1; row <= std::min(s.rowCount, kStatementRows); ++row) {
        // Fetched anew for each record, because the substitution below works on this copy.
        std::string text = LedgerCellText(row, column);
        if (TrimText(text).empty()) continue;
        if (!s.replaceVariables && !SubstituteDefinitionVariables(text, row, column, 0, false)) continue;
        if (text.find('~') != std::string::npos && !CheckCellReferences(text, row, column, 0, false)) continue;
        std::string rest;
        int leading = LeadingMethod(text, &rest);
        std::vector<std::string> items = SplitAccountText(rest);
        auto block = gBlocks.find({row, column});
        // The loop goes on after a match, so an account can be added by a wide item and taken off
        // again by an excluding one in the same text.
        for (size_t i = 0; i < items.size(); ++i) {
          uint8_t exclusion = 0, side = 0, method = 0;
          if (!codelists::MatchAccountItem(record.account, items[i], exclusion, side, method)) continue;
          // Set before the method is looked up: an account whose method is bad gets that error
          // alone, not also the one for an account that fits nowhere.
          taken = true;
          TExpressionValues table;
          LedgerRecordToVariables(record, table);
          uint8_t itemSide = side == 1 || side == 2 ? side : 0;
          SetExpressionCell(record.account, itemSide);
          // An item's own method number (side 3) comes first. An item with side 1 or 2 ignores the
          // leading method, and other items use it if there is one. With leading method 2, a plain
          // item gets 2, an item of side 1 gets 0, and one with its own method 4 gets 4. Zero
          // means the column's formula, or "Zust" when that is blank.
          int number = side == 3 ? method : (itemSide == 0 && leading > 0 ? leading : 0);
          std::string methodText;
          if (number == 0) {
            methodText = TrimText(col.formula).empty() ? std::string("Zust") : col.formula;
          } else if (number > kStatementMethodCount) {
            ReportCellError(kExprSyntax, Str("číslo metody "_kam) + std::to_string(number) + " mimo rozsah !", row,
                            column);
            continue;
          } else {
            methodText = s.methods[static_cast<size_t>(number - 1)];
            if (TrimText(methodText).empty()) {
              ReportCellError(kExprSyntax, Str("Metoda "_kam) + std::to_string(number) + Str(" není definována !"_kam),
                              row, column);
              continue;
            }
          }
          double amount = 0;
          // Must be set before the evaluation, since an account-side error raised during it
          // reports this cell.
          gLoadingCell = {row, column};
          uint8_t code = EvaluateExpression(methodText, table, kLedgerMode, amount);
          if (code != kExprOk) {
            ReportCellError(code, methodText, row, column);
            continue;
          }
          if (s.protocolLevel >= 2) {
            std::string cell = CellName(row, column);
            cell.resize(std::max<size_t>(cell.size(), 5), ' ');
            FillLine("ANO " + keyPart + " " + record.account + " " + cell + PeriodWithCentury(period) + " " +
                     TrimText(common::RealToDecimalText(amount, 15, 2)) + " : metoda [" + std::to_string(number) +
                     "] = " + methodText + Str(", účty "_kam) + items[i]);
            if (sumAccount != record.account) flushSum();
            sumAccount = record.account;
            sum += amount;
          }
          if (IsZero(amount)) continue;
          if (block != gBlocks.end()) {
            std::vector<TActivePassiveItem>& entries = block->second;
            // The item's index fits the block only while both have the same number of entries.
            // Otherwise the amount is passed on with its account instead of an index.
            if (entries.size() == items.size()) entries[i].amount += amount;
            else AddToActivePassiveBlock(entries, record.account, amount);
          } else {
            double now = StatementCellValue(gCompute.values, row, column);
            // An excluding item subtracts: with 500 in the cell, an excluded account of 120 leaves
            // 380.
            SetStatementCellValue(gCompute.values, row, column, exclusion ? now - amount : now + amount);
          }
        }
      }
    }
    // The account passed the filters but matched no item of the columns read for this period, so
    // its amount is missing from the statement; that counts as an error of the run.
    if (!taken) {
      ErrorProtocolLine(Str("účet ["_kam) + record.account + Str("] nelze zatřídit ..."_kam));
    }
  }
  // The last account has no successor to trigger its subtotal, so it is written here, also after
  // an interrupted load.
  flushSum();
  progress::Close();
  source.Close();
}

// Slots with a period; a later slot with the period and source of an
// earlier one is not read again.
std::vector<int> UsedSlots() {
  const TStatementState& s = StatementState();
  std::vector<int> used;
  for (int slot = 1; slot <= 15; ++slot) {
    if (s.slotPeriod[slot].empty()) continue;
    // If slots 1 and 4 share period and source, the result holds 1 and not 4. Columns of slot 4
    // are still filled, as loading compares the period.
    bool again = false;
    for (int earlier : used)
      again = again || (s.slotPeriod[earlier] == s.slotPeriod[slot] && s.slotSource[earlier] == s.slotSource[slot]);
    if (!again) used.push_back(slot);
  }
  return used;
}

// Stores the slots with the cell values. The form counts slots from 1 and the values from 0, and
// slots that repeat an earlier one are marked unused.
void WriteSlotsToValues(TStatementValues& v) {
  const TStatementState& s = StatementState();
  std::vector<int> used = UsedSlots();
  for (int slot = 1; slot <= 15; ++slot) {
    TStatementPeriodSlot& p = v.slots[static_cast<size_t>(slot - 1)];
    p.period = s.slotPeriod[slot];
    p.source = s.slotSource[slot];
    p.used = std::find(used.begin(), used.end(), slot) != used.end() ? 1 : 0;
  }
}

void AddValues(TStatementValues& to, const TStatementValues& from) {
  for (size_t i = 0; i < to.cells.size(); ++i)
    to.cells[i] = TReal48::FromDouble(to.cells[i].ToDouble() + from.cells[i].ToDouble());
}

// The key parts of every used slot's ledger that pass @KLIC and the key
// condition, in ascending order.
std::set<std::string> CollectLedgerKeys(ILedgerSource& source) {
  const TStatementState& s = StatementState();
  std::set<std::string> keys;
  OpenReportProgress(Str("Třídění hlavní knihy"_kam), LevelCaption(s.ledgerLevel), std::string());
  // Without a key field in the body there is no key to run the statement
  // for: each run would read every record again.
  for (int slot : StatementBody().keyMode ? UsedSlots() : std::vector<int>()) {
    if (!source.Open(s.slotPeriod[slot], s.slotSource[slot], s.ledgerLevel)) continue;
    TStatementLedgerRecord record;
    while (source.Next(record)) {
      std::string part = LevelKeyPart(s.ledgerLevel, record.key);
      if (!s.keyFilter.empty() && !codelists::AccountMatchesSet(part, s.keyFilter)) continue;
      const std::string& condition = gCompute.keyCondition;
      if (!condition.empty() && !codelists::AccountMatchesSet(part, condition)) continue;
      // The set drops repeated keys and supplies the ascending order; the progress line changes
      // only for a key not seen before.
      if (keys.insert(part).second) progress::SetLine3("[" + part + "]");
    }
    source.Close();
  }
  progress::Close();
  return keys;
}

// Computes the statement for each key in turn and then for all of them together. With toFile the
// forms go to a list file that is shown at the end; without it the totals simply remain as the
// current values.
void RunPerKey(ILedgerSource& source, bool toFile) {
  TStatementState& s = StatementState();
  std::set<std::string> keys = CollectLedgerKeys(source);
  TStatementBodyState& body = StatementBody();
  if (keys.empty()) {
    StatementWarning("Nesplněna podmínka výběru"_kam, LevelCaption(s.ledgerLevel) + " : " + gCompute.keyCondition);
    // Tells FillStatement not to show the OK text, since nothing was computed.
    if (toFile) gCompute.noKeyMark = true;
    return;
  }
  platform::TFileOutStream list;
  std::string listName;
  if (toFile) {
    listName = StatementListFileName(s.fileName);
    list.open(listName, std::ios::binary | std::ios::trunc);
    if (!list) {
      ReportStatementFileError(StatementKindTitle(s.kind), listName);
      return;
    }
  } else {
    ClearStatementValues();
  }
  gCompute.totals = TStatementValues();
  auto writeLines = [&](int from, int to, bool markedOnly) {
    for (int line = from; line <= to; ++line) {
      // The mark is looked for in the form's own body line, while the text written is the screen
      // line with its values.
      if (markedOnly && static_cast<unsigned char>(s.body[static_cast<size_t>(line - 1)].back()) != 254) continue;
      std::string text = StatementScreenLine(line);
      list << text << "\r\n";
    }
  };
  int last = static_cast<int>(s.body.size());
  auto writeForm = [&] {
    if (!toFile) return;
    // Without paging only the marked lines repeat for each key, and the header and footer lines
    // are written once around them. With paging the whole form is repeated, each followed by a
    // form feed.
    if (s.noPaging) {
      writeLines(1, last, true);
    } else {
      writeLines(1, last, false);
      list << '\f' << "\r\n";
    }
  };
  if (toFile) {
    CopyFileWithKeywords(s.headFile, list);
    if (s.noPaging) writeLines(1, s.headerEnd, false);
  }
  bool abort = false;
  for (const std::string& key : keys) {
    // Loading filters records by this key, so it has to be set before LoadStatementPeriods.
    body.currentKey = key;
    // Each key resolves its own active/passive items.
    for (auto& [cell, block] : gBlocks)
      for (TActivePassiveItem& entry : block) entry.amount = 0;
    LoadStatementPeriods(source, abort);
    ResolveBlocks(gBlocks);
    // Added before the recompute, while the ledger amounts are still unrounded and computed cells
    // are zero. Two keys of 1.4 at unit 1, half up, show 1 each, but their total rounds 2.8 to 3.
    AddValues(gCompute.totals, gCompute.values);
    // The key's text and coefficient (KLCKOEF) before its values are computed.
    DescribeStatementKey();
    RecomputeStatement();
    StatementComputeSources().Redraw();
    if (toFile) RunControlTable();
    writeForm();
    // An interrupted key is still computed and written with what was read; the totals below then
    // cover the keys done so far.
    if (abort || (toFile && !list)) break;
  }
  // In a file the total of a single key would repeat its form, so it is left out. On screen it is
  // needed to finish the run.
  if (keys.size() > 1 || !toFile) {
    // The totals add whole values blocks: typed cells are summed over the
    // keys as well, so they come out multiplied by the number of keys.
    gCompute.totals.slots = gCompute.values.slots;
    // AddValues sums cells only, so the period fields are taken from the last key's values before
    // the totals replace them.
    gCompute.totals.month = gCompute.values.month;
    gCompute.totals.year = gCompute.values.year;
    gCompute.totals.date = gCompute.values.date;
    gCompute.totals.dateFrom = gCompute.values.dateFrom;
    gCompute.values = gCompute.totals;
    gCompute.keyText = gCompute.keyCondition;
    body.currentKey.clear();
    RecomputeStatement();
    // These labels are for the redraw and the written total; they are set after the recompute,
    // which runs with an empty current key.
    gCompute.keyText = "***";
    body.currentKey = "CELKEM:";
    StatementComputeSources().Redraw();
    if (toFile) {
      CopyFileWithKeywords(s.sumFile, list);
      writeForm();
    }
  }
  if (!toFile) return;
  if (s.noPaging && s.footerStart > 0) writeLines(s.footerStart, last, false);
  CopyFileWithKeywords(s.footFile, list);
  // Closed first so that the viewer finds the whole list on disk.
  list.close();
  recfile::ViewReportHook(listName);
}

}  // namespace

void LoadStatementPeriods(ILedgerSource& source, bool& abort) {
  // Returns before the clearing, so a load already interrupted keeps the amounts it has read.
  if (abort) return;
  ClearStatementValues();
  std::string period = StatementPeriod();
  // The period is "MM-RR": "03-24" gives month "03" and year "24". A shorter text leaves the year
  // empty.
  gCompute.values.month = period.substr(0, 2);
  gCompute.values.year = period.size() >= 5 ? period.substr(3, 2) : std::string();
  WriteSlotsToValues(gCompute.values);
  const TStatementState& s = StatementState();
  // After an interrupt the later slots read no record, because the reading loop tests the flag
  // first.
  for (int slot : UsedSlots()) LoadLedgerForStatement(source, s.slotPeriod[slot], s.slotSource[slot], abort);
}

void FillStatement(bool multiKey) {
  TStatementState& s = StatementState();
  const uint64_t startMs = platform::Clock().MonotonicMs();
  std::string period = StatementPeriod();
  std::string protocolName;
  // The fill protocol.
  if (s.protocolLevel >= 1) {
    std::string name = StatementFillProtocolName();
    protocolName = name;
    gFillProtocol.close();
    gFillProtocol.open(name, std::ios::binary | std::ios::trunc);
    // Gives up before any cell is cleared, so the statement on screen keeps its values.
    if (!gFillProtocol) {
      ReportStatementFileError(StatementKindTitle(s.kind), name);
      return;
    }
    gCompute.protocolOpen = true;
    gCompute.protocolLines.clear();
    FillLine(Str("* Výkazy, rozbory ...  - "_kam) + PeriodWithCentury(period) + " - " +
             common::CurrentTimeText("hh:mm:ss") + " ... ");
    for (const std::string& line : MethodsProtocolLines(s.methods)) FillLine(line);
  } else {
    // Without a protocol the one left by an earlier fill is deleted, so that it cannot be taken
    // for this run's.
    platform::DeleteFile(StatementFillProtocolName());
  }
  THookScope<void(std::string_view)> sideError(AccountSideErrorHook, ReportActivePassiveError);
  PrepareBlocks(gBlocks);
  ClearStatementValues();
  std::unique_ptr<ILedgerSource> source = StatementLedgerSourceHook();
  if (multiKey) {
    RunPerKey(*source, !gCompute.onlyTotals);
  } else {
    bool abort = false;
    LoadStatementPeriods(*source, abort);
    // Sum rows and formulas read plain cell values, so the blocks have to be turned into cells
    // before the recompute.
    ResolveBlocks(gBlocks);
    RecomputeStatement();
    RunControlTable();
  }
  gBlocks.clear();
  if (gCompute.protocolOpen) {
    FillLine("");
    // Closing writes out buffered lines, which the size test and the time stamp below depend on.
    gFillProtocol.close();
    gCompute.protocolOpen = false;
    // The time the fill took goes over the first line's time field. The
    // stamp reads the protocol's first 80 bytes: a shorter protocol (a form
    // without methods) keeps the time of the start rather than report a
    // read error after a fill that went well.
    std::error_code ec;
    // On failure file_size returns the largest possible number, which would pass the test for 80,
    // so the error code is checked as well. The time is cut to whole seconds: 2999 ms is logged as
    // 2.
    if (std::filesystem::file_size(protocolName, ec) >= 80 && !ec)
      common::WriteProcessingLogLine(protocolName, int32_t((platform::Clock().MonotonicMs() - startMs) / 1000));
  }
  if (!gCompute.noKeyMark && !StatementProtocol().errorFlag && !TrimText(s.okText).empty()) StatementReport(s.okText);
  // The mark holds for one run only; left set, it would hide the OK text of the next fill.
  gCompute.noKeyMark = false;
}

}  // namespace orb::print
