#include "shell/main/main_loop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "platform/console_headless.h"
#include "shell/users/access_rights.h"
#include "recfile/engine_status.h"
#include "records/shell/command_line.h"
#include "shell/main/desk_functions.h"
#include "shell/main/dispatcher.h"
#include "records/shell/install_record.h"
#include "shell/main/menu_tree.h"
#include "records/shell/program_log.h"
#include "records/shell/services.h"
#include "records/shell/user_record.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/mouse.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/record_browser.h"
#include "ui/lists/record_form.h"
#include "ui/kit/kit_window.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/message_boxes.h"
#include "ui/entry/progress.h"
#include "ui/entry/small_helpers.h"
#include "common/periods.h"
#include "ui/tools/calendar.h"
#include "ui/kit/programs.h"
#include "ui/kit/text_modes.h"
#include "common/dates.h"
#include "ui/entry/pickers.h"
#include "common/codepage.h"
#include "ui/kit/kit_editor.h"
#include "common/number_text.h"
#include "records/shell/file_names.h"
#include "shell/main/desk_functions.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "shell/main/macros.h"
#include "records/shell/paths.h"
#include "shell/main/phrase_book.h"
#include "shell/users/station_file.h"
#include "shell/startup/unit_selection.h"

namespace orb::shell {
namespace {

constexpr uint16_t kEnter = 0x1C0D, kEsc = 0x011B, kDown = 0x5000, kRight = 0x4D00, kAltX = 0x2D00;
constexpr uint16_t kF2 = 0x3C00, kF9 = 0x4300, kAltHome = 0x9700, kAltEnd = 0x9F00, kAltGrave = 0x2900;

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class MainLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHaltThrows(true);
    platform::InitConsole(&con, 80, 25);
    ui::ResetTextModes();
    ui::ResetWindows();
    ui::ResetKeyTables();
    ui::BindMenuKeys();
    ResetProgramHooks();
    ResetMenuTree();
    ResetDispatcher();
    ResetMainLoop();
    ResetStartOptions();
    ResetInstallationState();
    ResetUserRecord();
    ResetRightsTable();
    common::InitPeriodSettings();
    common::PeriodSettings.ucetniObdobi = "03-07";
    InstallationRecord().FrmBankyOK = 1;  // the bank forms were checked at an earlier start
    dir = std::filesystem::temp_directory_path() / ("orb_mainloop_unit_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ResetNaming();
    SetProgramDirectoryOverride(dir.string());
    ResetStationFile();
    logFile = (std::filesystem::temp_directory_path() / ("orb_mainloop_" + std::to_string(getpid()) + ".log")).string();
    std::filesystem::remove(logFile);
    ProgramLogNameHook.Set([this] { return logFile; });
    ReportHook.Set([this](std::string_view t) { reports.push_back(PlainMessageText(t)); });
    WarningHook.Set([this](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    InstallMainLoop();
  }
  void TearDown() override {
    // The main loop stored its reader in the browser.
    ui::BrowserState().BrowseReadKey = [] { return platform::ReadKeyWord(); };
    SetProgramDirectoryOverride("");
    ResetNaming();
    ResetStationFile();
    platform::SetKeyboardFlagsWord(0);
    std::filesystem::remove_all(dir);
    std::filesystem::remove(logFile);
    ProgramLogNameHook.Reset();
    ResetMenuTree();
    ResetDispatcher();
    ResetMainLoop();
    ResetProgramHooks();
    ResetRightsTable();
    ui::ResetWindows();
    platform::ResetConsole();
    ResetInstallationState();
    ServicesReset();
    // The main loop stored the lists' register settings.
    ui::QuickSearchSettingHook.Reset();
    ui::CopyConfirmationHook.Reset();
  }
  static void ServicesReset() { ResetServices(); }
  std::string Log() {
    std::ifstream in(logFile, std::ios::binary);
    return PlainMessageText(std::string(std::istreambuf_iterator<char>(in), {}));
  }
  platform::THeadlessConsole con{80, 25};
  // Runs the main loop to its end; the end code of a halt, or -1.
  int RunLoop() {
    try {
      MainLoop();
    } catch (const ProgramHalt& h) {
      return h.code;
    }
    return -1;
  }
  std::string logFile;
  std::filesystem::path dir;
  std::vector<std::string> reports, warnings;
};

TEST_F(MainLoopTest, ChosenCommandReachesTheDispatcherAndEscEndsAfterTheQuestions) {
  int runs = 0;
  RegisterModuleEntry("EditTextFile", [&](const TCommandCall& c) {
    ++runs;
    EXPECT_EQ(c.command, 820);
    EXPECT_EQ(c.args, "INFORMAC.PRN");
  });
  // The remembered command " Různé ", "8. Informace" is chosen with Enter.
  InstallationRecord().InsAktualniPoziceMenu = 820;
  con.Keys({kEnter, kEsc, kEsc});
  ScriptAnswers({true, false});  // end the work: yes; backup: no
  MainLoop();
  EXPECT_EQ(runs, 1);
  ASSERT_EQ(AskedQuestions().size(), 2u);
  EXPECT_NE(PlainMessageText(AskedQuestions()[0]).find("Přejete si opravdu ukončit práci s programem ?"),
            std::string::npos);
  EXPECT_NE(PlainMessageText(AskedQuestions()[1]).find("zálohování dat"), std::string::npos);
  EXPECT_NE(Log().find("*** Nebylo zálohováno ! "), std::string::npos) << Log();
  EXPECT_EQ(InstallationRecord().InsAktualniPoziceMenu, 0);
  // The bar is on row 2 with its titles at their columns.
  EXPECT_EQ(platform::ReadScreenText(16, 2, 8), " Vstupy ");
  EXPECT_EQ(platform::ReadScreenText(70, 2, 9), " Program ");
}

// The menu's key hints (Tab-Hist, F9-Lístek, ...) are the menu's own: a
// command that writes no hints runs under an empty hint row; back in the
// menu they show again.
TEST_F(MainLoopTest, TheMenusKeyHintsLeaveTheScreenWhileACommandRuns) {
  std::string during;
  RegisterModuleEntry("EditTextFile", [&](const TCommandCall&) {
    during = platform::ReadScreenText(1, platform::ScreenRows() - 1, platform::ScreenColumns());
  });
  InstallationRecord().InsAktualniPoziceMenu = 820;
  std::string after;
  con.Keys({kEnter}).Call(
      [&] { after = platform::ReadScreenText(1, platform::ScreenRows() - 1, platform::ScreenColumns()); });
  con.Keys({kEsc, kEsc});
  ScriptAnswers({true, false});
  MainLoop();
  EXPECT_EQ(during, std::string(size_t(platform::ScreenColumns()), ' '));
  EXPECT_NE(after.find("Tab-Hist"), std::string::npos) << after;
}

// The input ends (end of file) with nothing typed: the menu is left and the
// program ends without asking whether to end; only the backup is asked (and
// answered no, as the dead input answers every question).
TEST_F(MainLoopTest, AnInputThatEndedEndsTheProgramWithoutTheEndQuestion) {
  con.CloseInput();
  ScriptAnswers({false});
  EXPECT_EQ(RunLoop(), -1);
  ASSERT_EQ(AskedQuestions().size(), 1u);
  EXPECT_NE(PlainMessageText(AskedQuestions()[0]).find("zálohování dat"), std::string::npos);
}

// The terminal changes its size while the menu waits: the screen that took
// the terminal's size follows it and is drawn whole at the new size; a fixed
// mode keeps its size.
TEST_F(MainLoopTest, ResizedTerminalRedrawsTheMainScreenAtItsNewSize) {
  struct {
    uint8_t mode;
    int columns, rows;
  } cases[] = {{13, 94, 40}, {1, 80, 25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.mode));
    platform::InitConsole(&con, 80, 25);
    ui::SetTextMode(c.mode);
    con.Resize(94, 40);
    con.Keys({kEsc, kEsc});
    ScriptAnswers({true, false});
    MainLoop();
    EXPECT_EQ(platform::ScreenColumns(), c.columns);
    EXPECT_EQ(platform::ScreenRows(), c.rows);
    const int C = c.columns, R = c.rows;
    // The bar, the version on the desktop and the user panel at the new size.
    EXPECT_EQ(platform::ReadScreenText(70, 2, 9), " Program ");
    EXPECT_EQ(platform::ReadScreenText(C - 22, R - 3, 21), "  Verze: [17.00.P08] ");
    EXPECT_NE(PlainMessageText(platform::ReadScreenText(1, R - 6, C)).find("Uživatel"), std::string::npos)
        << PlainMessageText(platform::ReadScreenText(1, R - 6, C));
  }
  ui::SetTextMode(1);
}

// The terminal changes its size while a command's screen waits for a key:
// the screen takes the new size in that wait and is drawn whole at once (the
// main screen under the command's window, the window in its place, the
// command's hint row on the new row above the bottom), the key reaches the
// command, and the main menu is built again at the new size when it waits.
TEST_F(MainLoopTest, ResizeDuringACommandRedrawsItsScreenAtTheNewSizeAtOnce) {
  platform::InitConsole(&con, 80, 25);
  ui::SetTextMode(13);
  int runs = 0;
  RegisterModuleEntry("EditTextFile", [&](const TCommandCall&) {
    ++runs;
    ui::TWindow* w = ui::MakeWindow(1, 3, 60, 20, true, true, true, 0x1F, 0x1E, 0x1E, "Seznam");
    ASSERT_TRUE(ui::DisplayWindow(w));
    ui::WriteInWindow(1, 1, "radek", 0x1F);
    ui::ShowKeyHints(
        "\x01"
        "F3\x02-Nový"_kam);
    platform::UpdateConsole();
    const uint64_t presents = con.presents();
    EXPECT_EQ(ui::ReadEntryKey(), kEsc);
    EXPECT_GT(con.presents(), presents);  // drawn again after the resize
    EXPECT_EQ(platform::ScreenColumns(), 94);
    EXPECT_EQ(platform::ScreenRows(), 40);
    EXPECT_EQ(platform::ReadScreenText(2, 4, 5), "radek");
    EXPECT_EQ(platform::ReadScreenText(1, 39, 12), "F1-Pomoc F3-");
    EXPECT_EQ(platform::ReadScreenText(94 - 22, 40 - 3, 21), "  Verze: [17.00.P08] ");
    ui::DisposeWindow(w);
    EXPECT_EQ(platform::ReadScreenText(2, 4, 5), platform::ReadScreenText(2, 5, 5));  // the desktop again
  });
  InstallationRecord().InsAktualniPoziceMenu = 820;
  con.Key(kEnter).Resize(94, 40).Keys({kEsc, kEsc, kEsc});  // the command, the pull-down, the bar
  ScriptAnswers({true, false});
  MainLoop();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(platform::ScreenColumns(), 94);
  EXPECT_EQ(platform::ScreenRows(), 40);
  EXPECT_EQ(platform::ReadScreenText(70, 2, 9), " Program ");
  EXPECT_EQ(platform::ReadScreenText(94 - 22, 40 - 3, 21), "  Verze: [17.00.P08] ");
  ui::SetTextMode(1);
}

// A command's window over part of the bar's row (a list whose frame stands
// on row 2, at the middle and at the left edge): the rest of the row is blank
// in the bar's colour while it stands, no pieces of the titles beside it (its
// shadow's columns included), and the bar comes back whole when it closes.
TEST_F(MainLoopTest, AWindowOverPartOfTheBarBlanksTheRestOfItsRow) {
  int runs = 0;
  RegisterModuleEntry("EditTextFile", [&](const TCommandCall&) {
    ++runs;
    ui::SetWindowShadow(true);
    for (const auto& [left, right] : {std::pair{6, 76}, std::pair{1, 73}}) {
      ui::TWindow* w = ui::MakeWindow(left, 2, right, 20, true, true, true, 0x1F, 0x1E, 0x1E, "Seznam");
      ASSERT_TRUE(ui::DisplayWindow(w));
      const std::string row = platform::ReadScreenText(1, 2, 80);
      EXPECT_EQ(row.substr(0, size_t(left - 1)), std::string(size_t(left - 1), ' ')) << left;
      EXPECT_EQ(row.substr(size_t(right)), std::string(size_t(80 - right), ' ')) << right;
      EXPECT_EQ(platform::GetCell(80, 2).attr, MainMenu().colors[2]);
      ui::DisposeWindow(w);
      EXPECT_EQ(platform::ReadScreenText(16, 2, 8), " Vstupy ");
      EXPECT_EQ(platform::ReadScreenText(70, 2, 9), " Program ");
    }
    ui::SetWindowShadow(false);
  });
  InstallationRecord().InsAktualniPoziceMenu = 820;
  con.Keys({kEnter, kEsc, kEsc, kEsc});
  ScriptAnswers({true, false});
  MainLoop();
  EXPECT_EQ(runs, 1);
}

// The lists follow the unit's global register: a copy of a record is asked
// about unless the register switches the question off for this station, and
// the search dialog loses its buttons when the register asks for it.
TEST_F(MainLoopTest, ListsFollowTheGlobalRegisterForCopiesAndTheSearchDialog) {
  ResetGlobalSettings();
  ScriptAnswers({false});
  EXPECT_FALSE(ui::ConfirmRecordCopy(nullptr)) << "asked, and refused, by default";
  GlobalSettings().HlidatKopie = false;
  EXPECT_TRUE(ui::ConfirmRecordCopy(nullptr));
  EXPECT_FALSE(ui::QuickSearchSettingHook());
  GlobalSettings().Values["FGlobal/Hledani_ExitBezTlacitka"] = "1";
  EXPECT_TRUE(ui::QuickSearchSettingHook());
  ResetGlobalSettings();
}

TEST_F(MainLoopTest, ModuleNotBuiltGivesItsNoticeAndTheMenuGoesOn) {
  con.Keys({kEnter, kEnter, kEsc, kEsc, kEsc});  // 2 opens, 3 is chosen
  ScriptAnswers({true, false});
  MainLoop();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Modul Přijaté faktury není v této verzi programu k dispozici."), std::string::npos);
  const std::string log = Log();
  EXPECT_NE(log.find("1. Pořizování a oprava"), std::string::npos);  // the chosen item
  EXPECT_NE(log.find("(3)"), std::string::npos);
}

TEST_F(MainLoopTest, AltXAsksRemembersTheCommandAndEndsWith500) {
  // 411 is chosen (its module's notice), then Alt+X.
  con.Keys({kRight, kRight, kEnter, kEnter, kAltX});
  ScriptAnswers({true});
  try {
    MainLoop();
    FAIL() << "no end";
  } catch (const ProgramHalt& h) {
    EXPECT_EQ(h.code, 500);
  }
  EXPECT_EQ(InstallationRecord().InsAktualniPoziceMenu, 411);
  EXPECT_NE(PlainMessageText(AskedQuestions().at(0)).find("O R B A N E X --> stisk Alt_X"), std::string::npos);
}

TEST_F(MainLoopTest, RememberedCommandIsTheStartingPositionUnlessTheSwitchSaysNo) {
  InstallationRecord().InsAktualniPoziceMenu = 411;
  con.Keys({kEnter, kEsc, kEsc, kEsc});
  ScriptAnswers({true, false});
  MainLoop();
  EXPECT_NE(reports.at(0).find("Obchodní partneři a ceníky"), std::string::npos);

  reports.clear();
  InstallationRecord().InsAktualniPoziceMenu = 411;
  StartOptions().NoReturnToLastCommand = true;
  con.Keys({kEnter, kEnter, kEsc, kEsc, kEsc});
  ScriptAnswers({true, false});
  MainLoop();
  EXPECT_NE(reports.at(0).find("Přijaté faktury"), std::string::npos);  // from command 2
}

TEST_F(MainLoopTest, TheCommandUnderTheCursorIsRememberedExceptTheChangeOfTheUnit) {
  // Alt+X while the menu waits keeps what the cursor stands on (a bar title
  // too); the change of the accounting unit (777) is passed over and the item
  // before it stays.
  struct {
    uint16_t start;
    std::vector<uint16_t> keys;
    uint16_t remembered;
  } const cases[] = {
      {0, {kRight, kRight}, 410},        // " Číselníky ", its first item
      {0, {kRight, kRight, kEsc}, 409},  // back on the bar title
      {0, {kRight, 0x4B00}, 2},          // and back again to " Vstupy "
      {761, {kDown}, 774},               // " Uživatel ": 761, 774
      {761, {kDown, kDown}, 774},        // 777 is not remembered
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " " << c.keys.size());
    ResetMainLoop();
    InstallMainLoop();
    InstallationRecord().InsAktualniPoziceMenu = c.start;
    for (uint16_t k : c.keys) con.Key(k);
    con.Key(kAltX);
    ScriptAnswers({true});
    EXPECT_EQ(RunLoop(), 500);
    EXPECT_EQ(InstallationRecord().InsAktualniPoziceMenu, c.remembered);
  }

