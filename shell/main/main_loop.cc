#include "shell/main/main_loop.h"

#include <filesystem>
#include <string>
#include <vector>

#include "base/stand_ins.h"
#include "recfile/save_unit.h"
#include "platform/file.h"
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
#include "shell/startup/unit_selection.h"
#include "shell/users/users.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/record_form.h"
#include "ui/tools/calendar.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/keyboard.h"
#include "ui/kit/kit_menu.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/main_panels.h"
#include "common/number_text.h"
#include "ui/kit/programs.h"
#include "ui/entry/small_helpers.h"
#include "ui/kit/status_line.h"
#include "ui/kit/text_modes.h"
#include "ui/lists/record_browser.h"
#include "shell/main/main_loop_internal.h"

namespace orb::shell {
namespace main_loop {

TMainLoopState& S() {
  static TMainLoopState s;
  return s;
}

std::string Boxed(std::string_view title, std::string_view text) { return BoxedLineHook(title) + std::string(text); }

void RememberCurrentCommand() {
  if (!S().menuWaiting && MainMenuBuilt()) RememberMenuCommand(ui::MenuPosition(MainMenu()));
}

}  // namespace main_loop

using namespace main_loop;

namespace {

constexpr uint16_t kEnter = 0x1C0D;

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

std::string ProgramTitleText() { return common::TrimText(StartOptions().ProgramTitle); }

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
