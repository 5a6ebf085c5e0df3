// The stock files the stock posting reads, over real files of a unit: the
// headers of the period by their index, a line by the posting's line key,
// the item and its material group's account, the rules of a movement, the
// header marked as posted; and the stock totals of the receivables
// overview.
#include <gmock/gmock.h>

#include "codelists/core/material_groups.h"
#include "codelists/core/movement_kinds.h"
#include "common/periods.h"
#include "ledger/core/link_fields.h"
#include "ledger/core/link_files.h"
#include "print/core/report_output.h"
#include "records/ledger/link_record.h"
#include "receivables/screens/receivables_overview.h"
#include "stock/core/posting_rules.h"
#include "stock/core/stock_posting.h"
#include "stock/screens/stock_init.h"
#include "core/stock_files_fixture.h"
#include "ui/kit/kit_snapshot.h"

namespace orb::stock::test {
namespace {

// The screen member stands in for a real display while the posting shows its progress windows. An
// ASSERT leaves the test body at once, but TearDown still runs, so it does the clean-up that a
// broken-off test would otherwise leave to the next one.
class StockPostingServicesTest : public TStockFilesTest {
 protected:
  void SetUp() override {
    TStockFilesTest::SetUp();
    StoreStockTotals();
  }
  void TearDown() override {
    // The hook is global, so it is reset here to keep it from answering in a later test.
    receivables::StockTotalsHook.Reset();
    CloseStockPostingRules();
    codelists::CloseMaterialGroups();
    codelists::CloseMovementKinds();
    TStockFilesTest::TearDown();
  }
  ui::testing::THeadlessScreen screen;  // the progress windows
};

TEST_F(StockPostingServicesTest, ThePostingReadsTheStockFilesOfTheYear) {
  // The code lists and rules the run opens itself.
  CloseFiles();
  {
    // The range 1 to 5 takes in the item's group 3, and 0 to 9999 leaves the performance open.
    OpenStockPostingRules();
    TStockPostingRule r{};
    r.CISDRPOH = "10", r.CISMASKUOD = "1", r.CISMASKUDO = "5", r.CISVYKONOD = "0", r.CISVYKONDO = "9999";
    // The debit side is the placeholder that reads back below as 999999. The credit account 321 is
    // given short and comes back as 321000.
    r.SUAUMD = std::string(kMaterialGroupAccount), r.SUAUDAL = "321", r.TYP = 1, r.PORADI = 1;
    NormalizeStockPostingRule(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(StockPostingRules().File, reinterpret_cast<uint8_t*>(&r)));
    CloseStockPostingRules();
    codelists::OpenMaterialGroups();
    codelists::TMaterialGroupRecord g{};
    g.CisMaSku = "3", g.NazMaSku = "Material", g.SuAu = "112";
    codelists::NormalizeMaterialGroupRecord(g);
    ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::MaterialGroupList().File, reinterpret_cast<uint8_t*>(&g)));
    // The rules and groups are left closed here, so the run has to open them itself. That is what
    // the check after CloseStockPostingFiles relies on.
    codelists::CloseMaterialGroups();
  }
  OpenFiles();
  {
    TStockItem i{};
    i.SKLAD = "1", i.SKLPOL = "A1", i.NAZEVPOL = "Hrebiky", i.MATSKUP = "3";
    // The last two expectations come from these numbers: 40.0 is the purchase total, and 4.0 times
    // 12.5 gives the sale total of 50.0.
    i.AKTUMNOZS = 4.0, i.AKTUHODNOT = 40.0, i.UPRJEDCENA = 12.5;
    NormalizeStockItemRecord(i);
    ASSERT_TRUE(recfile::AddRecordWithKeys(Items(), reinterpret_cast<uint8_t*>(&i)));
    TStockMovementHeader h{};
    h.OBDOBI = "03-24", h.CISDRPOH = "10", h.DOKLAD = "41", h.POCETPOLOZ = 1, h.TYPPOHYBU = 1;
    NormalizeMovementHeader(h);
    ASSERT_TRUE(recfile::AddRecordWithKeys(MovementHeaders().File, reinterpret_cast<uint8_t*>(&h)));
    // A second header that differs in period and document. Only 03-24 is asked for below, so this
    // one must not be in the list.
    TStockMovementHeader other = h;
    other.OBDOBI = "04-24", other.DOKLAD = "42";
    NormalizeMovementHeader(other);
    ASSERT_TRUE(recfile::AddRecordWithKeys(MovementHeaders().File, reinterpret_cast<uint8_t*>(&other)));
    TStockMovementLine l = Line(41, 1, 4, 40.0);
    ASSERT_TRUE(recfile::AddRecordWithKeys(Lines(), reinterpret_cast<uint8_t*>(&l)));
  }
  ASSERT_TRUE(OpenStockPostingFiles());
  const auto headers = StockHeadersOfPeriod(common::PeriodCodeText("03-24"));
  ASSERT_EQ(headers.size(), 1u);
  // The document number 41 comes back right-aligned to six characters, and the line key below is
  // built from that form.
  EXPECT_EQ(headers[0].Document, "    41");
  TStockPostingHeader h;
  ASSERT_TRUE(ReadStockPostingHeader(headers[0].Record, h));
  EXPECT_EQ(h.CISDRPOH, "10");
  EXPECT_EQ(h.LineCount, 1);
  TStockPostingLine line;
  // The key is the six-character document followed by two digits, here "    4101".
  ASSERT_TRUE(ReadStockPostingLine(h.DOKLAD + "01", line)) << "the closing's key with a zero-padded line number";
  EXPECT_DOUBLE_EQ(line.HODNOTA, 40.0);
  TStockPostingItem item;
  ASSERT_TRUE(FindStockItemOfLine(line, item));
  EXPECT_EQ(item.MaterialGroup, " 3");
  std::vector<std::string> delivered;
  // The callback gets each matching rule with a number, which is 1 here. The accounts are still as
  // stored, so 999999 is not yet replaced.
  EXPECT_TRUE(
      FindStockPostingRule(h.CISDRPOH, item.MaterialGroup, line.CISVYKON, [&](const TStockPostingRule& r, int n) {
        delivered.push_back(r.SUAUMD.str() + "/" + r.SUAUDAL.str() + "#" + std::to_string(n));
      }));
  EXPECT_THAT(delivered, ::testing::ElementsAre("999999/321000#1"));
  std::string account = "999999";
  // The account is changed in place: 999999 becomes the 112 of group 3, padded to 112000.
  EXPECT_TRUE(SubstituteGroupAccount(item.MaterialGroup, account));
  EXPECT_EQ(account, "112000");
  TStockPostingHeader posted = h;
  posted.DATUZA = 160000;
  EXPECT_TRUE(MarkStockHeaderPosted(headers[0].Record, posted));
  // The header is read again into a fresh record, so the date must come from the file and not from
  // the copy that was passed in.
  TStockPostingHeader again;
  ASSERT_TRUE(ReadStockPostingHeader(headers[0].Record, again));
  EXPECT_EQ(again.DATUZA, 160000);
  CloseStockPostingFiles();
  EXPECT_FALSE(StockPostingRulesOpen()) << "the run closes what it opened";
  EXPECT_TRUE(StockItemFileIsOpen()) << "and leaves what was open";

