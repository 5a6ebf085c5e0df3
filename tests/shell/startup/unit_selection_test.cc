/*
 * Runs the unit list, the folder search, the switch between units and the list dialog against
 * temporary folders, with hooks standing in for the user and for the record files. The list
 * travels from rows to text with UnitListText, to disk, and back to rows with ParseUnitList, so
 * several tests check one direction through the other. Fixtures build on one another: SetUp calls
 * the base first, and an overridden TearDown calls it last, because settings, hooks and the
 * working-folder guard are shared by the whole process. Switch tests hold real marker files and
 * log the hook calls in order, while dialog tests feed scripted keys to a headless console.
 */
#include "shell/startup/unit_selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "base/progress.h"
#include "platform/console.h"
#include "platform/console_headless.h"
#include "platform/keys.h"
#include "shell/main/dispatcher.h"
#include "records/shell/install_record.h"
#include "records/shell/services.h"
#include "records/shell/user_record.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_pick.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/text_modes.h"
#include "ui/kit/kit_snapshot.h"
#include "shell/startup/workdir_guard.h"
#include "shell/users/station_fixture.h"

namespace orb::shell::test {
namespace {

// Gives a test its own program folder, where the list file UZIVATEL.ORB is looked for, and clears
// the process-wide unit settings and guard on both sides of the test.
class UnitSelectionTest : public TUsersTest {
 protected:
  void SetUp() override {
    TUsersTest::SetUp();
    ResetUnitSelection();
    ResetWorkdirGuard();
    // Set after the resets, so that nothing they clear can take the folder away again.
    UnitSelectionSettings().ProgramFileFolder = programDir.path();
  }
  void TearDown() override {
    ResetWorkdirGuard();
    ResetUnitSelection();
    ResetServices();
    TUsersTest::TearDown();
  }
  // Makes a folder look like a unit to the search: a 512-byte record file plus, unless marker is
  // false, an empty ORB.SNG beside it.
  static void MakeUnit(const std::string& folder, const std::string& name, bool marker = true) {
    std::filesystem::create_directories(folder);
    std::string rec(512, '\0');
    // The name is stored with its length in front: for "Alfa" byte 30 is 4 and bytes 31 to 34 hold
    // the letters. A name must therefore fit a one-byte length and the rest of the record.
    rec[30] = char(name.size());
    rec.replace(31, name.size(), name);
    WriteFile(folder + "/ORB.$NS", rec);
    if (marker) WriteFile(folder + "/ORB.SNG", "");
  }
  TTempFolder programDir;
};

TEST_F(UnitSelectionTest, ListFileRoundTripsAndMarksTheCurrentUnit) {
  // The first name has blanks at both ends and sorts after the second, so trimming and sorting
  // both show in the result.
  std::vector<TUnitRow> units = {{"  Zemedelske druzstvo  ", "/data/ZD"}, {"Alfa s.r.o.", "/data/ALFA"}};
  const std::string text = UnitListText(units);
  // The unit line: the trimmed name with ";" padded to 36, the folder, ";".
  EXPECT_NE(text.find("\r\nAlfa s.r.o.;" + std::string(24, ' ') + "/data/ALFA;\r\n"), std::string::npos);
  // Nine characters are the seven of "[Konec]" and its line end, so nothing may follow the closing
  // mark.
  EXPECT_EQ(text.substr(text.size() - 9), "[Konec]\r\n");
  TUnitList list;
  ParseUnitList(text, "/data/ZD", list);
  // Two headings, the units sorted by name, two headings.
  ASSERT_EQ(list.rows.size(), 6u);
  // The headings are part of the written text and come back as rows, which is why the first unit
  // has index 2.
  EXPECT_TRUE(list.rows[0].heading && list.rows[1].heading && list.rows[4].heading && list.rows[5].heading);
  EXPECT_EQ(list.rows[2].name, "Alfa s.r.o.");
  EXPECT_EQ(list.rows[2].folder, "/data/ALFA");
  EXPECT_FALSE(list.rows[2].current);
  EXPECT_EQ(list.rows[3].name, "Zemedelske druzstvo");
  EXPECT_TRUE(list.rows[3].current);
  // Written again from what was read: the same text.
  EXPECT_EQ(UnitListText({list.rows[3], list.rows[2]}),
            UnitListText({{"Zemedelske druzstvo", "/data/ZD"}, {"Alfa s.r.o.", "/data/ALFA"}}));
}

// The text is written by hand, not by UnitListText, to reach lines that the writer would not
// produce.
TEST_F(UnitSelectionTest, ReadingFollowsTheLineRules) {
  std::string text = "junk\r\n[Zacatek]\r\nBeta;c:\\ucto;\r\n;C:\\PRAZDNE;\r\n-- moje @NADPIS\r\nAlfa;;C:\\UCTO ;\r\n";
  // With the four lines above, this makes 64 lines between the two marks, 14 more than the limit
  // checked below.
  for (int i = 0; i < 60; ++i) text += "Firma" + std::to_string(100 + i) + ";C:\\F" + std::to_string(i) + ";\r\n";
  text += "[Konec]\r\nPo konci;X;\r\n";
  TUnitList list;
  ParseUnitList(text, "C:\\UCTO", list);
  ASSERT_EQ(list.rows.size(), 50u);  // the rows beyond the 50th are not read
  // An empty name field moves the folder into the name; the user's heading
  // between units is sorted with them; several ";" count as one.
  auto find = [&](std::string_view name) -> const TUnitRow* {
    // Looks a row up by name, since sorting moves the rows away from their order in the text. The
    // pointer leads into list.rows and holds only while that vector is unchanged.
    for (const TUnitRow& r : list.rows)
      if (r.name == name) return &r;
    // Null means that no row has the name, so a caller asserts on the result before reading
    // through it.
    return nullptr;
  };
  const TUnitRow* empty = find("C:\\PRAZDNE");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->folder, "");
  ASSERT_NE(find("Alfa"), nullptr);
  // The blank before the last ";" is cut off. Without that the folder would differ from the
  // current one and the next check would fail.
  EXPECT_EQ(find("Alfa")->folder, "C:\\UCTO");
  EXPECT_TRUE(find("Alfa")->current);
  EXPECT_FALSE(find("Beta")->current);  // small letters are another folder
  // The heading is the third line between the marks, yet it comes first: "-" has a lower character
  // code than the letters that begin the unit names.
  EXPECT_EQ(list.rows[0].name, "-- moje @NADPIS");
  EXPECT_TRUE(list.rows[0].heading);
  EXPECT_EQ(list.rows[1].name, "Alfa");
}

TEST_F(UnitSelectionTest, SearchStaysInsideTheRootsAndNeedsBothFiles) {
  // The second folder is not passed as a root. A link inside the first one is the sole way from
  // there to the unit in it.
  TTempFolder root, outside;
  MakeUnit(root / "A", "Alfa");
  MakeUnit(root / "B/deeper", "Beta");
  MakeUnit(root / "NoMarker", "Gama", false);
  std::filesystem::create_directories(root / "Station");
  // Has a record and the ORB.SNG file, but the record's ending is $05 instead of $NS, so the
  // folder does not count as a unit.
  WriteFile(root / "Station/ORB.$05", std::string(512, '\0'));
  WriteFile(root / "Station/ORB.SNG", "");
  // Complete with both files; just the leading dot of the folder name keeps it out of the result.
  MakeUnit(root / ".hidden", "Skryta");
  MakeUnit(outside / "X", "Venku");
  // If the walk followed links, "Venku" would turn up among the names.
  std::filesystem::create_directory_symlink(outside.path(), root / "link");
  std::vector<TUnitRow> found = SearchUnitFolders({root.path()});
  std::vector<std::string> names;
  for (auto& r : found) names.push_back(common::TrimText(r.name));
  // The order in which a directory is read is not fixed, so the names are sorted before they are
  // compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Alfa", "Beta"}));
  // Found names come padded to 35 characters, hence the trimming above.
  EXPECT_EQ(found[0].name.size(), 35u);
}

TEST_F(UnitSelectionTest, AKeyDuringTheSearchLeavesTheFolderOfTheUnitJustFound) {
  TTempFolder root;
  MakeUnit(root.path(), "Koren");
  MakeUnit(root / "A", "Alfa");
  MakeUnit(root / "B", "Beta");
  int asked = 0;
  // Says yes to the first question and no to later ones, and counts them. The counter keeps
  // running over both searches.
  progress::Hooks().AskInterruptOnKey.Set([&] { return ++asked == 1; });
  std::vector<TUnitRow> found = SearchUnitFolders({root.path()});
  // The root is itself a unit and is examined before its subfolders, so the yes given there leaves
  // A and B unvisited.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(common::TrimText(found[0].name), "Koren");
  EXPECT_EQ(asked, 1);
  // Answered no: the walk goes on into the subfolders.
  found = SearchUnitFolders({root.path()});
  EXPECT_EQ(found.size(), 3u);
  // One question from the first search and three from the second, which met the root, A and B.
  EXPECT_EQ(asked, 4);
  // The hook refers to a local variable of this test and must not outlive it.
  progress::Hooks().AskInterruptOnKey.Reset();
}

TEST_F(UnitSelectionTest, RowTextOfTheFolderColumn) {
  TUnitRow row{"Alfa", "/data/ALFA"};
  row.current = true;
  // The name part in the first colour, then the second one, the folder in
  // the first again.
  EXPECT_EQ(UnitRowText(row, 10, true), "\x01 Alfa \xfb   \x02 \x01/data/ALFA");
  EXPECT_EQ(UnitRowText(row, 10, false), " Alfa \xfb    ");
}

TEST_F(UnitSelectionTest, MissingListIsBuiltFromTheConfiguredRoots) {
  TTempFolder root;
  MakeUnit(root / "A", "Alfa");
  // Keeps the search inside the temporary folder instead of walking the real disk.
  UnitSelectionSettings().SearchRoots = {root.path()};
  TUnitList list;
  ScriptAnswers({false});
  // A refusal must leave no list file behind, otherwise the second call would find a list and have
  // no reason to search.
  EXPECT_FALSE(ReadUnitList(false, list));  // search refused
  EXPECT_FALSE(Exists(programDir / "UZIVATEL.ORB"));
  ScriptAnswers({true});
  ASSERT_TRUE(ReadUnitList(false, list));
  EXPECT_TRUE(Exists(programDir / "UZIVATEL.ORB"));
  // Two headings, the one unit found, two headings; the unit is at index 2.
  ASSERT_EQ(list.rows.size(), 5u);
  EXPECT_EQ(list.rows[2].folder, root / "A");
}

// Starts with a real session open in oldUnit and replaces the steps of closing and opening a unit
// by hooks that write to calls. The order of that log is what the tests compare.
class UnitSwitchTest : public UnitSelectionTest {
 protected:
  void SetUp() override {
    UnitSelectionTest::SetUp();
    // Has to come before the session is opened, as the marker is made under the program directory.
    SetProgramDirectoryOverride(oldUnit.path());
    StartOptions().NetworkKind = nkMsNet;
    ASSERT_TRUE(OpenProgramSession());
    // Makes a hook that logs a fixed text. It keeps the bare pointer, so it must be given string
    // literals.
    auto note = [this](const char* what) { return [this, what] { calls.push_back(what); }; };
    CloseSessionFilesHook.Set(note("close session files"));
    SaveInstallationFilesHook.Set(note("save records"));
    StationFileOpenHook.Set([this] { return stationOpen; });
    // The folder is read when the hook runs, not when it is set, so the log shows which unit was
    // current at that step.
    LogoutStationHook.Set([this] { calls.push_back("logout " + FileNamePart(ProgramDirectory())); });
    // Closing and opening flip stationOpen, which the hook above reports back, so the switch sees
    // a station file that really changes state.
    CloseStationFileHook.Set([this] { stationOpen = false, calls.push_back("close station file"); });
    LoadInstallationFilesHook.Set([this] { calls.push_back("load records " + FileNamePart(ProgramDirectory())); });
    LoadGlobalRegisterSettingsHook.Set(note("load registry"));
    InitStationFileHook.Set([this] { stationOpen = true, calls.push_back("open station file"); });
    // The comma expression logs the call and then returns true, a login that succeeded.
    LoginStationHook.Set([this] { return calls.push_back("login " + FileNamePart(ProgramDirectory())), true; });
    OpenUserMenuFileHook.Set(note("open menu file"));
    OpenSelectionFileHook.Set(note("open selection file"));
  }
  // ORB_00.TMP is the marker of a copy running without a station number, as these tests do.
  std::string Marker(const TTempFolder& f) const { return f / "!_PROVOZ/ORB_00.TMP"; }
  TTempFolder oldUnit, newUnit;
  std::vector<std::string> calls;
  // True from the start: the old unit's station file counts as open, so there is something to log
  // out from and close.
  bool stationOpen = true;
};

TEST_F(UnitSwitchTest, SwitchClosesTheOldUnitAndOpensTheNewThroughTheGuard) {
  // The installation file the switch looks for in the new folder; without it the unit is refused
  // before anything is closed.
  WriteFile(newUnit / "ORB.&NS", std::string(3584, '\0'));
  ASSERT_TRUE(Exists(Marker(oldUnit)));
  ASSERT_TRUE(SwitchAccountingUnit(newUnit.path()));
  EXPECT_EQ(ProgramDirectory(), newUnit.path());
  EXPECT_FALSE(Exists(Marker(oldUnit)));
  EXPECT_TRUE(Exists(Marker(newUnit)));
  EXPECT_TRUE(SessionOpen());
  const std::string oldLeaf = FileNamePart(oldUnit.path()), newLeaf = FileNamePart(newUnit.path());
  // The leaf names show the turning point: logout still runs in the old folder, while loading the
  // records and login already run in the new one.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"close session files", "save records", "logout " + oldLeaf, "close station file",
                                      "load records " + newLeaf, "load registry", "open station file",
                                      "login " + newLeaf, "open menu file", "open selection file"}));
}

