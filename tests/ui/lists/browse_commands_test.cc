// Browse commands: the menu items, the after-browse handling, marks by the
// select filter, the filter key, searches by field, key ranges, the window
// size keys and the list printing.
#include "ui/lists/browse_commands.h"

#include <gtest/gtest.h>

#include "ui/lists/browse_module_fixture.h"
#include "common/report_hooks.h"
#include "recfile/open_close.h"

namespace orb::ui::testing {
using namespace orb::common;
namespace {

// The resets clear marks, filters, hooks and similar state that would otherwise carry over between
// tests. They run after the base fixture is up, with the selection file opened last, and on the
// way down they come before the base teardown.
class BrowseCommandsTest : public BrowseModuleTest {
 protected:
  void SetUp() override {
    BrowseModuleTest::SetUp();
    ResetBrowseCommands();
    ResetReportHooks();
    OpenSelectionFile();
  }
  void TearDown() override {
    ResetBrowseCommands();
    ResetReportHooks();
    BrowseModuleTest::TearDown();
  }
  // Fills the table with codes P001, P002 and so on, zero-padded so that their text order matches
  // the record numbers. Odd records are named "Lichy" and even ones "Sudy", which lets a filter on
  // the name pick a known half: with n = 5 it finds records 1, 3 and 5 or records 2 and 4.
  void AddN(int n) {
    for (int i = 1; i <= n; ++i) {
      char c[16];
      snprintf(c, sizeof c, "P%03d", i);
      Add(t, Partner(c, i % 2 ? "Lichy" : "Sudy"));
    }
  }
};

// Only the address counts: a table slot that is not null makes the matching menu item or import
// offer appear.
void Proc(TRecordFile*) {}

TEST_F(BrowseCommandsTest, MenuItemsAreNumberedWithoutGapsAndBlankRowsStay) {
  std::vector<TBrowseMenuItem> items = BrowseFunctionMenuItems(t);
  ASSERT_EQ(items.size(), 16u);
  EXPECT_EQ(items[0].text, std::string("1. Nápověda               <F1>"_kam));
  EXPECT_EQ(items[7].text, "8. Tisk                   <F9>");
  // The blank row has command 0 and uses up no number, so index 8 is blank, index 9 carries "9."
  // and index 10 goes on with "A.".
  EXPECT_EQ(items[8].command, 0) << "a blank row after the first group";
  EXPECT_EQ(items[9].text.substr(0, 3), "9. ");
  EXPECT_EQ(items[10].text.substr(0, 3), "A. ");
  EXPECT_EQ(items.back().command, 4);

  t->Procedure50 = Proc;
  t->Caption50 = "Saldo";
  t->Procedure48 = Proc;
  items = BrowseFunctionMenuItems(t);
  // Both procedures add a row. The one in slot 50 joins the first group at index 8 under its own
  // caption, which pushes the blank row and what follows it down by one.
  ASSERT_EQ(items.size(), 18u);
  EXPECT_EQ(items[8].text, "9. Saldo                 <F11>");
  EXPECT_EQ(items[8].command, 50);
  EXPECT_EQ(items[14].command, 48);
}

// A list that refuses new records and copies leaves them out of its menu as
// out of its hint line; the others keep their order and are numbered on.
TEST_F(BrowseCommandsTest, MenuLeavesOutTheCommandsTheListLeavesOut) {
  std::vector<TBrowseMenuItem> items;
  {
    // The exclusion lasts as long as this object, hence the inner block: the menu built after the
    // closing brace has its 16 rows again. It is also tied to the one table, as the call with
    // nullptr shows.
    const TBrowseMenuLeftOut scope(t, {35, 37});
    items = BrowseFunctionMenuItems(t);
    EXPECT_EQ(BrowseFunctionMenuItems(nullptr).size(), 16u) << "another table's menu is whole";
  }
  EXPECT_EQ(BrowseFunctionMenuItems(t).size(), 16u) << "whole again after the scope";
  ASSERT_EQ(items.size(), 14u);
  for (const TBrowseMenuItem& item : items) EXPECT_TRUE(item.command != 35 && item.command != 37) << item.text;
  EXPECT_EQ(items[2].text, "3. Oprava                 <F4>");
  EXPECT_EQ(items[3].text, std::string("4. Třídění                <F7>"_kam));
  // Two of the eight items in the first group are gone, so the blank row moves from index 8 to 6
  // and the next item is numbered 7.
  EXPECT_EQ(items[6].command, 0);
  EXPECT_EQ(items[7].text.substr(0, 3), "7. ");
  EXPECT_EQ(items.back().command, 4);
}

TEST_F(BrowseCommandsTest, MenuGivesTheChosenItemsCommandAndEscGivesNothing) {
  // The keys are queued before the call because the menu reads them while it runs. Two steps down
  // from the first item reach the third, whose command is 35.
  Keys().Key(kKeyDown).Key(kKeyDown).Key(kKeyEnter);
  EXPECT_EQ(BrowseFunctionMenu(t), 35);
  Keys().Key(kKeyEsc);
  EXPECT_EQ(BrowseFunctionMenu(t), 0);
  EXPECT_EQ(WindowCount(), 0);
}

TEST_F(BrowseCommandsTest, EmptyRangeDropsTheFilterOrTheKeyRangeBeforeOfferingNewRecords) {
  AddN(3);
  // A key range with nothing in it is cleared with a report.
  SetBrowseKeyRange(t, "X", "X");
  t->BrowseResult = 1;
  t->BrowseCommand = 0;
  HandleBrowseResult(t, nullptr);
  EXPECT_EQ(t->LowKey, "");
  EXPECT_EQ(t->HighKey, "\xFF");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Filtr byl vyřazen."_kam), std::string::npos);
  // The command stays 0: once the range is dropped the list can simply be shown again, so neither
  // a new record nor leaving is requested.
  EXPECT_EQ(t->BrowseCommand, 0);

  // A filtered browse is switched off.
  UseSelectionBrowseFilter([](TFileBlock*, int, int32_t, const std::string&) { return false; });
  HandleBrowseResult(t, nullptr);
  EXPECT_FALSE(IsSelectionBrowse());
  EXPECT_EQ(reports.size(), 2u);

  // The module's filter hook can skip the handling.
  SetBrowseKeyRange(t, "X", "X");
  // A hook that returns false ends the handling early, so the empty range set just above is still
  // in place afterwards.
  HandleBrowseResult(t, [](TRecordFile*) { return false; });
  EXPECT_EQ(t->LowKey, "X");
}

TEST_F(BrowseCommandsTest, EmptyTableOffersImportThenNewRecords) {
  struct Case {
    bool import;
    std::initializer_list<bool> answers;
    uint8_t command;
  };
  // Import is offered first, and only when slot 48 is filled; a yes gives command 48. A no leads
  // on to the question about new records, where yes gives 35 and no gives 4. Without an import
  // routine there is just that second question.
  const Case cases[] = {
      {true, {true}, 48},  {true, {false, true}, 35}, {true, {false, false}, 4},
      {false, {true}, 35}, {false, {false}, 4},
  };
  for (const Case& c : cases) {
    t->Procedure48 = c.import ? Proc : nullptr;
    ScriptAnswers(c.answers);
    t->BrowseResult = 1;
    HandleBrowseResult(t, nullptr);
    EXPECT_EQ(t->BrowseCommand, c.command);
    // No scripted answer may be left over, which proves that the expected number of questions was
    // really asked and not only that the final command is right.
    EXPECT_EQ(PendingAnswers(), 0u);
  }
  // Without the right to add records nothing is offered.
  SetLevel(kAccessReadOnly);
  t->Procedure48 = Proc;
  const size_t asked = AskedQuestions().size();
  HandleBrowseResult(t, nullptr);
  EXPECT_EQ(t->BrowseCommand, 4);
  EXPECT_EQ(AskedQuestions().size(), asked);
}

// Without a routine of its own the rebuild is the record layer's: the table
// is closed, rebuilt and opened again at its first record and key.
TEST_F(BrowseCommandsTest, EngineErrorRebuildsTheTableThroughTheRecordLayer) {
  AddN(3);
  t->CurrentRecord = 2;
  t->CurrentKey = 2;
  t->BrowseResult = 2;
  ScriptAnswers({true});
  HandleBrowseResult(t, nullptr);
  EXPECT_EQ(PendingAnswers(), 0u);
  EXPECT_NE(t->Block, nullptr);
  // The place set above, record 2 in key 2, is given up by the rebuild: the record goes back to 0
  // and the key to 1, while the three records survive.
  EXPECT_EQ(t->CurrentRecord, 0);
  EXPECT_EQ(t->CurrentKey, 1);
  EXPECT_EQ(recfile::UsedRecordCount(t), 3);
}

TEST_F(BrowseCommandsTest, EngineErrorOffersTheRebuildOnlyWithFullAccess) {
  AddN(1);
  int rebuilt = 0;
  // The hook stands in for the record layer's rebuild. The comma expression counts the call and
  // then returns true, which reports success.
  RebuildOpenTableHook.Set([&](TRecordFile*) { return ++rebuilt, true; });
  t->BrowseResult = 2;
  ScriptAnswers({true});
  HandleBrowseResult(t, nullptr);
  EXPECT_EQ(rebuilt, 1);
  EXPECT_NE(AskedQuestions().back().find("Zkusit rekonstrukci dat?"), std::string::npos);
  // The index file is named once, with one dot before its extension.
  EXPECT_NE(AskedQuestions().back().find(".IX"), std::string::npos) << AskedQuestions().back();
  EXPECT_EQ(AskedQuestions().back().find("..IX"), std::string::npos) << AskedQuestions().back();

  ScriptAnswers({false});
  // Refusing the rebuild does not return to the list: it ends the program, which a test sees as
  // the ProgramHalt exception.
  EXPECT_THROW(HandleBrowseResult(t, nullptr), ProgramHalt);

  // With less than full access there is no question. The user gets a warning and the list is left
  // with command 4, so the rebuild count stays at 1.
  SetLevel(kAccessReadNewEdit);
  t->BrowseCommand = 0;
  HandleBrowseResult(t, nullptr);
  EXPECT_EQ(rebuilt, 1);
  EXPECT_EQ(t->BrowseCommand, 4);
  EXPECT_FALSE(warnings.empty());
}

TEST_F(BrowseCommandsTest, PlusTogglesTheFilteredRecordsAndMinusClearsAll) {
  AddN(5);
  // The name starts at byte 12 of the record image, after the eight-byte code at byte 4. The test
  // matches records 1, 3 and 5, hence the three marks below.
  auto odd = [](const uint8_t* r) { return std::memcmp(r + 12, "Lichy", 5) == 0; };
  SelectRecordsByFilter(t, Img(record), odd);
  EXPECT_EQ(SelectedRecordCount(SelectionState.Selection), 3);
  EXPECT_TRUE(IsRecordMarked(SelectionState.Selection, 5));
  EXPECT_FALSE(IsRecordMarked(SelectionState.Selection, 2));
  // Each matching record is already marked, so this pass finds nothing new to mark. It takes the
  // marks off instead and reports that no suitable record was found.
  SelectRecordsByFilter(t, Img(record), odd);
  EXPECT_EQ(SelectedRecordCount(SelectionState.Selection), 0) << "the second plus removes its marks";
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find(std::string("Nenašel jsem vyhovující záznam."_kam)), std::string::npos);