  // The period's posting into a stock linking file: the value rule gives
  // the record and its mirror, the group's account in place of 999999.
  common::PeriodSettings.ucetniObdobi = "03-24";
  recfile::PRecordFile link = nullptr;
  ASSERT_TRUE(ledger::CreateAndOpenLinkFile(link, ledger::lfStock));
  print::ResetReportOutput();
  print::ReportOutput().ReportFileName = dir + "/PROTOKOL.TXT";
  // OpenReportOutput returns false when the report could be opened.
  ASSERT_FALSE(print::OpenReportOutput(print::EmptyProcedure));
  EXPECT_TRUE(PostPeriodStockMovements(link, false));
  print::CloseReportOutput();
  std::vector<std::string> postings;
  {
    ledger::TLinkRecord r{};
    std::string key;
    int32_t n = 0;
    // Reading by key starts from the first entry only after the position is cleared.
    recfile::ClearKeyPosition(link, 1);
    while (recfile::ReadNextByKey(link, reinterpret_cast<uint8_t*>(&r), 1, n, key))
      postings.push_back(ledger::GetLinkRecordField(r, 1) + "/" + ledger::GetLinkRecordField(r, 2) + " " +
                         std::to_string(int(r.MD.ToDouble() * 100)) + " " +
                         std::to_string(int(r.DAL.ToDouble() * 100)));
    // The loop ends on a read that finds nothing more, so the status it leaves is cleared before
    // the file is closed.
    recfile::ResetEngineStatus();
  }
  ledger::CloseLinkFile(link);
  // Amounts are compared in hundredths, so 40.0 shows as 4000. The mirror swaps both the accounts
  // and the sides.
  EXPECT_THAT(postings, ::testing::UnorderedElementsAre("112000/321000 4000 0", "321000/112000 0 4000"));

  const std::optional<receivables::TStockTotals> totals = receivables::StockTotalsHook();
  ASSERT_TRUE(totals.has_value());
  EXPECT_DOUBLE_EQ(totals->purchase, 40.0);
  EXPECT_DOUBLE_EQ(totals->sale, 50.0);
}

}  // namespace
}  // namespace orb::stock::test
