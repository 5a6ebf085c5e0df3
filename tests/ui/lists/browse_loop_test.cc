// The browse and edit loop over a real table through the headless console:
// new records, edits, select mode, the two form modes (below the list and
// as a dialog), the module's per-call hooks, the access levels and the
// remembered places.
#include "ui/lists/browse_loop.h"

#include <gtest/gtest.h>

#include "ui/lists/browse_module_fixture.h"
#include "ui/lists/browse_commands.h"
#include "recfile/header_check.h"
#include "recfile/rebuild.h"

namespace orb::ui::testing {
namespace {

class BrowseLoopTest : public BrowseModuleTest {
 protected:
  void SetUp() override {
    BrowseModuleTest::SetUp();
    ResetBrowseLoop();
    ResetBrowseCommands();
    ASSERT_TRUE(SetBrowseKeyCommands());
    OpenSelectionFile();
  }
  void TearDown() override {
    ResetBrowseLoop();
    ResetBrowseCommands();
    BrowseModuleTest::TearDown();
  }
  void AddPartners(std::initializer_list<std::pair<const char*, const char*>> ps) {
    for (const auto& p : ps) Add(t, Partner(p.first, p.second));
    // The list starts at the first record.
    t->CurrentRecord = 0;
    t->CurrentKeyText.clear();
    t->WindowRow = 1;
  }
  bool Run(bool selectMode = false, const TSearchFormProc& searchForm = nullptr,
           const TSearchKeyProc& searchKey = nullptr, const TCurrentRecordProc& currentRecord = nullptr,
           const TBrowseFrameProc& frame = nullptr) {
    return BrowseLoop(
        t, selectMode, formProc, 1, 2, 80, 23, "Partneři"_kam,
        [](TBrowseRow& row, int, uint8_t* buffer, uint16_t) {
          const char* c = reinterpret_cast<const char*>(buffer);
          row.text = std::string(c + 4, 8) + " " + std::string(c + 12, 20);
        },
        [this](TBrowseRow& row, int index, int rowNumber, int firstRow, bool isCurrent, int16_t& offset) {
          DrawBrowseRow(t, "", row, index, rowNumber, firstRow, isCurrent, offset);
        },
        currentRecord, frame, searchForm, searchKey, nullptr, newRecord, nullptr, Img(saved), Img(record));
  }

 public:
  // A key the list reads: after a form the list flushes type-ahead, so each
  // of its keys comes after pauses of the user (one for each flush around it).
  BrowseLoopTest& L(uint16_t key) {
    Keys().Pause(1).Pause(1).Key(key).Pause(1);
    return *this;
  }

