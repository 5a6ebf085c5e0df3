#include "ui/lists/record_browser.h"

#include <gtest/gtest.h>

#include "ui/lists/browser_fixture.h"
#include "recfile/btree.h"
#include "recfile/engine_status.h"

namespace orb::ui {
namespace {

using namespace platform;
using testing::BrowserTest;
using testing::Code;
using testing::Item;
using testing::kItemLength;

class RecordBrowserTest : public BrowserTest {
 protected:
  struct TState {
    std::string first;
    int filled = 0;
    int cursor = 0;
    std::string current;
  };
  TState Now() const {
    TState s;
    s.first = shown.size() > 1 ? shown[1].substr(0, 8) : "";
    for (size_t r = 1; r < shown.size(); ++r)
      if (!shown[r].empty()) s.filled = int(r);
    s.cursor = currentShown;
    s.current = size_t(currentShown) < shown.size() ? shown[size_t(currentShown)].substr(0, 8) : "";
    return s;
  }
};

TEST_F(RecordBrowserTest, KeysMoveThroughTenThousandRecords) {
  MakeTable(10000);
  struct TStep {
    const char* name;
    uint16_t key;
    int first;    // number of the first row's record
    int cursor;   // cursor row
    int current;  // number of the record under the cursor
  };
  const TStep steps[] = {
      {"Up on row 1 at the start", kKeyUp, 1, 1, 1},
      {"PgUp at the start", kKeyPgUp, 1, 1, 1},
      {"Down", kKeyDown, 1, 2, 2},
      {"Down", kKeyDown, 1, 3, 3},
      {"Down", kKeyDown, 1, 4, 4},
      {"PgDn keeps the screen row", kKeyPgDn, 21, 4, 24},
      {"End", kKeyEnd, 9981, 20, 10000},
      {"Down at the end", kKeyDown, 9981, 20, 10000},
      {"PgDn at the end", kKeyPgDn, 9981, 20, 10000},
      {"Up", kKeyUp, 9981, 19, 9999},
      {"PgUp", kKeyPgUp, 9961, 19, 9979},
      {"Home", kKeyHome, 1, 1, 1},
      {"Ctrl+PgDn", kKeyCtrlPgDn, 9981, 20, 10000},
      {"Ctrl+PgUp", kKeyCtrlPgUp, 1, 1, 1},
      {"PgDn", kKeyPgDn, 21, 1, 21},
      {"Up on row 1 scrolls by half the rows", kKeyUp, 11, 10, 20},
  };
  std::vector<std::pair<std::string, TState>> seen;
  for (const TStep& s : steps) {
    Key(s.key);
  }
  // Each key's action records the state the previous key left.
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string name = i == 0 ? "start" : steps[i - 1].name;
    keys[i].second = [this, &seen, name] { seen.emplace_back(name, Now()); };
  }
  const std::string lastName = steps[std::size(steps) - 1].name;
  Key(kKeyEsc, [this, &seen, lastName] { seen.emplace_back(lastName, Now()); });
  ASSERT_EQ(Browse(), 0);
  EXPECT_EQ(command, 4);
  ASSERT_EQ(seen.size(), std::size(steps) + 1);
  EXPECT_EQ(seen[0].second.first, Code(1));
  EXPECT_EQ(seen[0].second.cursor, 1);
  for (size_t i = 0; i < std::size(steps); ++i) {
    const TStep& s = steps[i];
    const TState& st = seen[i + 1].second;
    SCOPED_TRACE(s.name);
    EXPECT_EQ(st.first, Code(s.first));
    EXPECT_EQ(st.filled, 20);
    EXPECT_EQ(st.cursor, s.cursor);
    EXPECT_EQ(st.current, Code(s.current));
  }
  // The caller's row variable carries the cursor row.
  EXPECT_EQ(row, 10);
}

TEST_F(RecordBrowserTest, DownOnTheLastRowBringsHalfAWindow) {
  MakeTable(10000);
  for (int i = 0; i < 20; ++i) Key(kKeyDown);
  TState st;
  Key(kKeyEnter, [&] { st = Now(); });
  ASSERT_EQ(Browse(), 0);
  EXPECT_EQ(st.first, Code(11));
  EXPECT_EQ(st.cursor, 11);
  EXPECT_EQ(st.current, Code(21));
  // Enter chooses: the record is read into the caller's buffer.
  EXPECT_EQ(command, 2);
  EXPECT_EQ(record, 21);
  EXPECT_EQ(key, Code(21));
  EXPECT_EQ(buffer, Item(21));
}

TEST_F(RecordBrowserTest, StartPlaceRowCountsAndKeyRanges) {
  MakeTable(10000);
  struct TCase {
    const char* name;
    std::string lower, upper, startKey;
    int32_t startRecord;
    int16_t startRow;
    int rowCount;
    int16_t result;
    int first, cursor, filled;
  };
  const TCase cases[] = {
      {"search: the record on its row", "", "\xFF", Code(5000), 5000, 5, 20, 0, 4996, 5, 20},
      {"a key between two entries on row 1", "", "\xFF", "00050005", 0, 1, 20, 0, 5001, 1, 20},
      {"a key between two entries, no row: the entry before", "", "\xFF", "00050005", 0, 0, 20, 0, 5000, 1, 20},
      {"row out of range starts on row 1", "", "\xFF", Code(5000), 5000, 33, 20, 0, 5000, 1, 20},
      {"row count 0 counts as 1", "", "\xFF", Code(70), 70, 0, 0, 0, 70, 1, 1},
      {"more than 70 rows count as 70", "", "\xFF", "", 0, 0, 100, 0, 1, 1, 70},
      {"a key below the range starts at its start", "0000200", "0000300", Code(3), 3, 4, 20, 0, 200, 1, 20},
      {"a key above the range starts at its end", "0000200", "0000300", Code(9000), 9000, 4, 20, 0, 281, 19, 20},
      {"equal limits give the keys with that prefix", "000001", "000001", "", 0, 0, 20, 0, 10, 1, 10},
      {"an empty range", "X", "Y", "", 0, 0, 20, 1, 0, 0, 0},
      // A record near the end of the list (the one just added) on an upper
      // row: the records before it fill the window above it.
      {"the last record on row 1", "", "\xFF", Code(10000), 10000, 1, 20, 0, 9981, 20, 20},
      {"the last records leave no empty rows", "", "\xFF", Code(9995), 9995, 3, 20, 0, 9981, 15, 20},
      {"a short range stands from row 1", "000001", "000001", Code(19), 19, 1, 20, 0, 10, 10, 10},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    key = c.startKey;
    record = c.startRecord;
    row = c.startRow;
    TState st;
    if (c.result == 0) Key(kKeyEsc, [&] { st = Now(); });
    ASSERT_EQ(Browse(1, c.lower, c.upper, c.rowCount), c.result);
    if (c.result != 0) continue;
    EXPECT_EQ(st.first, Code(c.first));
    EXPECT_EQ(st.cursor, c.cursor);
    EXPECT_EQ(st.filled, c.filled);
  }
}

TEST_F(RecordBrowserTest, FewerEntriesThanRows) {
  MakeTable(10000);
  std::vector<TState> seen;
  auto snap = [&] { seen.push_back(Now()); };
  Key(kKeyEnd, snap);
  Key(kKeyPgDn, snap);
  Key(kKeyHome, snap);
  Key(kKeyPgDn, snap);
  Key(kKeyEsc, snap);
  ASSERT_EQ(Browse(1, "000001", "000001"), 0);
  ASSERT_EQ(seen.size(), 5u);
  // End, PgDn and rebuilds keep the list at row 1; the cursor lands on the
  // last filled row.
  for (size_t i : {1u, 2u, 4u}) {
    EXPECT_EQ(seen[i].first, Code(10)) << i;
    EXPECT_EQ(seen[i].filled, 10) << i;
    EXPECT_EQ(seen[i].cursor, 10) << i;
  }
  EXPECT_EQ(seen[3].cursor, 1);
}

// End read from the end of the range (its ends not known yet): a list
// shorter than the window stands from row 1, the cursor on its last entry.
TEST_F(RecordBrowserTest, EndOnAShortListReadFromTheEnd) {
  MakeTable(10000);
  BrowserState().BrowseRangeEndsKnown = false;
  std::vector<TState> seen;
  auto snap = [&] { seen.push_back(Now()); };
  Key(kKeyEnd, snap);
  Key(kKeyEsc, snap);
  ASSERT_EQ(Browse(1, "000001", "000001"), 0);
  ASSERT_EQ(seen.size(), 2u);  // each taken as its key is read: [1] after End
  EXPECT_EQ(seen[1].first, Code(10));
  EXPECT_EQ(seen[1].filled, 10);
  EXPECT_EQ(seen[1].cursor, 10);
  EXPECT_EQ(seen[1].current, Code(19));
}

// The page drawn alone (a list whose window was made anew while a form
// below it is edited): the rows the browser would show first, and the keys
// typed ahead still waiting for the form, although flushing is on.
TEST_F(RecordBrowserTest, APageDrawnAloneReadsAndDropsNoKey) {
  MakeTable(100);
  platform::SetFlushTypeAhead(true);
  ASSERT_TRUE(platform::StuffKey('7'));
  ASSERT_TRUE(platform::StuffKey(kKeyEnter));
  shown.assign(size_t(kBrowseRows) + 1, std::string());
  EXPECT_EQ(DrawBrowsePage(table->Block, 1, "", "\xFF", 3, 4, 2, 0, reinterpret_cast<uint8_t*>(buffer.data()),
                           kItemLength, 50, Code(50), BuildRow(), DrawRow()),
            0);
  const std::vector<std::string> codes = Codes();
  EXPECT_EQ(std::vector<std::string>(codes.begin(), codes.begin() + 5),
            (std::vector<std::string>{Code(49), Code(50), Code(51), Code(52), ""}));
  EXPECT_EQ(currentShown, 2);
  EXPECT_EQ(testing::SnapText(1, 4, 8, 4)[0], Code(50));  // on screen row 3 + 1
  EXPECT_EQ(platform::ReadKeyWord(), '7');
  EXPECT_EQ(platform::ReadKeyWord(), kKeyEnter);
  platform::SetFlushTypeAhead(false);
}

TEST_F(RecordBrowserTest, TextOffsetLettersAndThePseudoKey) {
  MakeTable(100);
  std::vector<int16_t> offsets;
  auto snap = [&] { offsets.push_back(offset); };
  Key(kKeyRight, snap);
  Key(kKeyRight, snap);
  Key(kKeyCtrlRight, snap);
  Key(kKeyLeft, snap);
  Key(kKeyCtrlLeft, snap);
  Key(kKeyCtrlLeft, snap);
  Key('q', snap);
  ASSERT_EQ(Browse(), 0);
  EXPECT_EQ(offsets, (std::vector<int16_t>{0, 1, 2, 12, 11, 1, 0}));
  EXPECT_EQ(shown[1], Code(1) + " NAME01");
  // An unbound letter leaves with command 1 and the key kept.
  EXPECT_EQ(command, 1);
  EXPECT_EQ(BrowserState().lastKey, 'q');
  // The offset wraps at 32,000.
  offset = 31999;
  Key(kKeyRight);
  Key(kKeyEsc);
  ASSERT_EQ(Browse(), 0);
  EXPECT_EQ(offset, 0);
  // The pseudo key leaves with command 4 and is put back for the next list.
  Key(kBrowsePseudoKey);
  ASSERT_EQ(Browse(), 0);
  EXPECT_EQ(command, 4);
  ASSERT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKeyWord(), kBrowsePseudoKey);
}