TEST_F(UnitSwitchTest, UnitWithoutThisStationsFilesIsRefusedAndNothingIsClosed) {
  WriteFile(newUnit / "ORB.&05", std::string(3584, '\0'));  // another station's record only
  EXPECT_FALSE(SwitchAccountingUnit(newUnit.path()));
  EXPECT_EQ(ProgramDirectory(), oldUnit.path());
  // An empty log proves that the check comes before the first closing step, so there is nothing to
  // undo.
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(Exists(Marker(oldUnit)));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Instalační soubor nebyl nalezen."), std::string::npos);
}

// A unit in a folder whose name the file names cannot carry is refused with
// the reason, not as a missing installation file, and nothing is closed.
TEST_F(UnitSwitchTest, UnitInAFolderWithASemicolonIsRefusedWithTheReason) {
  const std::string folder = newUnit / "firma;2026";
  std::filesystem::create_directories(folder);
  // The installation file is present, so the semicolon is the one thing left to refuse.
  WriteFile(folder + "/ORB.&NS", std::string(3584, '\0'));
  EXPECT_FALSE(SwitchAccountingUnit(folder));
  EXPECT_EQ(ProgramDirectory(), oldUnit.path());
  EXPECT_TRUE(calls.empty());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("obsahuje znak [;]"), std::string::npos) << warnings[0];
  EXPECT_EQ(warnings[0].find("nebyl nalezen"), std::string::npos) << warnings[0];
}

