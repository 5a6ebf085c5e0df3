// The viewer's window: drawing, keys, search, marks, the print range dialog,
// and the storing of the window into the viewer's core (ViewReport).
#include "print/screens/viewer_screen.h"

#include <algorithm>
#include <cstdlib>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/codepage.h"
#include "common/number_text.h"
#include "platform/console.h"
#include "platform/file.h"
#include "platform/keys.h"
#include "print/core/report_output.h"
#include "shell/settings/print_helper.h"
#include "shell/settings/print_output_settings.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/programs.h"

namespace orb::print {

namespace {

constexpr std::string_view kViewerTitle = "Prohlížeč textových souborů"_kam;

// An entry of 0 counts as unset and gets a default: 0x07 for index 0 and 0x70 for the others. The
// code here uses indices 0 to 12.
uint8_t Colour(int i) {
  const auto& c = ui::ColorSets().ViewerColors;
  const uint8_t a = c[size_t(i)];
  return a != 0 ? a : uint8_t(i == 0 ? 0x07 : 0x70);
}

std::string UpperKam(const std::string& s) { return common::KamUpCaseText(s); }

uint16_t ReadViewerKey() { return ViewerHooks().ViewerKey(); }

// ---- Drawing ----

std::string ShownText(std::string line) {
  // The line comes in by value, so the caller's raw line keeps its codes. Search filters through
  // this function as well, so a match column counts the same characters that DrawScreen shows.
  if (ViewerSettings().HidePrintCodes) StripPrintCodes(line);
  return line;
}

// The first hit wins, so the order of the tests is the priority. A line with both "[!]" and "*** "
// gets Colour(5). A line with "^28" and "*** " skips Colour(1) because of the stars and ends at
// Colour(4), unless "--- " or "=== " is found first. It must be given the raw line, since
// ShownText may have removed the codes tested here.
uint8_t LineColour(const std::string& raw) {
  if (raw.find("[!]") != std::string::npos) return Colour(5);
  if (raw.find("^28") != std::string::npos && raw.find("***") == std::string::npos) return Colour(1);
  if (raw.find("--- ") != std::string::npos) return Colour(2);
  if (raw.find("=== ") != std::string::npos) return Colour(3);
  if (raw.find("*** ") != std::string::npos) return Colour(4);
  return Colour(0);
}

// The bottom screen row belongs to the hints. On 25 rows with the ruler on this gives 2,
// DrawScreen computes 23 text rows, and they fill rows 2 to 24; without the ruler 24 text rows
// fill rows 1 to 24.
int TextTop() { return ViewerSettings().ShowViewerRuler ? 2 : 1; }

void DrawRuler(const TViewerState& v) {
  std::string r;
  for (int c = 0; int(r.size()) < v.windowColumns; ++c) {
    const int col = v.firstColumn + c;
    if (col % 10 == 0) {
      std::string n = std::to_string(col);
      // A number ends on its own column, so it overwrites the dots before it: at column 10 the
      // string holds 9 dots, one is dropped and "10" makes it 10 characters long. The size test
      // keeps the unsigned subtraction from wrapping when the string is still shorter than the
      // number.
      r.resize(r.size() >= n.size() - 1 ? r.size() - (n.size() - 1) : 0);
      r += n;
    } else {
      r += '.';
    }
  }
  r.resize(size_t(v.windowColumns), '.');
  platform::FastWrite(1, 1, r, Colour(6));
}

void DrawHints(const TViewerState& v) {
  const int32_t last = std::min<int32_t>(v.lineCount, v.firstLine + v.windowRows - 1);
  std::string h = std::string(
                      "\x01"
                      "F3\x02-Nový \x01"
                      "F7\x02-Hledej \x01"
                      "F5\x02-Jdi \x01"
                      "F9\x02-Tisk \x01"
                      "F10\x02-Nastav "_kam) +
                  "\x03" + v.shortName + " " + std::to_string(v.firstLine) + ":" + std::to_string(last);
  const uint8_t colours[4] = {Colour(7), Colour(8), Colour(9), Colour(10)};
  const int rows = platform::ScreenRows();
  platform::FillRect(1, rows, platform::ScreenColumns(), rows, ' ', Colour(7));
  platform::FastWriteColors(1, rows, common::ScreenCodePage(h), colours);
}

void DrawScreen() {
  TViewerState& v = *Viewer();
  if (!platform::ConsoleBackend()) return;
  // The sizes are taken anew at each drawing, because the screen or the ruler setting may have
  // changed since the last key. The key loop and Search work with the windowRows, windowColumns
  // and lastTopLine left here.
  v.windowColumns = platform::ScreenColumns();
  v.windowRows = platform::ScreenRows() - TextTop();
  v.lastTopLine = v.LastTopLine();
  if (ViewerSettings().ShowViewerRuler) DrawRuler(v);
  for (int i = 0; i < v.windowRows; ++i) {
    const bool fixedRow = i < v.fixedRowCount;
    const int32_t n = fixedRow ? v.fixedRows[size_t(i)] : v.firstLine + i - v.fixedRowCount;
    const int row = TextTop() + i;
    // The row is cleared before the range test, so rows beyond the end of the text come out blank
    // instead of keeping what was drawn there before.
    platform::FillRect(1, row, v.windowColumns, row, ' ', Colour(0));
    if (n < 1 || n > v.lineCount) continue;
    const std::string raw = ViewerLine(n);
    std::string shown = ShownText(raw);
    // Colouring by content applies only while nothing is fixed; with any fixed row or column the
    // scrolled text has the plain Colour(0).
    const bool plain = v.fixedRowCount == 0 && v.fixedColumns == 0;
    const uint8_t attr = fixedRow ? Colour(6) : plain ? LineColour(raw) : Colour(0);
    std::string fixedPart = shown.substr(0, std::min<size_t>(shown.size(), size_t(v.fixedColumns)));
    // Scrolling sideways skips characters after the fixed part only. With 5 fixed columns and
    // firstColumn 3 the rest starts at index 7, so two characters are passed over. The size is
    // tested first because substr throws when its start lies beyond the end.
    std::string rest = size_t(v.firstColumn - 1 + v.fixedColumns) < shown.size()
                           ? shown.substr(size_t(v.firstColumn - 1 + v.fixedColumns))
                           : std::string();
    if (!fixedPart.empty()) platform::FastWrite(1, row, common::ScreenCodePage(fixedPart), Colour(6));
    const int restCol = 1 + v.fixedColumns;
    if (restCol <= v.windowColumns) {
      rest.resize(std::min<size_t>(rest.size(), size_t(v.windowColumns - v.fixedColumns)));
      platform::FastWrite(restCol, row, common::ScreenCodePage(rest), attr);
    }
    // The match of the last search.
    if (n == v.lastMatchLine && !v.searchText.empty()) {
      const int col = v.matchColumn - (v.firstColumn - 1) + v.fixedColumns;
      if (col >= 1 + v.fixedColumns && col <= v.windowColumns)
        platform::ChangeAttribute(std::min<int>(int(v.searchText.size()), v.windowColumns - col + 1), col, row,
                                  Colour(12));
    }
  }
  DrawHints(v);
}

// ---- Small dialogs ----

bool AskText(std::string_view title, std::string& text) {
  // The dialog edits a copy, so leaving it without accepting keeps the caller's text as it was.
  std::string value = text;
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    ui::AddStringField(s, "", 2, 2, "", 2, 3, 50, 0, nullptr, value);
    column = 3;
    row = 4;
  };
  ui::TButtonBar bar;
  ui::ButtonsOkBack(bar);
  ui::DialogState().DialogStartField = 0;
  const bool accepted = ui::RunDialog(nullptr, setup, bar, 56, 7, title);
  if (!accepted) return false;
  // Trailing blanks are cut, leading ones stay. A text of blanks alone becomes empty, which Search
  // takes as nothing to look for.
  const size_t e = value.find_last_not_of(' ');
  text = e == std::string::npos ? std::string() : value.substr(0, e + 1);
  return true;
}

void GoToLine() {
  TViewerState& v = *Viewer();
  // An empty text has no valid line, and the clamp below needs an upper bound of at least 1.
  if (v.lineCount < 1) return;
  int32_t line = v.firstLine;
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    ui::AddLongIntField(s, "Řádek : "_kam, 3, 2, "999999", 3, 10, 0, 1, v.lineCount, line);
    column = 3;
    row = 5;
  };
  ui::TButtonBar bar;
  ui::ButtonsOkBack(bar);
  ui::DialogState().DialogStartField = 0;
  const std::string title = std::string(" Jdi na "_kam);
  MessageLineHook(std::string("Maximum : "_kam) + std::to_string(v.lineCount));
  const bool accepted = ui::RunDialog(nullptr, setup, bar, 30, 8, title);
  if (!accepted) return;
  // The limit is the last line of the text, not lastTopLine, so a jump can put the very last line
  // at the top of the window.
  v.firstLine = std::clamp<int32_t>(line, 1, v.lineCount);
}

