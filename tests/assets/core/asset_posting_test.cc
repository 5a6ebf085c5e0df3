// The postings of the asset data processing: the amount of every posting
// type for one document, the signs of cancellations and rules, the bytes of
// a depreciation posting and its mirror, the technical improvements and the
// successor disposals, and the hand-over of a closed period's asset linking
// file to the monthly processing.
#include "assets/core/asset_posting.h"

#include <cstring>
#include <vector>

#include "assets/core/asset_files.h"
#include "assets/core/asset_movement_kinds.h"
#include "assets/core/asset_movements.h"
#include "assets/core/asset_state.h"
#include "asset_posting_fixture.h"
#include "common/periods.h"
#include "ledger/core/link_files.h"
#include "recfile/record_ops.h"

namespace orb::assets::test {
namespace {

TAssetCard Amounts(double upor, double dpor, double okpr, double uokpr) {
  TAssetCard c{};
  c.MAUPORICEN = upor;
  c.MADPORICEN = dpor;
  c.MADOKPR = okpr;
  c.MAUOKPR = uokpr;
  return c;
}

// One document's images and its card: months 1..3 of the card's tax
// scheme 1000, 1100, 1200 and of the accounting one 900, 950, 1000; the
// document lies in month 2, the current month is 3.
TEST(AssetPostingAmounts, EveryPostingTypeOfOneDocument) {
  const TAssetCard before = Amounts(80000, 70000, 10000, 8000);
  TAssetCard after = Amounts(100000, 90000, 15000, 12000);
  after.MANAVYSENO = 5000.0;
  after.MACELKUCEN = 120000.0;
  after.MACELKDCEN = 110000.0;
  after.MAVYSTCENA = 3000.0;
  TAssetCard card = after;
  const double tax[3] = {1000, 1100, 1200}, acc[3] = {900, 950, 1000};
  for (int m = 0; m < 3; ++m) {
    card.MADOOPR[m] = tax[m];
    card.MAUOOPR[m] = acc[m];
  }
  // Residuals at the end of month 2: tax 110000 - 15000 - 2100, accounting
  // 120000 - 12000 - 1850; accumulated to month 3: 15000 + 3300, 12000 + 2850.
  const struct {
    uint8_t type;
    double amount;
  } cases[] = {
      {0, 0},      {1, 20000},  {2, 20000},  {3, 10000},   {4, 5000},   {5, 1200},   {6, 1000},
      {7, -200},   {8, 120000}, {9, 110000}, {10, 10000},  {11, 3000},  {12, 92900}, {13, 106150},
      {14, 18300}, {15, 14850}, {16, 3450},  {17, -3450},  {18, 17100}, {19, 13850}, {20, 3250},
      {21, -3250}, {22, 5000},  {23, 13250}, {24, 106150}, {25, 92900}, {26, 0},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(MovementPostingAmount(c.type, card, after, before, 2, 3), c.amount) << int(c.type);
  // A depreciation posting knows types 5, 6 and 7 only.
  for (const auto& c : cases) {
    const bool known = c.type >= 5 && c.type <= 7;
    EXPECT_DOUBLE_EQ(DepreciationPostingAmount(c.type, card, 3), known ? c.amount : 0) << int(c.type);
  }
}

TEST(AssetPostingAmounts, TheMonthsOfPeriods) {
  for (const auto& [period, month] : std::vector<std::pair<const char*, int>>{
           {"01-25", 1}, {"11-25", 11}, {"12-25", 12}, {"13-25", 12}, {"14-25", 12}, {"00-25", 1}})
    EXPECT_EQ(PostingMonthOfPeriod(period), month) << period;
}

class AssetPostingTest : public AssetPostingFixture {};

// The signs: a cancelled receipt posts minus the total accounting price, a
// rule's "-" turns it positive again; type 0 and a zero amount write
// nothing, and a depreciation rule of another type than 5..7 neither.
TEST_F(AssetPostingTest, SignsOfCancellationsAndRulesAndWhatWritesNothing) {
  TAssetCard card = MachineCard();
  TAssetMovement m = MovementDocument("10", "1", card);
  const struct {
    uint8_t movementType, postingType, debitSign;
    bool written;
    double debit;
  } cases[] = {
      {mtReceipt, 8, 0, true, 100000},       {mtReceiptCancel, 8, 0, true, -100000},
      {mtReceiptCancel, 8, 1, true, 100000}, {mtDisposalCancel, 9, 0, true, -100000},
      {mtReceipt, 0, 0, false, 0},           {mtReceipt, 4, 0, false, 0},  // MANAVYSENO 0
  };
  for (const auto& c : cases) {
    m.Type = c.movementType;
    TAssetPostingRule rule = Rule("10", "022000", "042000", c.postingType);
    rule.ZNMD = c.debitSign;
    ledger::TLinkRecord r{};
    EXPECT_EQ(FillMovementPosting(rule, m, card, "Příjem"_kam, r), c.written)
        << int(c.movementType) << "/" << int(c.postingType);
    if (c.written) {
      EXPECT_DOUBLE_EQ(r.MD.ToDouble(), c.debit);
      EXPECT_DOUBLE_EQ(r.DAL.ToDouble(), 0);
    }
  }
  card.MADOOPR[0] = 1667.0;
  for (uint8_t type : {1, 8, 9, 12, 14, 24}) {
    ledger::TLinkRecord r{};
    EXPECT_FALSE(FillDepreciationPosting(Rule("90", "551000", "082000", type), card, r)) << int(type);
  }
}

// The 225 bytes of one depreciation posting and of its mirror as the pair
// is appended to the asset linking file.
TEST_F(AssetPostingTest, TheBytesOfADepreciationPostingAndItsMirror) {
  TAssetCard card = MachineCard();
  card.MAINVCIS = "    1234";
  card.MANAZEV = "Soustruh";
  card.MASTREDISK = "  120";
  card.MAZAKAZ = "  77";
  card.MADOOPR[0] = 1667.0;
  card.MADODPISU = common::DMYToDate(31, 1, 2025);
  ledger::TLinkRecord r{};
  ASSERT_TRUE(FillDepreciationPosting(Rule("90", "551000", "082000", 5), card, r));

  recfile::PRecordFile f = nullptr;
  ASSERT_TRUE(ledger::CreateAndOpenLinkFile(f, ledger::lfFixedAssets));
  ASSERT_TRUE(ledger::AppendLinkRecordPair(f, r));
  const std::vector<ledger::TLinkRecord> records = LinkRecords(f);
  ledger::CloseLinkFile(f);
  ASSERT_EQ(records.size(), 2u);

  const auto text = [](const ledger::TLinkRecord& x, size_t offset, size_t length) {
    return std::string(reinterpret_cast<const char*>(&x) + offset, length);
  };
  const ledger::TLinkRecord& debit = records[0];
  EXPECT_EQ(text(debit, 36, 6), "551000");
  EXPECT_EQ(text(debit, 42, 6), "082000");
  EXPECT_EQ(text(debit, 48, 3), "MA+");
  EXPECT_EQ(text(debit, 51, 6), "  9103");
  EXPECT_EQ(text(debit, 57, 6), "     0");
  EXPECT_EQ(text(debit, 63, 4), "  77");
  EXPECT_EQ(text(debit, 80, 5), "  120");
  EXPECT_EQ(text(debit, 91, 5), "  120");
  EXPECT_EQ(uint8_t(reinterpret_cast<const uint8_t*>(&debit)[96]), 90);
  EXPECT_EQ(text(debit, 97, 15), "    12340000000");
  EXPECT_EQ(text(debit, 112, 50), std::string("Odpis, 1234, Soustruh"_kam) + std::string(29, ' '));
  EXPECT_EQ(text(debit, 172, 10), "         0");
  EXPECT_EQ(int32_t(debit.DATUM), common::DMYToDate(31, 1, 2025));
  EXPECT_EQ(uint16_t(debit.OBDOBI), uint16_t(common::PeriodNumber("01-25")));
  EXPECT_DOUBLE_EQ(debit.MD.ToDouble(), 1667);
  EXPECT_DOUBLE_EQ(debit.DAL.ToDouble(), 0);
  for (size_t i = 24; i < 36; ++i) EXPECT_EQ(reinterpret_cast<const uint8_t*>(&debit)[i], 0) << i;

  const ledger::TLinkRecord& mirror = records[1];
  EXPECT_EQ(text(mirror, 36, 6), "082000");
  EXPECT_EQ(text(mirror, 42, 6), "551000");
  EXPECT_EQ(text(mirror, 48, 3), "MA-");
  EXPECT_DOUBLE_EQ(mirror.MD.ToDouble(), 0);
  EXPECT_DOUBLE_EQ(mirror.DAL.ToDouble(), 1667);
  EXPECT_EQ(text(mirror, 97, 65), text(debit, 97, 65));
}

// A movement posting takes the kind's name and the document's invoice.
TEST_F(AssetPostingTest, AMovementPostingNamesTheKindAndTheInvoice) {
  TAssetCard card = MachineCard();
  TAssetMovement m = MovementDocument("10", "7", card);
  m.Invoice = "2025000123";
  TAssetCard after = CardOfBlock(m.After);
  after.MADPORIZEN = common::DMYToDate(15, 1, 2025);
  BlockOfCard(after, m.After);
  ledger::TLinkRecord r{};
  ASSERT_TRUE(FillMovementPosting(Rule("10", "022000", "042000", 8), m, card, "Příjem majetku"_kam, r));
  EXPECT_EQ(ledger::GetLinkRecordField(r, 5), "000123");
  EXPECT_EQ(ledger::GetLinkRecordField(r, 17), "2025000123");
  EXPECT_EQ(r.POHYB, 10);
  EXPECT_EQ(common::TrimText(ledger::GetLinkRecordField(r, 15)), std::string("Příjem majetku, 1, Soustruh"_kam));
  EXPECT_EQ(int32_t(r.DATUM), common::DMYToDate(15, 1, 2025));
}

// A card of asset type 1 with 59,999.99 pending keeps it below the threshold
// of 60,000 in period 11; in period 12 it is cancelled through a "92"
// document, which a second December run leaves as it is.
TEST_F(AssetPostingTest, APendingImprovementBelowTheThresholdIsCancelledInDecember) {
  AddRules();
  TAssetCard card = MachineCard();
  card.MATYPMAJET = 1;
  card.MAKCZVYSEN = 59999.99;
  card.MANAVYSENO = 59999.99;
  AssetPeriodSettings().MinPriceIntangible = 60000.0;
  PutCard(card);
  // December twice: the repeated run finds nothing pending and keeps the
  // "92" document with the amount it cancelled.
  for (const char* period : {"11-25", "12-25", "12-25"}) {
    SetPeriod(period);
    AssetPeriodSettings().MinPriceIntangible = 60000.0;
    RunSettle();
    const TAssetCard now = StoredCard("1");
    const bool december = std::string(period) == "12-25";
    EXPECT_NEAR(now.MAKCZVYSEN.ToDouble(), december ? 0 : 59999.99, 1e-6) << period;
    EXPECT_EQ(DocumentsOfKind("92").size(), december ? 1u : 0u) << period;
  }
  const std::vector<TAssetMovement> cancelled = DocumentsOfKind("92");
  ASSERT_EQ(cancelled.size(), 1u);
  EXPECT_EQ(cancelled[0].Type, mtImprovementCancel);
  EXPECT_EQ(cancelled[0].Period.str(), "12-25");
  EXPECT_NEAR(CardOfBlock(cancelled[0].After).MAKCZVYSEN.ToDouble(), 59999.99, 1e-6);
}

// Reaching the threshold activates the improvement into the prices with a
// "91" document of the pending amount.
TEST_F(AssetPostingTest, AnImprovementAtTheThresholdIsActivated) {
  AddRules();
  TAssetCard card = MachineCard();
  card.MAKCZVYSEN = 40000.0;
  card.MANAVYSENO = 40000.0;
  card.DPOSZ = common::DMYToDate(10, 3, 2025);
  PutCard(card);
  SetPeriod("03-25");
  AssetPeriodSettings().MinPriceTangible = 40000.0;
  RunSettle();
  const TAssetCard now = StoredCard("1");
  EXPECT_DOUBLE_EQ(now.MACELKDCEN.ToDouble(), 140000);
  EXPECT_DOUBLE_EQ(now.MAUPORICEN.ToDouble(), 140000);
  EXPECT_DOUBLE_EQ(now.MAKCZVYSEN.ToDouble(), 0);
  EXPECT_EQ(int32_t(now.MADZVYSENI), common::DMYToDate(10, 3, 2025));
  EXPECT_EQ(now.AZ, 1);
  const std::vector<TAssetMovement> activated = DocumentsOfKind("91");
  ASSERT_EQ(activated.size(), 1u);
  EXPECT_DOUBLE_EQ(CardOfBlock(activated[0].After).MANAVYSENO.ToDouble(), 40000);
  EXPECT_EQ(int32_t(activated[0].Sequence), int32_t(card.MAPOCETDOK) + 1);
}

// In the period of the successor transfer date the first run writes a "65"
// disposal per live card (retired cards left out), the second none.
TEST_F(AssetPostingTest, SuccessorDisposalsAreWrittenOnce) {
  AddRules();
  for (const char* inv : {"1", "2", "3"}) {
    TAssetCard c = MachineCard();
    c.MAINVCIS = common::RightAlignNumber(inv, 8);
    c.MAZRUSEN = std::string(inv) == "3" ? 1 : 0;
    PutCard(c);
  }
  SetPeriod("05-25");
  for (int run = 0; run < 2; ++run) {
    AssetPeriodSettings().SuccessorTransferDate = common::DMYToDate(20, 5, 2025);
    RunSettle();
    EXPECT_EQ(DocumentsOfKind("65").size(), 2u) << run;
  }
  const TAssetCard one = StoredCard("1");
  EXPECT_EQ(int32_t(one.MADVYRAZEN), common::DMYToDate(20, 5, 2025));
  EXPECT_EQ(one.MADUVODVYR.str(), "99");
  EXPECT_EQ(int32_t(one.MAPOCETDOK), 1);
  EXPECT_EQ(int32_t(StoredCard("3").MADVYRAZEN), 0);
}

// A card without a matching rule is written to the protocol and fails the run.
TEST_F(AssetPostingTest, AMissingRuleFailsTheRunWithItsProtocolLines) {
  PutCard(MachineCard());
  std::vector<std::string> shown;
  recfile::ViewReportHook.Set([&shown](std::string_view name) { shown.push_back(ReadFile(name)); });
  EXPECT_FALSE(AssetDataProcessing(false, true, false, true));
  recfile::ViewReportHook.Reset();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("  Druh pohybu : 90"_kam), std::string::npos) << shown[0];
  EXPECT_NE(shown[0].find("  SKP         : 31-00-00"_kam), std::string::npos) << shown[0];
  EXPECT_NE(shown[0].find("V číselníku zaúčtování pohybu majetku chybí účetní předpis."_kam), std::string::npos);
}

// The monthly processing of a closed asset period copies the stored asset
// linking file into its own linking file instead of posting again.
TEST_F(AssetPostingTest, TheMonthlyProcessingCopiesTheStoredFileOfAClosedPeriod) {
  AddRules();
  PutCard(MachineCard());
  ASSERT_TRUE(AssetDataProcessing(false, false, false, true));
  ASSERT_EQ(AssetLinkRecords().size(), 2u);  // the depreciation pair
  ASSERT_TRUE(WriteAssetClosedFlag());
  recfile::PRecordFile month = nullptr;
  ASSERT_TRUE(ledger::CreateAndOpenLinkFile(month, ledger::lfPeriod));
  ledger::LinkFiles().File = month;
  EXPECT_TRUE(PostFixedAssetsInMonthlyRun());
  ledger::LinkFiles().File = nullptr;
  const std::vector<ledger::TLinkRecord> copied = LinkRecords(month);
  ledger::CloseLinkFile(month);
  ASSERT_EQ(copied.size(), 2u);
  EXPECT_DOUBLE_EQ(copied[0].MD.ToDouble(), 1667);
  EXPECT_DOUBLE_EQ(copied[1].DAL.ToDouble(), 1667);
}

}  // namespace
}  // namespace orb::assets::test