TEST_F(RecordBrowserTest, ScrollBarFollowsKeyPositionsAndJumps) {
  MakeTable(10000);
  BrowserState().BrowseMouseActive = true;
  // Rows 3..22: the up arrow on row 2, the track on rows 3..21, the down
  // arrow on row 22, in column 80.
  auto sliderRow = [] {
    for (int r = 3; r <= 21; ++r)
      if (GetCell(80, r).ch == 0xFE) return r;
    return 0;
  };
  std::vector<int> sliders;
  std::vector<TState> seen;
  auto snap = [&] {
    sliders.push_back(sliderRow());
    seen.push_back(Now());
  };
  auto click = [&](int col, int r) {
    return [&, col, r] {
      snap();
      MouseDriverMove(col, r);
    };
  };
  Key(kKeyEnd, snap);
  Key(kMouseLeftKey, click(80, 12));  // the middle of the track
  Key(kMouseLeftKey, click(80, 3));   // the first track row: Home
  Key(kMouseLeftKey, click(80, 22));  // the down arrow: one row down
  Key(kMouseLeftKey, click(10, 8));   // another row becomes current
  Key(kMouseLeftKey, click(10, 8));   // the current row: chosen
  ASSERT_EQ(Browse(), 0);
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(GetCell(80, 2).ch, 0x1E);
  EXPECT_EQ(GetCell(80, 22).ch, 0x1F);
  EXPECT_EQ(GetCell(80, 10).ch, 0xB1);
  EXPECT_EQ(GetCell(80, 10).attr, 0xF0);
  EXPECT_EQ(sliders[0], 3);   // at the start
  EXPECT_GE(sliders[1], 20);  // at the end
  // The click at track row 12 jumped near 9/19 of the table, the cursor
  // row kept (row 20).
  const int landed = std::stoi(seen[2].current) / 10;
  EXPECT_NEAR(landed, 4737, 800);
  EXPECT_EQ(seen[2].cursor, 20);
  EXPECT_NEAR(sliders[2], 12, 1);
  EXPECT_EQ(seen[3].current, Code(1));
  EXPECT_EQ(seen[4].cursor, 2);
  EXPECT_EQ(seen[5].cursor, 6);
  EXPECT_EQ(command, 2);
  EXPECT_EQ(record, 6);
}

