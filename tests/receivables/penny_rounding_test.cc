/*
 * Checks the settling of small invoice differences at three levels: the calculation over saldo
 * entries in memory, the run over the period's saldo file, and the whole command on a headless
 * console. The in-memory tests go through Run, which returns groups, documents, balancing entries
 * and protocol lines, while a hook collects the documents handed over for storing. Hooks outlive a
 * test, so those that capture the fixture or a local variable are reset before their target goes
 * away.
 */
#include "receivables/core/penny_rounding.h"

#include <gtest/gtest.h>

#include "codelists/core/chart_of_accounts.h"
#include "platform/keys.h"
#include "print/core/report_output.h"
#include "print/screens/viewer_screen.h"
#include "receivables/saldo_fixture.h"
#include "common/report_hooks.h"

namespace orb::receivables {
namespace {

using namespace orb::receivables::test;

// GoogleTest builds a new fixture for each test, so settings altered in one test never reach the
// next. Within a test, stored keeps growing until it is cleared.
class PennyRoundingTest : public TSaldoTest {
 protected:
  void SetUp() override {
    TSaldoTest::SetUp();
    // Assets 311 (receivables), liabilities 321 (payables).
    common::StringCacheState.loading = true;
    common::StoreCachedString(2, "311???");
    common::StoreCachedString(3, "321???");
    common::StringCacheState.loading = false;
    settings = DefaultPennyRoundingSettings();
    settings.Generate = true;
    settings.Date = common::DMYToDate(31, 3, 2024);
    // The hook keeps a copy of each document instead of storing it, so a test can tell a document
    // that was handed over from one that was only calculated.
    StorePennyBankDocumentHook.Set([this](const TPennyBankDocument& d) {
      stored.push_back(d);
      return true;
    });
  }
  void TearDown() override {
    // The lambda holds this, so it must be removed before the fixture is destroyed.
    StorePennyBankDocumentHook.Reset();
    TSaldoTest::TearDown();
  }
  // Takes the entries by value because normalizing changes them, and the caller's records stay as
  // written. Entries built by hand need this step before they are grouped.
  TPennyRoundingRun Run(std::vector<TSaldoRecord> entries) {
    for (TSaldoRecord& e : entries) NormalizeSaldoRecord(e);
    return SettlePennyDifferences(settings, entries);
  }
  TPennyRoundingSettings settings;
  std::vector<TPennyBankDocument> stored;
};

// The sign of a line is the debit balance of its group: 1000 - 999.70 gives 0.30 on side 0, and
// 499.99 - 500 gives -0.01 on side 1. The balancing line negates the sum of the others, so each
// document adds up to zero. The added B entry stands on the side opposite to the remainder, which
// brings the invoice to zero.
TEST_F(PennyRoundingTest, SettledGroupsAndTheirBalancingLine) {
  struct Case {
    const char* name;
    std::vector<TSaldoRecord> entries;
    std::vector<double> amounts;  // CASTKA of every line, the balancing line last
    std::vector<uint8_t> sides;
    const char* balancingAccount;
    double entryMd, entryDal;  // the first B entry
  };
  const Case cases[] = {
      {"receivable 1 000.00 / 999.70",
       {Entry("311000", "1", "1", 'O', 1000, 0), Entry("311000", "1", "2", 'B', 0, 999.70)},
       {0.30, -0.30},
       {0, 1},
       "548048",
       0,
       0.30},
      {"payable 500.00 / 499.99",
       {Entry("321000", "7", "1", 'D', 0, 500), Entry("321000", "7", "2", 'B', 499.99, 0)},
       {-0.01, 0.01},
       {1, 0},
       "648048",
       0.01,
       0},
      {"two receivables 0.30 and 0.20",
       {Entry("311000", "1", "1", 'O', 0.30, 0), Entry("311000", "2", "1", 'O', 0.20, 0)},
       {0.30, 0.20, -0.50},
       {0, 0, 1},
       "548048",
       0,
       0.30},
  };
  for (const Case& c : cases) {
    // All cases share one fixture, so the documents of the previous case must go before the count
    // below can be 1.
    stored.clear();
    const TPennyRoundingRun run = Run(c.entries);
    ASSERT_EQ(run.Documents.size(), 1u) << c.name;
    const TPennyBankDocument& d = run.Documents[0];
    // Has to stop the test on a mismatch, since the loop indexes both lists by the expected size.
    ASSERT_EQ(d.Lines.size(), c.amounts.size()) << c.name;
    for (size_t i = 0; i < c.amounts.size(); ++i) {
      EXPECT_NEAR(d.Lines[i].Amount, c.amounts[i], 1e-9) << c.name << " line " << i;
      EXPECT_EQ(d.Lines[i].Side, c.sides[i]) << c.name << " line " << i;
      // A line key is the six-character document number followed by the line number right-aligned
      // to three, so the first line is "     1  1".
      EXPECT_EQ(d.Lines[i].Key, "     1" + common::RightAlignNumber(std::to_string(i + 1), 3)) << c.name;
    }
    EXPECT_EQ(d.Lines.back().Account, c.balancingAccount) << c.name;
    EXPECT_EQ(d.LineCount, int32_t(c.amounts.size())) << c.name;
    EXPECT_EQ(d.Account, "395048");
    ASSERT_FALSE(run.Entries.empty()) << c.name;
    EXPECT_EQ(run.Entries[0].TYP, 'B');
    EXPECT_NEAR(Md(run.Entries[0]), c.entryMd, 1e-9) << c.name;
    EXPECT_NEAR(Dal(run.Entries[0]), c.entryDal, 1e-9) << c.name;
    EXPECT_EQ(stored.size(), 1u) << c.name;
  }
}

TEST_F(PennyRoundingTest, LimitsAndSwitches) {
  // Above the maximum deviation nothing is settled.
  EXPECT_EQ(Run({Entry("311000", "1", "1", 'O', 1.01, 0)}).SettledGroups, 0);
  // A foreign group settles only with a zero foreign balance.
  TSaldoRecord foreign = Entry("315000", "1", "1", 'O', 0.40, 0);
  foreign.CM_KOD.Assign("USD");
  foreign.CM_KURZ = 25;
  EXPECT_EQ(Run({foreign}).SettledGroups, 1);
  // The home balance is still 0.40 and within the limit, so the foreign 0.05 alone keeps the group
  // from being settled.
  foreign.CM_MADATI = 0.05;
  EXPECT_EQ(Run({foreign}).SettledGroups, 0);
  // A zero currency code is the home currency: the group settles as a home
  // one, also with the foreign differences off.
  settings.ForeignDifferences = false;
  TSaldoRecord zeroCode = Entry("311000", "2", "1", 'O', 0.40, 0);
  zeroCode.CM_KOD.Assign("0");
  EXPECT_EQ(Run({zeroCode}).SettledGroups, 1);
  settings.ForeignDifferences = true;
  // Generate off: the protocol only.
  settings.Generate = false;
  stored.clear();
  const TPennyRoundingRun off = Run({Entry("311000", "1", "1", 'O', 0.30, 0)});
  // The group still counts as settled and gets its protocol line; only the entries and documents
  // are left out.
  EXPECT_EQ(off.SettledGroups, 1);
  EXPECT_TRUE(off.Entries.empty());
  EXPECT_TRUE(stored.empty());
  ASSERT_EQ(off.Protocol.size(), 1u);
  // Six characters of account, the invoice number right-aligned to end at the 17th character, then
  // a space.
  EXPECT_EQ(off.Protocol[0].substr(0, 18), "311000          1 ");
  EXPECT_NE(off.Protocol[0].find(std::string("CZK [!]Chybí faktura"_kam)), std::string::npos) << off.Protocol[0];
}

// The balancing line counts towards the maximum. With a limit of 10, nine groups of 0.10 and a
// balancing line of -0.90 fill the first document; the tenth group opens a second one with its own
// balancing line. Document and statement numbers both move up by one, the statement from "4" to
// "5".
TEST_F(PennyRoundingTest, TheNinthOfTenLinesFillsTheDocument) {
  settings.MaximumLines = 10;
  settings.StatementNumber = "4";
  std::vector<TSaldoRecord> entries;
  for (int i = 1; i <= 10; ++i) entries.push_back(Entry("311000", std::to_string(i), "1", 'B', 0.10, 0));
  const TPennyRoundingRun run = Run(entries);
  EXPECT_EQ(run.SettledGroups, 10);
  ASSERT_EQ(run.Documents.size(), 2u);
  const TPennyBankDocument& first = run.Documents[0];
  ASSERT_EQ(first.Lines.size(), 10u);
  EXPECT_EQ(first.Lines[9].Key, "     1 10");
  EXPECT_EQ(first.Lines[9].Account, "548048");
  EXPECT_NEAR(first.Lines[9].Amount, -0.90, 1e-9);
  const TPennyBankDocument& second = run.Documents[1];
  EXPECT_EQ(second.Document, "     2");
  EXPECT_EQ(second.Statement, "5");
  ASSERT_EQ(second.Lines.size(), 2u);
  EXPECT_EQ(second.Lines[0].Key, "     2  1");
  EXPECT_EQ(run.Entries[9].DOKLAD.str(), "     2");
}

TEST_F(PennyRoundingTest, ProtocolPageHeader) {
  // The 1.00 is the default maximum deviation, the limit that 1.01 exceeds in LimitsAndSwitches.
  EXPECT_EQ(PennyProtocolHeader(settings),
            (std::vector<std::string>{
                std::string("Zaúčtování haléřových rozdílů"_kam), std::string("do rozdílu : 1.00"_kam),
                std::string("SuAu      FAKTURA     MA DÁTI-um         DAL-um       ZÚSTATEK-UM      MA DÁTI-cm         "
                            "DAL-cm    ZÚSTATEK-cm Měna   ZBÝVÁ UHRADIT"_kam)}));
}

TEST_F(PennyRoundingTest, RunOverThePeriodSaldokontoAddsTheEntriesAndHonoursTheReportSwitch) {
  std::string protocol;
  common::WriteReportLineHook.Set([&](std::string_view t) { protocol += PlainMessageText(t) + "\n"; });
  WriteSaldoFile(PeriodSaldo(), {Entry("311000", "1", "1", 'O', 1000, 0), Entry("311000", "1", "2", 'B', 0, 999.70),
                                 Entry("311000", "2", "1", 'O', 50, 0)});
  ASSERT_TRUE(OpenSaldo());
  settings.Report = false;
  EXPECT_EQ(PostSaldoPennyDifferences(settings).SettledGroups, 1);
  CloseSaldo();
  EXPECT_TRUE(protocol.empty()) << protocol;
  common::WriteReportLineHook.Reset();
  const std::vector<TSaldoRecord> got = ReadSaldoFile(PeriodSaldo());
  // Three entries written plus one added for invoice 1. Invoice 2, with 50 open, is above the
  // limit and gets none.
  ASSERT_EQ(got.size(), 4u);
  double md = 0, dal = 0;
  for (const TSaldoRecord& r : got)
    if (Account(r) == "311000" && common::TrimText(r.FAKT.view()) == "1") {
      md += Md(r);
      dal += Dal(r);
    }
  EXPECT_NEAR(md - dal, 0.0, 1e-9);  // the invoice's balance is zero
}

TEST_F(PennyRoundingTest, DocumentNumberRefusedByTheNumberingStaysInTheField) {
  std::vector<std::string> shown;
  WarningHook.Set([&](std::string_view t) { shown.push_back(PlainMessageText(t)); });
  // A non-empty text refuses the number and gives the reason, an empty one accepts it. The number
  // arrives padded to six characters, hence the trimming.
  PennyDocumentNumberCheckHook.Set([](std::string& number) {
    return common::TrimText(number) == "7" ? std::string("Doklad [7] již existuje."_kam) : std::string();
  });
  std::string taken = "     7", free = "     8";
  EXPECT_FALSE(CheckPennyDocumentNumber(taken));
  EXPECT_TRUE(CheckPennyDocumentNumber(free));
  // Only the refused number warns, and the reason from the hook appears in the same message as the
  // general text.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("Záznam nelze uložit"), std::string::npos) << shown[0];
  EXPECT_NE(shown[0].find("Doklad [7] již existuje."), std::string::npos) << shown[0];
  PennyDocumentNumberCheckHook.Reset();
  WarningHook.Reset();
}

// The command on the headless console: the dialog confirmed with its
// defaults (generate off), the protocol in "_SALDO_X" and in the viewer.
TEST_F(PennyRoundingTest, CommandWritesTheProtocolFileAndStoresNothingWithGenerateOff) {
  ResetEntryScreens();
  print::ResetReportOutput();
  print::InitReportOutput();
  codelists::OpenChartOfAccounts();
  codelists::CloseChartOfAccounts();
  std::vector<std::string> reports;
  ReportHook.Set([&](std::string_view t) { reports.push_back(PlainMessageText(t)); });
  WriteSaldoFile(PeriodSaldo(), {Entry("311000", "1", "1", 'O', 1000, 0), Entry("311000", "1", "2", 'B', 0, 999.70)});
  // The dialog's OK; the viewer reads its own key.
  screen.console.Key(platform::kKeyEnter);
  print::ViewerHooks().ViewerKey.Set([] { return uint16_t(platform::kKeyEsc); });
  try {
    PostSaldoPennyDifferencesCommand();
  } catch (...) {
    // An exception here means the dialogs asked for more keys than were queued. Catching it puts
    // the 80 by 25 screen into the failure and lets the resets at the end still run.
    std::string all;
    for (const std::string& l : ui::testing::SnapText(0, 0, 79, 24)) all += l + "\n";
    ADD_FAILURE() << "the keys ran out on this screen:\n" << all;
  }
  // The command does not receive the fixture's settings, so Generate set in SetUp has no effect
  // here and the saldo file keeps its two entries.
  EXPECT_TRUE(stored.empty());
  EXPECT_EQ(ReadSaldoFile(PeriodSaldo()).size(), 2u);
  const std::string all = JoinedLines(ReportFileLines(PennyProtocolName()));
  EXPECT_NE(all.find("Zaúčtování haléřových rozdílů"), std::string::npos) << all;
  EXPECT_NE(all.find("\nSuAu      FAKTURA     MA DÁTI-um         DAL-um       ZÚSTATEK-UM      MA DÁTI-cm         "
                     "DAL-cm    ZÚSTATEK-cm Měna   ZBÝVÁ UHRADIT\n"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("\n311000          1       1,000.00         999.70           0.30 Kč "), std::string::npos) << all;
  ASSERT_EQ(reports.size(), 1u);
  // The closing report counts the settled group even though nothing was stored for it.
  EXPECT_NE(reports[0].find("Vyrovnáno skupin : 1"), std::string::npos) << reports[0];
  ReportHook.Reset();
  print::ViewerHooks().ViewerKey.Reset();
  print::ResetReportOutput();
  common::ResetReportHooks();
  ui::ResetEntryState();
}

}  // namespace
}  // namespace orb::receivables
