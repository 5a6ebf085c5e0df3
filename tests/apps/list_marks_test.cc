// The marks of lists in the real program, headless, one table of cases:
// each opens a list from its menu command on a unit seeded by its records
// function, presses its keys and looks at the list's frame: the marked
// records' count as the marks change (by Enter, by the selection of the
// records that pass the filter, by clearing the selection), and records the
// list does not let be marked.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "list_records.h"
#include "list_records_stock.h"
#include "platform/keys.h"
#include "program_fixture.h"
#include "shell/main/dispatcher.h"

namespace orb::testing {
namespace {

using platform::KeyF;
using platform::kKeyEnter;
using platform::kKeyEsc;
using platform::kKeyGreyMinus;
using platform::kKeyGreyPlus;

// The documents 1 of the period after the current one and 2 of the current
// one.
// January of the year after the clock's: a period later than the current one.
std::string LaterPeriod() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char text[8];
  std::snprintf(text, sizeof text, "01-%02d", (t.tm_year + 1901) % 100);
  return text;
}

void AddLaterAndCurrentAssetDocuments() { AddAssetMovementDocumentsOfPeriods(LaterPeriod(), ""); }

struct TMarksCase {
  const char* name;
  const char* edition;  // the start switch of the program's edition, nullptr: the full one
  uint32_t command;
  std::function<void()> records;
  std::vector<uint16_t> keys;
  const char* shown;   // a text on the screen after the keys, nullptr: none
  const char* absent;  // a text not on it, nullptr: none
};

void PrintTo(const TMarksCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const TMarksCase kMarksCases[] = {
    {"StockCardsSelectByFilter", nullptr, 127, AddStockItems, {KeyF(2)}, " Výběr       2 za ", nullptr},
    {"StockCardsClearSelection", nullptr, 127, AddStockItems, {kKeyEnter, kKeyGreyMinus}, nullptr, " Výběr "},
    {"AssetDocumentOfALaterPeriod", "/MAJ", 192, AddLaterAndCurrentAssetDocuments, {kKeyEnter}, "[later]", " Výběr "},
    {"AssetDocumentsMassSelection", "/MAJ", 192, AddLaterAndCurrentAssetDocuments, {kKeyGreyPlus},
     " Výběr     1 za ", nullptr},
};
// clang-format on

class ListMarksTest : public TListProgramTest, public ::testing::WithParamInterface<TMarksCase> {};

TEST_P(ListMarksTest, TheFrameFollowsTheMarks) {
  const TMarksCase& c = GetParam();
  std::string screen;
  std::vector<std::string> questions;
  if (c.edition) extraArgs.push_back(c.edition);
  const int code = Run([&] {
    c.records();
    RecordQuestions(questions);
    for (uint16_t k : c.keys) Press({k});
    con.Call([&] { screen = ScreenText(); });
    Press({kKeyEsc});
    shell::CommandDispatcher(c.command);
    EXPECT_EQ(con.Pending(), 0u) << ScreenText();
  });
  EXPECT_EQ(code, 0);
  for (const std::string& q : questions) ADD_FAILURE() << "question: " << q;
  if (c.shown) {
    const std::string shown = std::string(c.shown) == "[later]" ? "[" + LaterPeriod() + "]" : c.shown;
    EXPECT_NE(screen.find(shown), std::string::npos) << screen;
  }
  if (c.absent) {
    EXPECT_EQ(screen.find(c.absent), std::string::npos) << screen;
  }
}

INSTANTIATE_TEST_SUITE_P(Lists, ListMarksTest, ::testing::ValuesIn(kMarksCases),
                         [](const ::testing::TestParamInfo<TMarksCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orb::testing