// ---- Search ----

void Search(bool repeat) {
  // A new search takes its text from ViewerSearchText if one is waiting there, otherwise from the
  // dialog, which offers the previous text. A repeat with no earlier text turns into a new search.
  // Leaving the dialog changes neither the text nor the last match.
  TViewerState& v = *Viewer();
  if (!repeat || v.searchText.empty()) {
    std::string text = ViewerSettings().ViewerSearchText;
    // The waiting text serves one search; once it is cleared, the next F7 asks in the dialog.
    ViewerSettings().ViewerSearchText.clear();
    if (text.empty()) {
      text = v.searchText;
      if (!AskText(" Hledej text "_kam, text)) return;
    }
    if (text.empty()) return;
    v.searchText = text;
    ViewerSettings().CaseInsensitiveSearch = true;
    // Zero means no match, so the new search starts at the top line itself and DrawScreen has no
    // line to highlight.
    v.lastMatchLine = 0;
  }
  int32_t from = (v.lastMatchLine > 0 && v.matchFirstLine == v.firstLine) ? v.lastMatchLine + 1 : v.firstLine;
  const std::string needle = ViewerSettings().CaseInsensitiveSearch ? UpperKam(v.searchText) : v.searchText;
  WaitBoxHook(std::string("Řádek :"_kam));
  int32_t found = 0;
  size_t column = 0;
  for (int32_t n = from; n <= v.lineCount; ++n) {
    std::string line = ShownText(ViewerLine(n));
    if (line.size() < needle.size()) continue;
    // The column found in the upper-cased line is later used on the shown line, so UpperKam has to
    // keep the length and position of the characters.
    if (ViewerSettings().CaseInsensitiveSearch) line = UpperKam(line);
    if (size_t p = line.find(needle); p != std::string::npos) {
      found = n;
      column = p + 1;
      break;
    }
  }
  // The wait box is closed before the result is looked at, so the warning does not open on top of
  // it.
  CloseWindowHook();
  if (found == 0) {
    std::string t = v.searchText;
    const size_t a = t.find_first_not_of(' ');
    t = a == std::string::npos ? std::string() : t.substr(a);
    WarningHook(std::string("Hledaný text ["_kam) + t + "] nebyl nalezen");
    return;
  }
  // The match is stored only on success. After a failed repeat the old match stays, and the next
  // repeat starts from the same place.
  v.lastMatchLine = found;
  v.matchColumn = int(column);
  if (found < v.firstLine || found >= v.firstLine + v.windowRows) v.firstLine = std::max<int32_t>(1, found - 2);
  const int visible = v.windowColumns - v.fixedColumns;
  // The whole match has to fit in the scrolled columns. With 80 visible columns and firstColumn 1,
  // a four-character match at column 100 ends beyond the edge, so firstColumn becomes 95. The
  // limit 255 is the one the key loop also keeps.
  if (int(column) < v.firstColumn || int(column + needle.size()) > v.firstColumn + visible)
    v.firstColumn = std::clamp<int32_t>(int32_t(column) - 5, 1, 255);
  // Taken after the view has been adjusted; otherwise the next repeat would think the user had
  // scrolled and would find the same line again.
  v.matchFirstLine = v.firstLine;
}

