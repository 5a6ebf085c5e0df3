#include "shell/main/main_loop.h"

#include "shell/main/main_loop_fixture.h"

namespace orb::shell {
namespace {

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
