/*
 * Drives the shell's main loop with scripted key presses on a headless console and scripted
 * answers to its questions. A chosen menu item goes from the menu to the dispatcher, and the tests
 * read the outcome from what is left behind: calls of a registered module, notices, warnings,
 * asked questions, the log file and the remembered menu position. Nearly all of that state is
 * global, so the fixture resets it before and after a test, and keys and answers must be queued
 * before MainLoop is called.
 */
#include "shell/main_loop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "platform/console_headless.h"
#include "shell/access_rights.h"
#include "shell/command_line.h"
#include "shell/dispatcher.h"
#include "shell/install_record.h"
#include "shell/menu_tree.h"
#include "shell/program_log.h"
#include "shell/services.h"
#include "shell/user_record.h"
#include "ui/key_tables.h"
#include "ui/kit_window.h"
#include "ui/periods.h"

namespace orb::shell {
namespace {

// A key code has the scan code in its high byte and the character in its low byte: 0x1C0D is scan
// code 0x1C with a carriage return. Arrows and Alt+X have no character, so their low byte is zero.
constexpr uint16_t kEnter = 0x1C0D, kEsc = 0x011B, kDown = 0x5000, kRight = 0x4D00, kAltX = 0x2D00;

class MainLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A halt then arrives as a ProgramHalt exception, from which the Alt+X test reads the end
    // code.
    SetHaltThrows(true);
    platform::InitConsole(&con, 80, 25);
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
    ui::InitPeriodSettings();
    ui::PeriodSettings.ucetniObdobi = "03-07";
    // The process id keeps test processes running side by side from writing to one log.
    logFile = (std::filesystem::temp_directory_path() / ("orb_mainloop_" + std::to_string(getpid()) + ".log")).string();
    // Tests of one process share the name, and text left by an earlier test could satisfy a search
    // in Log().
    std::filesystem::remove(logFile);
    ProgramLogNameHook.Set([this] { return logFile; });
    ReportHook.Set([this](std::string_view t) { reports.push_back(PlainMessageText(t)); });
    WarningHook.Set([this](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    InstallMainLoop();
  }
  void TearDown() override {
    std::filesystem::remove(logFile);
    // The hook's lambda holds this, so it must be gone before the fixture is destroyed.
    ProgramLogNameHook.Reset();
    ResetMenuTree();
    ResetDispatcher();
    ResetMainLoop();
    ResetProgramHooks();
    ResetRightsTable();
    ui::ResetWindows();
    // The console was set up with the address of the member con, so it is let go while con still
    // exists.
    platform::ResetConsole();
    ResetInstallationState();
    ServicesReset();
  }
  static void ServicesReset() { ResetServices(); }
  // Gives the whole log in the same plain form as the questions and notices, so all are searched
  // alike. The file is read in binary to keep its bytes as written; a missing file reads as no
  // text.
  std::string Log() {
    std::ifstream in(logFile, std::ios::binary);
    return PlainMessageText(std::string(std::istreambuf_iterator<char>(in), {}));
  }
  platform::THeadlessConsole con{80, 25};
  std::string logFile;
  std::vector<std::string> reports, warnings;
};

TEST_F(MainLoopTest, ChosenCommandReachesTheDispatcherAndEscEndsAfterTheQuestions) {
  int runs = 0;
  // The dispatcher finds a module by its entry name, and the command number travels in the call.
  RegisterModuleEntry("BrowseSuppliers", [&](const TCommandCall& c) {
    ++runs;
    EXPECT_EQ(c.command, 411);
  });
  // The menu starts at command 2; to " Číselníky ", "1. Fakturační", "1. Dodavatelé".
  con.Keys({kRight, kRight, kEnter, kEnter, kEsc, kEsc, kEsc});
  ScriptAnswers({true, false});  // end the work: yes; backup: no
  MainLoop();
  EXPECT_EQ(runs, 1);
  // An assertion that stops the test, because the next checks index both questions.
  ASSERT_EQ(AskedQuestions().size(), 2u);
  EXPECT_NE(PlainMessageText(AskedQuestions()[0]).find("Přejete si opravdu ukončit práci s programem ?"),
            std::string::npos);
  EXPECT_NE(PlainMessageText(AskedQuestions()[1]).find("zálohování dat"), std::string::npos);
  // The second scripted answer, no to the backup, must leave this line in the log.
  EXPECT_NE(Log().find("*** Nebylo zálohováno ! "), std::string::npos) << Log();
  // An end through Esc leaves position 0; an end through Alt+X keeps the last command instead.
  EXPECT_EQ(InstallationRecord().InsAktualniPoziceMenu, 0);
  // The bar is on row 2 with its titles at their columns.
  EXPECT_EQ(platform::ReadScreenText(16, 2, 8), " Vstupy ");
  EXPECT_EQ(platform::ReadScreenText(70, 2, 9), " Program ");
}

// No module entry is registered here, so command 3 ends in a notice. That MainLoop still takes the
// Escs and returns shows that the menu ran on after it.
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
  // One answer is enough, as this way out is tested with the end question alone.
  ScriptAnswers({true});
  try {
    MainLoop();
    // Reached only if MainLoop returns normally; the expected way out is the exception.
    FAIL() << "no end";
  } catch (const ProgramHalt& h) {
    EXPECT_EQ(h.code, 500);
  }
  EXPECT_EQ(InstallationRecord().InsAktualniPoziceMenu, 411);
  EXPECT_NE(PlainMessageText(AskedQuestions().at(0)).find("O R B A N E X --> stisk Alt_X"), std::string::npos);
}

// The first round needs a single Enter because the menu already stands on 411. The second needs
// two, as in the notice test: it starts at command 2, opens it and chooses 3.
TEST_F(MainLoopTest, RememberedCommandIsTheStartingPositionUnlessTheSwitchSaysNo) {
  InstallationRecord().InsAktualniPoziceMenu = 411;
  con.Keys({kEnter, kEsc, kEsc, kEsc});
  ScriptAnswers({true, false});
  MainLoop();
  EXPECT_NE(reports.at(0).find("Obchodní partneři a ceníky"), std::string::npos);

  reports.clear();
  // Set again because the first round ended through Esc, which leaves 0, and the switch would then
  // have nothing to suppress.
  InstallationRecord().InsAktualniPoziceMenu = 411;
  StartOptions().NoReturnToLastCommand = true;
  con.Keys({kEnter, kEnter, kEsc, kEsc, kEsc});
  ScriptAnswers({true, false});
  MainLoop();
  EXPECT_NE(reports.at(0).find("Přijaté faktury"), std::string::npos);  // from command 2
}

TEST_F(MainLoopTest, DeniedItemIsRefusedAndDeskKeysNeedFullAccess) {
  // One byte for each command, with command n at index n - 1, so 827 is at 826.
  std::vector<uint8_t> rights(kMenuCommands, 0);
  rights[3 - 1] = atDenied;
  rights[827 - 1] = atReadOnly;
  rights[502 - 1] = atReadOnly;
  // LoadRightsTable gets a bare pointer with no length, so the vector must hold as many entries as
  // the size set here.
  SetRightsTableSize(kMenuCommands);
  AllocRightsTable();
  LoadRightsTable(rights.data());
  con.Keys({kEnter, kEnter, kEsc, kEsc, kEsc});
  ScriptAnswers({true, false});
  MainLoop();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Pro provedení akce nemáte oprávnění"), std::string::npos);
  // With no module registered, a dispatched command 3 would have given a notice; none means the
  // refusal came before the dispatch.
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
  // Keys 0x78 to 0x7B choose printers 1 to 4. This one is printer 2, which is already set, so only
  // the next press, from 2 to 1, proves that the change works.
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
      {0x5E00, 522},  // Ctrl+F1: the diacritics switch
      {0x7800, 502}, {0x7B00, 502},  // Alt+1..4: printers
      {0x6800, 817}, {0x6900, 817}, {0x8C00, 817},  // Alt+F1, Alt+F2, Alt+F12: batch files
      {0x1200, 817},  // Alt+E
      {0x1400, 503},  // Alt+T: the printer definition
      {0x1100, 496},  // Alt+W: the global register
      {0x1000, 827}, {0x1700, 820}, {0x1900, 826}, {0x1F00, 828}, {0x2100, 818}, {0x2200, 819},
      {0x2500, 821}, {0x2600, 822}, {0x2F00, 829}, {0x3100, 824}, {0x3200, 823},
  };
  // The key is printed in hexadecimal because several keys share one command, and the command
  // alone would not tell which case failed.
  for (const auto& c : cases) EXPECT_EQ(HotKeyCommand(c.key), c.command) << std::hex << c.key;
  // Zero means that no command belongs to the key; the main loop deals with Alt+X itself.
  EXPECT_EQ(HotKeyCommand(kAltX), 0);
}

}  // namespace
}  // namespace orb::shell
