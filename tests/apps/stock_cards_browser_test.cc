// The stock cards browser in the real program, headless: its title line
// shows the marked items' count as the marks change, by Enter, by the
// selection of the items that pass the filter (F2) and by clearing the
// selection (grey minus).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "list_records.h"
#include "platform/keys.h"
#include "program_fixture.h"
#include "shell/main/dispatcher.h"

namespace orb::testing {
namespace {

using platform::KeyF;
using platform::kKeyEnter;
using platform::kKeyEsc;
using platform::kKeyGreyMinus;

constexpr uint32_t kStockCards = 127;

// Keys pressed in the browser and the marks' text on its title line then
// (nullptr: none).
struct TMarksCase {
  const char* name;
  std::vector<uint16_t> keys;
  const char* title;
};

void PrintTo(const TMarksCase& c, std::ostream* os) { *os << c.name; }

class StockCardsBrowserTest : public TListProgramTest, public ::testing::WithParamInterface<TMarksCase> {};

TEST_P(StockCardsBrowserTest, TheTitleLineFollowsTheMarks) {
  const TMarksCase& c = GetParam();
  std::string screen;
  std::vector<std::string> questions;
  const int code = Run([&] {
    AddStockItems();
    RecordQuestions(questions);
    for (uint16_t k : c.keys) Press({k});
    con.Call([&] { screen = ScreenText(); });
    Press({kKeyEsc});
    shell::CommandDispatcher(kStockCards);
    EXPECT_EQ(con.Pending(), 0u) << ScreenText();
  });
  EXPECT_EQ(code, 0);
  for (const std::string& q : questions) ADD_FAILURE() << "question: " << q;
  if (c.title) EXPECT_NE(screen.find(c.title), std::string::npos) << screen;
  else EXPECT_EQ(screen.find(" Výběr "), std::string::npos) << screen;
}

const TMarksCase kMarksCases[] = {
    {"Enter", {kKeyEnter}, " Výběr       1 za "},
    {"SelectByFilter", {KeyF(2)}, " Výběr       2 za "},
    {"ClearSelection", {kKeyEnter, kKeyGreyMinus}, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Marks, StockCardsBrowserTest, ::testing::ValuesIn(kMarksCases),
                         [](const ::testing::TestParamInfo<TMarksCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orb::testing