// Unlike the refusals above, this one comes after the old unit has been closed, so the switch has
// to open it again.
TEST_F(UnitSwitchTest, GuardRefusalOfTheNewUnitKeepsTheOldOne) {
  WriteFile(newUnit / "ORB.&NS", std::string(3584, '\0'));
  std::filesystem::create_directories(newUnit / "!_PROVOZ");
  recfile::TEngineFile backup;
  // The handle in backup stays open until the end of the test; that is what makes the marker count
  // as a running backup and not as a leftover.
  ASSERT_EQ(TakeMarker(newUnit.path() + "\\!_PROVOZ\\ZALOHA.TMP", backup), 0);  // a backup runs there
  EXPECT_FALSE(SwitchAccountingUnit(newUnit.path()));
  EXPECT_EQ(ProgramDirectory(), oldUnit.path());
  EXPECT_TRUE(Exists(Marker(oldUnit)));
  EXPECT_TRUE(SessionOpen());
  EXPECT_FALSE(Exists(Marker(newUnit)));
  const std::string oldLeaf = FileNamePart(oldUnit.path());
  EXPECT_EQ(calls.back(), "open selection file");
  // The log started empty after SetUp had opened the session, so a login to the old folder can
  // only come from reopening it.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "login " + oldLeaf), calls.end());
  ReleaseMarker(backup);
}

}  // namespace
}  // namespace orb::shell::test

