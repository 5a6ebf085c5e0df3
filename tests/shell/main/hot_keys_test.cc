// The hot keys of the main screen: the global ones, the desk keys and their
// rights, and the reduced reading inside a desk function.
#include "shell/main/main_loop_fixture.h"

namespace orb::shell {
namespace {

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

}  // namespace
}  // namespace orb::shell