 protected:
  bool ScreenHas(std::string_view utf8) {
    for (int r = 1; r <= ScreenRows(); ++r)
      if (ScreenRow(r).find(utf8) != std::string::npos) return true;
    return false;
  }
};

TEST_F(BrowseLoopTest, EmptyTableOffersNewRecordsAndF3AddsTheNextOne) {
  t->WindowHeight = 6;  // the form's rows below the list
  ScriptAnswers({true});
  Keys().Type("P001").Key(kKeyEnter).Type("Kovo").Key(KeyF(2));        // first record, saved
  Keys().Type("P002").Key(kKeyEnter).Type("Řezník"_kam).Key(KeyF(2));  // the list's F3: the next one
  Keys().Key(kKeyEsc);                                                 // a third new record left unchanged
  L(kKeyEsc);                                                          // the list
  EXPECT_TRUE(Run());
  EXPECT_EQ(FindName("P001"), "P001|Kovo");
  EXPECT_EQ(FindName("P002"), "P002|" + std::string("Řezník"_kam));
  ASSERT_EQ(AskedQuestions().size(), 1u);
  EXPECT_NE(AskedQuestions()[0].find(std::string("Chcete pořizovat nové záznamy?"_kam)), std::string::npos);
  EXPECT_EQ(Keys().Pending(), 0u);
  EXPECT_EQ(t->BrowseWindow, nullptr);
  EXPECT_EQ(t->FormWindow, nullptr);
  EXPECT_EQ(t->Form, nullptr);
  EXPECT_FALSE(BrowseLoopState.InBrowseLoop);
}

// Records another station added while the list waits: its refresh (Ctrl+X,
// the key the idle loop gives the list when the table changed elsewhere)
// shows them, and the frame's count of records follows.
TEST_F(BrowseLoopTest, ARefreshedListCountsTheRecordsAddedElsewhere) {
  AddPartners({{"P001", "Alfa"}});
  std::string before, after;
  Keys().Pause(1).Call([&] {
    before = ScreenRow(ScreenRows() - 2);
    Add(t, Partner("P002", "Beta"));
  });
  Keys().Key(0x2D18).Pause(1).Call([&] { after = ScreenRow(ScreenRows() - 2); }).Key(kKeyEsc);
  EXPECT_TRUE(Run(false, nullptr, nullptr, nullptr, [](TRecordFile* table) { DrawBrowseFrameInfo(table, "", false); }));
  EXPECT_NE(before.find("[1]"), std::string::npos) << before;
  EXPECT_NE(after.find("[2]"), std::string::npos) << after;
}

TEST_F(BrowseLoopTest, SelectModeEnterChoosesTheRecordUnderTheCursor) {
  AddPartners({{"P001", "Alfa"}, {"P002", "Beta"}, {"P003", "Gama"}});
  Keys().Key(kKeyDown).Key(kKeyEnter);
  EXPECT_FALSE(Run(true));
  EXPECT_EQ(TrimRight(std::string(record.data() + 4, 8)), "P002");
  EXPECT_EQ(t->CurrentRecord, 2);
  EXPECT_EQ(TrimRight(t->CurrentKeyText), "P002");

  Keys().Key(kKeyEsc);
  EXPECT_TRUE(Run(true)) << "Esc chooses nothing";
}

TEST_F(BrowseLoopTest, F4EditsTheCurrentRecordAndTheListShowsIt) {
  t->WindowHeight = 6;
  AddPartners({{"P001", "Alfa"}, {"P002", "Beta"}});
  bool listShown = false;
  L(kKeyDown).L(KeyF(4));
  Keys().Key(kKeyEnter).Type("Brno").Key(KeyF(2));
  L(kKeyEsc);
  BrowseCommandHook.Set([&](TRecordFile*) {
    listShown = listShown || ScreenHas("P002     Beta");
    return true;
  });
  EXPECT_TRUE(Run());
  EXPECT_TRUE(listShown);
  EXPECT_EQ(Stored(2), "P002|Brno");
  EXPECT_EQ(Stored(1), "P001|Alfa");
}

TEST_F(BrowseLoopTest, ModuleHooksApplyToOneCallOnly) {
  AddPartners({{"P001", "Alfa"}});
  int seen = 0, hints = 0, filters = 0;
  BrowseCommandHook.Set([&](TRecordFile* table) {
    // Refuses every command until the third, then ends the list itself.
    if (++seen < 3) {
      table->BrowseCommand = 0;
      return false;
    }
    table->BrowseCommand = 4;
    return true;
  });
  BrowseHintHook.Set([&](TRecordFile*, bool) { ++hints; });
  BrowseFilterHook.Set([&](TRecordFile*) { return ++filters, true; });
  Keys().Key(KeyF(3)).Key(KeyF(8)).Key(KeyF(4));
  EXPECT_TRUE(Run());
  EXPECT_EQ(seen, 3);
  EXPECT_EQ(hints, 1) << "the refused commands browse again without a new pass";
  EXPECT_EQ(filters, 3);
  EXPECT_TRUE(BrowseCommandHook.IsDefault());
  EXPECT_TRUE(BrowseHintHook.IsDefault());
  EXPECT_TRUE(BrowseFilterHook.IsDefault());
  EXPECT_EQ(UsedRecordCount(t), 1) << "the module took F3 and F8";

  // The next call runs with the defaults.
  Keys().Key(kKeyEsc);
  EXPECT_TRUE(Run());
  EXPECT_EQ(seen, 3);
}

TEST_F(BrowseLoopTest, ACommandTheHookTookIsNotPerformedAgain) {
  // A module that takes F3 and F5 itself and leaves the command byte as it
  // was: the list reads the next key, and no command comes twice. F6 it
  // turns into Esc, left in the byte: that one the browse performs.
  AddPartners({{"P001", "Alfa"}});
  std::vector<int> seen;
  BrowseCommandHook.Set([&](TRecordFile* table) {
    seen.push_back(table->BrowseCommand);
    if (table->BrowseCommand == 4 || seen.size() > 8) {  // more: a loop that reads no key
      table->BrowseCommand = 4;
      return true;
    }
    if (table->BrowseCommand == 38) table->BrowseCommand = 4;
    return false;
  });
  Keys().Key(KeyF(3)).Key(KeyF(5)).Key(KeyF(6));
  EXPECT_TRUE(Run());
  EXPECT_EQ(seen, (std::vector<int>{35, 37, 38, 4}));
  EXPECT_EQ(Keys().Pending(), 0u);
  EXPECT_EQ(UsedRecordCount(t), 1) << "the loop made no record the module took";
}

TEST_F(BrowseLoopTest, AccessLevelsAllowAndRefuseTheListCommands) {
  // 255: refused at the start, no window.
  AddPartners({{"P001", "Alfa"}, {"P002", "Beta"}});
  SetLevel(kAccessDenied);
  EXPECT_TRUE(Run());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(std::string("Přístup zakázán !"_kam)), std::string::npos);
  EXPECT_EQ(WindowCount(), 0);