TEST_F(RecordBrowserTest, FilteredBrowseSkipsRecordsFailingTheMarkTest) {
  MakeTable(10000);
  SetSelectionBrowseHooks([](TFileBlock*, int, int32_t record, const std::string&) { return record % 3 == 0; });
  BrowserState().BrowseRangeEndsKnown = false;
  EXPECT_TRUE(IsSelectionBrowse());
  std::vector<TState> seen;
  auto snap = [&] { seen.push_back(Now()); };
  Key(kKeyPgDn, snap);
  Key(kKeyEnd, snap);
  Key(kKeyUp, snap);
  Key(kKeyEsc, snap);
  ASSERT_EQ(Browse(), 0);
  EXPECT_EQ(seen[0].first, Code(3));
  EXPECT_EQ(seen[1].first, Code(63));
  EXPECT_EQ(seen[2].current, Code(9999));
  EXPECT_EQ(seen[2].first, Code(9999 - 19 * 3));
  EXPECT_EQ(seen[3].current, Code(9996));
  // No record passes: the empty list.
  SetSelectionBrowseHooks([](TFileBlock*, int, int32_t, const std::string&) { return false; });
  EXPECT_EQ(Browse(), 1);
  SetStandardBrowseHooks();
  EXPECT_FALSE(IsSelectionBrowse());
}

