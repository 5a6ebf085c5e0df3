// The asset periods over one year: the data processing, closing and
// cancelling of each month, the year opening at the December closing, the
// refusal of the ledger's cancelling while the following period is closed,
// and the recalculation from a period without snapshots and after an
// interrupted run.
#include "assets/core/asset_periods.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/core/annual_depreciation.h"
#include "assets/core/asset_posting.h"
#include "assets/core/asset_year_opening.h"
#include "asset_posting_fixture.h"
#include "records/assets/annual_depreciation.h"
#include "records/shell/install_record.h"
#include "base/halt.h"
#include "closing/core/conversion_bridge.h"
#include "print/core/report_output.h"

namespace orb::assets::test {
namespace {

class AssetPeriodsTest : public AssetPostingFixture {
 protected:
  void SetUp() override {
    AssetPostingFixture::SetUp();
    recfile::ViewReportHook.Set([this](std::string_view name) { shown.push_back(ReadFile(name)); });
  }
  static std::string Current() { return shell::Naming().UcetniObdobi; }
  // A name in the asset folder (the folder of MAJETEK.INS).
  static std::string InAssetFolder(std::string_view name) {
    const std::string unit = AssetFileName(29);
    return unit.substr(0, unit.size() - 11) + std::string(name);
  }
  // The tax months of the card summed.
  static double TaxYear(const TAssetCard& c) { return AssetMonthlySum(c, 12, false, 'D'); }
  std::vector<std::string> shown;
};

// A receipt in 01-25 of a straight-line card of 100000: each month's data
// processing posts the depreciation pair on the kind-"90" accounts (the
// receipt pair in January), a second run replaces the file, the closing
// writes the closed flag and the next snapshot and stamps the documents,
// the cancelling reopens the month; December's closing opens 2026.
TEST_F(AssetPeriodsTest, OneYearOfPostingsClosingsAndTheNewYear) {
  AddRules();
  SaveReceipt(MachineCard(), "1");
  // The movement list leaves the empty opening snapshot of the first period.
  ASSERT_TRUE(CreateFirstPeriodSnapshot());
  ASSERT_TRUE(AssetDataProcessing(false, true, false, true));
  for (int run = 0; run < 2; ++run) {
    const std::vector<ledger::TLinkRecord> links = AssetLinkRecords();
    ASSERT_EQ(links.size(), 4u) << run;
    EXPECT_EQ(ledger::GetLinkRecordField(links[0], 1), "022000");
    EXPECT_DOUBLE_EQ(links[0].MD.ToDouble(), 100000);
    EXPECT_EQ(ledger::GetLinkRecordField(links[2], 1), "551000");
    EXPECT_EQ(ledger::GetLinkRecordField(links[2], 2), "082000");
    EXPECT_DOUBLE_EQ(links[2].MD.ToDouble(), 1667);  // 20000 / 12 rounded up
    EXPECT_DOUBLE_EQ(links[3].DAL.ToDouble(), 1667);
    if (run == 0) {
      ASSERT_TRUE(AssetDataProcessing(false, true, false, true));
    }
  }

  // Close 01-25, then cancel it from the menu and close it again.
  ASSERT_TRUE(CloseAssetPeriod(false));
  EXPECT_EQ(Current(), "02-25");
  closing::SetCurrentPeriod("01-25");
  EXPECT_TRUE(AssetPeriodClosed());
  EXPECT_TRUE(Exists(AssetClosingSnapshotName() + ".DAT"));  // MA_M0225
  EXPECT_EQ(int32_t(Documents()[0].ClosingDate), common::DMYToDate(31, 1, 2025));
  closing::SetCurrentPeriod("02-25");
  EXPECT_EQ(shell::InstallationRecord().PoslUzaObdobi.str(), "01-25");
  reports.clear();
  TClosingStamp stamp{};
  ASSERT_TRUE(CancelAssetClosingFlag(1, false, stamp));
  EXPECT_EQ(Current(), "01-25");
  EXPECT_FALSE(AssetPeriodClosed());
  EXPECT_EQ(int32_t(Documents()[0].ClosingDate), 0);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Zrušení příznaku uzávěrky provedeno pro [1] vět."), std::string::npos) << reports[0];
  EXPECT_EQ(AssetUnitSettings().AssetPeriod, uint16_t(common::PeriodNumber("01-25")));

  for (int month = 1; month <= 12; ++month) {
    char period[8];
    std::snprintf(period, sizeof period, "%02d-25", month);
    ASSERT_EQ(Current(), period);
    ASSERT_TRUE(AssetDataProcessing(false, true, false, true)) << period;
    const std::vector<ledger::TLinkRecord> links = AssetLinkRecords();
    ASSERT_EQ(links.size(), month == 1 ? 4u : 2u) << period;
    ASSERT_TRUE(CloseAssetPeriod(false)) << period;
  }
  EXPECT_TRUE(shown.empty()) << shown[0];
  EXPECT_EQ(Current(), "01-26");
  // The closing snapshot of December holds the year's months: 20000.
  const TAssetCard december = StoredCard("1", InAssetFolder("MA_M1325"));
  EXPECT_NEAR(TaxYear(december), 20000, 1e-6);
  EXPECT_TRUE(Exists(AssetPeriodSnapshotName() + ".DAT"));  // MA_M0126
  const TAssetCard opened = StoredCard("1");                // MA_MAT26
  EXPECT_DOUBLE_EQ(opened.MAUPORICEN.ToDouble(), december.MACELKUCEN.ToDouble());
  EXPECT_DOUBLE_EQ(opened.MADOKPR.ToDouble(), 20000);
  EXPECT_EQ(int32_t(opened.MAPOCETDOK), 0);
  EXPECT_EQ(int(opened.MAROKYDANO), int(december.MAROKYDANO) + 1);
  for (int m = 1; m < 12; ++m) {
    EXPECT_DOUBLE_EQ(opened.MADOOPR[m].ToDouble(), 0) << m;
    EXPECT_DOUBLE_EQ(opened.MAUOOPR[m].ToDouble(), 0) << m;
  }
  // The archive of 2026 holds the record of 2025 with its twelve months.
  OpenAnnualDepreciation();
  std::vector<TAnnualDepreciation> archive;
  for (int32_t n = 1; n < recfile::FileSizeInRecords(AnnualDepreciationFile()); ++n) {
    TAnnualDepreciation a{};
    if (recfile::ReadRecordAt(AnnualDepreciationFile(), reinterpret_cast<uint8_t*>(&a), n) &&
        !recfile::IsPointerSet(&a))
      archive.push_back(a);
  }
  CloseAnnualDepreciation();
  ASSERT_EQ(archive.size(), 1u);
  EXPECT_EQ(int(archive[0].ROKODP), 2025);
  EXPECT_NEAR(archive[0].DOOPR.ToDouble(), 20000, 1e-6);
  EXPECT_DOUBLE_EQ(archive[0].CDCENA.ToDouble(), 100000);
}

// The ledger's cancelling of a period whose following asset period is closed
// is refused aloud (warning and log line), and nothing is reopened.
TEST_F(AssetPeriodsTest, TheLedgersCancellingIsRefusedWhileTheNextPeriodIsClosed) {
  AddRules();
  SaveReceipt(MachineCard(), "1");
  ASSERT_TRUE(CreateFirstPeriodSnapshot());
  ASSERT_TRUE(CloseAssetPeriod(false));
  ASSERT_TRUE(CloseAssetPeriod(false));
  ASSERT_EQ(Current(), "03-25");
  warnings.clear();
  EXPECT_FALSE(CancelAssetClosingFromLedger(common::PeriodNumber("01-25")));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("[02-25] je uzavřeno"), std::string::npos) << warnings[0];
  EXPECT_EQ(Current(), "03-25");
  closing::SetCurrentPeriod("01-25");
  EXPECT_TRUE(AssetPeriodClosed());
  // The last closed period can be reopened by the ledger.
  EXPECT_TRUE(CancelAssetClosingFromLedger(common::PeriodNumber("02-25")));
  closing::SetCurrentPeriod("02-25");
  EXPECT_FALSE(AssetPeriodClosed());
}

// Without any snapshot in the twelve periods from the chosen one the
// recalculation offers to start from January with an empty state; "Ne"
// ends it with the backups deleted and the period put back.
TEST_F(AssetPeriodsTest, ARecalculationWithoutSnapshotsOffersAnEmptyJanuary) {
  AddRules();
  SaveReceipt(MachineCard(), "1");
  SetPeriod("03-25");
  std::vector<std::string> questions;
  for (bool yes : {false, true}) {
    questions.clear();
    WarningQuestionHook.Set([&questions, yes](std::string_view q) {
      questions.push_back(PlainMessageText(q));
      return yes;
    });
    RecalculateAssetsFromPeriod();
    ASSERT_EQ(questions.size(), 1u) << yes;
    EXPECT_NE(questions[0].find("Počáteční stavy zadaného období neexistují."), std::string::npos);
    EXPECT_EQ(Current(), "03-25");
    EXPECT_FALSE(Exists(AssetFileName(1) + ".DAT"));
  }
  // "Ano": January was rebuilt from nothing by its documents, February
  // replayed, and March, the chosen period, processed again: its month is
  // the remaining (20000 - 0) / 10 of the planned mode, the months before it
  // are not processed again.
  const TAssetCard card = StoredCard("1");
  EXPECT_DOUBLE_EQ(card.MADOOPR[2].ToDouble(), 2000);
  EXPECT_NEAR(AssetMonthlySum(card, 3, false, 'D'), 2000, 1e-6);
  closing::SetCurrentPeriod("02-25");
  EXPECT_TRUE(AssetPeriodClosed());
  closing::SetCurrentPeriod("03-25");
  EXPECT_FALSE(AssetPeriodClosed());
}

// Backups left by an interrupted run are restored before anything else,
// whatever the answer; "Ne" then ends the command.
TEST_F(AssetPeriodsTest, AnInterruptedRecalculationRestoresItsBackupsFirst) {
  AddRules();
  SaveReceipt(MachineCard(), "1");
  ASSERT_TRUE(CopyAssetTablePair(AssetStateFileName(), AssetFileName(1)));
  ASSERT_TRUE(CopyAssetTablePair(AssetMovementFileName(), AssetFileName(2)));
  // The state changes after the backup was taken.
  TAssetCard other = MachineCard();
  other.MAINVCIS = "       2";
  PutCard(other);
  std::vector<std::string> questions;
  WarningQuestionHook.Set([&questions](std::string_view q) {
    questions.push_back(PlainMessageText(q));
    return false;
  });
  RecalculateAssetsFromPeriod();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("Minulý přepočet stavu skončil s chybou nebo byl přerušen."), std::string::npos);
  EXPECT_FALSE(Exists(AssetFileName(1) + ".DAT"));
  EXPECT_FALSE(Exists(AssetFileName(2) + ".DAT"));
  ASSERT_TRUE(OpenAssetState(0, true, 0));
  EXPECT_EQ(recfile::UsedRecordCount(AssetState().File), 1);  // card 2 gone with the restore
  CloseAssetState();
}