namespace orb::shell::test {
namespace {

TEST_F(UnitSwitchTest, CommandShowsTheFullFolderBeforeItSwitches) {
  WriteFile(newUnit / "ORB.&NS", std::string(3584, '\0'));
  // The folder has to exist, or "sub/.." could not be resolved on disk.
  std::filesystem::create_directories(newUnit / "sub");
  // The list names the unit by a path with "..": the question shows where it leads.
  const std::string listed = newUnit.path() + "/sub/..";
  WriteFile(programDir / "UZIVATEL.ORB", UnitListText({{"Nova", listed}}));
  std::vector<std::string> questions;
  // One answer is taken for each question, so the list must be as long as the number of questions
  // asked.
  std::vector<bool> answers = {false, true};
  QuestionHook.Set([&](std::string_view q) {
    // The program's texts are in the Kamenicky encoding; converted to UTF-8 they can be compared
    // with the literals here.
    questions.push_back(KamenickyToUtf8(q));
    bool a = answers.front();
    answers.erase(answers.begin());
    return a;
  });
  // Stands in for the user and picks the last row that is not a heading, here the sole unit. The
  // index counts from 0.
  UnitListDialogHook.Set([](TUnitList& list, int& chosen) {
    for (size_t i = 0; i < list.rows.size(); ++i)
      if (!list.rows[i].heading) chosen = int(i);
    return udChosen;
  });
  // After No the list is offered again and the same unit is picked, so one call asks twice before
  // it switches.
  EXPECT_TRUE(SelectAccountingUnit());  // No, then Yes
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_NE(questions[0].find("Adresář : \x02" + std::filesystem::canonical(newUnit.path()).string() + "\x02"),
            std::string::npos)
      << questions[0];
  EXPECT_NE(questions[0].find("\x03Nova\x03"), std::string::npos);
  EXPECT_EQ(calls.front(), "close session files");
}

// Command 777 through the dispatcher: after a switch the new unit's text
// mode and main screen come before the report, which names the new unit;
// then its remembered command becomes the menu position.
TEST_F(UnitSwitchTest, CommandShowsTheNewUnitsScreenReportsItAndGoesToItsRememberedCommand) {
  ui::testing::THeadlessScreen screen;
  // An empty hook in place of the one for screen changes, so that a new text mode does not touch
  // the screen's size.
  THookScope<void()> keepSize(ui::ScreenReinitHook, [] {});
  WriteFile(newUnit / "ORB.&NS", std::string(3584, '\0'));
  WriteFile(programDir / "UZIVATEL.ORB", UnitListText({{"Nova", newUnit.path()}}));
  UnitListDialogHook.Set([](TUnitList& list, int& chosen) {
    for (size_t i = 0; i < list.rows.size(); ++i)
      if (!list.rows[i].heading) chosen = int(i);
    return udChosen;
  });
  ScriptAnswers({true});
  // Replaces the fixture's hook and plays the new unit's records: text mode 2, remembered command
  // 541, and a name with blanks around it that the report must show trimmed.
  LoadInstallationFilesHook.Set([this] {
    calls.push_back("load records");
    InstallationRecord().InsVideoMode = 2;
    InstallationRecord().InsAktualniPoziceMenu = 541;
    UserRecord().Nazev1 = "  Nová firma s.r.o. "_kam;
  });
  RedrawMainMenuHook.Set([this] { calls.push_back("redraw menu"); });
  // Logs the mode in force at the call, so "mode 2" proves that the mode was set before the screen
  // was drawn.
  RefreshMainMenuHook.Set([this] { calls.push_back("main screen in mode " + std::to_string(ui::CurrentTextMode())); });
  ReportHook.Set([this](std::string_view t) { calls.push_back("report " + KamenickyToUtf8(t)); });
  MainMenuPositionHook.Set([this](uint16_t c) { calls.push_back("position " + std::to_string(c)); });
  RegisterUnitSelection();

  // False comes back after a switch and also after Esc further down, so the result does not tell
  // whether the unit changed.
  EXPECT_FALSE(CommandDispatcher(777));
  // Back to the starting mode, which the Esc part below sees as mode 1.
  ui::ResetTextModes();
  ASSERT_GE(calls.size(), 5u);
  EXPECT_EQ(calls.front(), "redraw menu");
  const auto opened = std::find(calls.begin(), calls.end(), "open selection file");
  // Must hold before the next line steps past the found entry.
  ASSERT_NE(opened, calls.end());
  const std::vector<std::string> after(opened + 1, calls.end());
  const std::string report = "report " + KamenickyToUtf8(BoxedLineHook("Změna účetní jednotky"_kam)) +
                             "Aktuální účetní jednotka : ~\x01Nová firma s.r.o.";
  // The last line is the dispatcher's refresh after every command.
  EXPECT_EQ(after,
            (std::vector<std::string>{"main screen in mode 2", report, "position 541", "main screen in mode 2"}));

  // Esc in the list: no report, no new position.
  calls.clear();
  UnitListDialogHook.Set([](TUnitList&, int&) { return udEscape; });
  EXPECT_FALSE(CommandDispatcher(777));
  // What remains is the redrawing before the list and the dispatcher's own refresh.
  EXPECT_EQ(calls, (std::vector<std::string>{"redraw menu", "main screen in mode 1"}));
  ResetDispatcher();
  ClearModuleEntries();
}
}  // namespace
}  // namespace orb::shell::test