  struct Case {
    uint8_t level;
    bool mayAdd, mayDelete;
  };
  const Case cases[] = {{0, true, true}, {1, true, false}, {2, false, false}, {3, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.level));
    SetLevel(c.level);
    reports.clear();
    const int32_t before = UsedRecordCount(t);
    // F3 and Esc in the form (unchanged), then F8 on the current record.
    L(KeyF(3));
    if (c.mayAdd) Keys().Key(kKeyEsc);
    L(KeyF(8)).L(kKeyEsc);
    if (c.mayDelete) ScriptAnswers({true});
    EXPECT_TRUE(Run());
    EXPECT_EQ(UsedRecordCount(t), c.mayDelete ? before - 1 : before);
    EXPECT_EQ(reports.size(), size_t(!c.mayAdd) + size_t(!c.mayDelete));
    EXPECT_EQ(Keys().Pending(), 0u);
  }
}

TEST_F(BrowseLoopTest, ReadOnlyUserOnAnEmptyTableIsToldAndTheListCloses) {
  SetLevel(kAccessReadOnly);
  EXPECT_TRUE(Run());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find(std::string("Nový záznam"_kam)), std::string::npos);
  EXPECT_TRUE(AskedQuestions().empty()) << "no offer of new records or import";
}

TEST_F(BrowseLoopTest, DeletingTheLastRecordEndsTheLoop) {
  AddPartners({{"P001", "Alfa"}});
  ScriptAnswers({true});
  Keys().Key(KeyF(8));
  EXPECT_TRUE(Run());
  EXPECT_EQ(UsedRecordCount(t), 0);
  EXPECT_EQ(Keys().Pending(), 0u);
}

TEST_F(BrowseLoopTest, InitialCommandOpensTheFormAtOnce) {
  t->WindowHeight = 6;
  AddPartners({{"P001", "Alfa"}});
  BrowseLoopState.BrowseInitialCommand = 35;
  Keys().Type("P009").Key(KeyF(2)).Key(kKeyEsc);
  L(kKeyEsc);
  EXPECT_TRUE(Run());
  EXPECT_EQ(FindName("P009"), "P009|");
  EXPECT_EQ(BrowseLoopState.BrowseInitialCommand, 0);
}

