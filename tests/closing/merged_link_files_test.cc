// Merging monthly linking files: the chosen periods of the year with data
// into the yearly file, a range across a year's end into the multi-year
// file, each rebuilt anew and keyed in account-card order; periods without
// data are neither offered nor read.
#include "closing_fixture.h"

#include "base/progress.h"

namespace orb::closing::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class MergedLinkFilesTest : public TClosingTest {
 protected:
  void SetUp() override {
    TClosingTest::SetUp();
    progress::Hooks().OpenRange.Set([this] { ++opened; });
    progress::Hooks().TotalTime.Set([this](std::string_view text, uint32_t, bool total) {
      rows.push_back(total ? "(celkem)" : KamenickyToUtf8(text));
    });
  }
  void TearDown() override {
    CloseProcessingWindow();
    progress::Hooks().OpenRange.Reset();
    progress::Hooks().TotalTime.Reset();
    TClosingTest::TearDown();
  }
  int opened = 0;
  std::vector<std::string> rows;
  // The period's accounting linking file with one posting pair per account.
  static void WriteMonth(std::string_view period, const std::vector<std::string>& accounts) {
    shell::TPeriodScope scope(period);
    recfile::PRecordFile f = nullptr;
    ledger::SetCurrentMonthType(1);
    ASSERT_TRUE(ledger::CreateAndOpenLinkFile(f, ledger::lfPeriod));
    for (const std::string& a : accounts) {
      TLinkRecord r;
      ledger::ClearLinkRecord(r);
      ledger::SetLinkRecordField(r, 1, a);
      ledger::SetLinkRecordField(r, 2, "395000");
      ledger::SetLinkRecordField(r, 3, "UA+");
      ledger::SetLinkRecordField(r, 15, std::string(period));
      r.OBDOBI = common::PeriodNumber(period);
      r.MD = 100;
      ASSERT_TRUE(ledger::AppendLinkRecordPair(f, r));
    }
    ledger::CloseLinkFile(f);
  }
  // The merged file's records in the order of its index (account-card
  // order: the account, then, with no document or date, the counter
  // account), each as its account and the period in its text.
  static std::vector<std::string> IndexOrder(uint8_t kind) {
    std::vector<std::string> out;
    recfile::PRecordFile f = nullptr;
    EXPECT_TRUE(ledger::OpenLinkFile(f, kind));
    if (f == nullptr) return out;
    EXPECT_EQ(recfile::KeyCount(f, 1), recfile::UsedRecordCount(f));
    recfile::ClearKeyPosition(f, 1);
    TLinkRecord r;
    int32_t n = 0;
    std::string key;
    while (recfile::ReadNextByKey(f, ledger::LinkBytes(r), 1, n, key))
      out.push_back(FieldText(r.SUAU_R) + " " + FieldText(r.TEXT).substr(0, 5));
    recfile::ResetEngineStatus();
    ledger::CloseLinkFile(f);
    return out;
  }
};

TEST_F(MergedLinkFilesTest, TheChosenMonthsWithDataMakeTheYearlyFile) {
  WriteMonth("01-24", {"311000"});
  WriteMonth("02-24", {"501000"});
  WriteMonth("03-24", {"211000"});
  SetCurrentPeriod("03-24");
  std::vector<bool> offered;
  SelectMergePeriodsHook.Set([&](ledger::TPeriodTable& table, const TPeriodDataFlags& data) {
    offered.assign(data.begin(), data.end());
    table[0].Selected = table[2].Selected = 1;  // 01 and 03, not 02
    return true;
  });
  MergeLinkFilesIntoYear();
  EXPECT_THAT(offered, ElementsAre(true, true, true, false, false, false, false, false, false, false, false, false,
                                   false, false));
  ASSERT_THAT(questions, ElementsAre(HasSubstr("do ročního souboru za vybraná období ?")));
  EXPECT_EQ(common::PeriodSettings.ucetniObdobi, "03-24");
  EXPECT_THAT(IndexOrder(ledger::lfYear), ElementsAre("211000 03-24", "311000 01-24", "395000 03-24", "395000 01-24"));
  // The rows of the window " Průběh zpracování dat ", the total last; the
  // window stands for the key the command waits for.
  EXPECT_EQ(opened, 1);
  EXPECT_THAT(rows, ElementsAre("Načtení dat : 01-2024", "Načtení dat : 03-2024", "(celkem)"));
  EXPECT_TRUE(ProcessingWindowOpen());
  rows.clear();

  // A second merge builds the file anew; nothing chosen ends it unasked.
  SelectMergePeriodsHook.Set([](ledger::TPeriodTable& table, const TPeriodDataFlags&) {
    table[1].Selected = 1;
    return true;
  });
  MergeLinkFilesIntoYear();
  EXPECT_THAT(IndexOrder(ledger::lfYear), ElementsAre("395000 02-24", "501000 02-24"));
  SelectMergePeriodsHook.Set([](ledger::TPeriodTable&, const TPeriodDataFlags&) { return false; });
  MergeLinkFilesIntoYear();
  EXPECT_EQ(questions.size(), 2u);
}

TEST_F(MergedLinkFilesTest, ARangeAcrossTheYearsEndMakesTheMultiYearFileWithOneLinePerYear) {
  WriteMonth("12-23", {"311000"});
  WriteMonth("14-23", {"211000"});
  WriteMonth("02-24", {"501000"});
  WriteMonth("03-24", {"602000"});  // after the range
  SetCurrentPeriod("03-24");
  ClosingMarkHooks.AskRange.Set([](std::string_view, common::TPeriodRange& r) {
    r.first = "12-23";
    r.last = "02-24";
    return true;
  });
  MergeLinkFilesMultiYear();
  ASSERT_THAT(questions, ElementsAre(HasSubstr("do souboru za více let?")));
  EXPECT_EQ(common::PeriodSettings.ucetniObdobi, "03-24");
  EXPECT_THAT(IndexOrder(ledger::lfAllYears), ElementsAre("211000 14-23", "311000 12-23", "395000 14-23",
                                                          "395000 12-23", "395000 02-24", "501000 02-24"));
  std::vector<std::string> steps;
  for (const TMonthlyRunState::TStepRow& s : MonthlyRun().Steps) steps.push_back(KamenickyToUtf8(s.Title));
  EXPECT_THAT(steps, ElementsAre("Načtení dat : 2023", "Načtení dat : 2024"));
  EXPECT_THAT(rows, ElementsAre("Načtení dat : 2023", "Načtení dat : 2024", "(celkem)"));
}

}  // namespace
}  // namespace orb::closing::test
