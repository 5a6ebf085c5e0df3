// The check of the result-statement files: each level's result against the
// company result, one cent of difference allowed.
#include "ledger/reports/result_check.h"
#include "ledger/screens/result_check_command.h"

#include <gmock/gmock.h>

#include "ledger/result_statement_fixture.h"
#include "records/shell/folders.h"

namespace orb::ledger::test {
namespace {

using ::testing::ElementsAreArray;

class ResultCheckTest : public TResultStatementTest {
 protected:
  // Every part of the year counts: the credit side goes into the opening state.
  void Add(uint8_t level, std::string_view account, std::string_view centre, double md, double dal) {
    TResultStatementTest::Add(level, account, centre, md, 0, 0, dal);
  }
  std::vector<std::string> Check(std::initializer_list<int> levels) {
    ResetResultCheck();
    OpenReport();
    for (int l : levels) TestResultStatementLevel(l);
    return CloseAndRead();
  }
};

std::string Dashes() { return std::string(80, '-'); }

TEST_F(ResultCheckTest, LevelsWithinOneCentPassAndOthersShowTheDifference) {
  Add(1, "501000", "", 500, 0);
  Add(1, "602000", "", 0, 3000);
  Add(1, "211000", "", 999, 0);  // balance-sheet accounts stay out
  Add(2, "501000", "1", 500, 0);
  Add(2, "602000", "2", 0, 2999.99);
  Add(3, "602000", "1", 0, 2999.98);
  Add(3, "501000", "1", 500, 0);
  EXPECT_THAT(Check({1, 2, 3, 4}),
              ElementsAreArray(
                  {"Výsledek za podnik ................." + std::string("      2500.00 ****"), Dashes(),
                   "Výsledek za střediska .............." + std::string("      2499.99 [OK] ... "), Dashes(),
                   "Výsledek za střediska a výkony ....." + std::string("      2499.98 ! rozdíl - >") + "         0.02",
                   Dashes(),
                   "Výsledek za výkony ................." + std::string("         0.00 ! rozdíl - >") + "      2500.00",
                   Dashes()}));
}

TEST_F(ResultCheckTest, WithoutTheCompanyLevelEachLevelReportsItsOwnResultNegated) {
  Add(2, "602000", "1", 0, 1200);
  Add(2, "501000", "1", 0.01, 0);
  EXPECT_THAT(Check({2}), ElementsAreArray({"Výsledek za střediska .............." +
                                                std::string("      1199.99 ! rozdíl - >") + "     -1199.99",
                                            Dashes()}));
}

// The periods are chosen in the month choice of the period dialogs: "+"
// takes the twelve months and leaves 13 and 14 out, Ins adds the one under
// the current period.
TEST_F(ResultCheckTest, PeriodsAreChosenInTheMonthChoiceWithTheClosingPeriodsOutOfAll) {
  TPeriodTable table{};
  ListPeriodsForMerge(table);
  table[12].KeptOutOfSelectAll = 1;
  table[13].KeptOutOfSelectAll = 1;
  Keys().Key('+').Key(platform::kKeyEnter);
  ASSERT_TRUE(ChooseCheckPeriods(table));
  for (int i = 0; i < kFiscalYearPeriods; ++i) EXPECT_EQ(table[size_t(i)].Selected, i < 12 ? 1 : 0) << i;
  // The cursor starts on the current period.
  const int current = FindPeriodInList(table, common::PeriodSettings.ucetniObdobi) - 1;
  ASSERT_GE(current, 0);
  Keys().Key('-').Key(platform::kKeyIns).Key(platform::kKeyEnter);
  ASSERT_TRUE(ChooseCheckPeriods(table));
  for (int i = 0; i < kFiscalYearPeriods; ++i) EXPECT_EQ(table[size_t(i)].Selected, i == current ? 1 : 0) << i;
  Keys().Key(platform::kKeyEsc);
  EXPECT_FALSE(ChooseCheckPeriods(table));
}

TEST_F(ResultCheckTest, CommandWritesABlockPerPeriodWithALedgerAndRestoresThePeriod) {
  Add(1, "602000", "", 0, 100);
  Add(2, "602000", "1", 0, 100);
  CloseGeneralLedger();
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  ins.InsHlavKniha = 1;
  ins.InsVyslStred = 1;
  // The command offers the year's periods, none chosen, 13 and 14 out of "+".
  TPeriodTable offered{};
  ListCheckPeriods(offered);
  EXPECT_TRUE(offered[12].KeptOutOfSelectAll && offered[13].KeptOutOfSelectAll);
  for (const TPeriodTableEntry& e : offered) EXPECT_EQ(e.Selected, 0);
  // March (the current period, chosen under the cursor) and January, which
  // has no ledger, two rows up.
  Keys().Key(platform::kKeyUp).Key(platform::kKeyUp).Key(platform::kKeyIns).Key(platform::kKeyEnter);
  int shown = 0;
  print::ViewerHooks().ViewerKey.Set([&shown] {
    ++shown;
    return platform::kKeyEsc;
  });
  CheckResultStatementFiles();
  EXPECT_EQ(Keys().Pending(), 0u);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(common::PeriodSettings.ucetniObdobi, "03-24");
  EXPECT_THAT(ReportFileLines(shell::GetErrorProtocolName(), true),
              ElementsAreArray(
                  {std::string("================="), std::string("  Období [03-24]"), std::string("================="),
                   "Výsledek za podnik ................." + std::string("       100.00 ****"), Dashes(),
                   "Výsledek za střediska .............." + std::string("       100.00 [OK] ... "), Dashes()}));
}

}  // namespace
}  // namespace orb::ledger::test