// A menu procedure that asks for a further list command (the partner
// analysis asks for the print of its results) has it performed next.
TEST_F(BrowseLoopTest, CommandLeftByAMenuProcedureIsPerformedNext) {
  t->WindowHeight = 6;
  AddPartners({{"P001", "Alfa"}});
  static int calls;
  calls = 0;
  t->Procedure50 = [](TRecordFile* table) {
    ++calls;
    table->BrowseCommand = 35;
  };
  BrowseLoopState.BrowseInitialCommand = 50;
  Keys().Type("P009").Key(KeyF(2)).Key(kKeyEsc);
  L(kKeyEsc);
  EXPECT_TRUE(Run());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(FindName("P009"), "P009|");
  EXPECT_EQ(BrowseLoopState.BrowseInitialCommand, 0);
}

// The rebuild chosen from the function menu reports how long it took; a
// rebuild that something else starts does not.
TEST_F(BrowseLoopTest, TheMenusRebuildReportsItsDuration) {
  AddPartners({{"P001", "Alfa"}, {"P002", "Beta"}});
  char hotKey = 0;
  for (const TBrowseMenuItem& item : BrowseFunctionMenuItems(t))
    if (item.command == 32) hotKey = item.text[0];
  ASSERT_NE(hotKey, 0);
  bool shownDuring = false;
  RebuildOpenTableHook.Set([&](TRecordFile* table) {
    shownDuring = recfile::RebuildState.ShowRebuildTime;
    return recfile::RebuildOpenTable(table);
  });
  L(KeyF(10));
  Keys().Key(uint16_t(uint8_t(hotKey)));
  L(kKeyEsc);
  EXPECT_TRUE(Run());
  EXPECT_TRUE(shownDuring);
  EXPECT_FALSE(recfile::RebuildState.ShowRebuildTime);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].find(std::string("Doba trvání rekostrukce dat : "_kam)), 0u) << reports[0];
  EXPECT_EQ(UsedRecordCount(t), 2);
}

TEST_F(BrowseLoopTest, KeepModeMarksWithEnterAndMinusClearsThem) {
  AddPartners({{"P001", "Alfa"}, {"P002", "Beta"}, {"P003", "Gama"}});
  int32_t marksSeen = -1;
  Keys().Key(kKeyEnter).Key(kKeyEnter).Key(kKeyEsc);
  BrowseCommandHook.Set([&](TRecordFile* table) {
    if (table->BrowseCommand == 4) marksSeen = SelectedRecordCount(SelectionState.Selection);
    return true;
  });
  EXPECT_TRUE(Run());
  EXPECT_EQ(marksSeen, 2);
  EXPECT_TRUE(IsRecordMarked(SelectionState.Selection, 1));
  EXPECT_TRUE(IsRecordMarked(SelectionState.Selection, 2));
  // The next keep-mode list starts without marks; minus removes them.
  Keys().Key(kKeyEnter).Key(kKeyGreyMinus).Key(kKeyEsc);
  EXPECT_TRUE(Run());
  EXPECT_EQ(SelectedRecordCount(SelectionState.Selection), 0);
}

TEST_F(BrowseLoopTest, RecordUsedByAnotherStationIsNotEdited) {
  t->WindowHeight = 6;
  AddPartners({{"P001", "Alfa"}});
  RecordLayer.RecordInUseChecks = true;
  bool inUse = true;
  int marked = 0, released = 0;
  CheckRecordInUseHook.Set([&](TRecordFile*) { return inUse; });
  MarkRecordInUseHook.Set([&](TRecordFile*) { ++marked; });
  ReleaseRecordInUseHook.Set([&](TRecordFile*) { ++released; });
  L(KeyF(4));  // refused: the list again
  EXPECT_EQ(t->Form != nullptr, false);
  L(kKeyEsc);
  EXPECT_TRUE(Run());
  EXPECT_EQ(marked, 0);

  inUse = false;
  L(KeyF(4));
  Keys().Key(kKeyEsc);
  L(kKeyEsc);
  EXPECT_TRUE(Run());
  EXPECT_EQ(marked, 1);
  EXPECT_EQ(released, 1);
  RecordLayer.RecordInUseChecks = false;
}

