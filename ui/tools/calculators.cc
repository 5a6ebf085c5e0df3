/*
 * Evaluates a table of arithmetic rows in an entry screen and hands the result to the program as
 * typed keys; a second, smaller dialog takes the tax out of a price. CalculatorCommand sets the
 * order of calls: LoadCalculator fills g_calc from the file, CalculationTableDialog edits it,
 * SaveCalculator writes it back and releases the work block. Rows are evaluated through
 * EvaluateExpressionWithHook, whose default wraps TParser. The field checks, the recalculation and
 * the drawing meet in g_calc, so its screen pointer must be set just while the dialog's entry
 * screen exists.
 */
#include "ui/tools/calculators.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "platform/file.h"
#include "common/amounts.h"
#include "ui/kit/colors.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/window_followers.h"
#include "common/memory.h"
#include "ui/entry/small_helpers.h"
#include "ui/kit/status_line.h"

namespace orb::ui {
using namespace orb::common;

namespace {

TCalculatorState g_calc;

// Recursive descent over the expression text.
class TParser {
 public:
  // Holds a view of the text and a reference to the variables, so both must outlive the parser.
  TParser(std::string_view text, const std::array<double, 26>& vars) : t_(text), v_(vars) {}
  // Succeeds when the whole text is used up and the value is finite. "2 3" fails: Expr stops after
  // the 2 and p_ is short of the end.
  bool Run(double& out) {
    if (!Expr(out)) return false;
    Skip();
    return p_ == t_.size() && std::isfinite(out);
  }

 private:
  void Skip() {
    while (p_ < t_.size() && t_[p_] == ' ') ++p_;
  }
  bool Eat(char c) {
    Skip();
    if (p_ < t_.size() && t_[p_] == c) {
      ++p_;
      return true;
    }
    return false;
  }
  // Compares the upper-cased text with w, so w must be given in capitals. What follows the word is
  // not looked at: "ABSX" matches ABS and then fails in Call, which wants a parenthesis.
  bool Word(const char* w) {
    Skip();
    size_t n = std::strlen(w);
    if (t_.size() - p_ < n) return false;
    for (size_t i = 0; i < n; ++i)
      if (std::toupper(uint8_t(t_[p_ + i])) != w[i]) return false;
    p_ += n;
    return true;
  }
  // Folds terms from left to right as they are read: 10-4-3 goes 10, 6, 3.
  bool Expr(double& out) {
    if (!Term(out)) return false;
    for (;;) {
      double r;
      if (Eat('+')) {
        if (!Term(r)) return false;
        out += r;
      } else if (Eat('-')) {
        if (!Term(r)) return false;
        out -= r;
      } else {
        return true;
      }
    }
  }
  bool Term(double& out) {
    if (!Unary(out)) return false;
    for (;;) {
      double r;
      if (Eat('*')) {
        if (!Unary(r)) return false;
        out *= r;
      } else if (Eat('/')) {
        if (!Unary(r)) return false;
        // A zero divisor makes the expression wrong here, before an infinity could arise.
        if (r == 0) return false;
        out /= r;
      } else {
        return true;
      }
    }
  }
  // Signs stand above Power, so they apply after it: -2^2 is -(2^2) = -4. Repeated signs recurse,
  // and --5 gives 5.
  bool Unary(double& out) {
    if (Eat('-')) {
      if (!Unary(out)) return false;
      out = -out;
      return true;
    }
    if (Eat('+')) return Unary(out);
    return Power(out);
  }
  bool Power(double& out) {
    if (!Primary(out)) return false;
    if (Eat('^')) {
      double e;
      // Reading the exponent through Unary allows a sign, 2^-1 = 0.5, and groups to the right:
      // 2^3^2 is 2^9 = 512.
      if (!Unary(e)) return false;
      out = std::pow(out, e);
      // Refuses overflow and results that are no number, such as (-8)^0.5.
      return std::isfinite(out);
    }
    return true;
  }
  bool Call(double& out) {
    if (!Eat('(')) return false;
    if (!Expr(out)) return false;
    return Eat(')');
  }
  bool Primary(double& out) {
    Skip();
    if (p_ >= t_.size()) return false;
    if (Eat('(')) return Expr(out) && Eat(')');
    // The function names are tried before single letters; otherwise the A of ABS would be met as a
    // variable first.
    if (Word("ABS")) {
      if (!Call(out)) return false;
      out = std::fabs(out);
      return true;
    }
    if (Word("ROUND")) {
      if (!Call(out)) return false;
      // Rounds to a whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
      out = std::round(out);
      return true;
    }
    const char c = char(std::toupper(uint8_t(t_[p_])));
    if (c >= 'A' && c <= 'Z') {
      // Two letters side by side are no variable, so "AB" is an error and not A with a leftover.
      if (p_ + 1 < t_.size() && std::isalpha(uint8_t(t_[p_ + 1]))) return false;
      ++p_;
      out = v_[size_t(c - 'A')];
      return true;
    }
    size_t start = p_;
    // The digits are copied because strtod needs a terminated string, which a view does not
    // promise. The copy also turns a comma into a point, so "12,5" reads as 12.5.
    std::string number;
    while (p_ < t_.size() && (std::isdigit(uint8_t(t_[p_])) || t_[p_] == '.' || t_[p_] == ',')) {
      number += t_[p_] == ',' ? '.' : t_[p_];
      ++p_;
    }
    if (p_ == start) return false;
    char* end = nullptr;
    out = std::strtod(number.c_str(), &end);
    // Text left over after the conversion means a malformed number: "1.2.3" stops at the second
    // point, and a lone "." converts nothing.
    return end != nullptr && *end == '\0';
  }