namespace orb::shell::test {
namespace {

// Runs the dialog that UnitListDialogHook holds by default, on an 80 by 25 console kept in memory,
// with keys from a script.
class UnitDialogTest : public UnitSelectionTest {
 protected:
  void SetUp() override {
    UnitSelectionTest::SetUp();
    // The platform gets a pointer to the member, so TearDown must detach it before the fixture is
    // destroyed.
    platform::InitConsole(&console, 80, 25);
    ui::ResetWindows();
    ui::ResetKeyTables();
    ui::BindPickListKeys();
  }
  void TearDown() override {
    // The reader captures this fixture and has to go before it does.
    ui::SetPickKeyReader(nullptr);
    ui::ResetKeyTables();
    ui::ResetWindows();
    platform::ResetConsole();
    UnitSelectionTest::TearDown();
  }
  // The kit copies the reader for every list, so the position is kept here.
  void Script(std::vector<uint16_t> keys) {
    // Replaces the keys and starts again from the first, so a test can call this before each
    // dialog.
    script = std::move(keys);
    next = 0;
    ui::SetPickKeyReader([this]() -> uint16_t {
      // A dialog that still waits when the keys are used up ends with a halt instead of hanging
      // the test.
      if (next >= script.size()) throw ProgramHalt{platform::kKeyScriptRanOut};
      return script[next++];
    });
  }
  platform::THeadlessConsole console{80, 25};
  std::vector<uint16_t> script;
  size_t next = 0;
};

TEST_F(UnitDialogTest, EnterOnTheCurrentUnitWarnsAndF10SwitchesTheFolderColumn) {
  TUnitList list;
  ParseUnitList(UnitListText({{"Alfa", "/u/alfa"}, {"Beta", "/u/beta"}}), "/u/alfa", list);
  ASSERT_TRUE(list.rows[2].current);
  // The cursor starts on the first row that can be chosen (Alfa, current).
  list.cursor = 3;
  Script({platform::kKeyEnter, platform::kKeyDown, platform::kKeyEnter});
  int chosen = -1;
  EXPECT_EQ(UnitListDialogHook(list, chosen), udChosen);
  // The chosen index counts from 0, so 3 is rows[3], Beta. The first Enter, on the current unit,
  // only gave the warning and left the list open.
  EXPECT_EQ(chosen, 3);
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Vybraná účetní jednotka je už nastavena jako aktuální."), std::string::npos);
  // The state of the folder column is kept in ImportFileMode of the installation record, so it
  // outlasts a single dialog.
  const uint8_t before = InstallationRecord().ImportFileMode;
  Script({platform::KeyF(10)});
  EXPECT_EQ(UnitListDialogHook(list, chosen), udColumn);
  EXPECT_NE(InstallationRecord().ImportFileMode, before);
  Script({platform::kKeyEsc});
  EXPECT_EQ(UnitListDialogHook(list, chosen), udEscape);
}

}  // namespace
}  // namespace orb::shell::test