void ShowHelp() {
  static constexpr std::string_view kItems[][2] = {{"Řádek nahoru"_kam, "<Up>"},
                                                   {"Řádek dolů"_kam, "<Down>"},
                                                   {"Sloupec vlevo"_kam, "<Left>"},
                                                   {"Sloupec vpravo"_kam, "<Right>"},
                                                   {"Stránka vlevo"_kam, "<Ctrl-Left>"},
                                                   {"Stránka vpravo"_kam, "<Ctrl-Right>"},
                                                   {"Stránka nahoru"_kam, "<PgUp>"},
                                                   {"Stránka dolu"_kam, "<PgDn>"},
                                                   {"Začátek textu"_kam, "<Home>"},
                                                   {"Konec textu"_kam, "<End>"},
                                                   {"Hledat řetěz znaků"_kam, "<F7>"},
                                                   {"Opakuj hledání"_kam, "<Ctrl-L>"},
                                                   {"Nastavení značky  0..9"_kam, "<Ctrl-K 0..9>"},
                                                   {"Skok na značku"_kam, "<Ctrl-Q 0..9>"},
                                                   {"Začátek řádku"_kam, "<Ctrl-Home>"},
                                                   {"Konec řádku"_kam, "<Ctrl-End>"},
                                                   {"Začátek nebo konec řádku"_kam, "<Tab>"},
                                                   {"Tisk souboru"_kam, "<F9>"},
                                                   {"Další soubor"_kam, "<F3>"},
                                                   {"Fixuj sloupec"_kam, "<Shift-Right>"},
                                                   {"Fixuj řádek"_kam, "<Shift-Down>"}};
  platform::TScreenBuffer saved;
  platform::SaveRect(14, 2, 70, 24, saved);
  const uint8_t a = Colour(11);
  platform::FillRect(14, 2, 70, 24, ' ', a);
  platform::FastWrite(16, 2, common::ScreenCodePage(" Nápověda "_kam), a);
  // The 21 items take rows 3 to 23 of a box that ends at row 24. The loop has no limit of its own,
  // so a longer list needs a larger box and a larger saved rectangle.
  int row = 3;
  for (const auto& it : kItems) {
    std::string line = " " + std::string(it[0]) + " ";
    while (line.size() < 34) line += '.';
    line += " " + std::string(it[1]);
    platform::FastWrite(15, row++, common::ScreenCodePage(line), a);
  }
  ReadViewerKey();
  platform::RestoreRect(14, 2, saved);
}