// The year's roll of one card: interrupted tax depreciation without months
// keeps its year count; an improvement dated in the closed year restarts it.
TEST_F(AssetPeriodsTest, TheRollOfACardIntoTheNewYear) {
  SetPeriod("01-26");  // the roll runs with the new year current
  TAssetCard base = MachineCard();
  base.MAROKYDANO = 2;
  base.MAROKYUCTO = 2;
  base.MAKCZVYSEN = 10.0;
  base.MACELKUCEN = 120000.0;
  const struct {
    uint8_t interrupted;
    double taxMonth;
    int32_t improvement;
    int years;
  } cases[] = {
      {1, 0, 0, 2},
      {1, 500, 0, 3},
      {0, 0, 0, 3},
      {0, 500, common::DMYToDate(5, 6, 2025), 1},
      {0, 500, common::DMYToDate(5, 6, 2024), 3},
  };
  for (const auto& c : cases) {
    TAssetCard card = base;
    card.MADANOPRER = c.interrupted;
    card.MADOOPR[0] = c.taxMonth;
    card.MADZVYSENI = c.improvement;
    RollCardToNewYear(card, 12);
    EXPECT_EQ(int(card.MAROKYDANO), c.years) << int(c.interrupted) << " " << c.taxMonth << " " << c.improvement;
    EXPECT_DOUBLE_EQ(card.MAUPORICEN.ToDouble(), 120000);
    EXPECT_DOUBLE_EQ(card.MADOKPR.ToDouble(), c.taxMonth);
    EXPECT_DOUBLE_EQ(card.MAKCZVYSEN.ToDouble(), 0);
    EXPECT_DOUBLE_EQ(card.MAPROCVYU.ToDouble(), 100);
    if (c.improvement == common::DMYToDate(5, 6, 2025)) {
      EXPECT_EQ(int32_t(card.MADPRVZVYS), c.improvement);
    }
  }
}