TEST_F(RecordBrowserTest, RowsReadAgainAfterAnotherStationChangesTheTable) {
  // The other station: the same table changed through the program layer
  // between two keys (a second shared open of the table is refused until
  // the shared-access layer exists, so the writer uses this open); the
  // index-changed hook tells the browser, which reads its 70 rows again.
  MakeTable(10000, true);
  bool changed = false;
  BrowserState().BrowseIndexChangedHook = [&](TFileBlock*, int) {
    bool c = changed;
    changed = false;
    return c;
  };
  auto otherStation = [&] {
    std::string r = Item(98);
    int32_t number = 0;
    ASSERT_TRUE(recfile::FindRecordByKey(table, reinterpret_cast<uint8_t*>(r.data()), number, 1));
    ASSERT_TRUE(recfile::DeleteRecordWithKeys(table, reinterpret_cast<uint8_t*>(r.data()), number));
    std::string added = Item(10001, 1025);
    ASSERT_TRUE(recfile::AddRecordWithKeys(table, reinterpret_cast<uint8_t*>(added.data())));
    changed = true;
  };
  key = Code(100);
  record = 100;
  row = 40;
  std::vector<std::string> before, after;
  TState st;
  Key(kKeyDown, [&] {
    before = Codes();
    otherStation();
  });
  Key(kKeyEsc, [&] {
    after = Codes();
    st = Now();
  });
  ASSERT_EQ(Browse(1, "", "\xFF", 70), 0);
  ASSERT_EQ(before.size(), 70u);
  EXPECT_EQ(before[0], Code(61));
  EXPECT_EQ(before[39], Code(100));
  // Record 101 stays on row 41 (the cursor's row after Down); the deleted
  // record is gone and the new one is in its place in the order.
  std::vector<std::string> expected;
  for (int n = 60; n <= 101; ++n)
    if (n != 98) expected.push_back(Code(n));
  const size_t at = expected.size();
  expected.insert(expected.end(), {Code(102), "00001025"});
  for (int n = 103; expected.size() < 70; ++n) expected.push_back(Code(n));
  EXPECT_EQ(at, 41u);
  EXPECT_EQ(after, expected) << [&] {
    std::string j;
    for (auto& a : after) j += a.substr(4) + " ";
    return j;
  }();
  EXPECT_EQ(st.cursor, 41);
  EXPECT_EQ(st.current, Code(101));
}

