#include "ui/lists/browser_rows.h"

#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "ui/lists/browser_fixture.h"
#include "recfile/marks.h"
#include "ui/kit/kit_window.h"

namespace orb::ui {
namespace {

using namespace platform;
using testing::BrowserTest;
using testing::Code;
using testing::SnapText;

class BrowserRowsTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    ResetWindows();
    ResetBrowseRowsState();
    recfile::ResetSelectionState();
  }
  void TearDown() override {
    if (selection) {
      recfile::CloseSelectionFileSet(selection);
      recfile::DisposeRecordFile(selection);
    }
    if (table) table->BrowseWindow = nullptr;
    ResetWindows();
    ResetBrowseRowsState();
    recfile::ResetSelectionState();
    BrowserTest::TearDown();
  }
  // The table's browse window: framed, columns 10..31, rows 5..15 (inner
  // 11..30 x 6..14), colours 0x40 + n for browse colour n.
  void OpenWindow(int right = 31) {
    window = MakeWindow(10, 5, right, 15, true, true, true, 0x07, 0x07, 0x07, "Items");
    ASSERT_TRUE(window && DisplayWindow(window));
    table->BrowseWindow = window;
    for (size_t i = 0; i < 17; ++i) table->Colours[i] = uint8_t(0x40 + i);
    ClearBrowseRowCache(table);
  }
  TBrowseRow RowOf(std::string text, int32_t number = 7) {
    TBrowseRow r;
    r.record = number;
    r.entry = number;
    r.text = std::move(text);
    return r;
  }
  std::string Inner(int screenRow) { return SnapText(11, screenRow, 30, screenRow)[0]; }
  TWindow* window = nullptr;
  recfile::PRecordFile selection = nullptr;
};

TEST_F(BrowserRowsTest, RowTextsLockedNoticeAndSelectionMarker) {
  MakeTable(20);
  TBrowseRow locked = RowOf("", -1);
  FormatBrowseRowText(locked, "whatever", nullptr);
  ASSERT_EQ(locked.text.size(), 250u);
  const std::string notice(std::string("* Data jsou blokována jiným uživatelem * "_kam));
  EXPECT_EQ(locked.text.substr(0, notice.size() * 2), notice + notice);
  EXPECT_EQ(locked.text.substr(246), notice.substr(246 % notice.size(), 4));
  TBrowseRow plain = RowOf("");
  FormatBrowseRowText(plain, std::string(300, 'a'), nullptr);
  EXPECT_EQ(plain.text, std::string(250, 'a'));
  // A record marked in the selection file gets the marker while the list
  // shows marks.
  recfile::InitSelectionFile(selection, dir + "/SELECT00");
  ASSERT_TRUE(recfile::OpenSelectionFileOrHalt(selection));
  recfile::ToggleRecordMark(table, 7, selection);
  TBrowseRow marked = RowOf("");
  FormatBrowseRowText(marked, "abc", selection);
  EXPECT_EQ(marked.text, "abc");
  BrowseRowsState().ShowMarks = true;
  FormatBrowseRowText(marked, "abc", selection);
  EXPECT_EQ(marked.text,
            "\x10"
            "bc");
  TBrowseRow other = RowOf("", 8);
  FormatBrowseRowText(other, "abc", selection);
  EXPECT_EQ(other.text, "abc");
}

TEST_F(BrowserRowsTest, RowColoursHeadingAndPlaces) {
  MakeTable(5);
  OpenWindow();
  recfile::RecordLayer.NetworkKind = 1;  // every row drawn
  struct TCase {
    const char* name;
    std::string text;
    bool inUse;
    uint8_t colour, currentColour;
  };
  const TCase cases[] = {
      {"plain", "abc", false, 0x45, 0x43},
      {"marked",
       "\x10"
       "bc",
       false, 0x46, 0x44},
      {"exclamation", "!bc", false, 0x47, 0x48},
      {"FF",
       "\xFF"
       "bc",
       false, 0x49, 0x4A},
      {"FE",
       "\xFE"
       "bc",
       false, 0x4D, 0x4E},
      {"in use elsewhere", "abc", true, 0x4B, 0x4C},
      {"marked beats in use",
       "\x10"
       "bc",
       true, 0x46, 0x44},
  };
  recfile::RecordLayer.RecordInUseChecks = true;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    BrowseRowsState().RecordInUseTest = [&](std::string_view, int32_t) { return c.inUse; };
    for (bool current : {false, true}) {
      TBrowseRow r = RowOf(c.text);
      int16_t offset = 0;
      DrawBrowseRow(table, "", r, 1, 3, 6, current, offset);
      EXPECT_EQ(GetCell(11, 8).attr, current ? c.currentColour : c.colour);
      if (c.inUse && uint8_t(c.text[0]) != 0x10) {
        EXPECT_EQ(GetCell(11, 8).ch, 'x');
      }
    }
  }
  // With a heading it goes on the inner top row (colour 2), row 1 below it.
  TBrowseRow r = RowOf("00000010 NAME01 and more text here");
  int16_t offset = 0;
  BrowseRowsState().RecordInUseTest = nullptr;
  DrawBrowseRow(table, "Code     Name   and more heading  ", r, 1, 1, 6, false, offset);
  EXPECT_EQ(Inner(6), "Code     Name   and ");
  EXPECT_EQ(GetCell(11, 6).attr, 0x42);
  EXPECT_EQ(Inner(7), "00000010 NAME01 and ");
  // The offset stops where the heading's end reaches the window's edge.
  offset = 30;
  DrawBrowseRow(table, "Code     Name   and more heading  ", r, 1, 1, 6, false, offset);
  EXPECT_EQ(offset, 34 - 20);
  EXPECT_EQ(Inner(7), "1 and more text here");
  // Without a heading the offset is held at minus the width: rows start at
  // their first character.
  offset = 5;
  DrawBrowseRow(table, "", r, 1, 1, 6, false, offset);
  EXPECT_EQ(offset, -20);
  EXPECT_EQ(Inner(6), "00000010 NAME01 and ");
  // A locked row shows the notice across the width whatever the offset.
  TBrowseRow locked = RowOf("", -1);
  FormatBrowseRowText(locked, "", nullptr);
  offset = 0;
  DrawBrowseRow(table, "", locked, 1, 2, 6, false, offset);
  EXPECT_EQ(Inner(7), "* Data jsou blokován");
}