TEST_F(BrowseLoopTest, TypedCharacterSearchesFromItAndTheListMovesToTheKey) {
  AddPartners({{"P001", "Alfa"}, {"P002", "Beta"}, {"P003", "Gama"}, {"P004", "Delta"}, {"P005", "Epsilon"}});
  std::string wanted;
  auto form = [&](TEntryScreen& s, TRecordFile*, bool fromMenu) {
    EXPECT_FALSE(fromMenu);
    AddStringField(s, "Kód"_kam, 1, 2, "", 1, 10, 8, 0, nullptr, wanted);
  };
  auto key = [&](std::string& k, int, TRecordFile*) { k = wanted; };
  Keys().Type("P").Type("004").Key(KeyF(2)).Key(kKeyEnter);
  EXPECT_FALSE(Run(true, form, key));
  EXPECT_EQ(wanted, "P004") << "the typed character starts the search text";
  EXPECT_EQ(TrimRight(std::string(record.data() + 4, 8)), "P004");

  // A key not found leaves the list where it was; without the procedures a
  // typed character does nothing (a beep).
  t->CurrentRecord = 2;
  t->CurrentKeyText = Partner("P002", "").substr(4, 8);
  Keys().Type("Z").Key(KeyF(2)).Key(kKeyEnter);
  EXPECT_FALSE(Run(true, form, key));
  EXPECT_EQ(TrimRight(std::string(record.data() + 4, 8)), "P002");
  Keys().Type("Q").Key(kKeyEsc);
  EXPECT_TRUE(Run(true));
  EXPECT_EQ(Keys().Pending(), 0u);
}

TEST_F(BrowseLoopTest, CopyStartsFromTheCurrentRecordAndReturnsToTheList) {
  t->WindowHeight = 6;
  AddPartners({{"P001", "Alfa"}});
  int newCalls = 0;
  newRecord = [&] {
    ++newCalls;
    ClearRecord();
  };
  L(KeyF(5));
  Keys().Key(kKeyEnd).Key(kKeyBackspace).Type("2").Key(KeyF(2));
  L(kKeyEsc);
  EXPECT_TRUE(Run());
  EXPECT_EQ(FindName("P002"), "P002|Alfa");
  EXPECT_EQ(newCalls, 1) << "only the loop's start fills a new record";
  EXPECT_TRUE(RecordFormState.ClearNewRecord);
  EXPECT_EQ(Keys().Pending(), 0u);
}

TEST_F(BrowseLoopTest, ImportNeedsTheRightToAddRecords) {
  AddPartners({{"P001", "Alfa"}});
  static int imports;
  imports = 0;
  t->Procedure48 = [](TRecordFile*) { ++imports; };
  int asked = 0;
  BrowseCommandHook.Set([&](TRecordFile* table) {
    // The menu's import item, once.
    if (asked++ == 0) table->BrowseCommand = 48;
    return true;
  });
  SetLevel(kAccessReadOnly);
  L(KeyF(7)).L(kKeyEsc);
  EXPECT_TRUE(Run());
  EXPECT_EQ(imports, 0);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Import dat"), std::string::npos);
  asked = 0;
  BrowseCommandHook.Set([&](TRecordFile* table) {
    if (asked++ == 0) table->BrowseCommand = 48;
    return true;
  });
  SetLevel(kAccessReadNew);
  L(KeyF(7)).L(kKeyEsc);
  EXPECT_TRUE(Run());
  EXPECT_EQ(imports, 1);
}

