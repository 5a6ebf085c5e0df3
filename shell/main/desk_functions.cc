#include "shell/main/desk_functions.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "shell/users/access_rights.h"
#include "records/shell/command_line.h"
#include "shell/settings/desktop_settings.h"
#include "shell/main/dispatcher.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "records/shell/services.h"
#include "shell/users/station_file.h"
#include "ui/tools/calculators.h"
#include "ui/tools/calendar.h"
#include "common/codepage.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_editor.h"
#include "ui/kit/kit_window.h"
#include "ui/entry/period_checks.h"
#include "ui/kit/programs.h"
#include "common/number_text.h"
#include "ui/entry/small_helpers.h"
#include "platform/file.h"

namespace orb::shell {

namespace {

struct THintState {
  bool ctrlShown = false, altShown = false;
  bool pinned = false;  // shown on their key, until the next key
  platform::TScreenBuffer ctrlRow, altRow;
  ui::TWindow* altWindow = nullptr;
};
struct TDeskState {
  THintState hints;
};
TDeskState& S() {
  static TDeskState s;
  return s;
}

// A saved row of the screen goes back where it now belongs: a row that was
// one of the two bottom rows on the same bottom row of the screen's current
// size, as wide as the screen (blanks in its last colour beyond what was
// saved); another row in its place.
void RestoreSavedRow(const platform::TScreenBuffer& saved, int row, int rowsThen) {
  if (saved.columns <= 0 || saved.rows <= 0) return;
  const int below = rowsThen - row;
  if (below >= 2) {
    platform::RestoreRect(1, row, saved);
    return;
  }
  const int at = platform::ScreenRows() - below;
  for (int c = 1; c <= platform::ScreenColumns(); ++c)
    platform::PutCell(c, at,
                      c <= saved.columns ? saved.At(c, 1) : platform::TCell{' ', saved.At(saved.columns, 1).attr});
}

bool FullAccess(uint16_t command) { return GetAccessRight(command) == atFullAccess; }

// Box-drawing and block characters of the PC set (the same bytes in the
// Kamenický set) as plain ASCII.
char BoxToAscii(uint8_t ch) {
  if (ch == 181 || ch == 198 || ch == 208) return char(ch);  // "]", "[", "X" by the screen-text rule
  if (ch == 179 || ch == 186) return '|';
  if (ch == 196 || ch == 205) return '-';
  if (ch >= 180 && ch <= 218) return '+';
  if (ch >= 219 && ch <= 223) return '#';
  return char(ch);
}

size_t VisibleLength(std::string_view t) {
  return size_t(std::count_if(t.begin(), t.end(), [](char c) { return uint8_t(c) > 3; }));
}

uint8_t OrDefault(uint8_t attr, uint8_t fallback) { return attr ? attr : fallback; }

}  // namespace

THook<void(std::string_view, uint8_t)> SaveScreenPictureHook(
    [](std::string_view name, uint8_t) { LogStandIn(std::string("Obrázek obrazovky "_kam) + std::string(name)); },
    TStandIn{"SaveScreenPictureHook", "servicetools"});
THook<std::string()> ScreenCtrlHintsHook([] { return std::string(); });
THook<std::string()> ScreenAltHintsHook([] { return std::string(); });
THook<void()> BrowseHistoryHook([] { ReportModuleNotAvailable(ModuleNameOf(18), 17); },
                                TStandIn{"BrowseHistoryHook", "servicetools"});
THook<void()> ShowDiaryHook([] { ReportModuleNotAvailable(ModuleNameOf(18), 810); },
                            TStandIn{"ShowDiaryHook", "servicetools"});
THook<void()> GlobalRegisterBrowserHook([] { ReportModuleNotAvailable(ModuleNameOf(5), 25); });
THook<bool()> ClearSelectionLimitsHook([] {
  LogStandIn(std::string("Vypnutí omezení výběru"_kam));
  return false;
});

// ---- screen dumps ------------------------------------------------------------

std::string DumpRowText(int left, int right, int row) {
  std::string line;
  for (int c = left; c <= right; ++c) line += BoxToAscii(platform::GetCell(c, row).ch);
  return common::ScreenTextToPlain(line);
}

int DumpScreenArea(std::string file, int left, int top, int right, int bottom, bool rewrite) {
  std::string text;
  for (int row = top; row <= bottom; ++row) text += DumpRowText(left, right, row) + "\r\n";
  text += "\r\n\r\n";
  // Through the file layer, which never writes through a symbolic link.
  const std::string path = NativePath(file);
  platform::TFileHandle h = platform::InvalidFileHandle;
  platform::TDosError e = rewrite ? platform::deFileNotFound : platform::OpenFile(path, false, false, h);
  uint64_t at = 0;
  if (e == platform::deNone) e = platform::GetFileSize(h, at);
  if (h == platform::InvalidFileHandle) e = platform::CreateFile(path, h);
  if (e != platform::deNone) {
    if (h != platform::InvalidFileHandle) platform::CloseFile(h);
    return e;
  }
  size_t done = 0;
  e = platform::WriteAt(h, at, text.data(), text.size(), done);
  if (e == platform::deNone && done != text.size()) e = 29;
  const platform::TDosError c = platform::CloseFile(h);
  return e != platform::deNone ? e : c;
}

int DumpScreenToFile(const std::string& file) {
  return DumpScreenArea(file, 1, 1, platform::ScreenColumns(), platform::ScreenRows(), false);
}

void CaptureScreen() {
  const TStartOptions& o = StartOptions();
  if (o.ScreenPictures) {
    SaveScreenPictureHook("ORB_", o.PictureMode);
    return;
  }
  platform::SoundFor(500, 200);
  DumpScreenToFile(GetWorkingFolder() + "ORB.SCR");
  platform::SoundFor(1000, 200);
}

// ---- desk text files ---------------------------------------------------------

void OpenDeskTextFile(std::string file, std::string title) {
  if (title.size() > 50) title.resize(50);
  const std::string editor = common::TrimText(InstallationRecord().PathExterniEditor.str());
  if (!editor.empty()) {
    std::vector<std::string> argv = ui::SplitCommandWords(editor);
    if (!argv.empty() && !ui::FindProgram(argv[0]).empty()) {
      argv.push_back(NativePath(file));
      ui::RunProgram(argv);
      return;
    }
  }
  const int C = platform::ScreenColumns(), R = platform::ScreenRows();
  EditTextFileInWindow(file, title, 3, 4, C - 3, R - 3);
}

void EditTextFileInWindow(const std::string& file, const std::string& title, int left, int top, int right, int bottom) {
  std::string text;
  {
    std::ifstream in(NativePath(file), std::ios::binary);
    if (in) text.assign(std::istreambuf_iterator<char>(in), {});
  }
  if (size_t cut = text.find('\x1A'); cut != std::string::npos) text.resize(cut);
  if (text.size() >= kDeskTextMax) {
    WarningHook(BoxedLineHook(title) + std::string("Soubor je pro zabudovaný editor příliš velký: "_kam) + file);
    return;
  }
  const int C = platform::ScreenColumns(), R = platform::ScreenRows();
  const ui::TEditorColors& ec = ui::ColorSets().EditorColors;
  const uint8_t textAttr = OrDefault(ec[0], 0x1E), frameAttr = OrDefault(ec[1], 0x1F),
                headAttr = OrDefault(ec[2], 0x1F);
  const bool shadow = right <= C - 2 && bottom < R;
  ui::TWindow* w =
      ui::MakeWindow(left, top, right, bottom, true, shadow, true, textAttr, frameAttr, headAttr, " " + title + " ");
  if (!w || !ui::DisplayWindow(w)) {
    if (w) ui::DisposeWindow(w);
    Halt(8);
  }
  // The keys on the row below the window's shadow; a window down to the
  // screen's edge carries them on its bottom frame.
  const int hint = bottom + 2 <= R ? bottom + 2 : bottom;
  platform::TScreenBuffer hintRow;
  platform::SaveRect(1, hint, C, hint, hintRow);
  ui::WriteHintLine(
      "\x01"
      "F2\x02-Uložení \x01"
      "Esc\x02-Konec"_kam,
      hint, ui::ColorSets().HintColors);
  std::vector<char> buffer(kDeskTextMax, '\x1A');
  std::copy(text.begin(), text.end(), buffer.begin());
  const platform::TCursorState cursor = platform::GetCursorState();
  for (;;) {
    const uint8_t command =
        ui::EditMemo(buffer.data(), buffer.size(), left + 1, top + 1, right - 1, bottom - 1, textAttr);
    std::string edited(buffer.data(), size_t(std::find(buffer.begin(), buffer.end(), '\x1A') - buffer.begin()));
    bool save = command == ui::meSave;
    if (!save && edited != text)
      save = QuestionHook(BoxedLineHook(title) + std::string("Uložit provedené změny ?"_kam));
    if (save) {
      // A new file takes the old one's place: a failed write keeps the old
      // text, and a link in the file's place is never written through.
      if (platform::ReplaceFileContents(NativePath(file), edited) != platform::deNone) {
        WarningHook(BoxedLineHook(title) + std::string("Soubor nelze uložit: "_kam) + file);
        continue;  // the text stays in the editor
      }
      text = edited;
      if (command == ui::meSave) continue;  // F2 saves and goes on editing
    }
    break;
  }
  platform::RestoreCursorState(cursor);
  ui::DisposeWindow(w);
  RestoreSavedRow(hintRow, hint, R);
}

// ---- hint lines and the Alt help window -----------------------------------------

std::string CtrlHintText() {
  std::string t =
      "\x01"
      "F1\x02-Diakritika";
  t += InstallationRecord().InsKeyb_WordType == 1 ? "\xFB " : " ";
  t += ScreenCtrlHintsHook();
  if (StationFileOpen())
    t += std::string(
        " \x01"
        "F9\x02-Zprávy \x01"
        "F12\x02-Stanice"_kam);
  return t;
}

std::string AltHintText() {
  return std::string(
             "\x03"
             "Alt:\x02 \x01X\x02-Ukončení programu \x01K\x02-Kalkulačka"_kam) +
         ScreenAltHintsHook();
}

namespace {

void ShowAltWindow() {
  THintState& h = S().hints;
  std::vector<std::string> lines = ui::AltKeyHelpTexts();
  size_t width = 0;
  for (const auto& l : lines) width = std::max(width, VisibleLength(l));
  const int C = platform::ScreenColumns(), R = platform::ScreenRows();
  const int w = std::min(int(width) + 4, C), hgt = std::min(int(lines.size()) + 2, R - 2);
  const int left = (C - w) / 2 + 1, top = std::max(3, (R - hgt) / 2 + 1);
  const ui::TDialogColors& dc = ui::ColorSets().DialogColors;
  const uint8_t base = OrDefault(dc[0], 0x70);
  h.altWindow =
      ui::MakeWindow(left, top, left + w - 1, top + hgt - 1, true, true, true, base, base, base, " Alt + klávesa "_kam);
  if (!h.altWindow || !ui::DisplayWindow(h.altWindow)) {
    if (h.altWindow) ui::DisposeWindow(h.altWindow);
    Halt(8);  // out of memory
  }
  const ui::THintColors& hc = ui::ColorSets().HintColors;
  const uint8_t colors[4] = {base, OrDefault(hc[1], 0x74), OrDefault(hc[2], 0x70), OrDefault(hc[3], 0x71)};
  ui::AltKeyHelpLines(colors);
}

}  // namespace

namespace {

// A terminal tells Shift, Ctrl and Alt only along with a key, never while
// they are held alone; the held-key hints follow a live keyboard state only
// (the console that reads the keyboard as the BIOS gives it).
bool HeldKeysKnown() {
  platform::TConsoleBackend* b = platform::ConsoleBackend();
  return b && !b->DeliversLayoutCharacters();
}

}  // namespace

void HintIdleStep() {
  THintState& h = S().hints;
  if (h.pinned) return;
  const uint16_t flags = HeldKeysKnown() ? platform::KeyboardFlags() : 0;
  const bool ctrl = (flags & 0x04) != 0, alt = (flags & 0x08) != 0;
  const int C = platform::ScreenColumns(), R = platform::ScreenRows();
  if (ctrl && !h.ctrlShown) {
    platform::SaveRect(1, R, C, R, h.ctrlRow);
    ui::WriteHintLine(CtrlHintText(), R, ui::ColorSets().HintColors);
    h.ctrlShown = true;
  } else if (!ctrl && h.ctrlShown) {
    RestoreSavedRow(h.ctrlRow, R, R);
    h.ctrlShown = false;
  }
  if (alt && !h.altShown) {
    platform::SaveRect(1, R, C, R, h.altRow);
    // The window's texts read the VAT rates in force, whose loading may
    // clear the message row: the hint line is written after it.
    if (!InstallationRecord().InsZakazHelpProAlt) ShowAltWindow();
    ui::WriteHintLine(AltHintText(), R, ui::ColorSets().HintColors);
    h.altShown = true;
  } else if (!alt && h.altShown) {
    CloseHintWindows();
  }
}

void ShowHeldKeyHints(bool alt) {
  THintState& h = S().hints;
  CloseHintWindows();
  const int C = platform::ScreenColumns(), R = platform::ScreenRows();
  if (alt) {
    platform::SaveRect(1, R, C, R, h.altRow);
    if (!InstallationRecord().InsZakazHelpProAlt) ShowAltWindow();
    ui::WriteHintLine(AltHintText(), R, ui::ColorSets().HintColors);
    h.altShown = true;
  } else {
    platform::SaveRect(1, R, C, R, h.ctrlRow);
    ui::WriteHintLine(CtrlHintText(), R, ui::ColorSets().HintColors);
    h.ctrlShown = true;
  }
  h.pinned = true;
}

bool HeldKeyHintsPinned() { return S().hints.pinned; }

void CloseHintWindows() {
  THintState& h = S().hints;
  h.pinned = false;
  if (h.altWindow) ui::DisposeWindow(h.altWindow);
  const int R = platform::ScreenRows();
  if (h.altShown) RestoreSavedRow(h.altRow, R, R);
  h.altShown = false;
  if (h.ctrlShown) RestoreSavedRow(h.ctrlRow, R, R);
  h.ctrlShown = false;
}

// ---- main-menu exit codes ------------------------------------------------------

// The information panel is the low position of the calendar panel: the
// user panel shrinks to one bar beside it.
bool InfoPanelShown() { return ui::CalendarState().settings.CalendarPanelLow; }

std::string MainMenuHintText() {
  std::string t(
      "\x01Tab\x02-Hist \x01"
      "F9\x02-Lístek \x01"
      "F10\x02-Vzhled \x01"
      "F11\x02-Info \x01"
      "F12\x02-Kalendář"_kam);
  if (ui::CalendarState().settings.CalendarPanelOn) t += ":\x01<+->\x02Okno \x01<*>\x02Typ";
  return t;
}

void MainMenuExitAction(uint8_t exitCode) {
  ui::TCalendarSettings& cal = ui::CalendarState().settings;
  uint8_t& counter = cal.CalendarByWeeks ? cal.CalendarWeeks : cal.CalendarDays;
  switch (exitCode) {
    case 14:
      if (FullAccess(825) && FullAccess(497)) ui::AskTimeData(true, true, false, false);
      break;
    case 17:
    case 18: BrowseHistoryHook(); break;
    case 19: ShowDiaryHook(); break;
    case 20: cal.CalendarPanelLow = !cal.CalendarPanelLow; break;
    case 21: cal.CalendarPanelOn = !cal.CalendarPanelOn; break;
    case 22:
      if (cal.CalendarPanelOn && counter < 255) ++counter;
      break;
    case 23:
      if (cal.CalendarPanelOn && counter > 1) --counter;
      break;
    case 24:
      if (cal.CalendarPanelOn) cal.CalendarByWeeks = !cal.CalendarByWeeks;
      break;
    case 25:
      if (!FullAccess(496)) break;  // the register holds settings of the whole unit
      GlobalRegisterBrowserHook();
      LoadGlobalRegisterSettingsHook();
      break;
    case 26: OpenDeskTextFile(GetFileName(1), std::string("Lístek na pracovní plochu"_kam)); break;
    case 27: RunDesktopSettings(); break;
    default: break;
  }
}

void RegisterDeskEntries() {
  // 799, 800, 801, 820: the built-in editor on a file of the working folder
  // (AUTOEXEC.BAT and CONFIG.SYS of a DOS start disk live there on Linux),
  // over the screen below the menu bar.
  RegisterModuleEntry("EditTextFile", [](const TCommandCall& c) {
    const std::string name(c.args);
    EditTextFileInWindow(GetWorkingFolder() + name, name == "INFORMAC.PRN" ? std::string("Informace") : name, 1, 2,
                         platform::ScreenColumns(), platform::ScreenRows());
  });
  RegisterModuleEntry("OpenNotesFile",
                      [](const TCommandCall&) { OpenDeskTextFile(GetFileName(2), std::string("Poznámky"_kam)); });
  RegisterModuleEntry("OpenMessagesFile", [](const TCommandCall&) { OpenDeskTextFile(GetFileName(3), "Vzkazy"); });
  // The desk functions of the common utilities.
  RegisterModuleEntry("CalculationTable", [](const TCommandCall&) { ui::CalculatorCommand(); });
  RegisterModuleEntry("ShowDbfFiles", [](const TCommandCall&) { ui::ViewDbfFile("*.dbf"); });
  RegisterModuleEntry("EditColourPalette", [](const TCommandCall&) { ui::EditPalette(5, 22); });
}

void ResetDeskFunctions() {
  THintState& h = S().hints;
  if (h.altWindow) ui::DisposeWindow(h.altWindow);
  S() = TDeskState{};
  SaveScreenPictureHook.Reset();
  ScreenCtrlHintsHook.Reset();
  ScreenAltHintsHook.Reset();
  BrowseHistoryHook.Reset();
  ShowDiaryHook.Reset();
  GlobalRegisterBrowserHook.Reset();
  ClearSelectionLimitsHook.Reset();
}

}  // namespace orb::shell
