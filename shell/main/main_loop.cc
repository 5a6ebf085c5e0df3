#include "shell/main/main_loop.h"

#include <algorithm>
#include <filesystem>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <unistd.h>
#include <vector>

#include "base/stand_ins.h"
#include "recfile/save_unit.h"
#include "platform/file.h"
#include "platform/keys.h"
#include "platform/system_info.h"
#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "platform/ended_input.h"
#include "shell/users/access_rights.h"
#include "records/shell/command_line.h"
#include "shell/main/desk_functions.h"
#include "shell/main/dispatcher.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "shell/main/macros.h"
#include "shell/main/menu_tree.h"
#include "records/shell/paths.h"
#include "shell/main/phrase_book.h"
#include "records/shell/program_log.h"
#include "shell/main/screen_saver.h"
#include "records/shell/services.h"
#include "shell/settings/settings_render.h"
#include "shell/startup/startup.h"
#include "shell/users/station_file.h"
#include "shell/users/station_list.h"
#include "shell/startup/unit_selection.h"
#include "shell/users/users.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/record_form.h"
#include "ui/tools/calculators.h"
#include "ui/tools/calendar.h"
#include "common/codepage.h"
#include "ui/kit/colors.h"
#include "common/dates.h"
#include "ui/entry/editing_count.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/message_boxes.h"
#include "ui/kit/character_table.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/keyboard.h"
#include "ui/kit/kit_editor.h"
#include "ui/kit/kit_menu.h"
#include "ui/kit/kit_pick.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/main_panels.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "ui/entry/pickers.h"
#include "ui/kit/programs.h"
#include "ui/entry/small_helpers.h"
#include "ui/kit/status_line.h"
#include "ui/kit/text_modes.h"
#include "ui/lists/record_browser.h"
#include "shell/users/records_in_use.h"