// The number must be 0 to 9, since it is both the index and the digit in the warning. A mark that
// is not set leaves the view where it is.
bool ReturnToMark(int n) {
  TViewerState& v = *Viewer();
  if (!v.marks[size_t(n)].set) {
    WarningHook(std::string("Značka "_kam) + char('0' + n) + std::string(" není nastavena"_kam));
    return false;
  }
  v.firstLine = v.marks[size_t(n)].line;
  v.firstColumn = v.marks[size_t(n)].column;
  return true;
}

void ChooseOtherFile(bool sameFolder) {
  TViewerState& v = *Viewer();
  std::string mask = v.fileMask;
  if (sameFolder) {
    const size_t slash = v.fileName.find_last_of("\\/");
    mask = (slash == std::string::npos ? std::string() : v.fileName.substr(0, slash + 1)) + "*.*";
  }
  std::string name;
  if (PickFile(mask, name, kViewerTitle)) LoadViewerFile(name);
}

// The key loop; ends on Esc.
void RunKeyLoop() {
  TViewerState& v = *Viewer();
  while (true) {
    DrawScreen();
    const uint16_t key = ReadViewerKey();
    // Ctrl with a letter arrives as the letter's place in the alphabet, so 5 is Ctrl-E, 24 is
    // Ctrl-X and 12 is Ctrl-L.
    const uint8_t ch = uint8_t(key & 0xFF);
    const bool shifted = (platform::KeyboardFlags() & (platform::kFlagShift | platform::kFlagCtrl)) != 0;
    // At least one row, so that paging still moves when the fixed rows fill the window.
    const int32_t pageRows = std::max(1, v.windowRows - v.fixedRowCount);
    using namespace platform;
    if (key == kKeyEsc) return;
    // The arrows with Shift or Ctrl have to be tested before the plain ones below, which compare
    // the same key codes and would scroll instead.
    if ((key == kKeyDown && shifted) || key == kKeyCtrlDown) {
      // The current top line is fixed without scrolling on, so pressing the key again fixes the
      // same line once more. Unfixing takes away the row added last.
      if (v.fixedRowCount < 20) v.fixedRows[size_t(v.fixedRowCount++)] = v.firstLine;
    } else if ((key == kKeyUp && shifted) || key == kKeyCtrlUp) {
      if (v.fixedRowCount > 0) --v.fixedRowCount;
    } else if (key == kKeyRight && shifted) {
      if (v.fixedColumns < 70) ++v.fixedColumns;
    } else if (key == kKeyLeft && shifted) {
      if (v.fixedColumns > 0) --v.fixedColumns;
    } else if (key == kKeyUp || ch == 5 || ch == 23) {
      if (v.firstLine > 1) --v.firstLine;
    } else if (key == kKeyDown || ch == 24 || ch == 26) {
      if (v.firstLine < v.lastTopLine) ++v.firstLine;
    } else if (key == kKeyPgUp || ch == 18) {
      v.firstLine = std::max<int32_t>(1, v.firstLine - pageRows);
    } else if (key == kKeyPgDn || ch == 3) {
      // The page step is bounded by lineCount, so it can pass lastTopLine; from there on a further
      // PgDn does nothing. With lastTopLine 100, 123 lines and 24 rows a page, 95 goes to 119 and
      // stays.
      if (v.firstLine < v.lastTopLine) v.firstLine = std::min<int32_t>(v.firstLine + pageRows, v.lineCount);
    } else if (key == kKeyLeft || ch == 19) {
      if (v.firstColumn > 1) --v.firstColumn;
    } else if (key == kKeyRight || ch == 4) {
      if (v.firstColumn < 255) ++v.firstColumn;
    } else if (key == kKeyCtrlLeft || ch == 1) {
      v.firstColumn = std::max<int32_t>(1, v.firstColumn - 10);
    } else if (key == kKeyCtrlRight || ch == 6) {
      v.firstColumn = std::min<int32_t>(255, v.firstColumn + 10);
    } else if (key == kKeyHome || key == kKeyCtrlPgUp) {
      v.firstLine = v.firstColumn = 1;
    } else if (key == kKeyEnd || key == kKeyCtrlPgDn) {
      v.firstLine = v.lastTopLine;
      v.firstColumn = 1;
    } else if (key == kKeyCtrlHome) {
      v.firstColumn = 1;
    } else if (key == kKeyCtrlEnd) {
      // On 80 columns, 53 puts column 132 at the right edge.
      v.firstColumn = 53;
    } else if (key == kKeyTab) {
      // Any column from 26 on counts as the right side and goes back to 1, so repeated Tab
      // switches between 1 and 53.
      v.firstColumn = v.firstColumn < 26 ? 53 : 1;
    } else if (key == KeyF(7)) {
      Search(false);
    } else if (ch == 12) {
      Search(true);
    } else if (key == KeyF(5)) {
      GoToLine();
    } else if (key == KeyF(9) || key == kKeyEnter || key == AltKeyOf('p')) {
      PrintTextFile();
    } else if (key == KeyF(3) || key == AltKeyOf('f')) {
      ChooseOtherFile(true);
    } else if (key == KeyF(10)) {
      shell::ChoosePrintOutput();
    } else if (key == KeyF(1)) {
      ShowHelp();
    } else if (ch == 11 || ch == 17) {  // Ctrl-K, Ctrl-Q
      const uint16_t second = ReadViewerKey();
      uint8_t c2 = uint8_t(second & 0xFF);
      // The second key may be typed with or without Ctrl and in either case: Ctrl-P arrives as 16
      // and becomes 'P', and 'p' becomes 'P' on the next line. Digits pass through unchanged.
      if (c2 >= 1 && c2 <= 26) c2 = uint8_t('A' + c2 - 1);
      if (c2 >= 'a' && c2 <= 'z') c2 = uint8_t(c2 - 32);
      if (c2 >= '0' && c2 <= '9') {
        const int n = c2 - '0';
        if (ch == 11) v.marks[size_t(n)] = {true, v.firstLine, uint16_t(v.firstColumn)};
        else ReturnToMark(n);
      } else if (ch == 11 && c2 == 'P') {
        PrintTextFile();
      } else if (ch == 11 && c2 == 'D') {
        ChooseOtherFile(false);
      } else if (ch == 17 && c2 == 'R') {
        v.firstLine = v.firstColumn = 1;
      } else if (ch == 17 && c2 == 'C') {
        v.firstLine = v.lastTopLine;
        v.firstColumn = 1;
      } else if (ch == 17 && c2 == 'F') {
        Search(false);
      } else if (ch == 17 && c2 == 'L') {
        GoToLine();
      }
    } else if (ch >= 32) {
      // Any other character starts a search with it.
      platform::PushBackKey(key);
      Search(false);
    }
  }
}