TEST_F(RecordBrowserTest, KeyTableBindings) {
  MakeTable(100);
  ASSERT_TRUE(SetBrowseKeyCommands());
  struct TCase {
    const char* name;
    std::vector<uint16_t> keys;
    uint8_t command;
    int current;  // record under the cursor when it ended
  };
  const TCase cases[] = {
      {"F2", {0x3C00}, 34, 1},
      {"F10", {0x4400}, 32, 1},
      {"plus now 42", {kKeyDown, '+'}, 42, 2},
      {"grey minus", {'-'}, 43, 1},
      {"Ctrl+Q Ctrl+C is End, then Enter", {0x0011, 0x0003, kKeyEnter}, 2, 100},
      {"Ctrl+C pages down, Space chooses", {0x0003, ' '}, 2, 21},
      {"Ins chooses", {kKeyIns}, 2, 1},
      {"the key word 0 quits", {0x0000}, 4, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    key.clear();
    record = 0;
    row = 0;
    for (uint16_t k : c.keys) Key(k);
    ASSERT_EQ(Browse(), 0);
    EXPECT_EQ(command, c.command);
    EXPECT_EQ(record, c.current);
    EXPECT_TRUE(keys.empty());
  }
}

TEST_F(RecordBrowserTest, RecordsDeletedElsewhereWhileShown) {
  MakeTable(1000);
  auto erase = [this](int n) {
    std::string r = Item(n);
    int32_t number = 0;
    ASSERT_TRUE(recfile::FindRecordByKey(table, reinterpret_cast<uint8_t*>(r.data()), number, 1));
    ASSERT_TRUE(recfile::DeleteRecordWithKeys(table, reinterpret_cast<uint8_t*>(r.data()), number));
  };
  // The record under the cursor goes: the refresh keeps the cursor's row
  // and shows the entry before it there.
  key = Code(500);
  record = 500;
  row = 10;
  TState st;
  Key('+', [&] { erase(500); });
  Key(kKeyEsc, [&] { st = Now(); });
  ASSERT_EQ(Browse(), 0);
  EXPECT_EQ(st.cursor, 10);
  EXPECT_EQ(st.current, Code(499));
  EXPECT_EQ(st.first, Code(490));
  // Chosen after another station deleted it, before a refresh: the browser
  // ends with an engine error instead of handing over a deleted record.
  key = Code(600);
  record = 600;
  row = 1;
  Key(kKeyEnter, [&] { erase(600); });
  EXPECT_EQ(Browse(), 2);
  EXPECT_EQ(recfile::EngineStatus().error, 8102);
  EXPECT_EQ(command, 2);
  recfile::ResetEngineStatus();
}

}  // namespace
}  // namespace orb::ui