  // Alt+X inside the change of the unit: the command before it stays
  // remembered, so the next start does not run the change again.
  ResetMainLoop();
  InstallMainLoop();
  int runs = 0;
  RegisterModuleEntry("SelectAccountingUnit", [&](const TCommandCall&) {
    ++runs;
    MainIdleLoop();
  });
  InstallationRecord().InsAktualniPoziceMenu = 774;
  con.Keys({kDown, kEnter, kAltX});
  ScriptAnswers({true});
  EXPECT_EQ(RunLoop(), 500);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(InstallationRecord().InsAktualniPoziceMenu, 774);
  // A change to a unit with a remembered command: the menu goes on there.
  ResetMainLoop();
  InstallMainLoop();
  RegisterModuleEntry("SelectAccountingUnit", [&](const TCommandCall&) {
    InstallationRecord().InsAktualniPoziceMenu = 411;  // the new unit's record
    MainMenuPositionHook(411);
  });
  reports.clear();
  InstallationRecord().InsAktualniPoziceMenu = 774;
  InstallationRecord().InsLastMenuCommand = 0;  // the run before ended inside 777
  con.Keys({kDown, kEnter, kEnter, kEsc, kEsc, kEsc});
  ScriptAnswers({true, false});
  EXPECT_EQ(RunLoop(), -1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Obchodní partneři a ceníky"), std::string::npos);  // command 411 ran
  // Any other command is remembered as it runs.
  ResetMainLoop();
  InstallMainLoop();
  RegisterModuleEntry("EditTextFile", [&](const TCommandCall&) { MainIdleLoop(); });
  InstallationRecord().InsAktualniPoziceMenu = 819;
  con.Keys({kDown, kEnter, kAltX});
  ScriptAnswers({true});
  EXPECT_EQ(RunLoop(), 500);
  EXPECT_EQ(InstallationRecord().InsAktualniPoziceMenu, 820);
}

TEST_F(MainLoopTest, DeniedItemIsRefusedAndDeskKeysNeedFullAccess) {
  std::vector<uint8_t> rights(kMenuCommands, 0);
  rights[3 - 1] = atDenied;
  rights[827 - 1] = atReadOnly;
  rights[502 - 1] = atReadOnly;
  SetRightsTableSize(kMenuCommands);
  AllocRightsTable();
  LoadRightsTable(rights.data());
  con.Keys({kEnter, kEnter, kEsc, kEsc, kEsc});
  ScriptAnswers({true, false});
  MainLoop();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Pro provedení akce nemáte oprávnění"), std::string::npos);
  EXPECT_TRUE(reports.empty());

  // Alt+Q (827, read only): consumed without effect; Alt+1 (printer, 502): no change.
  InstallationRecord().VystupSestavy = 2;
  EXPECT_TRUE(HandleDeskHotKey(0x1000));
  EXPECT_TRUE(HandleGlobalHotKey(0x7800));
  EXPECT_EQ(InstallationRecord().VystupSestavy, 2);
  EXPECT_TRUE(reports.empty());
  // With full access the printer changes.
  rights[502 - 1] = atFullAccess;
  LoadRightsTable(rights.data());
  EXPECT_TRUE(HandleGlobalHotKey(0x7900));
  EXPECT_EQ(InstallationRecord().VystupSestavy, 2);
  EXPECT_TRUE(HandleGlobalHotKey(0x7800));
  EXPECT_EQ(InstallationRecord().VystupSestavy, 1);
}

TEST_F(MainLoopTest, HotKeysAreTiedToCommands) {
  struct {
    uint16_t key;
    uint16_t command;
  } const cases[] = {
      {0x5E00, 522},                                // Ctrl+F1: the diacritics switch
      {0x7800, 502}, {0x7B00, 502},                 // Alt+1..4: printers
      {0x6800, 817}, {0x6900, 817}, {0x8C00, 817},  // Alt+F1, Alt+F2, Alt+F12: batch files
      {0x1200, 817},                                // Alt+E
      {0x1400, 503},                                // Alt+T: the printer definition
      {0x1100, 496},                                // Alt+W: the global register
      {0x1000, 827}, {0x1700, 820}, {0x1900, 826}, {0x1F00, 828}, {0x2100, 818}, {0x2200, 819},
      {0x2500, 821}, {0x2600, 822}, {0x2F00, 829}, {0x3100, 824}, {0x3200, 823},
  };
  for (const auto& c : cases) EXPECT_EQ(HotKeyCommand(c.key), c.command) << std::hex << c.key;
  EXPECT_EQ(HotKeyCommand(kAltX), 0);
}

TEST_F(MainLoopTest, RunEndedInsideACommandRunsItAgainAtTheNextStart) {
  int runs = 0;
  uint8_t markerDuring = 0;
  bool altXInside = false;
  auto registerEntry = [&] {
    RegisterModuleEntry("EditTextFile", [&](const TCommandCall&) {
      ++runs;
      markerDuring = InstallationRecord().InsLastMenuCommand;
      if (altXInside) MainIdleLoop();  // the command waits for a key: Alt+X ends the program
    });
  };
  registerEntry();
  TInstallationRecord& r = InstallationRecord();

  // Alt+X pressed inside the command: the marker stays 9 with the command.
  r.InsAktualniPoziceMenu = 820;
  altXInside = true;
  con.Keys({kEnter, kAltX});
  ScriptAnswers({true});
  EXPECT_EQ(RunLoop(), 500);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(markerDuring, 9);
  EXPECT_EQ(r.InsLastMenuCommand, 9);
  EXPECT_EQ(r.InsAktualniPoziceMenu, 820);

  // The next start runs it at once, without a key, and clears the marker.
  altXInside = false;
  ResetMainLoop();
  InstallMainLoop();
  registerEntry();
  con.Keys({kEsc, kEsc});
  ScriptAnswers({true, false});
  EXPECT_EQ(RunLoop(), -1);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(r.InsLastMenuCommand, 0);
  EXPECT_EQ(r.InsAktualniPoziceMenu, 0);

  // A command that ends the program on an error is not run again.
  ResetMainLoop();
  InstallMainLoop();
  RegisterModuleEntry("EditTextFile", [&](const TCommandCall&) {
    ++runs;
    Halt(503);
  });
  r.InsAktualniPoziceMenu = 820;
  con.Keys({kEnter});
  EXPECT_EQ(RunLoop(), 503);
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(r.InsLastMenuCommand, 0);
  EXPECT_EQ(r.InsAktualniPoziceMenu, 820);
  ResetMainLoop();
  InstallMainLoop();
  registerEntry();

  // With the no-return switch the menu starts at command 2 and nothing runs.
  r.InsAktualniPoziceMenu = 820;
  r.InsLastMenuCommand = 9;
  StartOptions().NoReturnToLastCommand = true;
  con.Keys({kEsc, kEsc});
  ScriptAnswers({true, false});
  EXPECT_EQ(RunLoop(), -1);
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(r.InsLastMenuCommand, 0);
}

TEST_F(MainLoopTest, BankFormsAreCheckedUntilTheUserSaysNotTo) {
  struct {
    bool formsPresent;
    uint8_t flagBefore;
    bool checkAgain;  // the answer to the second question
    bool warned;
    uint8_t flagAfter;
  } const cases[] = {
      {false, 0, true, true, 0},
      {false, 0, false, true, 1},
      {true, 0, false, false, 1},
      {false, 1, false, false, 1},  // checked once already: skipped
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.formsPresent << int(c.flagBefore) << c.checkAgain);
    ResetMainLoop();
    InstallMainLoop();
    warnings.clear();
    const std::filesystem::path forms = NativePath(GetFormsFolder());
    std::filesystem::create_directories(forms);
    std::filesystem::remove(forms / "BANKY_EI.F01");
    if (c.formsPresent) std::ofstream(forms / "BANKY_EI.F01") << "x";
    InstallationRecord().FrmBankyOK = c.flagBefore;
    con.Keys({kEsc, kEsc});
    if (c.warned) ScriptAnswers({c.checkAgain, true, false});
    else ScriptAnswers({true, false});
    EXPECT_EQ(RunLoop(), -1);
    EXPECT_EQ(InstallationRecord().FrmBankyOK, c.flagAfter);
    ASSERT_EQ(warnings.size(), c.warned ? 1u : 0u);
    if (c.warned) {
      EXPECT_NE(warnings[0].find("Chybí formuláře pro komunikaci s bankou"), std::string::npos) << warnings[0];
      EXPECT_NE(warnings[0].find("Soubory : <BANKY_EI.*>"), std::string::npos) << warnings[0];
      EXPECT_NE(warnings[0].find("Komunikace s bankou nebude funkční."), std::string::npos);
      EXPECT_NE(PlainMessageText(AskedQuestions().at(0)).find("Kontrolovat formuláře i při příštím spuštění"),
                std::string::npos);
    }
  }
}

TEST_F(MainLoopTest, TablesRecoveredAfterAStationEndedMidSaveAreNamedOnceAtTheNextStart) {
  // The record layer notes a recovered table beside it (the unit's folder
  // or a folder inside it); the next start names each in one box, logs it
  // and forgets the notes.
  InstallationRecord().FrmBankyOK = 1;
  const std::filesystem::path period = dir / "DATA1226";
  std::filesystem::create_directories(period);
  std::ofstream(period / "SAVEUNIT.OBN", std::ios::binary)
      << "31.12.2026 10:11:12\t" << (period / "SK_POH26.DAT").string() << "\tvraceno\r\n";
  warnings.clear();
  con.Keys({kEsc, kEsc});
  ScriptAnswers({true, false});
  EXPECT_EQ(RunLoop(), -1);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("SK_POH26.DAT 31.12.2026 10:11:12"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("Zkontrolujte doklady"), std::string::npos) << warnings[0];
  EXPECT_FALSE(std::filesystem::exists(period / "SAVEUNIT.OBN"));

  // Shown once: the next start has nothing to say.
  warnings.clear();
  ResetMainLoop();
  InstallMainLoop();
  con.Keys({kEsc, kEsc});
  ScriptAnswers({true, false});
  EXPECT_EQ(RunLoop(), -1);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(MainLoopTest, F9EditsTheNoteSheetInTheBuiltInEditor) {
  // F9 opens "LISTEK.T00" titled; the text typed is saved with F2 and the
  // editor left with Esc; the note panel then shows it.
  con.Key(kF9).Type("Ahoj").Key(kF2).Key(kEsc).Keys({kEsc, kEsc});
  ScriptAnswers({true, false});
  EXPECT_EQ(RunLoop(), -1);
  EXPECT_EQ(ReadFile(dir / "LISTEK.T00"), "Ahoj");

  // A change left with Esc is saved only when the user says so.
  con.Key(kF9).Type("X").Key(kEsc).Keys({kEsc, kEsc});
  ScriptAnswers({false, true, false});
  EXPECT_EQ(RunLoop(), -1);
  EXPECT_EQ(ReadFile(dir / "LISTEK.T00"), "Ahoj");
  EXPECT_NE(PlainMessageText(AskedQuestions().at(AskedQuestions().size() - 3)).find("Uložit provedené změny"),
            std::string::npos);
}

TEST_F(MainLoopTest, DeskTextFileShowsItsTitleAndAnOutsideEditorGetsTheFileAsItsArgument) {
  std::string title;
  // The built-in editor's window: columns 3 to width - 3, rows 4 to height - 3.
  ui::SetMemoKeyReader([&] {
    title = platform::ReadScreenText(3, 4, 76);
    return kEsc;
  });
  OpenDeskTextFile(GetFileName(3), "Vzkazy");
  EXPECT_NE(title.find(" Vzkazy "), std::string::npos) << title;
  ui::SetMemoKeyReader(nullptr);

  // "touch" as the outside editor makes the file it is given.
  InstallationRecord().PathExterniEditor.Assign("touch");
  ASSERT_FALSE(std::filesystem::exists(dir / "POZNAMKY.T00"));
  OpenDeskTextFile(GetFileName(2), "Poznámky");
  EXPECT_TRUE(std::filesystem::exists(dir / "POZNAMKY.T00"));
  EXPECT_EQ(ui::ProgramsState.LastExitCode, 0);
}

// 799, 800, 801, 820: the built-in editor on the file of the working folder,
// in a window from column 1, row 2 to the screen's edges, titled with the
// file's name ("Informace" for INFORMAC.PRN).
TEST_F(MainLoopTest, StartFilesAndTheInformationFileOpenOverTheScreenBelowTheBar) {
  RegisterDeskEntries();
  struct {
    uint16_t command;
    const char* file;
    const char* title;
  } const cases[] = {
      {799, "AUTOEXEC.BAT", " AUTOEXEC.BAT "},
      {800, "CONFIG.SYS", " CONFIG.SYS "},
      {801, "EXEC.BAT", " EXEC.BAT "},
      {820, "INFORMAC.PRN", " Informace "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    std::ofstream((dir / c.file).string(), std::ios::binary) << "REM " << c.file;
    std::string top, text, corner, rightFrame, hint;
    ui::SetMemoKeyReader([&] {
      top = platform::ReadScreenText(1, 2, 80);
      text = platform::ReadScreenText(2, 3, 20);
      corner = platform::ReadScreenText(1, 2, 1);
      rightFrame = platform::ReadScreenText(80, 24, 1);
      hint = platform::ReadScreenText(1, 25, 80);
      return kEsc;
    });
    CommandDispatcher(c.command);
    ui::SetMemoKeyReader(nullptr);
    EXPECT_NE(top.find(c.title), std::string::npos) << top;
    EXPECT_EQ(text.substr(0, 4 + std::strlen(c.file)), std::string("REM ") + c.file);
    EXPECT_NE(corner, " ");
    EXPECT_NE(rightFrame, " ");
    EXPECT_NE(hint.find("Esc"), std::string::npos) << hint;  // the keys on the bottom frame
  }
}

TEST_F(MainLoopTest, ScreenDumpWritesPlainRowsAndTwoEmptyLines) {
  platform::FillRect(1, 1, 80, 25, ' ', 0x07);
  platform::FastWrite(1, 3,
                      "\xDA\xC4\xBF"
                      "ab",
                      0x07);
  platform::FastWrite(1, 4,
                      "\xB3\x10\xB3"
                      "cd",
                      0x07);
  const std::string file = GetWorkingFolder() + "DUMP.TXT";
  EXPECT_EQ(DumpScreenArea(file, 1, 3, 5, 4, true), 0);
  EXPECT_EQ(ReadFile(dir / "DUMP.TXT"), "+-+ab\r\n|>|cd\r\n\r\n\r\n");
  EXPECT_EQ(DumpScreenArea(file, 4, 3, 5, 3, false), 0);  // appended
  EXPECT_EQ(ReadFile(dir / "DUMP.TXT"), "+-+ab\r\n|>|cd\r\n\r\n\r\nab\r\n\r\n\r\n");
  EXPECT_EQ(DumpScreenArea(file, 4, 4, 5, 4, true), 0);  // rewritten
  EXPECT_EQ(ReadFile(dir / "DUMP.TXT"), "cd\r\n\r\n\r\n");
  EXPECT_NE(DumpScreenArea(GetWorkingFolder() + "NO\\SUCH\\DUMP.TXT", 1, 1, 2, 2, false), 0);
  // A symbolic link planted at the dump's name is never written through.
  std::ofstream(dir / "victim", std::ios::binary) << "keep";
  ASSERT_EQ(symlink((dir / "victim").c_str(), (dir / "LINK.TXT").c_str()), 0);
  EXPECT_NE(DumpScreenArea(GetWorkingFolder() + "LINK.TXT", 1, 1, 2, 2, false), 0);
  EXPECT_NE(DumpScreenArea(GetWorkingFolder() + "LINK.TXT", 1, 1, 2, 2, true), 0);
  EXPECT_EQ(ReadFile(dir / "victim"), "keep");

  // Alt+grave appends the whole screen to ORB.SCR.
  con.Keys({kAltGrave, 'q'});
  EXPECT_EQ(MainIdleLoop(), 'q');
  const std::string scr = ReadFile(dir / "ORB.SCR");
  EXPECT_EQ(scr.size(), 25u * 82u + 4u);
  EXPECT_EQ(scr.substr(2 * 82, 7), "+-+ab  ");
}

TEST_F(MainLoopTest, MacroRecordedBetweenAltHomeAndAltEndPlaysBackAsTypedKeys) {
  recfile::ResetEngineState();
  ASSERT_GE(recfile::EngineInit(recfile::nkNone, 32), 8);
  struct TEngineEnd {
    ~TEngineEnd() { recfile::ResetEngineState(); }
  } engineEnd;
  SelectMacroNumber(2001);
  con.Key(kAltHome).Pause(10).Keys({'a', 'b'});
  EXPECT_EQ(MainIdleLoop(), 'a');
  EXPECT_EQ(platform::GetCell(1, 1).attr, 0xF4);  // the idle loop shows the recording
  EXPECT_EQ(MainIdleLoop(), 'b');
  // While it records, row 1 shows the macro's status.
  ShowStatusLine();
  EXPECT_NE(PlainMessageText(common::ScreenTextToPlain(platform::ReadScreenText(1, 1, 60)))
                .find("makro : [2001] záznam, krok : [3]"),
            std::string::npos);
  EXPECT_EQ(platform::GetCell(1, 1).attr, 14);
  EXPECT_EQ(platform::GetCell(20, 1).attr, 11);
  con.Keys({kAltEnd, 'c'});
  EXPECT_EQ(MainIdleLoop(), 'c');
  EXPECT_FALSE(MacroBusy());

  SelectMacroNumber(2001);  // the screen opens again: the image is empty until played
  ASSERT_TRUE(PlayMacro());
  EXPECT_EQ(MainIdleLoop(), 'a');
  EXPECT_EQ(MainIdleLoop(), 'b');
  EXPECT_FALSE(MacroBusy());

  // Scroll Lock on starts a recording, off stops it and replaces the macro.
  platform::SetKeyboardFlagsWord(0x10);
  con.Pause(10).Keys({'x'});
  EXPECT_EQ(MainIdleLoop(), 'x');
  EXPECT_TRUE(IsMacroRecording());
  platform::SetKeyboardFlagsWord(0);
  con.Pause(10).Keys({'y'});
  EXPECT_EQ(MainIdleLoop(), 'y');
  EXPECT_FALSE(IsMacroRecording());
  ASSERT_TRUE(PlayMacro(2001));
  EXPECT_EQ(MainIdleLoop(), 'x');
  EXPECT_FALSE(MacroBusy());
}

TEST_F(MainLoopTest, ScreenSaverWipesAfterTheIdleTimeAndTheWakingKeyIsTaken) {
  TInstallationRecord& r = InstallationRecord();
  r.DobaCekaniMonitor = 2;
  platform::FastWrite(1, 10, "obsah", 0x1E);
  struct {
    uint8_t on, outside;
    uint32_t pause;
    uint16_t expected;
  } const cases[] = {
      {1, 0, 2500, 'y'},  // the built-in wipe takes the waking key
      {1, 0, 1500, 'x'},  // not yet
      {0, 0, 2500, 'x'},  // switched off
      {1, 1, 2500, 'x'},  // the outside program runs; no key is taken
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.on) * 10 + c.outside);
    r.ZhasinatMonitor = c.on;
    r.InsExterniStmivacOK = c.outside;
    r.InsExterniStmivacFN.Assign("true");
    ui::ProgramsState.LastExitCode = -1;
    con.Pause(c.pause).Keys({'x', 'y'});
    EXPECT_EQ(MainIdleLoop(), c.expected);
    if (c.expected == 'x') {
      EXPECT_EQ(MainIdleLoop(), 'y');
    }
    EXPECT_EQ(platform::ReadScreenText(1, 10, 5), "obsah");
    EXPECT_EQ(platform::GetCell(1, 10).attr, 0x1E);
    EXPECT_EQ(ui::ProgramsState.LastExitCode, c.outside ? 0 : -1);
  }
}

// The terminal made smaller while the desk editor is open: the editor's
// window stands whole on the new screen, and on leaving what its key row
// covered comes back on the row above the bottom of the new size.
TEST_F(MainLoopTest, TheDeskEditorsKeyRowComesBackAboveTheBottomOfANewSize) {
  platform::InitConsole(&con, 94, 40);
  ui::SetTextMode(13);
  platform::SetConsoleResizeHook(ui::TakeDeviceResize);
  platform::FastWrite(1, 39, "pod editorem", 0x30);
  bool whole = false;
  ui::SetMemoKeyReader([&]() -> uint16_t {
    const uint16_t key = platform::ReadKeyWord();
    ui::TWindow* w = ui::TopWindow();
    whole = w && w->right <= 80 && w->bottom <= 23 && platform::GetCell(w->left, w->bottom).ch == 0xC8;
    return key;
  });
  con.Resize(80, 25).Key(kEsc);
  EditTextFileInWindow("neni.txt", "Poznamky", 3, 4, 94 - 3, 40 - 3);
  ui::SetMemoKeyReader(nullptr);
  EXPECT_EQ(platform::ScreenRows(), 25);
  EXPECT_TRUE(whole);
  EXPECT_EQ(platform::ReadScreenText(1, 24, 12), "pod editorem");
  EXPECT_EQ(ui::WindowCount(), 0);
  platform::SetConsoleResizeHook(nullptr);
  ui::SetTextMode(1);
}

TEST_F(MainLoopTest, CtrlAndAltHintLinesAndTheAltHelpWindowFollowTheHeldKeys) {
  platform::FillRect(1, 25, 80, 25, '.', 0x07);
  platform::SetKeyboardFlagsWord(0x04);
  HintIdleStep();
  EXPECT_EQ(platform::ReadScreenText(1, 25, 14), "F1-Diakritika ");
  platform::SetKeyboardFlagsWord(0);
  HintIdleStep();
  EXPECT_EQ(platform::ReadScreenText(1, 25, 5), ".....");

  platform::SetKeyboardFlagsWord(0x08);
  HintIdleStep();
  EXPECT_EQ(PlainMessageText(common::ScreenTextToPlain(platform::ReadScreenText(1, 25, 40))),
            "Alt: X-Ukončení programu K-Kalkulačka   ");
  bool titled = false;
  for (int row = 2; row < 25; ++row)
    if (PlainMessageText(common::ScreenTextToPlain(platform::ReadScreenText(1, row, 80))).find(" Alt + klávesa ") !=
        std::string::npos)
      titled = true;
  EXPECT_TRUE(titled);
  EXPECT_EQ(ui::WindowCount(), 1);
  platform::SetKeyboardFlagsWord(0);
  HintIdleStep();
  EXPECT_EQ(ui::WindowCount(), 0);
  EXPECT_EQ(platform::ReadScreenText(1, 25, 5), ".....");

  // With the help box switched off only the line shows.
  InstallationRecord().InsZakazHelpProAlt = 1;
  platform::SetKeyboardFlagsWord(0x08);
  HintIdleStep();
  EXPECT_EQ(ui::WindowCount(), 0);
  CloseHintWindows();
  EXPECT_EQ(platform::ReadScreenText(1, 25, 5), ".....");
}

TEST_F(MainLoopTest, EndRequestOfAnotherStationAsksAndEndsAfterFiveSeconds) {
  EXPECT_EQ(EndCountdownText(5), "Do rozhodnutí zbývá 5 sekund ..."_kam);
  EXPECT_EQ(EndCountdownText(1), "Do rozhodnutí zbývá 1 sekunda ..."_kam);
  EXPECT_EQ(EndCountdownText(3), "Do rozhodnutí zbývá 3 sekundy ..."_kam);

  TStationState& st = StationState();
  // No: the request is dropped and the reading goes back.
  st.EndRequested = true;
  st.EndSender = "03 Účtárna   "_kam;
  ScriptAnswers({false});
  AskEndRequest();
  EXPECT_FALSE(st.EndRequested);
  EXPECT_EQ(CurrentKeyReading(), krMainIdle);
  EXPECT_NE(PlainMessageText(AskedQuestions().at(0)).find("Od stanice : 03 Účtárna"), std::string::npos);

  // Nobody answers: the count runs out and the program ends with 0.
  st.EndRequested = true;
  std::string countShown;
  WarningQuestionHook.Set([&](std::string_view) {
    EXPECT_EQ(CurrentKeyReading(), krEndRequest);
    for (;;) EndRequestCountdown();
    return false;
  });
  platform::SetConsoleIdleHook([&] {});
  con.Pause(6000);
  int code = -1;
  try {
    AskEndRequest();
  } catch (const ProgramHalt& h) {
    code = h.code;
  }
  EXPECT_EQ(code, 0);
  EXPECT_EQ(platform::GetCell(28, 11).ch, 219);  // "Konec" in large letters
}

// Row 2 from column 1, characters (in Kamenický) and attributes.
struct TRowSnap {
  std::string text;
  std::vector<uint8_t> attrs;
};
TRowSnap SnapRow2(int width) {
  TRowSnap r;
  for (int c = 1; c <= width; ++c) {
    const platform::TCell cell = platform::GetCell(c, 2);
    r.attrs.push_back(cell.attr);
  }
  r.text = common::ScreenTextToKamenicky(platform::ReadScreenText(1, 2, width));
  return r;
}

TEST_F(MainLoopTest, ProgramTitleMarkOfTheEditionIsOnRowTwoInTheBarColourAndInTheEndQuestion) {
  struct {
    TEdition edition;
    const char* title;
    const char* row2;  // columns 1..23: the mark, then the first bar title
  } const cases[] = {{edNone, " Orbanex 17.00", "Orbanex 17.00p  Vstupy "},
                     {edSmallAssets, " DKP     17.00", "DKP     17.00p  Vstupy "},
                     {edFixedAssets, " Majetek 17.00", "Majetek 17.00p  Vstupy "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    ResetMainLoop();
    InstallMainLoop();
    StartOptions().Edition = c.edition;
    StartOptions().ProgramTitle = c.title;
    // Alt+Q's desk function looks at row 2 while the menu waits: once at the
    // start and once after the cursor went along the bar and back (the bar
    // is drawn anew at each move).
    std::vector<TRowSnap> seen;
    RegisterModuleEntry("ShowDbfFiles", [&](const TCommandCall&) { seen.push_back(SnapRow2(23)); });
    // The full tree opens at command 2 in its pull-down; an edition's bar
    // has no command 2 and waits on the bar itself.
    con.Keys({0x1000, kRight, 0x4B00, 0x1000, kEsc});
    if (c.edition == edNone) con.Key(kEsc);
    ScriptAnswers({true, false});
    EXPECT_EQ(RunLoop(), -1);
    ASSERT_EQ(seen.size(), 2u);
    const uint8_t bar = MainMenu().colors[2];
    for (const TRowSnap& r : seen) {
      EXPECT_EQ(PlainMessageText(r.text), c.row2);
      // The mark in the bar's colour; the first title's select letter in its own.
      for (int i = 0; i < 15; ++i) EXPECT_EQ(r.attrs[size_t(i)], bar) << "column " << i + 1;
    }
    const std::string trimmed = std::string(c.title).substr(1);
    EXPECT_EQ(PlainMessageText(AskedQuestions().back()).find(trimmed), 0u);

    // A rebuild of the menu writes the mark again after the bar.
    platform::FillRect(1, 2, 80, 2, 'x', 0x07);
    RedrawMainMenu();
    RefreshMainMenu();
    const TRowSnap r = SnapRow2(23);
    EXPECT_EQ(PlainMessageText(r.text), c.row2);
    EXPECT_EQ(r.attrs[0], bar);
    EXPECT_EQ(r.attrs[14], bar);
  }
}

TEST_F(MainLoopTest, MainMenuKeysOfThePanelsAndTheirRights) {
  ui::TCalendarSettings& cal = ui::CalendarState().settings;
  cal = ui::TCalendarSettings{};
  EXPECT_EQ(MainMenuHintText().find("<+->"), std::string::npos);
  // The counters move only while the calendar panel shows.
  MainMenuExitAction(22);
  EXPECT_EQ(cal.CalendarDays, 7);
  cal.CalendarPanelOn = true;
  EXPECT_NE(MainMenuHintText().find("<+->"), std::string::npos);
  MainMenuExitAction(22);
  EXPECT_EQ(cal.CalendarDays, 8);
  for (int i = 0; i < 10; ++i) MainMenuExitAction(23);
  EXPECT_EQ(cal.CalendarDays, 1);
  MainMenuExitAction(24);
  EXPECT_TRUE(cal.CalendarByWeeks);
  MainMenuExitAction(22);
  EXPECT_EQ(cal.CalendarWeeks, 2);
  // F11: the information panel is the calendar panel's low place, which the
  // user panel follows.
  EXPECT_FALSE(InfoPanelShown());
  MainMenuExitAction(20);
  EXPECT_TRUE(InfoPanelShown());
  EXPECT_TRUE(cal.CalendarPanelLow);
  MainMenuExitAction(20);
  EXPECT_FALSE(cal.CalendarPanelLow);
  cal = ui::TCalendarSettings{};

  // Alt+W: the global register needs full access to the settings (496).
  int browsed = 0;
  GlobalRegisterBrowserHook.Set([&] { ++browsed; });
  std::vector<uint8_t> rights(kMenuCommands, 0);
  rights[496 - 1] = atReadOnly;
  SetRightsTableSize(kMenuCommands);
  AllocRightsTable();
  LoadRightsTable(rights.data());
  MainMenuExitAction(25);
  EXPECT_EQ(browsed, 0);
  rights[496 - 1] = atFullAccess;
  LoadRightsTable(rights.data());
  MainMenuExitAction(25);
  EXPECT_EQ(browsed, 1);
}

TEST_F(MainLoopTest, HostNamesForTheLoginStatusLine) {
  setenv("USERDOMAIN", "STANICE1", 1);
  setenv("USERNAME", "novak", 1);
  EXPECT_EQ(HostNamesText(), "Název počítače : [STANICE1]  Uživatel [novak]."_kam);
  ShowHostNames();
  EXPECT_EQ(PlainMessageText(common::ScreenTextToPlain(platform::ReadScreenText(1, 1, 27))),
            "Název počítače : [STANICE1]");
  unsetenv("USERDOMAIN");
  unsetenv("USERNAME");
}

// A Linux terminal seldom sets USERNAME: the login shell's USER, then
// LOGNAME, names the user.
TEST_F(MainLoopTest, HostNamesUserFallsBackToUserThenLogname) {
  struct {
    const char *username, *user, *logname, *shown;
  } cases[] = {
      {"novak", "root", "adm", "novak"},
      {nullptr, "root", "adm", "root"},
      {nullptr, nullptr, "adm", "adm"},
  };
  setenv("USERDOMAIN", "STANICE1", 1);
  const char* keep[] = {"USERNAME", "USER", "LOGNAME"};
  std::string saved[3];
  bool had[3];
  for (int i = 0; i < 3; ++i) {
    const char* v = std::getenv(keep[i]);
    had[i] = v != nullptr;
    if (v) saved[i] = v;
  }
  for (const auto& c : cases) {
    const char* values[] = {c.username, c.user, c.logname};
    for (int i = 0; i < 3; ++i) {
      if (values[i]) setenv(keep[i], values[i], 1);
      else unsetenv(keep[i]);
    }
    EXPECT_EQ(HostNamesText(), std::string("Název počítače : [STANICE1]  Uživatel ["_kam) + c.shown + "].");
  }
  for (int i = 0; i < 3; ++i) {
    if (had[i]) setenv(keep[i], saved[i].c_str(), 1);
    else unsetenv(keep[i]);
  }
  unsetenv("USERDOMAIN");
}

TEST_F(MainLoopTest, AltATypesAPhraseIntoTheRunningCommandWithTheRightOfCommand806) {
  struct {
    bool inCommand;
    uint8_t right806;
    bool typed;
  } const cases[] = {{true, atFullAccess, true}, {true, atReadOnly, false}, {false, atFullAccess, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.inCommand << int(c.right806));
    ResetMainLoop();
    InstallMainLoop();
    std::vector<uint8_t> rights(kMenuCommands, 0);
    rights[806 - 1] = c.right806;
    SetRightsTableSize(kMenuCommands);
    AllocRightsTable();
    LoadRightsTable(rights.data());
    int phrases = 0;
    RegisterModuleEntry("TypePhrase", [&](const TCommandCall&) {
      ++phrases;
      PlayKeyStringHook("abc");
    });
    std::string got;
    RegisterModuleEntry("EditTextFile", [&](const TCommandCall&) {
      // The command's field reads keys: Alt+A is taken, the phrase comes typed.
      if (c.typed)
        for (int i = 0; i < 3; ++i) got += char(MainIdleLoop());
      else got += char(MainIdleLoop());
    });
    if (c.inCommand) {
      InstallationRecord().InsAktualniPoziceMenu = 820;
      con.Keys({kEnter, 0x1E00});
      if (c.typed) con.Pause(1).Pause(1).Pause(1);
      else con.Key('q');
      con.Keys({kEsc, kEsc});
    } else {
      con.Keys({0x1E00, kEsc, kEsc});
    }
    ScriptAnswers({true, false});
    EXPECT_EQ(RunLoop(), -1);
    EXPECT_EQ(phrases, c.typed ? 1 : 0);
    EXPECT_EQ(got, c.typed ? "abc" : c.inCommand ? "q" : "");
  }
}

// The Alt help's phrases mode is on while a command runs (Alt+A types a
// phrase there; the diary and the time data are menu keys).
TEST_F(MainLoopTest, PhrasesModeOfTheAltHelpIsOnWhileACommandRuns) {
  std::vector<bool> seen;
  RegisterModuleEntry("EditTextFile", [&](const TCommandCall&) { seen.push_back(ui::AltHelpSources().phrasesMode()); });
  EXPECT_FALSE(ui::AltHelpSources().phrasesMode());
  InstallationRecord().InsAktualniPoziceMenu = 820;
  con.Keys({kEnter, kEsc, kEsc});
  ScriptAnswers({true, false});
  EXPECT_EQ(RunLoop(), -1);
  EXPECT_EQ(seen, std::vector<bool>{true});
}

// Alt+Insert offers the table of special characters while the settings allow
// them; the chosen one is typed. Otherwise the key goes on as it is.
TEST_F(MainLoopTest, AltInsertTypesTheSpecialCharacterChosenInTheTable) {
  constexpr uint16_t kAltInsert = 0xA200;
  InstallationRecord().InsUseSpecChar = 1;
  con.Keys({kAltInsert, kRight, kEnter});
  EXPECT_EQ(MainIdleLoop(), 129);
  con.Keys({kAltInsert, kEsc, 'x'});
  EXPECT_EQ(MainIdleLoop(), 'x');
  InstallationRecord().InsUseSpecChar = 0;
  con.Keys({kAltInsert});
  EXPECT_EQ(MainIdleLoop(), kAltInsert);
}

// An end request that comes while a form is being edited is asked, but its
// time-out does not end the program over the unsaved form.
TEST_F(MainLoopTest, EndRequestDoesNotTimeOutOverAFormBeingEdited) {
  TStationState& st = StationState();
  std::vector<bool> mayTimeOut;
  WarningQuestionHook.Set([&](std::string_view) {
    mayTimeOut.push_back(EndRequestMayTimeOut());
    return false;
  });
  st.EndRequested = true;
  AskEndRequest();
  ui::TEntryScreen form;
  ui::InitEntryScreen(form);
  std::string a, b;
  ui::AddStringField(form, "A", 1, 1, "", 1, 5, 3, 0, nullptr, a);
  ui::AddStringField(form, "B", 2, 1, "", 2, 5, 3, 0, nullptr, b);
  ui::SetEntryKeyReader([&] {
    st.EndRequested = true;
    AskEndRequest();
    return kEsc;
  });
  ui::EditEntryScreen(form, 0, false);
  ui::DisposeEntryScreen(form);
  ui::SetEntryKeyReader(nullptr);
  EXPECT_EQ(mayTimeOut, (std::vector<bool>{true, false}));
}

TEST_F(MainLoopTest, DeskKeysOfTheirOwnFunctions) {
  // Alt+T: the current printer's definition file, here in the outside editor.
  TInstallationRecord& r = InstallationRecord();
  r.PathExterniEditor.Assign("touch");
  r.VystupSestavy = 2;
  r.PrinterSlots[1].LptDefSoubor.Assign("PN_TEST");
  con.Keys({0x1400, 'q'});
  EXPECT_EQ(MainIdleLoop(), 'q');
  EXPECT_TRUE(std::filesystem::exists(NativePath(GetPrinterDefFolder() + "PN_TEST.DFP")));

  // Alt+R: the code lists' limits are cleared and the key says so.
  ClearSelectionLimitsHook.Set([] { return true; });
  con.Keys({0x1300, 'q'});
  EXPECT_EQ(MainIdleLoop(), 'q');
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "Vypnuto omezení výběru...");

  // Alt+H asks and switches.
  EXPECT_TRUE(IdleTimeSliceRelease());
  con.Keys({0x2300, 'q'});
  ScriptAnswers({true});
  EXPECT_EQ(MainIdleLoop(), 'q');
  EXPECT_FALSE(IdleTimeSliceRelease());
  const std::string asked = PlainMessageText(AskedQuestions().back());
  EXPECT_NE(asked.find("Snížit zatížení procesoru : [ZAPNUTO]"), std::string::npos) << asked;
  EXPECT_NE(asked.find("Nastavit přepínač do polohy: [VYPNUTO] ?"), std::string::npos) << asked;

  // Alt+C: the date picked in the calendar (Enter on the working date) is
  // typed as ddmmrr.
  common::SetWorkingDate(common::DMYToDate(15, 3, 2007));
  con.Keys({0x2E00, kEnter});
  std::string typed;
  for (int i = 0; i < 6; ++i) typed += char(MainIdleLoop());
  EXPECT_EQ(typed, "150307");
  common::SetWorkingDate(0);
}

TEST_F(MainLoopTest, InsideADeskFunctionOnlyTheGlobalHotKeysWork) {
  // In the note sheet's editor Alt+1 still selects printer 1, Alt+Q (a desk
  // key) does nothing; the backup's log line follows what the backup did.
  int dbf = 0;
  RegisterModuleEntry("ShowDbfFiles", [&](const TCommandCall&) { ++dbf; });
  InstallationRecord().VystupSestavy = 3;
  con.Keys({kF9, 0x7800, 0x1000, kEsc, kEsc, kEsc});
  ScriptAnswers({true, true});
  DataBackupHook.Set([] { return true; });
  EXPECT_EQ(RunLoop(), -1);
  EXPECT_EQ(InstallationRecord().VystupSestavy, 1);
  EXPECT_EQ(dbf, 0);
  EXPECT_NE(Log().find("*** Záloha dat "), std::string::npos) << Log();
  EXPECT_EQ(Log().find("Nebylo"), std::string::npos);
  // Outside it the desk key works.
  con.Keys({0x1000, 'q'});
  EXPECT_EQ(MainIdleLoop(), 'q');
  EXPECT_EQ(dbf, 1);
}

TEST_F(MainLoopTest, NewScreenModeIsKeptOnlyWhenTheUserSaysItSuits) {
  int columns = 0, rows = 0;
  for (uint8_t mode = 2; mode <= 12 && rows == 0; ++mode) {
    ui::TextModeSize(mode, columns, rows);
    if (rows == 25 && columns == 80) rows = 0;
    else InstallationRecord().InsVideoMode = mode;
  }
  ASSERT_NE(rows, 0);
  const uint8_t mode = InstallationRecord().InsVideoMode;
  ScriptAnswers({true});
  ConfirmScreenMode();
  EXPECT_EQ(ui::CurrentTextMode(), mode);
  EXPECT_EQ(platform::ScreenRows(), rows);
  EXPECT_NE(PlainMessageText(AskedQuestions().back()).find("Je nastavené zobrazení vyhovující ?"), std::string::npos);
  EXPECT_EQ(platform::ReadScreenText(16, 2, 8), " Vstupy ");  // the main screen in the new size

  ScriptAnswers({false});
  ConfirmScreenMode();  // the same mode: asked again; no goes back to mode 1
  EXPECT_EQ(InstallationRecord().InsVideoMode, 1);
  EXPECT_EQ(ui::CurrentTextMode(), 1);
  EXPECT_EQ(platform::ScreenRows(), 25);
}

// While the menu waits for a key the status line (with its clock) is drawn
// again once a period of the global register's background processes.
// The viewer waits for its keys in the idle loop: the desk keys work in it,
// but row 1 (the viewer's ruler) is not drawn over by the status line and F1
// is the viewer's own (its help); the status line is back once the viewer
// is gone. Before the end of the start-up its keys are read as they come.
TEST_F(MainLoopTest, TheViewerWaitsInTheIdleLoopWithItsRowOneAndItsF1Kept) {
  const uint16_t kF1 = platform::KeyF(1), kAltR = 0x1300;
  con.Keys({'v'});
  EXPECT_EQ(ReadViewerKey(), 'v');
  int helps = 0, cleared = 0;
  ui::EntryHelpHook.Set([&](uint8_t, uint16_t, uint16_t, uint16_t) { ++helps; });
  ClearSelectionLimitsHook.Set([&] { return ++cleared > 0; });
  std::vector<uint16_t> keys;
  std::string ruler;
  RegisterModuleEntry("EditTextFile", [&](const TCommandCall&) {
    platform::FastWrite(1, 1, "....:....1", 0x70);
    keys.push_back(ReadViewerKey());  // after three seconds, F1
    keys.push_back(ReadViewerKey());  // Alt+R is served by the desk, then q
    ruler = platform::ReadScreenText(1, 1, 10);
  });
  InstallationRecord().InsAktualniPoziceMenu = 820;
  con.Keys({kEnter}).Pause(3000).Keys({kF1, kAltR, 'q'});
  con.Pause(1500).Keys({kEsc, kEsc});
  ScriptAnswers({true, false});
  EXPECT_EQ(RunLoop(), -1);
  EXPECT_EQ(keys, (std::vector<uint16_t>{kF1, 'q'}));
  EXPECT_EQ(helps, 0);
  EXPECT_EQ(cleared, 1);
  EXPECT_EQ(ruler, "....:....1");
  EXPECT_EQ(platform::ReadScreenText(1, 1, 7), "Datum [");
  // The browse lists, too, wait in the idle loop from the main loop on.
  auto* browse = ui::BrowserState().BrowseReadKey.target<uint16_t (*)()>();
  EXPECT_TRUE(browse && *browse == &ReadBrowseKey);
  ui::EntryHelpHook.Reset();
  ClearSelectionLimitsHook.Reset();
}

TEST_F(MainLoopTest, TheStatusLineClockRunsFromTheIdleStepOncePerPeriod) {
  const uint16_t saved = GlobalSettings().System_PeriodaProcesu;
  struct {
    uint16_t period;
    uint32_t wait;
    bool redrawn;
  } cases[] = {{1000, 1200, true}, {1000, 800, false}, {500, 700, true}, {2000, 1500, false}, {2, 300, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.period) + "/" + std::to_string(c.wait));
    GlobalSettings().System_PeriodaProcesu = c.period;
    ShowStatusLine();
    platform::FastWrite(1, 1, "@@@@", 0x07);
    con.Pause(c.wait).Keys({'b'});
    EXPECT_EQ(MainIdleLoop(), 'b');
    EXPECT_EQ(platform::ReadScreenText(1, 1, 4) != "@@@@", c.redrawn);
  }
  GlobalSettings().System_PeriodaProcesu = saved;
}