  // A null filter accepts every record, so all five are marked.
  SelectRecordsByFilter(t, Img(record), nullptr);
  EXPECT_EQ(SelectedRecordCount(SelectionState.Selection), 5);
  ClearAllMarks(t);
  EXPECT_EQ(SelectedRecordCount(SelectionState.Selection), 0);

  // An interrupted pass leaves no marks.
  ProgressHooks.Interrupted.Set([] { return true; });
  SelectRecordsByFilter(t, Img(record), nullptr);
  EXPECT_EQ(SelectedRecordCount(SelectionState.Selection), 0);
}

TEST_F(BrowseCommandsTest, FilterKeyShowsTheMarkedRecordsAndBackAgain) {
  AddN(3);
  // With at least one record marked, the filter key switches straight to the marked records and
  // asks for no text, so no keys are queued here.
  ToggleRecordMark(t, 2, SelectionState.Selection);
  TBrowseMarkTest marked = [](TFileBlock*, int, int32_t n, const std::string&) { return n == 2; };
  ToggleBrowseFilter(t, marked);
  EXPECT_TRUE(IsSelectionBrowse());
  ToggleBrowseFilter(t, marked);
  EXPECT_FALSE(IsSelectionBrowse());
}

TEST_F(BrowseCommandsTest, FilterKeyWithoutMarksAsksForTheTextFilter) {
  AddN(3);
  TBrowseMarkTest marked = [](TFileBlock*, int, int32_t, const std::string&) { return true; };
  // Without a filter test of the table nothing happens.
  t->MarkTest = nullptr;
  ToggleBrowseFilter(t, marked);
  EXPECT_FALSE(IsSelectionBrowse());

  t->MarkTest = [](const uint8_t* r) {
    return std::string(reinterpret_cast<const char*>(r) + 12, 20).find("Sudy") != std::string::npos;
  };
  // Set beforehand so that the check below can show that switching on the text filter clears it.
  t->SelectionOnly = 1;
  Keys().Type("sudy").Key(kKeyEnter);
  ToggleBrowseFilter(t, marked);
  EXPECT_TRUE(IsSelectionBrowse());
  EXPECT_EQ(BrowseRowsState().TextFilterSearch, "SUDY") << "the search text in upper case";
  EXPECT_EQ(t->SelectionOnly, 0);
  // The table's test decides which records the filtered list shows.
  TBrowseMarkTest test = TableMarkTest(t);
  EXPECT_TRUE(test(t->Block, 1, 2, ""));
  EXPECT_FALSE(test(t->Block, 1, 1, ""));

  // Pressing the key on a filtered list only switches the filter off. The text is asked for again
  // at the next press, which is why the keys for it are queued after this call.
  ToggleBrowseFilter(t, marked);
  EXPECT_FALSE(IsSelectionBrowse());
  Keys().Type("x").Key(kKeyEsc);
  ToggleBrowseFilter(t, marked);
  EXPECT_FALSE(IsSelectionBrowse()) << "Esc leaves the list unfiltered";
  EXPECT_EQ(WindowCount(), 0);
}

TEST_F(BrowseCommandsTest, SearchByFieldAndKeyRanges) {
  AddN(4);
  // The search text matches as a prefix of the key. With true the search starts at the first
  // match, P001; with false it goes on from the current record and finds P002.
  EXPECT_TRUE(SearchByField(t, Img(record), "P00", 1, true));
  EXPECT_EQ(TrimRight(std::string(record.data() + 4, 8)), "P001");
  EXPECT_TRUE(SearchByField(t, Img(record), "P00", 1, false));
  EXPECT_EQ(TrimRight(std::string(record.data() + 4, 8)), "P002");
  EXPECT_FALSE(SearchByField(t, Img(record), "Q", 1, true));
  EXPECT_EQ(t->CurrentRecord, 2) << "a key not found leaves the list where it was";

  SetBrowseKeyAndRange(t, "Sudy", 2);
  EXPECT_EQ(t->CurrentKey, 2);
  EXPECT_EQ(t->LowKey, "Sudy");
  ClearBrowseKeyRange(t);
  // An empty low key and a high key of \xFF together span the whole index, so this pair stands for
  // no range.
  EXPECT_EQ(t->HighKey, "\xFF");
  EXPECT_EQ(MarkText(true), "X");
  EXPECT_EQ(MarkText(false), "");
  EXPECT_TRUE(IsBlankText("  \t "));
  EXPECT_FALSE(IsBlankText(" a "));
}

TEST_F(BrowseCommandsTest, WindowSizeKeysMoveTheRowBetweenListAndForm) {
  TWindow* list = MakeWindow(1, 2, 80, 17, true, true, true, 0x1F, 0x1E, 0x1E, "");
  BuildForm(t);
  DisplayWindow(list);
  t->BrowseWindow = list;
  t->WindowHeight = 6;
  // Command 45 takes one row from the list and gives it to the form: the list bottom goes from 17
  // to 16, the form top follows at 17 and the height grows from 6 to 7.
  t->BrowseCommand = 45;
  ResizeBrowseWindow(t);
  // Both window pointers are read from the table again after a resize, so the checks do not rely
  // on the earlier window objects still being the ones in use.
  list = static_cast<TWindow*>(t->BrowseWindow);
  TWindow* form = static_cast<TWindow*>(t->FormWindow);
  EXPECT_EQ(list->bottom, 16);
  EXPECT_EQ(form->top, 17);
  EXPECT_EQ(t->WindowHeight, 7);

  // The list grows until the form keeps two rows.
  for (int i = 0; i < 10; ++i) {
    t->BrowseCommand = 44;
    ResizeBrowseWindow(t);
  }
  form = static_cast<TWindow*>(t->FormWindow);
  EXPECT_EQ(form->bottom - form->top - 1, 1);
  DrawWindowSizeHint(t);
  list = static_cast<TWindow*>(t->BrowseWindow);
  EXPECT_EQ(CellBytesToUtf8(gsKamenicky, ReadScreenText(3, list->bottom, 8)), "[Ctrl↑↓]");
  TWindow* l = list;
  DisposeWindow(l);
  t->BrowseWindow = nullptr;
}

TEST_F(BrowseCommandsTest, ListPrintingStopsWhenTheOutputCannotBeOpened) {
  AddN(3);
  // Being static, the counter can be used in the record callback without a capture. It is set to 0
  // separately because a static initialiser would not run again if the test were repeated in the
  // same process.
  static int printed;
  printed = 0;
  t->ListPrintRecord = [](TRecordFile*, const uint8_t*) { return ++printed, true; };
  t->CurrentRecord = 2;
  std::vector<std::string> lines;
  WriteReportLineHook.Set([&](std::string_view l) { lines.emplace_back(l); });
  int viewed = 0;
  ListReportHooks.View.Set([&](std::string_view) { ++viewed; });
  // No open hook is set yet, so the output cannot be opened. The printing gives up before the
  // first record: nothing is printed, written or viewed.
  EXPECT_FALSE(PrintBrowseList(t, Img(record), true));
  EXPECT_EQ(printed, 0);
  EXPECT_EQ(viewed, 0);
  EXPECT_TRUE(lines.empty());

  std::string opened;
  ListReportHooks.Open.Set([&](std::string_view name, TPlainProc) { return opened = std::string(name), true; });
  EXPECT_TRUE(PrintBrowseList(t, Img(record), true));
  EXPECT_EQ(opened, "PARTNERS.LST");
  EXPECT_EQ(printed, 1) << "without marks only the current record";
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), std::string("Výpis : [1 z 3] záznamů."_kam));
  EXPECT_EQ(viewed, 1);

  ToggleRecordMark(t, 1, SelectionState.Selection);
  ToggleRecordMark(t, 3, SelectionState.Selection);
  EXPECT_TRUE(PrintBrowseList(t, Img(record), true));
  // The counter runs on from the previous print: one current record plus the two marked ones makes
  // 3. Once marks exist, current record 2 is no longer printed.
  EXPECT_EQ(printed, 3);
  EXPECT_EQ(lines.back(), std::string("Výpis : [2 z 3] záznamů."_kam));

  // The list folder of a unit in a long folder: the report goes there, its
  // name whole (cut, it named a file in a folder above the unit).
  const std::string folder = "/" + std::string(60, 'a') + "/" + std::string(80, 'b') + "/LST/";
  ListReportHooks.ListFolder.Set([&] { return folder; });
  std::string shown;
  ListReportHooks.View.Set([&](std::string_view name) { shown = std::string(name); });
  EXPECT_TRUE(PrintBrowseList(t, Img(record), true));
  EXPECT_EQ(opened, folder + "PARTNERS.LST");
  EXPECT_EQ(shown, opened);
}

}  // namespace
}  // namespace orb::ui::testing