bool DefaultPrintRange(int32_t& from, int32_t& to, int32_t count, uint8_t) {
  if (count < 1) return false;
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    ui::AddLongIntField(s, "Tisk od řádku :"_kam, 2, 3, "9999999999", 2, 19, 0, 1, count, from);
    ui::AddLongIntField(s, "     po řádek :"_kam, 3, 3, "9999999999", 3, 19, 0, 1, count, to);
    column = 3;
    row = 5;
  };
  ui::TButtonBar bar;
  ui::ButtonsOkBack(bar);
  ui::DialogState().DialogStartField = 0;
  const bool accepted = ui::RunDialog(nullptr, setup, bar, 36, 8, " Parametry tisku "_kam);
  if (!accepted) return false;
  // The start is clamped first because it is the lower bound for the end: 50 to 20 out of 100
  // lines becomes 50 to 50. The test for an empty text at the top keeps both clamps valid.
  from = std::clamp<int32_t>(from, 1, count);
  to = std::clamp<int32_t>(to, from, count);
  return true;
}

bool DesktopPresent() {
  const char* d = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no desktop.
  return (d && *d) || (w && *w);
}

}  // namespace

bool OpenInDesktopBrowser(std::string_view path) {
  if (!DesktopPresent()) return false;
  const std::string xdg = ui::FindProgram("xdg-open");
  if (xdg.empty()) return false;
  // The result is true only if xdg-open ran and ended with 0; a missing desktop or program has
  // already returned false.
  return shell::SpawnWait({xdg, std::string(path)}, "") == 0;
}