// The diary's timed reminder comes from the idle wait once its period has
// passed, but never over a question box waiting for its answer; it goes on
// once the box is closed.
TEST_F(MainLoopTest, TimedRemindersStayAwayWhileAMessageBoxWaits) {
  int checks = 0;
  TimedDiaryCheckHook.Set([&checks] { ++checks; });
  SetIdleHook(krMainIdle);   // the box reads its keys in the idle wait
  con.Pause(1).Keys({'a'});  // the idle wait starts counting the period
  EXPECT_EQ(MainIdleLoop(), 'a');
  con.Pause(6000).Keys({'b'});
  EXPECT_EQ(MainIdleLoop(), 'b');
  EXPECT_EQ(checks, 1);
  // The question waits twice the period for its answer.
  con.Pause(12000).Call([] {}).Key(kEnter);
  EXPECT_TRUE(ui::AskYesNo("Pokra\x87ovat?"));
  EXPECT_EQ(checks, 1);
  EXPECT_FALSE(ui::MessageBoxState().ReminderCheckOff);
  con.Pause(6000).Keys({'c'});
  EXPECT_EQ(MainIdleLoop(), 'c');
  EXPECT_EQ(checks, 2);
  ui::SetEntryKeyReader(nullptr);
}

// The input ends during a long run with a progress window: the ended input
// is no key to stop the run, which goes through to its end; its closing
// "press any key" and the menu then end on it, and the program ends as it
// does when the input ends in the menu, the end question unasked.
TEST_F(MainLoopTest, ALongRunGoesToItsEndWhenTheInputEndsAndTheProgramEndsAfterIt) {
  uint32_t steps = 0;
  RegisterModuleEntry("EditTextFile", [&](const TCommandCall&) {
    ui::OpenProgressWindow("Přepočet"_kam);
    for (uint32_t counter = 0; counter < 500; ++steps) {
      if (ui::AskInterruptOnKey()) break;
      ui::StepProgress(counter, 500);
    }
    ui::WaitForAnyKey();
    ui::CloseProgressWindow();
  });
  InstallationRecord().InsAktualniPoziceMenu = 820;
  con.Key(kEnter).CloseInput();
  ScriptAnswers({false});  // the backup at the end: no
  EXPECT_EQ(RunLoop(), -1);
  EXPECT_EQ(steps, 500u);
  ASSERT_EQ(AskedQuestions().size(), 1u);
  EXPECT_NE(PlainMessageText(AskedQuestions()[0]).find("zálohování dat"), std::string::npos);
}