// The year opening through the conversion bridge: "0221?? = ????55" turns
// the card's asset account and the rule's debit account 022100 into 022155
// with a protocol line each; the unmatched 082100 stays without one; a
// retired card is not carried into the new year.
TEST_F(AssetPeriodsTest, TheYearOpeningRenumbersAccountsByTheBridge) {
  SetPeriod("12-25");
  OpenAssetPostingRules();
  TAssetPostingRule rule = Rule("10", "022100", "042000", 8);
  rule.PORADI = 3;
  ASSERT_TRUE(recfile::AddRecordWithKeys(AssetPostingRuleFile(), reinterpret_cast<const uint8_t*>(&rule)));
  CloseAssetPostingRules();
  TAssetCard card = MachineCard();
  card.MAUCETST = "022100";
  card.MAUCETOP = "082100";
  card.MADOOPR[11] = 1667.0;
  PutCard(card);
  TAssetCard retired = MachineCard();
  retired.MAINVCIS = "       2";
  retired.MAZRUSEN = 1;
  PutCard(retired);
  std::string bytes = std::string("Můstek 2025"_kam) + "\r\n0221?? = ????55\r\n";
  ASSERT_EQ(platform::ReplaceFileContents(closing::ConversionBridgeFileName(), bytes), 0);

  OpenNewAssetYear();
  EXPECT_EQ(Current(), "01-26");  // the caller puts its period back
  const TAssetCard opened = StoredCard("1");
  EXPECT_EQ(opened.MAUCETST.str(), "022155");
  EXPECT_EQ(opened.MAUCETOP.str(), "082100");
  EXPECT_DOUBLE_EQ(opened.MADOKPR.ToDouble(), 1667);
  SetPeriod("01-26");
  ASSERT_TRUE(OpenAssetState(0, true, 0));
  EXPECT_EQ(recfile::UsedRecordCount(AssetState().File), 1);  // the retired card stays behind
  CloseAssetState();
  OpenAssetPostingRules();
  TAssetPostingRule converted{};
  ASSERT_TRUE(recfile::ReadRecordAt(AssetPostingRuleFile(), reinterpret_cast<uint8_t*>(&converted), 1));
  CloseAssetPostingRules();
  EXPECT_EQ(converted.SUAUMD.str(), "022155");
  EXPECT_EQ(converted.SUAUDAL.str(), "042000");

  ASSERT_EQ(shown.size(), 1u);
  const std::string& protocol = shown[0];
  EXPECT_NE(protocol.find("Protokol o převodu účtů podle načteného převodového můstku"_kam), std::string::npos);
  EXPECT_NE(protocol.find("   022100 => 022155           "), std::string::npos) << protocol;
  EXPECT_NE(protocol.find("   022100 => 022155  MD             10        3"), std::string::npos) << protocol;
  EXPECT_EQ(protocol.find("082100 =>"), std::string::npos) << protocol;
}