namespace orb::shell {

namespace {

struct TMainLoopState {
  bool marked = false;      // the menu waits to be rebuilt
  bool inMainMenu = false;  // the main-menu state flag: set while a chosen command runs
  bool bankFormsChecked = false;
  uint64_t lastStatusMs = 0;
  bool statusDrawn = false;
  uint64_t lastPollMs = 0;
  uint64_t lastDiaryMs = 0;
  bool diarySuppressed = false;
  TKeyReading reading = krMainIdle;
  bool askingEnd = false;
  bool formOpenAtEndRequest = false;  // an entry screen was edited when the end request came
  bool menuWaiting = false;           // the main menu runs and waits for its keys
  bool idleRelease = true;            // the waits give the processor up (Alt+H)
  bool exitProcAdded = false;
  uint64_t endRequestStart = 0;
  // The screen size the main menu was built at: its tree names the size.
  int menuColumns = 0, menuRows = 0;
  // The main loop installed the idle loop (the end of the start-up); the
  // browse lists and the viewer read their keys through it from then on.
  bool idleInstalled = false;
  // A screen that covers the whole screen (the viewer) waits for its key:
  // row 1 is its own, the status line is not drawn over it.
  int fullScreenReads = 0;
};
TMainLoopState& S() {
  static TMainLoopState s;
  return s;
}

constexpr uint16_t kAltX = 0x2D00, kCtrlF1 = 0x5E00, kAltT = 0x1400, kAltW = 0x1100, kAltH = 0x2300;
constexpr uint16_t kAltA = 0x1E00, kCtrlTab = 0x9400, kAltE = 0x1200, kAltGrave = 0x2900, kCtrlPrtSc = 0x7200;
constexpr uint16_t kAltHome = 0x9700, kAltEnd = 0x9F00, kEnter = 0x1C0D, kEsc = 0x011B;
constexpr uint16_t kShiftCtrlEsc = 0xFF00;
constexpr uint64_t kDiaryCheckPeriodMs = 5000;
constexpr uint16_t kCtrlF9 = 0x6600, kCtrlF12 = 0x8A00;
constexpr uint16_t kAltInsert = 0xA200;
constexpr uint16_t kCtrlX = 0x2D18;  // the browse lists' refresh key
constexpr uint16_t kAltY = 0x1500, kAltZ = 0x2C00, kAltC = 0x2E00, kAltB = 0x3000, kAltR = 0x1300;

std::string Boxed(std::string_view title, std::string_view text) { return BoxedLineHook(title) + std::string(text); }

uint16_t AltFKey(int n) {  // Alt+F1..F12
  return n <= 10 ? uint16_t((0x67 + n) << 8) : uint16_t((0x8A + n - 10) << 8);
}

// Hot keys of the desk functions with the command whose rights they need.
struct TDeskKey {
  uint16_t key;
  uint16_t command;
};
constexpr TDeskKey kDeskKeys[] = {
    {0x1000, 827},
    {0x1700, 820},
    {0x1900, 826},
    {kAltA, 806},
    {kCtrlTab, 806},
    {0x1F00, 828},
    {0x2100, 818},
    {0x2200, 819},
    {0x2500, 821},
    {0x2600, 822},
    {0x2F00, 829},
    {0x3100, 824},
    {0x3200, 823},
    // Keys that change settings or edit shared definitions: the printer
    // definition (Alt+T) with the output settings and the idle switch
    // (Alt+H) with the settings menu.
    {kAltT, 503},
    {kAltH, 496},
    // Keys without a right of their own.
    {kAltR, 0},
    {kAltY, 0},
    {kAltZ, 0},
    {kAltC, 0},
    {kAltB, 0},
    {kCtrlF9, 0},
    {kCtrlF12, 0},
};

bool FullAccess(uint16_t command) { return command == 0 || GetAccessRight(command) == atFullAccess; }

// A desk function that is also a menu command: the dispatcher runs its
// registered entry with the command's arguments and files (or gives its
// module's notice); the main menu is not redrawn over the screen the key
// was pressed in.
void RunDeskCommand(uint16_t command) {
  THookScope<void()> noRefresh(RefreshMainMenuHook, [] {});
  CommandDispatcher(command);
}

// The command to come back to at the next start, before the program ends.
// While the main menu waits, its cursor keeps it in the record already;
// inside a command it is the command chosen. Command 777 is never kept.
void RememberCurrentCommand() {
  if (!S().menuWaiting && MainMenuBuilt()) RememberMenuCommand(ui::MenuPosition(MainMenu()));
}

}  // namespace

THook<void(const std::string&)> RunBatchFileHook(
    [](const std::string& file) { LogStandIn(std::string("Spuštění dávky "_kam) + file); },
    TStandIn{"RunBatchFileHook", "servicetools"});
THook<bool()> DotazPredUkoncenimHook([] {
  const auto& v = GlobalSettings().Values;
  auto it = v.find("Alt_X/DotazPredUkoncenim");
  return it == v.end() || common::TrimText(it->second) == "1";
});
THook<void()> AfterMenuCommandHook([] {});
THook<int(const std::string&)> BatchActionRunHook(
    [](const std::string&) {
      LogStandIn("Dávkový soubor akcí"_kam);
      return 9;
    },
    TStandIn{"BatchActionFile", "servicetools"});
THook<bool()> DataBackupHook(
    [] {
      ReportModuleNotAvailable(ModuleNameOf(18), 451);
      return false;
    },
    TStandIn{"DataBackupHook", "servicetools"});

void ShowStatusLine() {
  const int cols = platform::ScreenColumns();
  S().lastStatusMs = platform::ConsoleMillis();
  S().statusDrawn = true;
  if (MacroBusy()) {
    std::string row = MacroStatusText();
    row.resize(size_t(cols), ' ');
    platform::FastWrite(1, 1, common::ScreenCodePage(row), 11);
    platform::ChangeAttribute(12, 1, 1, 14);
    return;
  }
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char date[40], clock[40];
  // The working date (the system's date until one is set).
  int16_t day = int16_t(tm.tm_mday), month = int16_t(tm.tm_mon + 1), year = int16_t(tm.tm_year + 1900);
  if (common::WorkingDate() != 0) common::DateToDMY(common::WorkingDate(), day, month, year);
  std::snprintf(date, sizeof date, "%02d.%02d.%04d", day, month, year);
  std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  std::string row(size_t(cols), ' ');
  auto put = [&](int col, const std::string& s) {
    for (size_t i = 0; i < s.size() && col - 1 + int(i) < cols; ++i)
      if (col - 1 + int(i) >= 0) row[size_t(col - 1) + i] = s[i];
  };
  const std::string& p = common::PeriodSettings.ucetniObdobi;
  std::string period = p;
  if (p.size() == 5 && std::isdigit(uint8_t(p[3])) && std::isdigit(uint8_t(p[4])))
    period = p.substr(0, 3) + ((p[3] - '0') * 10 + (p[4] - '0') < 50 ? "20" : "19") + p.substr(3, 2);
  put(1, std::string("Datum [") + date + "]");
  int pc = cols / 2 - 8;
  put(pc, std::string("Období ["_kam) + period + "]");
  int tc = cols - 13;
  put(tc, std::string("Čas ["_kam) + clock + "]");
  platform::FastWrite(1, 1, common::ScreenCodePage(row), 0x03);
  platform::ChangeAttribute(10, 8, 1, 0x0F);
  platform::ChangeAttribute(7, pc + 8, 1, 0x0F);
  platform::ChangeAttribute(8, tc + 5, 1, 0x0F);
}

std::string ProgramTitleText() { return common::TrimText(StartOptions().ProgramTitle); }

std::string HostNamesText() {
  auto env = [](const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
  };
  std::string host = env("USERDOMAIN");
  if (host.empty()) host = platform::GetComputerNameText();
  std::string user = env("USERNAME");
  if (user.empty()) user = env("USER");
  if (user.empty()) user = env("LOGNAME");
  if (host.empty() && user.empty()) return std::string();
  return std::string("Název počítače : ["_kam) + Utf8ToKamenicky(host) + "]  " + std::string("Uživatel ["_kam) +
         Utf8ToKamenicky(user) + "].";
}

void ShowHostNames() {
  std::string t = HostNamesText();
  if (t.empty()) return;
  t.resize(size_t(platform::ScreenColumns()), ' ');
  platform::FastWrite(1, 1, common::ScreenCodePage(t), 0x03);
  S().statusDrawn = true;
  S().lastStatusMs = platform::ConsoleMillis();
}

namespace {

// The submenu holding the item with that command.
const ui::TSubMenu* ParentOf(const ui::TSubMenu& s, uint32_t command) {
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

THook<void(uint16_t, const std::string&)> RecordMenuItemUseHook([](uint16_t, const std::string&) {});
THook<void()> TimedDiaryCheckHook([] {});
bool& DiaryCheckSuppressed() { return S().diarySuppressed; }

std::string MenuItemUseDescription(uint16_t command) {
  ui::TMenuItem* it = ui::FindMenuItem(MainMenu(), command);
  if (it == nullptr) return std::string();
  const ui::TSubMenu* parent = ParentOf(MainMenu().root, command);
  std::string title = parent ? common::TrimText(parent->title) : std::string();
  if (!title.empty()) title[0] = common::KamUpCase(title[0]);
  const std::string text = TrimRight(it->text);
  return title + ", " + (text.size() > 3 ? text.substr(3) : std::string());
}

bool LogMenuCommand(uint16_t command) {
  ui::TMenuItem* it = ui::FindMenuItem(MainMenu(), command);
  const ui::TSubMenu* parent = ParentOf(MainMenu().root, command);
  std::string title = parent ? parent->title : std::string();
  if (parent && int(title.size()) < parent->width) title.resize(size_t(parent->width), ' ');
  std::string text = it ? TrimRight(it->text) : std::string();
  if (text.size() < 22) text.resize(22, ' ');
  WriteProgramLogLine(title + " " + text + SettingValueSuffix(command, it ? it->text : std::string()));
  RecordMenuItemUseHook(command, MenuItemUseDescription(command));
  return AskStationsToQuit(command, parent ? parent->title : std::string());
}

void ReportAccessDenied() {
  WarningHook(Boxed("Přístup zakázán■!"_kam, "Pro provedení akce nemáte oprávnění■! "_kam) +
              std::string("~\x02Je mi to velice líto, ale nemohu Vám vyhovět.\x02"_kam));
}

uint16_t HotKeyCommand(uint16_t key) {
  if (key == kAltX) return 0;
  if (key == kCtrlF1) return 522;                  // the diacritics switch
  if (key >= 0x7800 && key <= 0x7B00) return 502;  // printer 1..4
  for (int n = 1; n <= 12; ++n)
    if (key == AltFKey(n)) return 817;  // user batch files
  if (key == kAltE) return 817;         // EXEC.BAT
  if (key == kAltW) return 496;         // the global register (menu exit code 25)
  for (const TDeskKey& d : kDeskKeys)
    if (d.key == key) return d.command;
  return 0;
}

bool HandleGlobalHotKey(uint16_t key) {
  if (key == kAltX) {
    if (!DotazPredUkoncenimHook() ||
        QuestionHook(Boxed("O R B A N E X --> stisk Alt_X", "Chcete opravdu ukončit práci s programem?"_kam))) {
      RememberCurrentCommand();
      ui::MainScreenSources().exitKeyCode.Set([] { return uint8_t(255); });
      platform::FlushKeyboard();
      Halt(500);
    }
    return true;
  }
  if (key == kAltGrave || key == kCtrlPrtSc) {
    CaptureScreen();
    return true;
  }
  const bool ctrlF1 = key == kCtrlF1, printer = key >= 0x7800 && key <= 0x7B00;
  bool batch = key == kAltE;
  int batchNo = 0;
  for (int n = 2; n <= 12; ++n)
    if (key == AltFKey(n)) batch = true, batchNo = n;
  if (!ctrlF1 && !printer && !batch) return false;
  if (!FullAccess(HotKeyCommand(key))) return true;  // consumed without effect
  TInstallationRecord& r = InstallationRecord();
  if (ctrlF1) {
    r.InsKeyb_WordType = r.InsKeyb_WordType == 1 ? 0 : 1;
  } else if (printer) {
    r.VystupSestavy = uint8_t((key >> 8) - 0x77);
    ApplyInstallationRecordHook();
  } else {
    RunBatchFileHook(batchNo ? "ALT_F" + std::to_string(batchNo) + ".BAT" : std::string("EXEC.BAT"));
  }
  return true;
}

namespace {

// The desk functions of keys that have no menu command of their own.
bool RunOwnDeskKey(uint16_t key) {
  switch (key) {
    case kAltT: {  // the current printer's definition file
      const TInstallationRecord& r = InstallationRecord();
      const int slot = std::clamp(int(r.VystupSestavy), 1, 4) - 1;
      const std::string name = common::TrimText(r.PrinterSlots[slot].LptDefSoubor.str()) + ".DFP";
      OpenDeskTextFile(GetPrinterDefFolder() + name, name);
      return true;
    }
    case kAltR:
      if (ClearSelectionLimitsHook()) ReportHook(std::string("Vypnuto omezení výběru..."_kam));
      return true;
    case kAltY: ui::PriceWithoutVatCalculator(0); return true;
    case kAltZ: ui::PriceWithoutVatCalculator(1); return true;
    case kAltC: TypePickedDate(); return true;
    case kAltB: ui::EditPalette(5, 22); return true;
    // In a network: a message to every other station, the list of stations.
    case kCtrlF9:
      if (StationFileOpen()) MessageToAllStations();
      return true;
    case kCtrlF12:
      if (StationFileOpen()) BrowseStations();
      return true;
    case kAltH: {
      const bool on = S().idleRelease;
      const std::string state = on ? "[\x02ZAPNUTO\x02]" : "[\x02VYPNUTO\x02]";
      const std::string other = on ? "[\x02VYPNUTO\x02]" : "[\x02ZAPNUTO\x02]";
      if (QuestionHook(Boxed(
              std::string("Snížit zatížení procesoru : "_kam) + state,
              std::string("\x03Při čekání na stisk klávesy...\x03~~Nastavit přepínač do polohy: "_kam) + other + " ?")))
        S().idleRelease = !on;
      return true;
    }
    default: return false;
  }
}

}  // namespace

void TypePickedDate() {
  const common::TDayNumber d = ui::PickDate();
  if (d == 0) return;
  int16_t day, month, year;
  common::DateToDMY(d, day, month, year);
  char text[24];
  std::snprintf(text, sizeof text, "%02d%02d%02d", day % 100, month % 100, year % 100);
  for (const char* c = text; *c; ++c) platform::StuffKey(uint8_t(*c));
}

bool IdleTimeSliceRelease() { return S().idleRelease; }

bool HandleDeskHotKey(uint16_t key) {
  uint16_t command = 0;
  bool known = key == AltFKey(1);
  for (const TDeskKey& d : kDeskKeys)
    if (d.key == key) known = true, command = d.command;
  if (!known) return false;
  if (!FullAccess(key == AltFKey(1) ? 817 : command)) return true;
  TDeskFunctionScope desk;
  if (key == AltFKey(1)) {
    RunBatchFileHook("ALT_F1.BAT");
  } else if (key == kAltA || key == kCtrlTab) {
    // The phrase is typed into the field of the command that runs.
    if (!S().inMainMenu) return true;
    RunCommandStep(command, "TypePhrase", "", "", 3);
  } else if (RunOwnDeskKey(key)) {
  } else if (FindCommandRoute(command)) {
    RunDeskCommand(command);
  } else {
    LogStandIn("Klávesová funkce"_kam);
  }
  return true;
}

// ---- key reading --------------------------------------------------------------

void SetIdleHook(TKeyReading reading) {
  S().reading = reading;
  std::function<uint16_t()> reader;
  switch (reading) {
    case krMainIdle: reader = MainIdleLoop; break;
    case krHotKeys: reader = ReadKeyWithHotKeys; break;
    case krEndRequest: reader = EndRequestCountdown; break;
  }
  ui::SetMenuKeyReader(reader);
  ui::SetEntryKeyReader(reader);
  ui::SetPickKeyReader(reader);
  ui::SetMemoKeyReader(reader);
  ui::SetPaletteKeyReader(reader);
}

TKeyReading CurrentKeyReading() { return S().reading; }

TDeskFunctionScope::TDeskFunctionScope() : saved_(S().reading) { SetIdleHook(krHotKeys); }
TDeskFunctionScope::~TDeskFunctionScope() { SetIdleHook(saved_); }

uint16_t ReadKeyFiltered() {
  AskEndRequest();
  uint16_t key = platform::ReadKeyWord();
  if (key == kAltHome) {
    StartMacroRecording();
    return 0;
  }
  if (key == kAltEnd) {
    StopMacroRecording();
    return 0;
  }
  key = ui::TranslateKey(key);
  ui::KeyClick();
  if (key == kEsc && (platform::KeyboardFlags() & 0x07)) key = kShiftCtrlEsc;
  RecordMacroKey(key);
  return key;
}

namespace {

// The reduced wait: end requests and macros go on, nothing else.
void WaitReduced() {
  while (!platform::KeyPressed()) {
    if (platform::KeyInputEnded()) return;  // no key will come
    AskEndRequest();
    MacroIdleStep();
    if (platform::KeyPressed()) break;
    platform::WaitForInput(100);
  }
}

// "Konec" in large letters across the middle of the screen.
void ShowLargeEnd() {
  static const char* const kRows[5] = {
      "#  #  ###  #   # #### ####", "# #  #   # ##  # #    #   ", "##   #   # # # # ###  #   ",
      "# #  #   # #  ## #    #   ", "#  #  ###  #   # #### ####",
  };
  const int C = platform::ScreenColumns(), R = platform::ScreenRows();
  platform::FillRect(1, 1, C, R, ' ', 0x07);
  const int left = (C - 26) / 2 + 1, top = (R - 5) / 2 + 1;
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 26; ++c)
      if (kRows[r][c] == '#') platform::PutCell(left + c, top + r, platform::TCell{219, 0x0F});
}

}  // namespace

bool OfferSpecialCharacters(uint16_t key) {
  if (key != kAltInsert || !InstallationRecord().InsUseSpecChar) return false;
  // The chosen character is typed as if from the keyboard.
  char c = 0;
  if (ui::CharacterTable(128, 255, c)) platform::StuffKey(uint8_t(c));
  return true;
}

uint16_t ReadKeyWithHotKeys() {
  for (;;) {
    WaitReduced();
    uint16_t key = ReadKeyFiltered();
    if (key == 0 && platform::KeyInputEnded()) return 0;  // the input ended: the key word 0
    if (key == 0 || OfferSpecialCharacters(key) || HandleGlobalHotKey(key)) continue;
    return key;
  }
}

std::string EndCountdownText(int secondsLeft) {
  std::string t = std::string("Do rozhodnutí zbývá "_kam) + std::to_string(secondsLeft) + " sekund";
  if (secondsLeft == 1) t += "a";
  else if (secondsLeft >= 2 && secondsLeft <= 4) t += "y";
  t += " ...";
  if (t.size() < 30) t.resize(30, ' ');
  return t;
}

uint16_t EndRequestCountdown() {
  for (;;) {
    if (platform::KeyPressed()) return platform::ReadKeyWord();
    if (platform::KeyInputEnded()) return platform::EndedInputKey();
    if (StationState().EndRequested) {
      const uint64_t elapsed = (platform::ConsoleMillis() - S().endRequestStart) / 1000;
      const int left = elapsed >= 5 ? 0 : int(5 - elapsed);
      if (left == 0 && EndRequestMayTimeOut()) {
        ui::CloseAllWindows();
        ShowLargeEnd();
        platform::Delay(250);
        RememberCurrentCommand();
        Halt(0);
      }
      platform::FastWrite(15, 9, common::ScreenCodePage(EndCountdownText(left)), 126);
    }
    platform::WaitForInput(100);
  }
}

void AskEndRequest() {
  TStationState& st = StationState();
  if (!st.EndRequested || S().askingEnd) return;
  S().askingEnd = true;
  const TKeyReading saved = S().reading;
  S().endRequestStart = platform::ConsoleMillis();
  SetIdleHook(krEndRequest);
  // A form being edited keeps the program from ending on the time-out.
  S().formOpenAtEndRequest = ui::EntryScreensEditing() > 0;
  std::string sender = st.EndSender;
  while (!sender.empty() && sender.back() == ' ') sender.pop_back();
  const bool yes = WarningQuestionHook(
      Boxed("Požadavek na ukončení práce s programem"_kam,
            std::string("~Od stanice : "_kam) + sender + std::string("~~\x01Ukončit práci s programem ?\x01"_kam)));
  if (yes) {
    RememberCurrentCommand();
    Halt(0);
  }
  st.EndRequested = false;
  SetIdleHook(saved);
  S().askingEnd = false;
  S().formOpenAtEndRequest = false;
}

void StatusLineIdleStep() {
  if (S().fullScreenReads > 0) {
    // Row 1 belongs to the screen in front; the status line comes back
    // once that screen is gone.
    S().statusDrawn = false;
  } else if (MacroBusy()) {
    std::string text = MacroStatusText();
    text.resize(size_t(platform::ScreenColumns()), ' ');
    platform::FastWrite(1, 1, common::ScreenCodePage(text), 0xF4);
    S().statusDrawn = false;  // the status line comes back when the macro ends
  } else if (InstallationRecord().VypisVolnouPamet) {
    ui::ShowMemoryLine();
  } else if (!S().statusDrawn ||
             platform::ConsoleMillis() - S().lastStatusMs >= GlobalSettings().System_PeriodaProcesu) {
    // The clock of the status line goes on from here, once a period of the
    // global register's background processes; nothing else draws it.
    ShowStatusLine();
  }
}

namespace {

// Who waits for the key the idle loop gives: a screen of the program (a
// menu, an entry screen, a pick list, ...), a browse list waiting for its
// command, or a screen that covers the whole screen (the viewer).
enum TIdleFor : uint8_t { ifScreen, ifBrowser, ifFullScreen };

uint16_t IdleLoopFor(TIdleFor who) {
  for (;;) {
    const uint64_t start = platform::ConsoleMillis();
    if (S().lastPollMs == 0) S().lastPollMs = start;
    ScreenSaverActivity();
    // The bar is drawn anew as the menu moves; the title mark goes back over it.
    if (S().menuWaiting && S().reading == krMainIdle) ShowProgramTitleMark();
    // The screen took a new size (drawn anew at once in the wait that took
    // it): the main menu is built again, its tree naming the new size.
    auto resized = [] {
      return S().menuWaiting && S().reading == krMainIdle && S().menuColumns != 0 &&
             (S().menuColumns != platform::ScreenColumns() || S().menuRows != platform::ScreenRows());
    };
    if (resized()) return ui::kKeyScreenResized;
    while (!platform::KeyPressed()) {
      if (resized()) return ui::kKeyScreenResized;
      AskEndRequest();
      MacroIdleStep();
      const uint64_t now = platform::ConsoleMillis();
      StatusLineIdleStep();
      HintIdleStep();
      ScreenSaverIdleStep();
      if (S().lastDiaryMs == 0) S().lastDiaryMs = now;
      if (!MacroBusy() && !S().diarySuppressed && !ui::MessageBoxState().ReminderCheckOff &&
          now - S().lastDiaryMs >= kDiaryCheckPeriodMs) {
        S().lastDiaryMs = now;
        S().diarySuppressed = true;
        TimedDiaryCheckHook();
        S().diarySuppressed = false;
        S().lastDiaryMs = platform::ConsoleMillis();
      }
      if (StationFileOpen() && !MacroBusy() && now - S().lastPollMs >= NetworkPollingIntervalHook()) {
        S().lastPollMs = now;
        // Another station marked a record in use or released one: a browse
        // list that waits for its command reads its rows again (Ctrl+X, its
        // refresh key), so that its blocked rows are shown as they are now.
        // The key is given to the list directly, never put into the
        // keyboard buffer, where a key typed meanwhile would bring it to
        // another screen (an entry screen takes it as its field-down key).
        const bool refresh = RecordProtectionOn() && InUseTableChangedSinceLastLook() && who == ifBrowser;
        StationMessageHook();
        if (refresh) {
          CloseHintWindows();
          return kCtrlX;
        }
      }
      if (platform::KeyPressed()) break;
      // The input ended (no key will ever come): the key word 0, with which
      // the screen waiting for it ends.
      if (platform::KeyInputEnded()) return platform::EndedInputKey();
      platform::WaitForInput(100);
    }
    const bool hintsPinned = HeldKeyHintsPinned();
    CloseHintWindows();
    uint16_t key = ReadKeyFiltered();
    ScreenSaverActivity();
    if (key == 0) continue;
    // Esc takes down the hints that Shift+F1 or Shift+F2 showed, and only
    // them: the menu under them never sees it.
    if (hintsPinned && key == platform::kKeyEsc) continue;
    if (OfferSpecialCharacters(key)) continue;
    if (key == kKeyAltHints || key == kKeyCtrlHints) {
      ShowHeldKeyHints(key == kKeyAltHints);
      continue;
    }
    // A browse list and the viewer show their own help.
    if (key == platform::KeyF(1) && S().reading == krMainIdle && who == ifScreen) {
      ui::EntryHelpHook(0, 0, 0, 0);  // the program's help
      continue;
    }
    if (HandleGlobalHotKey(key) || HandleDeskHotKey(key)) continue;
    return key;
  }
}

// A key through the key-reading procedure in force, for a reader that the
// idle hook does not store (a browse list, the viewer): the main idle loop,
// the reduced one inside a desk function (desk functions do not nest), or
// the count of an end request.
uint16_t ReadKeyInForce(TIdleFor who) {
  switch (S().reading) {
    case krHotKeys: return ReadKeyWithHotKeys();
    case krEndRequest: return EndRequestCountdown();
    case krMainIdle: break;
  }
  return IdleLoopFor(who);
}

}  // namespace

uint16_t MainIdleLoop() { return IdleLoopFor(ifScreen); }

uint16_t ReadBrowseKey() { return ReadKeyInForce(ifBrowser); }

uint16_t ReadViewerKey() {
  // Before the end of the start-up the keyboard is read as it is.
  if (!S().idleInstalled) return platform::ReadKeyWord();
  struct TFullScreenRead {
    TFullScreenRead() { ++S().fullScreenReads; }
    ~TFullScreenRead() { --S().fullScreenReads; }
  } fullScreen;
  return ReadKeyInForce(ifFullScreen);
}

// ---- the main menu --------------------------------------------------------------

void RedrawMainMenu() {
  if (S().marked) return;
  S().marked = true;
}

void RefreshMainMenu() {
  if (!S().marked) return;
  S().marked = false;
  uint32_t position = MainMenuBuilt() ? ui::MenuPosition(MainMenu()) : 0;
  MainMenu().itemValue = [](uint32_t command, std::string_view text) { return SettingValueText(text, command); };
  BuildMainMenu();
  S().menuColumns = platform::ScreenColumns();
  S().menuRows = platform::ScreenRows();
  EnableMenuCommands();
  if (position) ui::SetMenuPosition(MainMenu(), position);
  ApplyRightsToMainMenu();
  DrawMainScreenWhole();
}

void DrawMainScreenWhole() {
  ui::DrawMainScreen();
  ui::CalendarPanel();
  if (MainMenuBuilt()) ui::DrawMenuBar(MainMenu());
  ShowProgramTitleMark();
  ShowStatusLine();
}

void ApplyConfiguredTextMode() {
  const uint8_t mode = InstallationRecord().InsVideoMode;
  if (mode == 0 || mode == ui::CurrentTextMode()) return;
  ui::SetTextMode(mode);
  // No screen font or video registers to restore after the change here.
  platform::FillRect(1, 1, platform::ScreenColumns(), platform::ScreenRows(), ' ', 0x07);
  platform::SetCursorShape(platform::csNormal);
}

void ConfirmScreenMode() {
  RedrawMainMenu();
  ApplyConfiguredTextMode();
  RefreshMainMenu();
  if (WarningQuestionHook(Boxed("Kontrolní dotaz"_kam, "Je nastavené zobrazení vyhovující ?"_kam))) return;
  InstallationRecord().InsVideoMode = 1;
  ApplyConfiguredTextMode();
  RedrawMainMenu();
  RefreshMainMenu();
}

namespace {

// While the main menu runs: every item its cursor comes to is the command
// to return to, and the idle loop keeps the title mark on the bar.
struct TMainMenuWait {
  TMainMenuWait() {
    S().menuWaiting = true;
    MainMenu().cursorMoved = RememberMenuCommand;
  }
  ~TMainMenuWait() {
    MainMenu().cursorMoved = nullptr;
    S().menuWaiting = false;
  }
  TMainMenuWait(const TMainMenuWait&) = delete;
  TMainMenuWait& operator=(const TMainMenuWait&) = delete;
};

void CheckBankForms() {
  TInstallationRecord& r = InstallationRecord();
  if (r.FrmBankyOK || S().bankFormsChecked) return;
  S().bankFormsChecked = true;
  const std::string folder = GetFormsFolder();
  if (FileMaskHasMatch(folder + "BANKY_EI.*")) {
    r.FrmBankyOK = 1;
    return;
  }
  WarningHook(Boxed("Chybí formuláře pro komunikaci s bankou"_kam,
                    std::string("Adresář : \x01"_kam) + platform::ShownPath(folder) + "\x01~" +
                        "Soubory : <\x01"
                        "BANKY_EI.*\x01>~~" +
                        std::string("\x02Komunikace s bankou nebude funkční.\x02"_kam)));
  const bool again = QuestionHook(
      Boxed("Chybí soubory <BANKY_EI.*>"_kam, "Kontrolovat formuláře i při příštím spuštění programu?"_kam));
  r.FrmBankyOK = again ? 0 : 1;
}

// Tables whose interrupted save another station (or this one, in an
// earlier run) rolled back or whose indexes were built again: the record
// layer notes them beside the table, and the first start after it names
// them in a box, so that the user looks at the last documents saved there.
// The unit's folder and the folders inside it (periods, assets) are read.
void ShowRecoveredTables() {
  std::string folder = GetWorkingFolder();
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  if (folder.empty()) return;
  const std::string root = NativePath(folder);
  std::vector<std::string> folders{root};
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(root, ec))
    if (e.is_directory(ec)) folders.push_back(e.path().string());
  std::string text;
  int shown = 0;
  for (const std::string& f : folders) {
    const std::vector<recfile::TRecoveryNote> notes = recfile::RecoveryNotes(f);
    for (const recfile::TRecoveryNote& n : notes) {
      if (++shown > 8) continue;
      text += "\x01" + std::filesystem::path(n.tablePath).filename().string() + "\x01 " + n.time + "~" + n.what + "~";
    }
    if (!notes.empty()) recfile::ForgetRecoveryNotes(f);
  }
  if (shown == 0) return;
  if (shown > 8) text += "...~";
  ProgramLogHook(std::string("Obnova souborů po přerušeném uložení: "_kam) + std::to_string(shown));
  WarningHook(Boxed("Obnova souborů po přerušeném uložení"_kam,
                    text + std::string("~\x02Zkontrolujte doklady uložené naposledy do těchto souborů.\x02"_kam)));
}

}  // namespace

void MainLoop() {
  const TStartOptions& o = StartOptions();
  if (o.BatchMode) {
    SetBatchResultCode(BatchActionRunHook(o.BatchActionFile));
    return;
  }
  switch (o.Edition) {
    case edFixedAssets: SetMenuEdition(meFixedAssets); break;
    case edSmallAssets: SetMenuEdition(meSmallAssets); break;
    default: SetMenuEdition(meFull); break;
  }
  TInstallationRecord& r = InstallationRecord();
  if (o.NoReturnToLastCommand) {
    r.InsAktualniPoziceMenu = 0;
    r.InsLastMenuCommand = 0;
  }
  const uint16_t remembered = r.InsAktualniPoziceMenu;
  const bool runAgain = remembered && r.InsLastMenuCommand == 9;
  r.InsLastMenuCommand = 0;
  S().marked = true;
  // The terminal may change its size at any time: a screen that follows it
  // takes the new size in the wait that hears of it and is drawn anew there,
  // the main screen under the windows of whatever waits.
  ui::DesktopRedrawHook.Set(DrawMainScreenWhole);
  platform::SetConsoleResizeHook(ui::TakeDeviceResize);
  // Lists and the viewer read their keys through the idle loop, which keeps
  // the status line's clock going; a wait that reads the keyboard without it
  // (a dialog over the viewer, whose row 1 is the viewer's ruler) leaves the
  // status line alone.
  RefreshMainMenu();
  ui::SetMenuPosition(MainMenu(), remembered ? remembered : 2);
  CheckBankForms();
  ShowRecoveredTables();
  // The previous run ended inside this command: it starts again at once.
  if (runAgain) platform::StuffKey(kEnter);
  // Only an end the user chose inside a command (Alt+X, an end request, a
  // new screen mode: 0 or 500) brings it back at the next start; a command
  // that ended the program on an error would otherwise run into it again at
  // every start. This runs before the exit handler saves the record.
  if (!S().exitProcAdded) {
    S().exitProcAdded = true;
    AddExitProc([] {
      if (HaltCode() != 0 && HaltCode() != 500) InstallationRecord().InsLastMenuCommand = 0;
    });
  }
  SetIdleHook(krMainIdle);
  // A screen that keeps asking for a key after the input ended ends the
  // program as an accepted end request does, the command kept for the next
  // start; the screens that end on the key word 0 never get there.
  platform::SetInputEndedHook([] {
    RememberCurrentCommand();
    Halt(0);
  });
  // The browse lists wait for their commands in the idle loop too; a list
  // that reads its keys in its own way keeps this reader and puts it back.
  ui::BrowserState().BrowseReadKey = ReadBrowseKey;
  S().idleInstalled = true;

  bool end = false;
  while (!end) {
    // The bar on row 2: a window over part of it hides the rest of it.
    ui::SetScreenBarRow(2, MainMenu().colors[2]);
    ui::ShowKeyHints(MainMenuHintText());
    S().inMainMenu = false;
    StationIdle();
    if (ui::ScrollLockOn()) ui::SetScrollLock(false);
    MacroState().scrollLockSeen = false;
    SelectMacro(0);
    uint8_t exitCode = 0;
    uint32_t chosen = 0;
    {
      TMainMenuWait wait;
      chosen = ui::RunMenu(MainMenu(), exitCode);
    }
    // The menu's keys are the menu's: a command that writes no hints of its
    // own shows none of them.
    ui::ClearHintLine();
    ui::ClearKeyHints();
    S().inMainMenu = true;
    if (exitCode >= 14 && exitCode <= 28) {  // 28: the screen took a new size
      {
        TDeskFunctionScope desk;
        MainMenuExitAction(exitCode);
      }
      RedrawMainMenu();
      RefreshMainMenu();
      continue;
    }
    if (exitCode == ui::mkSelect) {
      ui::TMenuItem* it = ui::FindMenuItem(MainMenu(), chosen);
      if (MainMenu().ChosenItemAccess == atDenied || (it && !it->enabled)) {
        ReportAccessDenied();
        continue;
      }
      r.InsLastMenuCommand = 9;
      RedrawMainMenu();
      end = CommandDispatcher(uint16_t(chosen));
      AfterMenuCommandHook();
      r.InsLastMenuCommand = 0;
      RefreshMainMenu();
      continue;
    }
    // Without an input device (its input ended) nobody is there to ask: the
    // menu left, the program ends.
    if (exitCode == ui::mkQuit)
      end = platform::KeyInputEnded() ||
            QuestionHook(Boxed(ProgramTitleText(), "~Přejete si opravdu ukončit práci s programem ?"_kam));
  }
  r.InsAktualniPoziceMenu = 0;
  ui::SetScreenBarRow(0, 0);
  if (!IsOnlyStation()) return;
  if (QuestionHook(Boxed(ProgramTitleText(), "~Přejete si ještě provést zálohování dat■?"_kam)) && DataBackupHook())
    WriteProgramLogLine("*** Záloha dat "_kam);
  else WriteProgramLogLine("*** Nebylo zálohováno ! "_kam);
}

bool RefuseMenuCommand(uint16_t command) {
  const ui::TMenuItem* it = ui::FindMenuItem(MainMenu(), command);
  if (GetAccessRight(command) != atDenied && !(it && (it->access == atDenied || !it->enabled))) return false;
  ReportAccessDenied();
  return true;
}

void InstallMainLoop() {
  MainLoopHook.Set(MainLoop);
  LogMenuCommandHook.Set(LogMenuCommand);
  RefreshMainMenuHook.Set([] {
    RedrawMainMenu();
    RefreshMainMenu();
  });
  OpenDeskTextFileHook.Set([](const std::string& file, std::string_view title) {
    TDeskFunctionScope desk;
    OpenDeskTextFile(file, std::string(title));
  });
  PlayKeyStringHook.Set(PlayKeyString);
  // After a change of accounting unit the menu goes on at the new unit's
  // remembered command.
  MainMenuPositionHook.Set([](uint16_t command) { ui::SetMenuPosition(MainMenu(), command); });
  ui::CalendarFileNameHook.Set(GetCalendarFileName);  // the panel of F12 and the calendar commands
  // The lists follow the unit's global register: the search dialog without
  // buttons (FGlobal/Hledani_ExitBezTlacitka 1) and the question before a
  // copy of a record (HlidatKopiePro_ with this station's number, on unless
  // the register says 0).
  ui::QuickSearchSettingHook.Set([] {
    const auto& v = GlobalSettings().Values;
    auto it = v.find("FGlobal/Hledani_ExitBezTlacitka");
    return it != v.end() && common::TrimText(it->second) == "1";
  });
  ui::CopyConfirmationHook.Set([] { return GlobalSettings().HlidatKopie; });
  ui::ExternalScreenSaverSettingHook.Set(
      [] { return common::TrimText(InstallationRecord().InsExterniStmivacFN.str()); });
  ui::AltHelpSources().accessRight.Set([](int16_t command) { return uint8_t(GetAccessRight(command)); });
  // While a command runs, Alt+A types a phrase into its fields, and the
  // diary and the time data (menu keys) are not at hand.
  ui::AltHelpSources().phrasesMode.Set([] { return S().inMainMenu; });
  EntryFormOpenHook.Set([] { return S().formOpenAtEndRequest; });
  ui::AltHelpSources().printerPort.Set([] { return int(InstallationRecord().VystupSestavy); });
  LoginDialogHook.Set([dialog = LoginDialogHook.Get()](std::string& typed) {
    ShowHostNames();
    return dialog(typed);
  });
  RegisterDeskEntries();
}

void RegisterMainLoop() { AddModuleInit(isMainScreen, "main loop", InstallMainLoop); }

void ResetMainLoop() {
  S() = TMainLoopState{};
  RunBatchFileHook.Reset();
  DotazPredUkoncenimHook.Reset();
  DataBackupHook.Reset();
  BatchActionRunHook.Reset();
  AfterMenuCommandHook.Reset();
  MainMenuPositionHook.Reset();
  ResetMacros();
  RecordMenuItemUseHook.Reset();
  TimedDiaryCheckHook.Reset();
  ResetScreenSaver();
  ResetDeskFunctions();
}

}  // namespace orb::shell