// The input ends inside a command whose screen asks for a key again whatever
// it gets (a box waiting for Esc alone, a form that asks again after its
// leaving question answered no, a wait for any key): the program ends as on
// an accepted end request (a halt with code 0) instead of spinning, the
// command kept for the next start. Each loop gives up after far more rounds
// than the end takes, so that a spinning loop fails here.
TEST_F(MainLoopTest, AScreenThatKeepsAskingAfterTheInputEndedEndsTheProgram) {
  constexpr int kRounds = 100000;
  const std::function<bool()> loops[] = {
      [] { return ui::ReadKeyOrMouse() == kEsc; },                                 // a box that only Esc closes
      [] { return ui::ReadEntryKey() == kEsc && QuestionHook("Ukončit ?"_kam); },  // a form's leaving question
      [] {  // a wait for any key, the input looked at with KeyPressed
        if (platform::KeyPressed()) return true;
        platform::WaitForInput(100);
        return false;
      },
  };
  for (size_t i = 0; i < std::size(loops); ++i) {
    SCOPED_TRACE(i);
    platform::InitConsole(&con, 80, 25);
    int rounds = 0;
    RegisterModuleEntry("EditTextFile", [&](const TCommandCall&) {
      while (rounds < kRounds && !loops[i]()) ++rounds;
    });
    InstallationRecord().InsAktualniPoziceMenu = 820;
    InstallationRecord().InsLastMenuCommand = 0;
    con.Key(kEnter).CloseInput();
    QuestionHook.Set([](std::string_view) { return false; });  // what an ended input answers
    EXPECT_EQ(RunLoop(), 0);
    EXPECT_LT(rounds, kRounds);
    EXPECT_EQ(InstallationRecord().InsLastMenuCommand, 9);  // the command runs again at the next start
  }
}

}  // namespace
}  // namespace orb::shell