// A new card table that cannot be made ends the program with a failure
// code, not with the code of a normal end.
TEST_F(AssetPeriodsTest, ANewYearTableThatCannotBeMadeEndsTheProgramWithAFailure) {
  SetPeriod("12-25");
  PutCard(MachineCard());
  closing::SetCurrentPeriod("01-26");
  const std::string table = AssetStateFileName() + ".DAT";
  closing::SetCurrentPeriod("12-25");
  std::filesystem::create_directories(platform::NativeFileName(table));
  try {
    OpenNewAssetYear();
    ADD_FAILURE() << "the year opening went on";
  } catch (const ProgramHalt& h) {
    EXPECT_EQ(h.code, kYearOpeningHaltCode);
    EXPECT_NE(h.code, 0);
  }
  recfile::ResetEngineStatus();
  print::ResetReportOutput();
  CloseAssetList(TAssetListId::Plans);
  CloseAssetList(TAssetListId::TaxGroups);
  CloseAnnualDepreciation();
  // The halt's exit chain has closed the engine's files.
  recfile::DisposeRecordFile(AssetState().File);
  ResetAssetState();
}

// The opening after the closing of the liquidation period: the next
// period's opening snapshot gets the cards at 50 % use with the year's
// depreciation so far moved to the start of the year; the live cards stay.
TEST_F(AssetPeriodsTest, TheLiquidationOpeningWritesOnlyTheNextSnapshot) {
  SetPeriod("06-25");
  TAssetCard card = MachineCard();
  for (int m = 0; m < 6; ++m) card.MADOOPR[m] = 1000.0;
  PutCard(card);
  OpenAfterLiquidation();
  EXPECT_EQ(Current(), "07-25");
  const TAssetCard snapshot = StoredCard("1", AssetPeriodSnapshotName());
  EXPECT_DOUBLE_EQ(snapshot.MAPROCVYU.ToDouble(), 50);
  EXPECT_DOUBLE_EQ(snapshot.MADOKPR.ToDouble(), 6000);
  EXPECT_DOUBLE_EQ(AssetMonthlySum(snapshot, 12, false, 'D'), 0);
  const TAssetCard live = StoredCard("1");
  EXPECT_DOUBLE_EQ(live.MAPROCVYU.ToDouble(), 100);
  EXPECT_DOUBLE_EQ(AssetMonthlySum(live, 12, false, 'D'), 6000);
}

}  // namespace
}  // namespace orb::assets::test
