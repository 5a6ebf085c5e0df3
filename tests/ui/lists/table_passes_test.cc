// Numbered tables as an entry field edits them: typed numbers against the
// series, the pick list of free numbers, the empty-number check.
#include "ui/lists/table_passes.h"

#include <gtest/gtest.h>

#include "common/numbered_table_fixture.h"
#include "platform/keys.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/kit_snapshot.h"
#include "ui/kit/kit_window.h"

namespace orb::ui {
using namespace orb::common;
namespace {

using namespace orb::common::numbered_tables;

// Both the pass settings and the last entry command outlive a test, so they are reset before the
// base fixture builds its table.
class TablePassesTest : public NumberedTableTest {
 protected:
  void SetUp() override {
    ResetTablePasses();
    LastEntryCommand() = 0;
    NumberedTableTest::SetUp();
  }
  void TearDown() override {
    ResetTablePasses();
    NumberedTableTest::TearDown();
  }
};

TEST_F(TablePassesTest, NumberInSeriesMovesToTheFirstFreeNumber) {
  AddDocs({1, 2, 3, 7});
  struct Case {
    const char* asked;
    bool fromPrevious;
    const char* expected;
  };
  // The taken runs are 1 to 3 and 7. From previous, 5 falls back to the run before it and becomes
  // 4, and 20 becomes 8; otherwise the free 5 stays. Results are padded on the left to six
  // characters.
  const Case cases[] = {
      {"2", true, "     4"}, {"5", true, "     4"},  {"5", false, "     5"},
      {"7", true, "     8"}, {"20", true, "     8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.asked) + (c.fromPrevious ? " from previous" : ""));
    TablePasses.SeriesFromPrevious = c.fromPrevious;
    std::string text = c.asked;
    CheckNumberInSeries(1, text, nullptr, t);
    EXPECT_EQ(text, c.expected);
  }
  // A new series is offered for a number more than one above the last one.
  TablePasses.SeriesAskNew = true;
  // SeriesFromPrevious is still true from the last case, yet the Yes keeps 50 where 20 was moved
  // to 8.
  ScriptAnswers({true});
  std::string text = "50";
  CheckNumberInSeries(1, text, nullptr, t);
  EXPECT_EQ(text, "    50");
  ASSERT_EQ(AskedQuestions().size(), 1u);
  EXPECT_NE(AskedQuestions()[0].find(std::string("Stará řada : \x02"
                                                 "7\x02~"_kam)),
            std::string::npos);
}

TEST_F(TablePassesTest, AnInterruptedWalkOffersNoFreeNumbers) {
  AddDocs({1, 2, 3, 7});
  // The walk is interrupted from its first check on. The text starts as "x" so that an empty
  // result shows it was cleared, not just left alone.
  ProgressHooks.Interrupted.Set([] { return true; });
  std::string text = "x";
  FreeNumbersInSeries(text, t, 1);
  EXPECT_EQ(text, "");
}

TEST_F(TablePassesTest, FreeNumbersPickListGivesTheFirstNumberOfTheChosenRange) {
  testing::THeadlessScreen screen;
  ResetWindows();
  AddDocs({1, 2, 3, 7, 8, 20});
  std::string text;
  // The free ranges start at 4, 9 and 21, so one Down and Enter picks 9. Keys are queued first
  // because the call reads them before it returns.
  screen.console.Key(platform::kKeyDown).Key(platform::kKeyEnter);
  FreeNumbersInSeries(text, t, 1);
  EXPECT_EQ(text, "     9");
  screen.console.Key(platform::kKeyEsc);
  FreeNumbersInSeries(text, t, 1);
  EXPECT_EQ(text, "");
  EXPECT_EQ(WindowCount(), 0);
  // A taken number on save: the overview is offered and its choice taken.
  std::string taken = Doc(2);
  // Number 2 is taken: Yes opens the list and Enter takes its first range, so the check succeeds
  // with 4 in place of 2.
  ScriptAnswers({true});
  screen.console.Key(platform::kKeyEnter);
  EXPECT_TRUE(CheckNewRecordNumber(t, Img(taken), nullptr, 1, text));
  EXPECT_EQ(text, "     4");
  ResetWindows();
}

TEST_F(TablePassesTest, TypedNumbersOnSave) {
  AddDocs({1, 2, 3});
  std::string text;
  std::string fresh = Doc(9);
  t->UpdateMode = 0;
  EXPECT_TRUE(CheckNewRecordNumber(t, Img(fresh), nullptr, 1, text));
  EXPECT_EQ(text, "     9");

  // The record's own unchanged number is not a duplicate.
  std::string own = Doc(2);
  // The third argument holds the record as it was before the edit; with the same number in both
  // images, no question is asked.
  t->UpdateMode = 1;
  EXPECT_TRUE(CheckNewRecordNumber(t, Img(own), Img(own), 1, text));
  EXPECT_TRUE(AskedQuestions().empty());

  // Another record's number: the user refuses the overview.
  t->UpdateMode = 0;
  // A command other than 0 is set first, so the 0 afterwards proves that the refusal cleared it.
  LastEntryCommand() = 38;
  ScriptAnswers({false});
  EXPECT_FALSE(CheckNewRecordNumber(t, Img(own), nullptr, 1, text));
  EXPECT_EQ(LastEntryCommand(), 0);
  EXPECT_NE(AskedQuestions().back().find(
                std::string("Záznam s tímto číslem už v souboru existuje, musíte použít jiné číslo."_kam)),
            std::string::npos);
}

TEST_F(TablePassesTest, EmptyOrZeroNumberIsRefusedUnlessLeaving) {
  struct Case {
    const char* text;
    uint8_t command;
    bool refused;
  };
  // Blanks around the number don't count, so " 0 " is refused like an empty text. Commands 64 and
  // 66 let even an empty or zero number pass, and an accepted case keeps its command.
  const Case cases[] = {{"  ", 25, true}, {" 0 ", 25, true}, {"10", 25, false}, {"", 64, false}, {"0", 66, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    warnings.clear();
    LastEntryCommand() = c.command;
    CheckNumberNotEmpty(c.text);
    EXPECT_EQ(warnings.size(), c.refused ? 1u : 0u);
    EXPECT_EQ(LastEntryCommand(), c.refused ? 0 : c.command);
  }
}

}  // namespace
}  // namespace orb::ui
