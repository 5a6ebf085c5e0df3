// The demo unit's lists in the real program, headless: each command opens
// its list on the demo's records, its first record goes into the record's
// editor (F4) and is saved (F2) as it stands: the editor's save checks take
// it without a word, and the editor closes on the save (a refused save
// would keep it open, and the Esc that leaves the list would only close it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/demo_books.h"
#include "base/program_hooks.h"
#include "list_records.h"
#include "platform/keys.h"
#include "program_fixture.h"
#include "recfile/open_close.h"
#include "shell/main/dispatcher.h"
#include "shell/main/menu_tree.h"

namespace orb::testing {
namespace {

using platform::KeyF;
using platform::kKeyEsc;
using platform::kKeyHome;

// A list the demo fills, by its command (the received invoices' archive,
// which is only viewed, is not among them).
struct TDemoList {
  const char* name;
  uint32_t command;
};

void PrintTo(const TDemoList& l, std::ostream* os) { *os << l.name; }

const TDemoList kDemoLists[] = {
    {"Calculations", 25},
    {"Offers", 26},
    {"CashOpeningStates", 99},
    {"LedgerOpeningStates", 681},
    {"StockKinds", 160},
    {"SalesPostingGroups", 163},
    {"AccountingDepreciationPlans", 239},
    {"AnnualDepreciation", 245},
    {"SmallAssetKinds", 276},
    {"PriceList", 418},
    {"PriceCorrections", 419},
    {"PackagingTypes", 420},
    {"ReceivedInvoiceKinds", 427},
    {"Phrases", 806},
    {"Diary", 810},
    {"ActionKinds", 813},
    {"Calendar", 834},
};

class DemoListsTest : public TListProgramTest, public ::testing::WithParamInterface<TDemoList> {};

TEST_P(DemoListsTest, TheFirstRecordSavesAsTheDemoWroteIt) {
  const TDemoList& list = GetParam();
  std::vector<std::string> warnings, questions;
  fs::current_path(unit);
  std::string why;
  ASSERT_TRUE(apps::WriteDemoBooks(1, true, &why, true)) << why;
  const int code = Run([&] {
    apps::WriteDemoLists();
    WarningHook.Set([&](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    QuestionHook.Set([&](std::string_view t) {
      questions.push_back(PlainMessageText(t));
      return false;
    });
    Press({kKeyHome, KeyF(4), KeyF(2), kKeyEsc});
    shell::CommandDispatcher(list.command);
    EXPECT_EQ(con.Pending(), 0u) << ScreenText();
  });
  EXPECT_EQ(code, 0);
  std::string said;
  for (const std::string& w : warnings) said += "warning: " + w + "\n";
  for (const std::string& q : questions) said += "question: " + q + "\n";
  EXPECT_TRUE(warnings.empty() && questions.empty()) << said;
}

INSTANTIATE_TEST_SUITE_P(Lists, DemoListsTest, ::testing::ValuesIn(kDemoLists),
                         [](const ::testing::TestParamInfo<TDemoList>& info) { return info.param.name; });

}  // namespace
}  // namespace orb::testing