TEST_F(BrowseLoopTest, RememberedPlaceComesBackOnTheNextCall) {
  AddPartners({{"P001", "Alfa"}, {"P002", "Beta"}, {"P003", "Gama"}, {"P004", "Delta"}});
  UserEnvironmentFileHook.Set([this] { return Path("EA_00000"); });
  OpenStationDiskFile();
  t->KeepPlace = 1;
  Keys().Key(kKeyDown).Key(kKeyDown).Key(KeyF(7)).Key(kKeyEsc);
  EXPECT_TRUE(Run());
  EXPECT_EQ(t->CurrentRecord, 3);
  t->CurrentRecord = 1;
  t->CurrentKeyText.clear();
  t->WindowRow = 1;
  Keys().Key(kKeyEnter);
  EXPECT_FALSE(Run(true));
  EXPECT_EQ(TrimRight(std::string(record.data() + 4, 8)), "P003");
  CloseStationDiskFile();
}

TEST_F(BrowseLoopTest, AFormProcedureThatBuildsNothingAtTheStartGetsDialogs) {
  AddPartners({{"P001", "Alfa"}, {"P002", "Beta"}});
  std::vector<bool> calls;
  formProc = [&](TRecordFile* table, bool create) {
    calls.push_back(create);
    if (!create) BuildForm(table);
  };
  bool formLeft = true;
  BrowseCommandHook.Set([&](TRecordFile* table) {
    formLeft = formLeft && table->Form == nullptr && table->FormWindow == nullptr;
    return true;
  });
  // F4: the dialog saves on F2 and is gone; F3: one new record, and the
  // list does not start the next one.
  L(kKeyDown).L(KeyF(4));
  Keys().Key(kKeyEnter).Type("Brno").Key(KeyF(2));
  L(KeyF(3));
  Keys().Type("P003").Key(kKeyEnter).Type("Nový"_kam).Key(KeyF(2));
  L(kKeyEsc);
  EXPECT_TRUE(Run());
  EXPECT_EQ(Keys().Pending(), 0u);
  EXPECT_EQ(calls, (std::vector<bool>{true, false, false}));
  EXPECT_TRUE(formLeft) << "between edits no form stands on the screen";
  EXPECT_EQ(Stored(2), "P002|Brno");
  EXPECT_EQ(FindName("P003"), "P003|" + std::string("Nový"_kam));
  EXPECT_EQ(UsedRecordCount(t), 3);
}

TEST_F(BrowseLoopTest, MarkedRecordsAreEditedOneAfterTheOtherInDialogs) {
  AddPartners({{"P001", "Alfa"}, {"P002", "Beta"}, {"P003", "Gama"}});
  int dialogs = 0;
  formProc = [&](TRecordFile* table, bool create) {
    if (create) return;
    ++dialogs;
    BuildForm(table);
  };
  Keys().Key(kKeyEnter).Key(kKeyDown).Key(kKeyEnter).Key(KeyF(4));  // P001 and P003 marked
  Keys().Key(kKeyEnter).Type("Prvni").Key(KeyF(2));
  Keys().Pause(1).Key(kKeyEnter).Type("Treti").Key(KeyF(2));
  L(kKeyEsc);
  EXPECT_TRUE(Run());
  EXPECT_EQ(Keys().Pending(), 0u);
  EXPECT_EQ(dialogs, 2);
  EXPECT_EQ(Stored(1), "P001|Prvni");
  EXPECT_EQ(Stored(2), "P002|Beta");
  EXPECT_EQ(Stored(3), "P003|Treti");
}