void ShowViewer(std::string_view fileName) {
  TViewerSettings& s = ViewerSettings();
  if (s.DirectPrintRequest != 0) s.DirectOutput = true;
  // There is one viewer state for the whole program, so a second window would share it with the
  // first; the call is refused before anything is opened.
  if (Viewer()) {
    WarningHook(std::string("Nelze spustit více kopií prohlížeče sestav ..."_kam));
    return;
  }
  TViewerState& v = OpenViewerState();
  // An empty name becomes a mask and so leads to the file picker below. The mask is also kept in
  // the state for choosing another file later.
  std::string name = fileName.empty() ? std::string("*.*") : std::string(fileName);
  v.fileName = v.fileMask = name;
  // The viewer takes the whole screen as a window of the kit: what it covers
  // follows a new screen size and comes back at the size of its closing.
  ui::TWindow* whole = nullptr;
  if (platform::ConsoleBackend() != nullptr) {
    const uint8_t attr = ui::TextAttr();
    whole = ui::MakeWindow(1, 1, platform::ScreenColumns(), platform::ScreenRows(), false, false, true, attr, attr,
                           attr, "");
    if (whole && !ui::DisplayWindow(whole)) ui::DisposeWindow(whole);
  }
  bool loaded = false;
  if (name.find_first_of("*?") != std::string::npos) {
    std::string picked;
    if (PickFile(name, picked, kViewerTitle)) loaded = LoadViewerFile(picked);
  } else {
    platform::TDosError err = 0;
    if (platform::FileExists(name, err)) loaded = LoadViewerFile(name);
    else WarningHook(std::string("Soubor nenalezen.~\x01"_kam) + name);
  }
  // If no file was picked, found or loaded, control goes straight to the clean-up. Direct output
  // prints without entering the key loop.
  if (loaded) {
    if (s.DirectOutput) PrintTextFile();
    else RunKeyLoop();
  }
  // The flag and the work file's name live in the viewer state, so both are used before
  // CloseViewerState. The message waits until the window is gone.
  const bool handedOut = Viewer()->dataHandedOut;
  if (!Viewer()->workFile.empty()) platform::DeleteFile(Viewer()->workFile);
  s.DbfExportDefinition.reset();
  if (whole) ui::DisposeWindow(whole);
  if (handedOut)
    ReportHook(
        std::string("Export dat pro externí aplikaci~Data byla odeslána pro další zpracování externí aplikaci. "
                    "Pokud máte líný počítač, může to i chvíli trvat.~~\x01"
                    "Pokud nedojde k chybě při přenosu, zobrazí se okno s přenesenými daty."_kam));
  CloseViewerState();
  // These settings hold for one showing only; left set, they would make the next call print at
  // once or search for an old text.
  s.DirectOutput = false;
  s.DirectPrintRequest = 0;
  s.TemplateOutput = false;
  s.ViewerSearchText.clear();
}

bool PickFile(std::string_view mask, std::string& result, std::string_view) { return ui::PickFileHook(mask, result); }

void StoreViewerScreen() {
  TViewerScreen& w = ViewerScreen();
  w.Show.Set(ShowViewer);
  w.PrintRange = DefaultPrintRange;
  w.ViewerKey = [] { return platform::ReadKeyWord(); };
  // The hooks still at their defaults take the window's.
  TViewerHooks& h = ViewerHooks();
  const TViewerHooks fresh;
  // A hook that was replaced earlier is no longer at its default and is left alone, so this call
  // does not undo such a replacement.
  if (h.PrintRange.IsDefault()) h.PrintRange = fresh.PrintRange;
  if (h.ViewerKey.IsDefault()) h.ViewerKey = fresh.ViewerKey;
}

}  // namespace orb::print