TEST_F(BrowserRowsTest, RowCacheSkipsUnchangedRowsWithoutNetwork) {
  MakeTable(5);
  OpenWindow();
  TBrowseRow r = RowOf("abc");
  int16_t offset = 0;
  DrawBrowseRow(table, "", r, 1, 1, 6, false, offset);
  PutCell(11, 6, TCell{'#', 0x07});
  DrawBrowseRow(table, "", r, 1, 1, 6, false, offset);
  EXPECT_EQ(GetCell(11, 6).ch, '#');  // same state: not drawn again
  DrawBrowseRow(table, "", r, 1, 1, 6, true, offset);
  EXPECT_EQ(GetCell(11, 6).ch, 'a');  // highlighted now
  PutCell(11, 6, TCell{'#', 0x07});
  ClearBrowseRowCache(table);
  DrawBrowseRow(table, "", r, 1, 1, 6, true, offset);
  EXPECT_EQ(GetCell(11, 6).ch, 'a');
  // In a network every row is drawn.
  recfile::RecordLayer.NetworkKind = 2;
  PutCell(11, 6, TCell{'#', 0x07});
  DrawBrowseRow(table, "", r, 1, 1, 6, true, offset);
  EXPECT_EQ(GetCell(11, 6).ch, 'a');
  // No window: nothing happens.
  table->BrowseWindow = nullptr;
  EXPECT_EQ(DrawBrowseRow(table, "", r, 1, 1, 6, true, offset), 0);
  EXPECT_EQ(DrawBrowseRow(nullptr, "", r, 1, 1, 6, true, offset), 0);
}

TEST_F(BrowserRowsTest, FilterModesFrameTextsAndBottomRows) {
  MakeTable(100);
  OpenWindow(61);
  recfile::RecordLayer.NetworkKind = 0;
  UseStandardBrowseFilter();
  EXPECT_TRUE(BrowserState().BrowseRangeEndsKnown);
  EXPECT_TRUE(BrowserState().BrowseScrollBarShown);
  EXPECT_FALSE(IsSelectionBrowse());
  recfile::RecordLayer.NetworkKind = 1;
  SetBrowseFilterMode(false, nullptr);
  EXPECT_FALSE(BrowserState().BrowseRangeEndsKnown);
  // The position text on the bottom frame line: all 100 entries.
  DrawBrowseFrameInfo(table, "", true);
  EXPECT_NE(SnapText(10, 15, 61, 15)[0].find("═════[100]"), std::string::npos) << SnapText(10, 15, 61, 15)[0];
  // The filtered browse: no scroll bar, range ends found again, "F(■)" on
  // the top frame for the selection file's test.
  SetBrowseFilterMode(true, [](TFileBlock*, int, int32_t, const std::string&) { return true; });
  EXPECT_TRUE(IsSelectionBrowse());
  EXPECT_FALSE(BrowserState().BrowseScrollBarShown);
  EXPECT_FALSE(BrowserState().BrowseRangeEndsKnown);
  BrowseRowsState().MarkTestIsSelection = true;
  DrawBrowseFrameInfo(table, "Hledání"_kam, true);
  const std::string top = SnapText(10, 5, 61, 5)[0];
  EXPECT_NE(top.find("F(■)═╗"), std::string::npos) << top;
  EXPECT_EQ(GetCell(61 - 1 - 3 - 1, 5).attr, 0xF4);
  EXPECT_NE(SnapText(10, 15, 61, 15)[0].find("Hledání"), std::string::npos);
  DrawBrowseFrameInfo(table, "Hledání"_kam, false);
  EXPECT_EQ(SnapText(10, 15, 61, 15)[0].find("Hledání"), std::string::npos);
  // Frame texts off during a long pass.
  BrowseRowsState().FrameInfoEnabled = false;
  DrawBrowseFrameInfo(table, "X", true);
  EXPECT_EQ(SnapText(10, 15, 61, 15)[0].find('X'), std::string::npos);
  // The scroll bar on the window's right frame line.
  ASSERT_TRUE(LoadBrowseWindowMetrics(table));
  EXPECT_EQ(BrowserState().barColumn, 61);
  EXPECT_EQ(BrowserState().barTop, 6);
  EXPECT_EQ(BrowserState().trackLength, 7);
  // The two bottom rows saved and put back.
  FastWrite(1, 24, "hint", 0x07);
  SaveBottomScreenRows(table, 2);
  FastWrite(1, 24, "xxxx", 0x07);
  RestoreBottomScreenRows(table, 2);
  EXPECT_EQ(ReadScreenText(1, 24, 4), "hint");
  SetStandardBrowseHooks();
}

}  // namespace
}  // namespace orb::ui