TEST_F(BrowseLoopTest, AMarkedRecordTheModulePassesOverIsNotEditedAndTheWalkGoesOn) {
  AddPartners({{"P001", "Alfa"}, {"P002", "Beta"}, {"P003", "Gama"}});
  int dialogs = 0;
  formProc = [&](TRecordFile* table, bool create) {
    if (create) return;
    ++dialogs;
    BuildForm(table);
  };
  std::vector<std::string> asked;
  BrowseEditMarkedHook.Set([&](TRecordFile*) {
    asked.push_back(record.substr(4, 4));
    return asked.size() != 1;  // the first marked record is refused
  });
  Keys().Key(kKeyEnter).Key(kKeyDown).Key(kKeyEnter).Key(KeyF(4));  // P001 and P003 marked
  Keys().Key(kKeyEnter).Type("Treti").Key(KeyF(2));
  L(kKeyEsc);
  EXPECT_TRUE(Run());
  EXPECT_EQ(Keys().Pending(), 0u);
  EXPECT_EQ(asked, (std::vector<std::string>{"P001", "P003"}));
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(Stored(1), "P001|Alfa");
  EXPECT_EQ(Stored(3), "P003|Treti");
}

TEST_F(BrowseLoopTest, TheFormBelowTheListShowsTheRecordUnderTheCursor) {
  t->WindowHeight = 6;  // the list ends at row 17, the form takes rows 18 to 23
  AddPartners({{"P001", "Alfa"}, {"P002", "Beta"}, {"P003", "Gama"}});
  std::vector<std::string> formRows;
  auto read = BrowserState().BrowseReadKey;
  BrowserState().BrowseReadKey = [&, read] {
    formRows.push_back(ScreenRow(19) + "|" + ScreenRow(20));
    return read();
  };
  const TCurrentRecordProc show = [this](int32_t n) { ShowRecordInForm(t, Img(record), n); };
  Keys().Key(kKeyDown).Key(kKeyDown).Key(kKeyUp);
  L(KeyF(4));
  Keys().Key(kKeyEnter).Type("Brno").Key(KeyF(2));
  L(kKeyEsc);
  EXPECT_TRUE(Run(false, nullptr, nullptr, show));
  EXPECT_EQ(Keys().Pending(), 0u);
  EXPECT_EQ(Stored(2), "P002|Brno");
  // The list waited before each key: three moves, F4, and Esc after the save.
  ASSERT_EQ(formRows.size(), 5u);
  const char* expected[] = {"P001", "P002", "P003", "P002", "P002"};
  const char* names[] = {"Alfa", "Beta", "Gama", "Beta", "Brno"};
  for (size_t i = 0; i < formRows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(formRows[i].find(std::string("Kód     ") + expected[i]), std::string::npos) << formRows[i];
    EXPECT_NE(formRows[i].find(std::string("Název   ") + names[i]), std::string::npos) << formRows[i];
  }
}

TEST_F(BrowseLoopTest, ShowRecordInFormShowsOnlyALiveRecord) {
  AddPartners({{"P001", "Alfa"}, {"P002", "Beta"}});
  std::string victim = Partner("P001", "Alfa");
  ASSERT_TRUE(DeleteRecordWithKeys(t, Img(victim), 1));
  std::string image = Partner("P777", "Stale");
  // Without a form below a list nothing is read or drawn.
  ShowRecordInForm(t, Img(image), 2);
  EXPECT_EQ(image, Partner("P777", "Stale"));

  t->BrowseWindow = MakeWindow(1, 2, 80, 17, true, true, true, 0x1F, 0x1E, 0x1E, "");
  BuildForm(t);
  struct Case {
    int32_t number;
    const char* code;
  } cases[] = {{2, "P002"}, {1, ""} /* deleted */, {-1, ""} /* held by another station */, {0, ""}, {2, "P002"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    image = Partner("P777", "Stale");
    code = "X";
    ShowRecordInForm(t, Img(image), c.number);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(ScreenRow(19).find("P777"), std::string::npos);
    EXPECT_EQ(ScreenRow(19).find("Stale"), std::string::npos);
    EXPECT_TRUE(EngineStatus().ok) << "a failed read leaves no error for the browser";
  }
  CloseRecordFormWindow(t);
  TWindow* list = static_cast<TWindow*>(t->BrowseWindow);
  DisposeWindow(list);
  t->BrowseWindow = nullptr;
}

}  // namespace
}  // namespace orb::ui::testing