  std::string_view t_;
  const std::array<double, 26>& v_;
  size_t p_ = 0;
};

std::string Trim(std::string_view s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(' ');
  return std::string(s.substr(a, b - a + 1));
}

// A copy of the results as they stand now. During a recalculation from A to Z, a row sees the new
// values of the rows above it and the previous values of the rows below.
std::array<double, 26> Variables() {
  std::array<double, 26> v{};
  for (size_t i = 0; i < 26; ++i) v[i] = g_calc.results[i].ToDouble();
  return v;
}

void ErrorSound() {
  for (int i = 0; i < 15; ++i) {
    // The pitch falls by 300 a step from 3700 to 100 at i = 12. The last two steps would be
    // negative and wrap in the cast, so they are held at 37.
    platform::Sound(uint16_t(3700 - 300 * i > 37 ? 3700 - 300 * i : 37));
    platform::Delay(10);
  }
  platform::NoSound();
}

// The amount's decimal text with 2 decimals (a half rounds away from zero).
std::string TwoDecimals(double v) {
  std::string s = Trim(RealToDecimalText(v, 0, 2));
  if (s.size() > 15) s.resize(15);
  return s;
}

void DefaultWindow() {
  const TCalculatorRecord& r = g_calc.record;
  // A left edge of 0 means that no window was stored. A stored bottom on or below the last screen
  // row is refused too: with 25 rows, 24 is accepted and 25 brings the default.
  if (r.left == 0 || r.bottom >= platform::ScreenRows()) {
    g_calc.windowLeft = 5;
    g_calc.windowTop = 2;
    g_calc.windowRight = 75;
    g_calc.windowBottom = 23;
  } else {
    g_calc.windowLeft = r.left;
    g_calc.windowTop = r.top;
    g_calc.windowRight = r.right;
    g_calc.windowBottom = r.bottom;
  }
}

}  // namespace

THook<bool(std::string_view, const std::array<double, 26>&, double&)> EvaluateExpressionWithHook{
    [](std::string_view e, const std::array<double, 26>& v, double& r) {
      TParser p(e, v);
      double out = 0;
      // Run reports success and the hook reports an error, hence the reversed sense. r is written
      // on success alone, so a wrong expression leaves the caller's value as it was.
      if (!p.Run(out)) return true;
      r = out;
      return false;
    }};
THook<double(int)> CalculatorVatRateHook{[](int) { return 0.0; }};
THook<std::string(int)> CalculatorVatRateTextHook{[](int) { return std::string(3, ' '); }};

bool EvaluateExpressionWith(std::string_view e, const std::array<double, 26>& v, double& r) {
  return EvaluateExpressionWithHook(e, v, r);
}

TCalculatorState& CalculatorState() { return g_calc; }

void ResetCalculators() {
  // The block must go back before the state is overwritten, because that drops the last pointer to
  // it.
  if (g_calc.workBlock != nullptr) DisposeBlock(g_calc.workBlock, kCalculatorWorkBlock);
  g_calc = TCalculatorState{};
  EvaluateExpressionWithHook.Reset();
  CalculatorVatRateHook.Reset();
  CalculatorVatRateTextHook.Reset();
}

// Empties the whole table before it touches the file, so each failing path still leaves a blank
// table that can be edited.
int LoadCalculator() {
  if (g_calc.workBlock == nullptr) GetMemOrHalt(g_calc.workBlock, kCalculatorWorkBlock);
  std::memset(g_calc.workBlock, 0, kCalculatorWorkBlock);
  g_calc.record = TCalculatorRecord{};
  ClearCalculatorRows();
  g_calc.total = TReal48(0.0);
  g_calc.loaded = true;
  platform::TFileHandle h = platform::InvalidFileHandle;
  platform::TDosError e = platform::OpenFile(kCalculatorFileName, true, true, h);
  if (e != platform::deNone) return e;
  size_t done = 0;
  e = platform::ReadAt(h, 0, &g_calc.record, sizeof g_calc.record, done);
  platform::CloseFile(h);
  // A file shorter than the record is not an error to the read call, so the byte count is checked
  // too. The partly filled record is thrown away and 100 is returned.
  if (e != platform::deNone || done != sizeof g_calc.record) {
    g_calc.record = TCalculatorRecord{};
    return e != platform::deNone ? e : 100;
  }
  for (size_t i = 0; i < 26; ++i) g_calc.rows[i] = std::string(g_calc.record.rows[i].view());
  return 0;
}

void SaveCalculator() {
  // The record's strings hold 40 characters, so longer rows are cut. The window corners are
  // already in the record, put there by the dialog's openWindow.
  for (size_t i = 0; i < 26; ++i) g_calc.record.rows[i] = g_calc.rows[i].substr(0, 40);
  platform::TFileHandle h = platform::InvalidFileHandle;
  if (platform::CreateFile(kCalculatorFileName, h) == platform::deNone) {
    size_t done = 0;
    platform::WriteAt(h, 0, &g_calc.record, sizeof g_calc.record, done);
    platform::CloseFile(h);
  }
  if (g_calc.workBlock != nullptr) DisposeBlock(g_calc.workBlock, kCalculatorWorkBlock);
  g_calc.loaded = false;
}

void ClearCalculatorRows() {
  for (size_t i = 0; i < 26; ++i) {
    g_calc.rows[i].clear();
    g_calc.results[i] = TReal48(0.0);
  }
}

// Shows the accepted forms, including a row that uses others: with A = 10.5 and B = 124, "(A + B)
// / 100" gives 1.345.
void FillCalculatorExample() {
  ClearCalculatorRows();
  const char* const examples[12] = {
      "ABS (-10.5)", "ROUND (123.569)", " (12+89+4566) / (123-89)", "12 * 456", "123456 / 89",
      "10^2",        " (105/125)*100",  " (A + B) / 100",           "-15",      "-25",
      "+6",          "102.33 * 1.25"};
  for (size_t i = 0; i < 12; ++i) g_calc.rows[i] = examples[i];
  RecalculateCalculator();
}

void RecalculateCalculator() {
  double total = 0;
  for (size_t i = 0; i < 26; ++i) {
    const std::string e = Trim(g_calc.rows[i]);
    double r = 0;
    // An empty or wrong row counts as 0 and does not stop the others.
    if (e.empty() || EvaluateExpressionWith(e, Variables(), r)) r = 0;
    // Stored before the next row is evaluated, because that row may use it. The total adds the
    // stored TReal48 value, not the raw double.
    g_calc.results[i] = TReal48(r);
    total += g_calc.results[i].ToDouble();
  }
  g_calc.total = TReal48(total);
  // Without a running dialog there is nothing to draw on, so the function can also be used for the
  // numbers alone.
  if (g_calc.screen != nullptr) {
    const std::string line = std::string("\x10 Celkem :  ") + RealToDecimalText(total, 11, 2) + "  \x11";
    platform::FastWrite(g_calc.windowLeft + 25, g_calc.windowBottom, line, 240);
    DrawEntryScreen(*g_calc.screen);
  }
}

// Returns true when the row may be left. The text is trimmed in place; an empty row is valid and
// gives 0, while a wrong one sounds the error and keeps its earlier result.
bool CalculatorRowCheck(std::string& text, int row) {
  text = Trim(text);
  if (text.empty()) {
    g_calc.results[size_t(row)] = TReal48(0.0);
    return true;
  }
  double r = 0;
  if (EvaluateExpressionWith(text, Variables(), r)) {
    ErrorSound();
    return false;
  }
  g_calc.results[size_t(row)] = TReal48(r);
  return true;
}

double CalculationTableDialog() {
  if (HeapMaxAvail() < 10000) {
    WarningHook("Málo paměti pro provedení této operace!"_kam);
    return 0;
  }
  const bool plusWasBound = PlusKeyBound();
  // The earlier binding is remembered so that the end of the dialog restores it just when it
  // existed.
  if (plusWasBound) UnbindPlusKey();
  const int R = platform::ScreenRows();
  // The table's key hints go on one of the two bottom rows; what they cover
  // comes back on the bottom rows of the screen's size at the end.
  platform::TScreenBuffer bottomRows;
  platform::SaveRect(1, R - 1, platform::ScreenColumns(), R, bottomRows);
  // The table's corners follow its window when a new screen size moves it.
  FollowWindows(&g_calc, [](const TWindowMoves& moves) {
    TWindowArea a{g_calc.windowLeft, g_calc.windowTop, g_calc.windowRight, g_calc.windowBottom};
    if (!FollowWindowMoves(moves, a)) return;
    g_calc.windowLeft = a.left, g_calc.windowTop = a.top, g_calc.windowRight = a.right, g_calc.windowBottom = a.bottom;
  });
  DefaultWindow();
  const TDialogColors& colours = ColorSets().DialogColors;

  TEntryScreen s;
  TWindow* w = nullptr;
  // Used for the first display and again after each move or resize. It copies the corners into the
  // record every time, which is how SaveCalculator comes to store the latest position.
  auto openWindow = [&]() {
    w = MakeWindow(g_calc.windowLeft, g_calc.windowTop, g_calc.windowRight, g_calc.windowBottom, true, true, true,
                   colours[0], colours[1], colours[2], " Kalkulační tabulka "_kam);
    if (w == nullptr || !DisplayWindow(w)) OutOfMemoryHalt();
    const TWindowArea a = CurrentWindow();
    SetEntryWindow(s, a.left, a.top, a.right, a.bottom, 0, colours[0], colours[1]);
    g_calc.record.left = uint8_t(g_calc.windowLeft);
    g_calc.record.top = uint8_t(g_calc.windowTop);
    g_calc.record.right = uint8_t(g_calc.windowRight);
    g_calc.record.bottom = uint8_t(g_calc.windowBottom);
  };
  InitEntryScreen(s);
  ApplyEntryColors(s, colours);
  openWindow();
  SetWrapMode(s, 0);
  SetDefaultRequired(false);
  // A changed row can alter other rows and the total, so everything is recalculated after an edit.
  s.postEdit = [](TEntryScreen&) { RecalculateCalculator(); };
  s.errorProc = [](TEntryScreen&, uint8_t, std::string_view) {};
  const std::string picture(40, '!');
  for (int i = 0; i < 26; ++i) {
    const std::string letter(1, char('A' + i));
    AddStringField(
        s, letter, i + 1, 3, picture, i + 1, 6, 40, 0,
        [i](TEntryField& f, uint8_t& code, std::string&) {
          code = 10;
          // The check trims a copy, and the field gets the trimmed text back only if the row was
          // accepted.
          std::string t = f.text;
          bool ok = CalculatorRowCheck(t, i);
          if (ok) StoreFieldText(f, t);
          return ok;
        },
        g_calc.rows[size_t(i)]);
    AddRealField(s, " = ", i + 1, 46, "####,###,###.######", i + 1, 49, 0, -1e15, 1e15, 6, g_calc.results[size_t(i)]);
    // The result field was added last, so s.last is the one to protect; the user edits the
    // expression beside it.
    SetFieldProtection(s, s.last->number, true);
  }
  const std::string hints = std::string(
                                "\x01"
                                "F2\x02-Zápis součtu \x01"
                                "F3\x02-Ukázka \x01"
                                "F8\x02-Nulování \x01"_kam) +
                            "Ctrl_\x19\x18\x02-" + std::string("Rozměr"_kam) + " \x01Shift_\x19\x18\x02-Posun \x01" +
                            "ESC\x02-" + std::string("Únik"_kam) + " ";
  WriteHintLine(hints, IsSameBackground() ? R : R - 1, ColorSets().HintColors);
  g_calc.screen = &s;
  double total = 0;
  int current = 0;
  for (;;) {
    RecalculateCalculator();
    const uint8_t cmd = EditEntryScreen(s, current, false);
    // Remembered so that the next pass of the loop starts in the same field.
    if (s.current) current = s.current->number;
    if (cmd == 38) {
      RecalculateCalculator();
      total = g_calc.total.ToDouble();
      break;
    }
    // Leaves with 0, which CalculatorCommand takes as nothing to type. The edited rows stay in
    // g_calc and are still saved.
    if (cmd == 64) {
      total = 0;
      break;
    }
    if (cmd == 39) {
      FillCalculatorExample();
      continue;
    }
    if (cmd == 44) {
      ClearCalculatorRows();
      RecalculateCalculator();
      continue;
    }
    // The shift commands move both edges, while 57 and 58 move the bottom edge alone and so change
    // the height.
    int dTop = 0, dBottom = 0;
    if (cmd == ecShiftUp) dTop = dBottom = -1;
    else if (cmd == ecShiftDown) dTop = dBottom = 1;
    else if (cmd == 57) dBottom = -1;
    else if (cmd == 58) dBottom = 1;
    else continue;
    const int newTop = g_calc.windowTop + dTop, newBottom = g_calc.windowBottom + dBottom;
    // Keeps room below the table: with 25 rows, a bottom of 21 may go to 22 but no further.
    if (dBottom > 0 && g_calc.windowBottom > platform::ScreenRows() - 4) {
      EntryBeep();
      continue;
    }
    // The bottom must stay at least 3 rows below the top, and the top on the screen.
    if (newTop < 1 || newBottom - newTop < 3) {
      EntryBeep();
      continue;
    }
    // The window is rebuilt at its new place while the entry screen s lives on, so the fields and
    // their texts survive the move.
    EraseTopWindow();
    DisposeWindow(w);
    g_calc.windowTop = newTop;
    g_calc.windowBottom = newBottom;
    openWindow();
    s.virtualState = 255;
  }
  // Cleared before the entry screen is disposed of, since RecalculateCalculator would otherwise
  // draw through a dead pointer.
  g_calc.screen = nullptr;
  DisposeEntryScreen(s);
  EraseTopWindow();
  DisposeWindow(w);
  StopFollowingWindows(&g_calc);
  platform::RestoreBottomRows(bottomRows);
  if (plusWasBound) BindPlusKeyExit();
  return total;
}

void TypeValueIntoInput(double value) {
  platform::StuffKey(0x1519);
  for (char c : TwoDecimals(value)) platform::StuffKey(uint8_t(c));
}

void CalculatorCommand() {
  LoadCalculator();
  const double total = CalculationTableDialog();
  SaveCalculator();
  // Drops keys still waiting, so that they do not get in front of the typed value.
  platform::FlushKeyboard();
  if (total != 0) TypeValueIntoInput(total);
}

void PriceWithoutVatCalculator(int kind) {
  if (HeapMaxAvail() < 5000) {
    WarningHook("Málo paměti pro provedení této operace !"_kam);
    return;
  }
  const TDialogColors& colours = ColorSets().DialogColors;
  TWindow* w = nullptr;
  TitledWindowHook(w, colours, 20, 11, 58, 15, " Sazba [" + CalculatorVatRateTextHook(kind) + "] ", false);
  TEntryScreen s;
  InitEntryScreen(s);
  DialogScreenHook(s, colours, CurrentWindow());
  SetWrapMode(s, 2);
  SetDefaultRequired(false);
  TReal48 price(0.0);
  AddRealField(s, "     Cena s daní : "_kam, 2, 1, "####,###,###.##", 2, 23, 0, -1e12, 1e12, 2, price);
  const uint8_t cmd = EditEntryScreen(s, 1, false);
  DisposeEntryScreen(s);
  if (w != nullptr) {
    if (TopWindow() == w) EraseTopWindow();
    DisposeWindow(w);
  } else {
    CloseWindowHook();
  }
  if (cmd == 64) return;
  const double p = price.ToDouble();
  if (p == 0) return;
  // The price is 100 + rate parts, of which 100 are net: 242 at a rate of 21 gives 242 * 100 / 121
  // = 200. A rate of 0 leaves the price unchanged.
  TReal48 net(p * 100 / (100 + CalculatorVatRateHook(kind)));
  RoundToHundredths(net);
  TypeValueIntoInput(net.ToDouble());
}

}  // namespace orb::ui
