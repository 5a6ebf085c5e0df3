/*
 * Runs the main screen: MainLoop draws the menu, lets RunMenu collect a choice and hands that
 * choice to CommandDispatcher until a command or a confirmed quit ends the loop. RunMenu reads its
 * keys through MainIdleLoop, so the clock and the hot keys work while the menu waits and keys
 * taken by a handler do not reach it. Rebuilding has two steps that share one mark: RedrawMainMenu
 * sets it, and RefreshMainMenu does nothing unless it is set. The message boxes are separate and
 * serve the program-wide hooks once InstallScreenMessageBoxes has run.
 */
#include "shell/main_loop.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <vector>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "shell/access_rights.h"
#include "shell/command_line.h"
#include "shell/dispatcher.h"
#include "shell/install_record.h"
#include "shell/menu_tree.h"
#include "shell/program_log.h"
#include "shell/services.h"
#include "shell/settings_render.h"
#include "shell/station_file.h"
#include "ui/codepage.h"
#include "shell/startup.h"
#include "ui/hint_lines.h"
#include "ui/status_line.h"
#include "ui/key_tables.h"
#include "ui/kit_menu.h"
#include "ui/kit_window.h"
#include "ui/main_panels.h"
#include "ui/periods.h"

namespace orb::shell {

namespace {

struct TMainLoopState {
  // Set by RedrawMainMenu and cleared by RefreshMainMenu, so several requests before a refresh
  // cost one rebuild.
  bool marked = false;     // the menu waits to be rebuilt
  bool inMainMenu = false;
  uint8_t commandRunning = 0;  // 9 while CommandDispatcher runs
  // The second last drawn by ShowStatusLine; MainIdleLoop compares it with the clock. The start
  // value -1 makes the first comparison fail, so the row is drawn at once.
  int lastStatusSecond = -1;
};
TMainLoopState& S() {
  static TMainLoopState s;
  return s;
}

constexpr uint16_t kAltX = 0x2D00, kCtrlF1 = 0x5E00, kAltT = 0x1400, kAltW = 0x1100, kAltH = 0x2300;

std::string Boxed(std::string_view title, std::string_view text) { return BoxedLineHook(title) + std::string(text); }

// The program's title without its surrounding blanks.
std::string ProgramTitleText() {
  // A title of blanks only gives an empty string; without that check, substr would be called with
  // npos and throw.
  const std::string& t = StartOptions().ProgramTitle;
  size_t a = t.find_first_not_of(' '), b = t.find_last_not_of(' ');
  return a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
}

// The key word holds the scan code in its high byte and zero in the low byte. F1 to F10 are
// consecutive but F11 and F12 lie elsewhere: n = 1 gives 0x6800, n = 10 gives 0x7100, n = 11 gives
// 0x8B00 and n = 12 gives 0x8C00.
uint16_t AltFKey(int n) {  // Alt+F1..F12
  return n <= 10 ? uint16_t((0x67 + n) << 8) : uint16_t((0x8A + n - 10) << 8);
}

// Hot keys of the desk functions with the command whose rights they need.
struct TDeskKey {
  uint16_t key;
  uint16_t command;
};
// HotKeyCommand and HandleDeskHotKey both search this table, so a key added here gets its rights
// check and its handling together. A key that HandleGlobalHotKey also takes would not get as far
// as the desk handler.
constexpr TDeskKey kDeskKeys[] = {
    {0x1000, 827}, {0x1700, 820}, {0x1900, 826}, {0x1E00, 806}, {0x1F00, 828}, {0x2100, 818}, {0x2200, 819},
    {0x2500, 821}, {0x2600, 822}, {0x2F00, 829}, {0x3100, 824}, {0x3200, 823},
    // Keys that change settings or edit shared definitions: the printer
    // definition (Alt+T) with the output settings, the global register
    // (Alt+W) and the idle switch (Alt+H) with the settings menu.
    {kAltT, 503}, {kAltW, 496}, {kAltH, 496},
};

// Command 0 stands for "no right needed" and passes. Anything less than full access counts as
// refusal, so a partial right does not open a hot key.
bool FullAccess(uint16_t command) { return command == 0 || GetAccessRight(command) == atFullAccess; }

// A desk or menu command outside the dispatcher's menu path: its entry, or
// the notice of its module.
void RunDeskCommand(uint16_t command) {
  const TCommandRoute* r = FindCommandRoute(command);
  if (!r) return;
  ReportModuleNotAvailable(ModuleNameOf(r->subsystem), command);
}

// ---- screen message boxes ------------------------------------------------

std::vector<std::string> BoxLines(std::string_view text) {
  // Starts with one empty line so that lines.back() is valid from the first character on.
  std::vector<std::string> lines(1);
  for (char ch : text) {
    uint8_t b = uint8_t(ch);
    // Both the tilde and the newline break the line. Bytes 1 to 5 are dropped and so take no
    // width, 254 becomes a blank, and the other control bytes except 16 and 17 vanish.
    if (ch == '~' || ch == '\n') {
      lines.emplace_back();
    } else if (b >= 1 && b <= 5) {
    } else if (b == 254) {
      lines.back() += ' ';
    } else if (b >= 32 || b == 16 || b == 17) {
      lines.back() += ch;
    }
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  // Trailing empty lines are gone by now, so a text without visible characters gives an empty list
  // and ScreenBox shows only its button.
  return lines;
}

// 1: yes, 0: no (Esc); buttons empty: an acknowledgement.
bool ScreenBox(std::string_view text, bool question, bool defaultYes, uint8_t attr) {
  std::vector<std::string> lines = BoxLines(text);
  const std::string yes = "  Ano  ", no = "  Ne  ", ok = std::string("  Beru na vědomí  "_kam);
  // The buttons set the least width, so a short text cannot squeeze them: the question needs 7 + 6
  // + 3 = 16 columns.
  int width = question ? int(yes.size() + no.size() + 3) : int(ok.size());
  for (auto& l : lines) width = std::max(width, int(l.size()));
  // Two columns on each side are added to the longest line, and the box stays 4 columns narrower
  // than the screen. With 80 columns and a longest line of 40, the width is 44 and the left edge
  // (80 - 44) / 2 + 1 = 19.
  width = std::min(width + 4, platform::ScreenColumns() - 4);
  int height = int(lines.size()) + 4;
  int left = (platform::ScreenColumns() - width) / 2 + 1, top = (platform::ScreenRows() - height) / 2 + 1;
  ui::TWindow* w = ui::MakeWindow(left, top, left + width - 1, top + height - 1, true, true, true, attr, attr,
                                  attr, "");
  // Without a window no key is read and the default becomes the answer, so a caller should pass
  // the harmless choice as defaultYes.
  if (!w) return defaultYes;
  ui::DisplayWindow(w);
  for (size_t i = 0; i < lines.size(); ++i) {
    // A line longer than the inner width is cut, not wrapped. In the 44 wide box a 40 character
    // line starts at column (44 - 2 - 40) / 2 + 1 = 2.
    std::string l = lines[i].substr(0, size_t(width - 4));
    int col = (width - 2 - int(l.size())) / 2 + 1;
    ui::WriteInWindow(col, int(i) + 1, ui::ScreenCodePage(l), attr);
  }
  bool choice = defaultYes;
  const int buttonRow = int(lines.size()) + 2;
  for (;;) {
    // The buttons are repainted on each pass, because the highlight 0x2F follows choice, which the
    // arrow keys and Tab change below.
    if (question) {
      int col = (width - 2 - int(yes.size() + no.size() + 3)) / 2 + 1;
      ui::WriteInWindow(col, buttonRow, yes, choice ? 0x2F : attr);
      ui::WriteInWindow(col + int(yes.size()) + 3, buttonRow, no, choice ? attr : 0x2F);
    } else {
      ui::WriteInWindow((width - 2 - int(ok.size())) / 2 + 1, buttonRow, ui::ScreenCodePage(ok), 0x2F);
    }
    uint16_t k = platform::ReadKeyWord();
    uint8_t ch = uint8_t(k & 0xFF);
    if (!question) {
      // An acknowledgement accepts only Enter, Esc or the space bar; other keys go round the loop,
      // so a stray letter does not dismiss the notice.
      if (ch == 0x0D || ch == 0x1B || ch == ' ') break;
      continue;
    }
    // The letters and Esc decide at once, whatever is highlighted; Enter takes the highlighted
    // button.
    if (ch == 'a' || ch == 'A') { choice = true; break; }
    if (ch == 'n' || ch == 'N' || ch == 0x1B) { choice = false; break; }
    if (ch == 0x0D) break;
    // Left, right and Tab all just swap the two answers, so direction does not matter.
    if (k == 0x4B00 || k == 0x4D00 || ch == 0x09) choice = !choice;
  }
  ui::DisposeWindow(w);
  return choice;
}

}  // namespace

THook<void(const std::string&)> RunBatchFileHook([](const std::string& file) {
  LogStandIn(std::string("Spuštění dávky "_kam) + file);
});

// A plain question starts on yes, a warning question on no, so a hasty Enter declines the latter.
// The same defaults answer when the box cannot be made. Warnings use attribute 0x4F and the others
// 0x1F.
void InstallScreenMessageBoxes() {
  WarningHook.Set([](std::string_view t) { ScreenBox(t, false, true, 0x4F); });
  ReportHook.Set([](std::string_view t) { ScreenBox(t, false, true, 0x1F); });
  QuestionHook.Set([](std::string_view t) { return ScreenBox(t, true, true, 0x1F); });
  WarningQuestionHook.Set([](std::string_view t) { return ScreenBox(t, true, false, 0x4F); });
}

void ShowStatusLine() {
  const int cols = platform::ScreenColumns();
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char date[40], clock[40];
  std::snprintf(date, sizeof date, "%02d.%02d.%04d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900);
  std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  // The row is put together in memory and written in one call, with put dropping whatever falls
  // outside the screen width.
  std::string row(size_t(cols), ' ');
  auto put = [&](int col, const std::string& s) {
    for (size_t i = 0; i < s.size() && col - 1 + int(i) < cols; ++i)
      if (col - 1 + int(i) >= 0) row[size_t(col - 1) + i] = s[i];
  };
  const std::string& p = ui::PeriodSettings.ucetniObdobi;
  std::string period = p;
  // Only a five character period ending in two digits gets a century, with the turn at 50: "03/24"
  // becomes "03/2024" and "03/50" becomes "03/1950". Other forms are shown unchanged.
  if (p.size() == 5 && std::isdigit(uint8_t(p[3])) && std::isdigit(uint8_t(p[4])))
    period = p.substr(0, 3) + ((p[3] - '0') * 10 + (p[4] - '0') < 50 ? "20" : "19") + p.substr(3, 2);
  put(1, std::string("Datum [") + date + "]");
  int pc = cols / 2 - 8;
  put(pc, std::string("Období ["_kam) + period + "]");
  // The time field is 5 + 8 + 1 = 14 characters, so starting at cols - 13 it ends in the last
  // column: 67 to 80 on an 80 column screen.
  int tc = cols - 13;
  put(tc, std::string("Čas ["_kam) + clock + "]");
  platform::FastWrite(1, 1, ui::ScreenCodePage(row), 0x03);
  // Brightens just the values. The start columns skip the labels with their brackets, 7, 8 and 5
  // characters long, so a changed label needs its offset changed here too.
  platform::ChangeAttribute(10, 8, 1, 0x0F);
  platform::ChangeAttribute(7, pc + 8, 1, 0x0F);
  platform::ChangeAttribute(8, tc + 5, 1, 0x0F);
  // Recorded here and not in MainIdleLoop, so a redraw from RefreshMainMenu also counts and the
  // idle loop does not repeat it in the same second.
  S().lastStatusSecond = int(now);
}

namespace {

// The submenu holding the item with that command.
const ui::TSubMenu* ParentOf(const ui::TSubMenu& s, uint32_t command) {
  // Searches depth first and returns the submenu that directly holds the item, not the top one.
  // With a command used twice, the first in menu order wins; null means it was not found.
  for (const auto& it : s.items) {
    if (it.command == command) return &s;
    if (it.sub)
      if (const ui::TSubMenu* p = ParentOf(*it.sub, command)) return p;
  }
  return nullptr;
}

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

bool LogMenuCommand(uint16_t command) {
  ui::TMenuItem* it = ui::FindMenuItem(MainMenu(), command);
  const ui::TSubMenu* parent = ParentOf(MainMenu().root, command);
  std::string title = parent ? parent->title : std::string();
  // Titles are padded to the submenu width and item texts to at least 22 characters, which keeps
  // the log columns aligned. A longer text is left whole.
  if (parent && int(title.size()) < parent->width) title.resize(size_t(parent->width), ' ');
  std::string text = it ? TrimRight(it->text) : std::string();
  if (text.size() < 22) text.resize(22, ' ');
  WriteProgramLogLine(title + " " + text + SettingValueSuffix(command, it ? it->text : std::string()));
  // The line is logged before the other stations are asked, so a command that is then held back
  // still appears in the log.
  return AskStationsToQuit(command, parent ? parent->title : std::string());
}

void ReportAccessDenied() {
  WarningHook(Boxed("Přístup zakázán■!"_kam, "Pro provedení akce nemáte oprávnění■! "_kam) +
              std::string("~\x02Je mi to velice líto, ale nemohu Vám vyhovět.\x02"_kam));
}

uint16_t HotKeyCommand(uint16_t key) {
  // Alt+X gives 0 although it is a hot key: quitting needs no access right.
  if (key == kAltX) return 0;
  if (key == kCtrlF1) return 522;                           // the diacritics switch
  if (key >= 0x7800 && key <= 0x7B00) return 502;          // printer 1..4
  // Covers Alt+F1 as well, though that key is carried out by HandleDeskHotKey and the other eleven
  // by HandleGlobalHotKey.
  for (int n = 1; n <= 12; ++n)
    if (key == AltFKey(n)) return 817;                     // user batch files
  if (key == 0x1200) return 817;                           // Alt+E: EXEC.BAT
  for (const TDeskKey& d : kDeskKeys)
    if (d.key == key) return d.command;
  return 0;
}

bool HandleGlobalHotKey(uint16_t key) {
  if (key == kAltX) {
    if (QuestionHook(Boxed("O R B A N E X --> stisk Alt_X", "Chcete opravdu ukončit práci s programem?"_kam))) {
      // The position is stored before Halt so that MainLoop can start on the same item; an
      // ordinary quit stores 0 instead.
      InstallationRecord().InsAktualniPoziceMenu = uint16_t(ui::MenuPosition(MainMenu()));
      ui::MainScreenSources().exitKeyCode.Set([] { return uint8_t(255); });
      platform::FlushKeyboard();
      Halt(500);
    }
    // Alt+X counts as consumed after a "no" too, so the menu does not see it.
    return true;
  }
  const bool ctrlF1 = key == kCtrlF1, printer = key >= 0x7800 && key <= 0x7B00;
  bool batch = key == 0x1200;
  int batchNo = 0;
  // Starts at 2 because Alt+F1 belongs to HandleDeskHotKey. batchNo stays 0 for Alt+E, which
  // selects EXEC.BAT below.
  for (int n = 2; n <= 12; ++n)
    if (key == AltFKey(n)) batch = true, batchNo = n;
  if (!ctrlF1 && !printer && !batch) return false;
  if (!FullAccess(HotKeyCommand(key))) return true;  // consumed without effect
  TInstallationRecord& r = InstallationRecord();
  if (ctrlF1) {
    // Any value other than 1 turns into 1, so the switch also leaves an unexpected stored value in
    // a defined state.
    r.InsKeyb_WordType = r.InsKeyb_WordType == 1 ? 0 : 1;
  } else if (printer) {
    // The high byte gives the printer number: 0x7800 is 0x78 - 0x77 = 1 and 0x7B00 is 4.
    r.VystupSestavy = uint8_t((key >> 8) - 0x77);
    ApplyInstallationRecordHook();
  } else {
    RunBatchFileHook(batchNo ? "ALT_F" + std::to_string(batchNo) + ".BAT" : std::string("EXEC.BAT"));
  }
  return true;
}

bool HandleDeskHotKey(uint16_t key) {
  uint16_t command = 0;
  bool known = key == AltFKey(1);
  for (const TDeskKey& d : kDeskKeys)
    if (d.key == key) known = true, command = d.command;
  if (!known) return false;
  // A key without the right is swallowed silently; returning false would pass it on to the menu as
  // an ordinary key.
  if (!FullAccess(key == AltFKey(1) ? 817 : command)) return true;
  if (key == AltFKey(1)) {
    RunBatchFileHook("ALT_F1.BAT");
  } else if (FindCommandRoute(command)) {
    RunDeskCommand(command);
  } else {
    LogStandIn("Klávesová funkce"_kam);
  }
  return true;
}

uint16_t MainIdleLoop() {
  for (;;) {
    // The wait is limited so that the clock is checked even when no key arrives, and the row is
    // drawn only when the second has changed.
    while (!platform::KeyPressed()) {
      if (int(std::time(nullptr)) != S().lastStatusSecond) ShowStatusLine();
      platform::WaitForInput(200);
    }
    uint16_t key = platform::ReadKeyWord();
    // A consumed key goes back to waiting, so RunMenu receives only keys that neither handler
    // knows.
    if (HandleGlobalHotKey(key) || HandleDeskHotKey(key)) continue;
    return key;
  }
}

void RedrawMainMenu() {
  if (S().marked) return;
  S().marked = true;
}

void RefreshMainMenu() {
  if (!S().marked) return;
  S().marked = false;
  // The position must be read before BuildMainMenu replaces the items. Zero means there was no
  // menu yet, and then no position is restored.
  uint32_t position = MainMenuBuilt() ? ui::MenuPosition(MainMenu()) : 0;
  ui::DrawMainScreen();
  // Set ahead of BuildMainMenu so that the values are at hand while the items are built. Note the
  // swapped order of the two arguments.
  MainMenu().itemValue = [](uint32_t command, std::string_view text) { return SettingValueText(text, command); };
  BuildMainMenu();
  EnableMenuCommands();
  if (position) ui::SetMenuPosition(MainMenu(), position);
  ApplyRightsToMainMenu();
  ui::DrawMenuBar(MainMenu());
  ShowStatusLine();
}

void MainLoop() {
  const TStartOptions& o = StartOptions();
  if (o.BatchMode) {
    LogStandIn("Dávkový soubor akcí"_kam);
    return;
  }
  // The edition is chosen before the first RefreshMainMenu, which builds the menu.
  switch (o.Edition) {
    case edFixedAssets: SetMenuEdition(meFixedAssets); break;
    case edSmallAssets: SetMenuEdition(meSmallAssets); break;
    default: SetMenuEdition(meFull); break;
  }
  TInstallationRecord& r = InstallationRecord();
  if (o.NoReturnToLastCommand) r.InsAktualniPoziceMenu = 0;
  uint16_t remembered = r.InsAktualniPoziceMenu;
  // The mark is set by hand because the first RefreshMainMenu would otherwise return without
  // building anything.
  S().marked = true;
  RefreshMainMenu();
  ui::SetMenuPosition(MainMenu(), remembered ? remembered : 2);
  ui::SetMenuKeyReader(MainIdleLoop);

  bool end = false;
  while (!end) {
    ui::ShowKeyHints("\x01Tab\x02-Hist \x01" "F9\x02-Lístek \x01" "F10\x02-Vzhled \x01" "F11\x02-Info \x01" "F12\x02-Kalendář"_kam);
    S().inMainMenu = false;
    StationIdle();
    uint8_t exitCode = 0;
    uint32_t chosen = ui::RunMenu(MainMenu(), exitCode);
    ui::ClearHintLine();
    S().inMainMenu = true;
    if (exitCode >= 14 && exitCode <= 27) {
      LogStandIn("Klávesová funkce hlavní nabídky"_kam);
      RedrawMainMenu();
      RefreshMainMenu();
      continue;
    }
    if (exitCode == ui::mkSelect) {
      ui::TMenuItem* it = ui::FindMenuItem(MainMenu(), chosen);
      // Rights and enabling are checked here, before the dispatcher; a refused choice changes
      // nothing and the menu opens again.
      if (MainMenu().ChosenItemAccess == atDenied || (it && !it->enabled)) {
        ReportAccessDenied();
        continue;
      }
      S().commandRunning = 9;
      // Marks the menu before the command runs, so the refresh afterwards shows settings the
      // command changed. If the command already refreshed through RefreshMainMenuHook, the mark is
      // gone and the later call does nothing.
      RedrawMainMenu();
      end = CommandDispatcher(uint16_t(chosen));
      S().commandRunning = 0;
      RefreshMainMenu();
      continue;
    }
    if (exitCode == ui::mkQuit)
      end = QuestionHook(Boxed(ProgramTitleText(), "~Přejete si opravdu ukončit práci s programem ?"_kam));
  }
  r.InsAktualniPoziceMenu = 0;
  // The backup question is asked only at the last running station; the others leave at once.
  if (!IsOnlyStation()) return;
  if (QuestionHook(Boxed(ProgramTitleText(), "~Přejete si ještě provést zálohování dat■?"_kam))) {
    ReportModuleNotAvailable(ModuleNameOf(18), 451);
  }
  // Written after either answer, as the yes branch only reports that the module is not available.
  WriteProgramLogLine("*** Nebylo zálohováno ! "_kam);
}

void InstallMainLoop() {
  MainLoopHook.Set(MainLoop);
  LogMenuCommandHook.Set(LogMenuCommand);
  RefreshMainMenuHook.Set([] {
    RedrawMainMenu();
    RefreshMainMenu();
  });
}

void RegisterMainLoop() { AddModuleInit(isMainScreen, "main loop", InstallMainLoop); }

// Restores the state and the batch file hook; the hooks filled by InstallMainLoop stay as they
// are.
void ResetMainLoop() {
  S() = TMainLoopState{};
  RunBatchFileHook.Reset();
}

}  // namespace orb::shell