#include <sys/stat.h>

#include "platform/console_glyphs.h"
#include "platform/scratch_folder.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_editor.h"
#include "ui/kit/programs.h"

namespace orb::shell::test {
namespace {

// Adds a list file on disk that matches the parsed list, for the tests in which F4 hands that file
// to an editor.
class UnitListEditTest : public UnitDialogTest {
 protected:
  void SetUp() override {
    UnitDialogTest::SetUp();
    ui::ResetColorSets();
    ui::ResetProgramsState();
    listText = UnitListText({{"Alfa", "/u/alfa"}, {"Beta", "/u/beta"}});
    WriteFile(programDir / "UZIVATEL.ORB", listText);
    ParseUnitList(listText, "/u/alfa", list);
    list.cursor = 3;
  }
  void TearDown() override {
    // A test's reader may refer to its local variables, which are gone by now; the editor path
    // lives in a shared record and would carry over to later tests.
    ui::SetMemoKeyReader(nullptr);
    InstallationRecord().PathExterniEditor = "";
    UnitDialogTest::TearDown();
  }
  // Rows count from 1. The 80 cells become UTF-8, where a frame character takes several bytes, so
  // positions in the result are not screen columns.
  std::string Row(int row) {
    return platform::CellBytesToUtf8(platform::gsKamenicky, platform::ReadScreenText(1, row, 80));
  }
  std::string listText;
  TUnitList list;
};

TEST_F(UnitListEditTest, F4WithoutAnOutsideEditorEditsTheListOverTheWholeScreen) {
  // The editor's first look at the screen, then its keys: to the end of the
  // text, up onto "[Konec]", a new unit line typed in front of it, F2.
  std::vector<std::string> shown;
  // The first call comes when the editor has drawn itself and wants a key, the moment to copy the
  // screen. Keys then come from the console queue.
  ui::SetMemoKeyReader([&] {
    if (shown.empty())
      for (int r = 1; r <= 25; ++r) shown.push_back(Row(r));
    return platform::ReadKeyWord();
  });
  // Two sources of keys are in play: this queue feeds the editor, while Script feeds the list that
  // opens it.
  console.Key(platform::kKeyCtrlPgDn).Key(platform::kKeyUp).Type("Gama;/u/gama;").Key(platform::kKeyEnter);
  console.Key(platform::KeyF(2));
  Script({platform::KeyF(4)});
  int chosen = -1;
  EXPECT_EQ(UnitListDialogHook(list, chosen), udEdited);
  // Nothing may be left over: the editor took the whole queue and ended on F2.
  EXPECT_EQ(console.Pending(), 0u);
  ASSERT_EQ(shown.size(), 25u);
  // Below the status line: the frame titled with the file, its first lines.
  EXPECT_NE(shown[1].find("UZIVATEL.ORB"), std::string::npos) << shown[1];
  // Searching backwards from position 0 matches just at the start of the row. Index 2 is screen
  // row 3.
  EXPECT_EQ(shown[2].rfind("║═══", 0), 0u) << shown[2];
  EXPECT_NE(shown[3].find("Soubor předpisu pro výběr účetní jednotky"), std::string::npos) << shown[3];
  EXPECT_NE(shown[23].find("Uložit"), std::string::npos) << shown[23];
  // The list read again holds the new unit.
  const std::string text = ReadFile(programDir / "UZIVATEL.ORB");
  EXPECT_NE(text.find("\r\nGama;/u/gama;\r\n[Konec]\r\n"), std::string::npos);
  TUnitList again;
  ParseUnitList(text, "/u/alfa", again);
  // Three units and the four headings.
  ASSERT_EQ(again.rows.size(), 7u);
  EXPECT_TRUE(std::any_of(again.rows.begin(), again.rows.end(),
                          [](const TUnitRow& r) { return r.name == "Gama" && r.folder == "/u/gama"; }));
  EXPECT_FALSE(Exists(programDir / "UZIVATEL.ORB.new"));

  // Esc leaves the file as it was.
  console.Type("zmeneno").Key(platform::kKeyEsc);
  Script({platform::KeyF(4)});
  // The result is the same as after saving, so the caller cannot tell from it whether the file
  // changed.
  EXPECT_EQ(UnitListDialogHook(list, chosen), udEdited);
  EXPECT_EQ(ReadFile(programDir / "UZIVATEL.ORB"), text);
}

TEST_F(UnitListEditTest, F4RunsTheOutsideEditorWithTheListFileAsItsOneArgument) {
  // The program folder's name holds a blank, a semicolon and a quote: the
  // name still reaches the editor as one argument.
  const std::string odd = programDir / "data a;b 'c";
  std::filesystem::create_directories(odd);
  UnitSelectionSettings().ProgramFileFolder = odd;
  WriteFile(odd + "/UZIVATEL.ORB", listText);
  // The setting holds at most 30 characters: a short folder of its own under
  // /tmp, as the temporary folder's name may be longer.
  const orb::testing::TScratchFolder shortFolder;
  const std::string script = shortFolder / "e";
  ASSERT_LE(script.size(), 30u);
  const std::string out = programDir / "args.txt";
  // The script writes the number of arguments and then the first one. Its output path lies outside
  // the odd folder, whose quote would end the quoted string in the shell text.
  WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" > '" + out + "'\nprintf '%s' \"$1\" >> '" + out + "'\n");
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);
  InstallationRecord().PathExterniEditor = script;
  Script({platform::KeyF(4)});
  int chosen = -1;
  EXPECT_EQ(UnitListDialogHook(list, chosen), udEdited);
  EXPECT_EQ(ReadFile(out), "1\n" + odd + "/UZIVATEL.ORB");
  EXPECT_TRUE(reports.empty());

  // An editor that ends with an error is reported with its end code; one
  // that cannot be started is reported too.
  WriteFile(script, "#!/bin/sh\nexit 3\n");
  Script({platform::KeyF(4)});
  EXPECT_EQ(UnitListDialogHook(list, chosen), udEdited);
  ASSERT_EQ(reports.size(), 1u);
  // The literal is split because "\x103" would be read as one hex escape; the end code 3 stands
  // between the bytes \x10 and \x11.
  EXPECT_NE(reports[0].find("Program ukoncen chybou [\x10"
                            "3\x11]"),
            std::string::npos)
      << reports[0];
  InstallationRecord().PathExterniEditor = programDir / "x";
  Script({platform::KeyF(4)});
  EXPECT_EQ(UnitListDialogHook(list, chosen), udEdited);
  // A failed start arrives as a warning, whereas the end code above arrived as a report.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Externí editor nelze spustit"), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace orb::shell::test
