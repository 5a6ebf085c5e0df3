// The key reading of the main screen: the idle loop (the status line, the
// hints, the screen saver, macros, the timed reminders, the viewer's keys),
// special characters, end requests, and the names on the login's status line.
#include "shell/main/main_loop_fixture.h"

namespace orb::shell {
namespace {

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

}  // namespace
}  // namespace orb::shell
