// A year of the road fixture closed: December 2024 with an opening cash and
// capital, sales, costs and their settling, run 12 -> 13 -> 14 -> 01. The
// closing records of period 13, the opening records of period 14 and
// January's opening state are checked against values worked out by hand
// from the fixture's postings; the profit of 2500.00 reaches the result
// account. The external linking files of the period folder (the two
// year-closing files) are taken in by the run's own import step.
#include "closing/core/external_link_files.h"
#include "closing_fixture.h"
#include "ledger/core/ledger_balances.h"
#include "runs/monthly_processing.h"

namespace orb::closing::test {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Opening: cash 10000 against capital. January-November: a sale on credit
// of 7000, 3000 of it paid, a supplier's invoice of 4500 for costs, 1500 of
// it paid. December: a cash sale of 500 and a cost of 500 not yet paid.
const std::vector<TLedgerRow> kRoadDecember = {
    {"211000", 10000, 0, 3000, 1500, 500, 0},  // cash: MD 12000
    {"311000", 0, 0, 7000, 3000, 0, 0},        // customers: MD 4000
    {"321000", 0, 0, 1500, 4500, 0, 500},      // suppliers: DAL 3500
    {"411000", 0, 10000, 0, 0, 0, 0},          // capital: DAL 10000
    {"501000", 0, 0, 4500, 0, 500, 0},         // costs: MD 5000
    {"602000", 0, 0, 0, 7000, 0, 500},         // revenues: DAL 7500
};

const std::string kUz = "Uzavření výsledkových účtů - zaúčtováno programem.";
const std::string kUzR = "Uzavření rozvahových účtů - zaúčtováno programem.";
const std::string kUzZ = "Uzavření účtu zisků a ztrát - zaúčtováno programem.";
const std::string kOt = "Otevření rozvahových účtů - zaúčtováno programem.";

class YearEndTest : public TClosingTest {
 protected:
  void SetUp() override {
    TClosingTest::SetUp();
    // The run's real import of the period folder's external linking files
    // takes the year-closing files of periods 13 and 14 in.
    WriteLedger("12-24", kRoadDecember);
    SetCurrentPeriod("12-24");
  }
  void CloseThrough(std::string_view expectedNext) {
    ScriptAnswers({true});
    shell::CommandDispatcher(390);
    StoreAccountSets();  // the command leaves the account-set cache closed
    ASSERT_EQ(common::PeriodSettings.ucetniObdobi, expectedNext);
  }
  static TLinkRow R(std::string a, std::string c, std::string type, std::string doc, double md, double dal,
                    const std::string& text) {
    return {a, c, type, doc, md, dal, Padded(text, 50)};
  }
};

TEST_F(YearEndTest, TheRoadYearClosesOpensAndReachesJanuary) {
  CloseThrough("13-24");
  // The run's checks ask for the period's saldokonto opening state.
  WriteEmptySaldoInitialState("13-24");
  ASSERT_TRUE(MonthlyProcessing(true));
  // Each result account against 710, each balance-sheet account against
  // 702, in account order, each with its mirror; then the profit.
  EXPECT_THAT(LinkRows("13-24", ledger::lfClosingResult),
              ElementsAreArray({R("501000", "710000", "UZ+", "    13", 0, 5000, kUz),
                                R("710000", "501000", "UZ-", "    13", 5000, 0, kUz),
                                R("602000", "710000", "UZ+", "    13", 7500, 0, kUz),
                                R("710000", "602000", "UZ-", "    13", 0, 7500, kUz)}));
  const std::vector<TLinkRow> closing13 = {
      R("211000", "702000", "UZ+", "    13", 0, 12000, kUzR), R("702000", "211000", "UZ-", "    13", 12000, 0, kUzR),
      R("311000", "702000", "UZ+", "    13", 0, 4000, kUzR),  R("702000", "311000", "UZ-", "    13", 4000, 0, kUzR),
      R("321000", "702000", "UZ+", "    13", 3500, 0, kUzR),  R("702000", "321000", "UZ-", "    13", 0, 3500, kUzR),
      R("411000", "702000", "UZ+", "    13", 10000, 0, kUzR), R("702000", "411000", "UZ-", "    13", 0, 10000, kUzR),
      R("710000", "702000", "UZ+", "    13", 2500, 0, kUzZ),  R("702000", "710000", "UZ-", "    13", 0, 2500, kUzZ)};
  EXPECT_THAT(LinkRows("13-24", ledger::lfClosingBalance), ElementsAreArray(closing13));

  // A second run leaves the month-13 turnovers of the first out.
  ASSERT_TRUE(MonthlyProcessing(true));
  EXPECT_THAT(LinkRows("13-24", ledger::lfClosingBalance), ElementsAreArray(closing13));
  // Period 13's ledger: every result and balance-sheet account closed.
  for (const auto& [account, r] : LedgerOf("13-24")) {
    if (account[0] == '7') continue;
    double md = 0, dal = 0;
    ledger::ComputeAccountBalance(r, md, dal);
    EXPECT_DOUBLE_EQ(md + dal, 0) << account;
  }

  CloseThrough("14-24");
  WriteEmptySaldoInitialState("14-24");
  ASSERT_TRUE(MonthlyProcessing(true));
  EXPECT_FALSE(ProcessingRun().ProcessingErrors);
  EXPECT_THAT(
      LinkRows("14-24", ledger::lfClosingBalance),
      ElementsAreArray(
          {R("211000", "701000", "OT+", "    14", 12000, 0, kOt), R("701000", "211000", "OT+", "    14", 0, 12000, kOt),
           R("311000", "701000", "OT+", "    14", 4000, 0, kOt), R("701000", "311000", "OT+", "    14", 0, 4000, kOt),
           R("321000", "701000", "OT+", "    14", 0, 3500, kOt), R("701000", "321000", "OT+", "    14", 3500, 0, kOt),
           R("411000", "701000", "OT+", "    14", 0, 10000, kOt), R("701000", "411000", "OT+", "    14", 10000, 0, kOt),
           R("431000", "701000", "OT+", "    14", 0, 2500, kOt),
           R("701000", "431000", "OT+", "    14", 2500, 0, kOt)}));
  // Period 13's files stay as they were.
  EXPECT_THAT(LinkRows("13-24", ledger::lfClosingBalance), ElementsAreArray(closing13));

  CloseThrough("01-25");
  // January opens on December's closing state; the year's result is on 431.
  struct TOpening {
    std::string account;
    double md, dal;
  };
  const std::vector<TOpening> expected = {{"211000", 12000, 0}, {"311000", 4000, 0}, {"321000", 0, 3500},
                                          {"411000", 0, 10000}, {"431000", 0, 2500}, {"701000", 16000, 16000}};
  const auto january = LedgerOf("01-25");
  ASSERT_EQ(january.size(), expected.size());
  const auto december = LedgerOf("12-24");
  for (const TOpening& e : expected) {
    SCOPED_TRACE(e.account);
    const ledger::TLedgerRecord& r = january.at(e.account);
    EXPECT_EQ(r.PSR_MADATI.ToDouble(), e.md);
    EXPECT_EQ(r.PSR_DAL.ToDouble(), e.dal);
    EXPECT_EQ(r.PS_MADATI.ToDouble() + r.PS_DAL.ToDouble() + r.MO_MADATI.ToDouble() + r.MO_DAL.ToDouble(), 0);
    if (december.count(e.account) != 0) {
      double md = 0, dal = 0;
      ledger::ComputeAccountBalance(december.at(e.account), md, dal);
      EXPECT_EQ(md - dal, e.md - e.dal);
    }
  }
}

TEST_F(YearEndTest, ALossIsCreditedAndABalancedResultWritesNoTransfer) {
  struct TCase {
    double revenue;
    std::vector<TLinkRow> transfer;
  };
  const std::vector<TCase> cases = {
      {3000,
       {R("710000", "702000", "UZ+", "    13", 0, 2000, kUzZ), R("702000", "710000", "UZ-", "    13", 2000, 0, kUzZ)}},
      {5000, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.revenue);
    SetCurrentPeriod("13-24");
    // A zero balance still closes; an off-balance account closes like a
    // balance-sheet one.
    WriteLedger("13-24", {{"311000", 0, 0, 800, 800, 0, 0},
                          {"501000", 0, 0, 5000, 0, 0, 0},
                          {"602000", 0, 0, 0, c.revenue, 0, 0},
                          {"758000", 0, 0, 300, 0, 0, 0}});
    ASSERT_TRUE(CloseResultAccounts());
    std::vector<TLinkRow> expected = {
        R("311000", "702000", "UZ+", "    13", 0, 0, kUzR), R("702000", "311000", "UZ-", "    13", 0, 0, kUzR),
        R("758000", "702000", "UZ+", "    13", 0, 300, kUzR), R("702000", "758000", "UZ-", "    13", 300, 0, kUzR)};
    expected.insert(expected.end(), c.transfer.begin(), c.transfer.end());
    EXPECT_THAT(LinkRows("13-24", ledger::lfClosingBalance), ElementsAreArray(expected));
    EXPECT_EQ(LinkRows("13-24", ledger::lfClosingResult).size(), 4u);
  }
}

}  // namespace
}  // namespace orb::closing::test
