// The small-asset periods: closing December into the new year (the state
// carried to January without disposed cards and with counters 0, the
// posting-rule accounts converted by the bridge with their protocol), the
// cancelling of that closing, the refusal of a silent cancelling when the
// following period is closed, the backups a broken recalculation leaves
// and the rows of the processing state window.
#include <regex>
#include <vector>

#include "closing/core/conversion_bridge.h"
#include "closing/core/document_transfer.h"
#include "closing/core/period_closing.h"
#include "exchange/core/record_file_copy.h"
#include "ledger/core/link_files.h"
#include "print/core/report_output.h"
#include "recfile/header_check.h"
#include "recfile/rebuild.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "smallassets/core/small_asset_files.h"
#include "smallassets/core/small_asset_period.h"
#include "smallassets_core_fixture.h"

namespace orb::smallassets::test {
namespace {

class SmallAssetPeriodTest : public SmallAssetProcessingTest {
 protected:
  void TearDown() override {
    SmallAssetPeriodHooks() = TSmallAssetPeriodHooks{};
    SmallAssetProcessingTest::TearDown();
  }
  // The period's initial state saved and the tables opened again in it.
  void StartIn(std::string_view period) {
    SaveInitialStateIn(period);
    ASSERT_TRUE(OpenSmallAssetCards(true, false, false));
    OpenSmallAssetMovementKinds();
    OpenSmallAssetMovements();
    OpenSmallAssetPostingRules();
  }
  // The cards of a state file by inventory number: quantity and counter.
  struct TCardState {
    std::string inventory;
    double quantity;
    int32_t documents;
    bool operator==(const TCardState&) const = default;
  };
  static std::vector<TCardState> CardsOf(const std::string& name) {
    std::vector<TCardState> out;
    recfile::PRecordFile f = nullptr;
    SetupSmallAssetCardFileNamed(f, name);
    if (!recfile::OpenRecordFile(f)) {
      ADD_FAILURE() << "cannot open " << name;
      recfile::DisposeRecordFile(f);
      return out;
    }
    for (int32_t i = 1; i < recfile::FileSizeInRecords(f); ++i) {
      TSmallAssetCard c{};
      if (!recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&c), i) || recfile::IsPointerSet(&c)) continue;
      out.push_back({common::TrimText(c.DMINVCIS.view()), c.DMMNOZSTVI.ToDouble(), c.DMPOCETDOK});
    }
    recfile::CloseRecordFile(f);
    recfile::DisposeRecordFile(f);
    return out;
  }
  static std::vector<int32_t> ClosingDates() {
    std::vector<int32_t> out;
    OpenSmallAssetMovements();
    recfile::TRecordFile* f = SmallAssetMovements().File;
    for (int32_t i = 1; i < recfile::FileSizeInRecords(f); ++i) {
      TSmallAssetMovement m{};
      if (recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&m), i) && !recfile::IsPointerSet(&m))
        out.push_back(int32_t(m.PODATUZA));
    }
    CloseSmallAssetMovements();
    return out;
  }
  static bool FlagOf(std::string_view period, int code) {
    shell::TPeriodScope scope(period);
    return Exists(SmallAssetFileName(code));
  }
  static bool Exists(const std::string& name) {
    platform::TDosError e{};
    return platform::FileExists(name, e);
  }
  // December 2024 with two cards: "10" of 2 pieces after two documents and
  // "11" received and issued (quantity 0); the rules of DP 1 on 022000.
  void DecemberWithTwoCards() {
    StartIn("12-24");
    AddKind("1", smReceipt);
    AddKind("2", smIssue);
    AddRule("1", " 0", "99", 1, "022000", paTotal, "321000");
    AddRule("2", " 0", "99", 1, "501000", paTotal, "022000");
    Store(NewDocument("1", "10", 1, 100));
    Store(NewDocument("1", "10", 1, 100));
    Store(NewDocument("1", "11", 1, 50));
    Store(DocumentFromCard("2", "11"));
    CloseDocumentTables();
    // The bridge of 2024: 022??? becomes 023???.
    Write(shell::GetPreviousFormName(), "Prevod 2024\r\n022??? = 023???\r\n");
  }
};

TEST_F(SmallAssetPeriodTest, ClosingDecemberStartsTheNewYear) {
  DecemberWithTwoCards();
  ASSERT_EQ(CardsOf(SmallAssetStateFileName()).size(), 2u);
  ASSERT_TRUE(CloseSmallAssetPeriod(true));

  EXPECT_EQ(shell::Naming().UcetniObdobi, "01-25");
  EXPECT_EQ(int(SmallAssetConfig().Period), common::PeriodNumber("01-25"));
  EXPECT_EQ(shell::InstallationRecord().PoslUzaObdobi.str(), "12-24");
  EXPECT_TRUE(FlagOf("12-24", 5));
  EXPECT_FALSE(FlagOf("01-25", 5));
  // The new year's state and January's initial state: the card of
  // quantity 0 stays behind, the counters start at 0.
  const std::vector<TCardState> carried{{"10", 2, 0}};
  EXPECT_EQ(CardsOf(SmallAssetStateFileName()), carried);
  EXPECT_EQ(CardsOf(SmallAssetPeriodStateName()), carried);
  {
    shell::TPeriodScope december("12-24");
    EXPECT_EQ(CardsOf(SmallAssetStateFileName()).size(), 2u);  // the old year's file as it was
    const std::vector<int32_t> dates = ClosingDates();
    EXPECT_EQ(dates, std::vector<int32_t>(4, common::WorkingDate()));
  }
  // The rules converted by the bridge, and the protocol of the conversion.
  OpenSmallAssetPostingRules();
  std::vector<std::string> accounts;
  ForEachMatchingPostingRule(" 1", " 1",
                             [&](const TSmallAssetPostingRule& r) { accounts.push_back(r.AccountMD.str()); });
  ForEachMatchingPostingRule(" 2", " 1",
                             [&](const TSmallAssetPostingRule& r) { accounts.push_back(r.AccountDAL.str()); });
  CloseSmallAssetPostingRules();
  EXPECT_EQ(accounts, (std::vector<std::string>{"023000", "023000"}));
  bool protocolFound = false;
  for (const std::string& p : shown) {
    if (p.find(Utf8ToKamenicky("[Převody účtů v číselníku zaúčtování v dr.majetku]")) == std::string::npos) continue;
    protocolFound = true;
    EXPECT_NE(p.find("   022000 => 023000  MD              1        1"), std::string::npos) << p;
    EXPECT_NE(p.find("   022000 => 023000  DAL             2        1"), std::string::npos) << p;
  }
  EXPECT_TRUE(protocolFound);
  // Closing the closed period again in silent mode changes nothing.
  closing::SetCurrentPeriod("12-24");
  SmallAssetConfig().Period = common::PeriodNumber("01-25");
  EXPECT_TRUE(CloseSmallAssetPeriod(true));
  EXPECT_EQ(shell::Naming().UcetniObdobi, "12-24");
  EXPECT_EQ(int(SmallAssetConfig().Period), common::PeriodNumber("01-25"));
}

// Viewing a closed period without the next period's saved state rebuilds
// its work state from its initial state and documents; the documents keep
// their closing date.
TEST_F(SmallAssetPeriodTest, ClosedPeriodsWorkStateIsRebuiltForViewing) {
  DecemberWithTwoCards();
  const std::vector<TCardState> before = CardsOf(SmallAssetStateFileName());
  ASSERT_TRUE(CloseSmallAssetPeriod(true));
  closing::SetCurrentPeriod("12-24");
  shell::DeleteFilesByMask(SmallAssetNextPeriodStateName() + ".*");  // the next period's saved state gone
  ASSERT_TRUE(OpenSmallAssetCards(true, false, true));
  EXPECT_EQ(SmallAssetStateTableName(), SmallAssetWorkStateName());
  CloseSmallAssetCards();
  EXPECT_EQ(CardsOf(SmallAssetWorkStateName()), before);
  EXPECT_EQ(int(SmallAssetConfig().WorkStatePeriod), common::PeriodNumber("12-24"));
  EXPECT_EQ(ClosingDates(), std::vector<int32_t>(4, common::WorkingDate()));
  EXPECT_TRUE(FlagOf("12-24", 5));
}

TEST_F(SmallAssetPeriodTest, CancellingTheClosingReopensThePeriod) {
  DecemberWithTwoCards();
  const std::vector<TCardState> before = CardsOf(SmallAssetStateFileName());
  ASSERT_TRUE(CloseSmallAssetPeriod(true));
  // From the menu: the period dialog proposes the period before the current one.
  std::string proposed;
  SmallAssetPeriodHooks().AskPeriod.Set([&](std::string& p, std::string_view title) {
    proposed = p;
    EXPECT_EQ(title, Utf8ToKamenicky("Zrušit příznak uzávěrky za"));
    p = "12-24";
    return true;
  });
  TSmallAssetClosingCount count;
  EXPECT_EQ(CancelSmallAssetClosingFlag(1, false, count), scDone);
  EXPECT_EQ(proposed, "12-24");
  EXPECT_TRUE(count.Done);
  EXPECT_EQ(count.Count, 4);
  EXPECT_EQ(shell::Naming().UcetniObdobi, "12-24");
  EXPECT_EQ(int(SmallAssetConfig().Period), common::PeriodNumber("12-24"));
  EXPECT_EQ(shell::InstallationRecord().PoslUzaObdobi.str(), "11-24");
  EXPECT_FALSE(FlagOf("12-24", 5));
  EXPECT_EQ(ClosingDates(), std::vector<int32_t>(4, 0));
  // The state rebuilt from December's initial state and its documents.
  EXPECT_EQ(CardsOf(SmallAssetStateFileName()), before);
  ASSERT_FALSE(reports.empty());
  EXPECT_NE(reports.back().find("Zrušení příznaku uzávěrky provedeno pro [4] vět."), std::string::npos);

  // Esc in the dialog changes nothing.
  SmallAssetPeriodHooks().AskPeriod.Set([](std::string&, std::string_view) { return false; });
  EXPECT_EQ(CancelSmallAssetClosingFlag(1, false, count), scEscaped);
  EXPECT_EQ(shell::Naming().UcetniObdobi, "12-24");
}

TEST_F(SmallAssetPeriodTest, SilentCancellingIsRefusedWhenTheFollowingPeriodIsClosed) {
  StartIn("11-24");
  CloseDocumentTables();
  ASSERT_TRUE(WriteSmallAssetClosingFlag());
  {
    shell::TPeriodScope december("12-24");
    ASSERT_TRUE(WriteSmallAssetClosingFlag());
    ASSERT_TRUE(WriteSmallAssetUpdateFlag());
  }
  TSmallAssetClosingCount count;
  EXPECT_EQ(CancelSmallAssetClosingFlag(1, true, count), scNextPeriodClosed);
  EXPECT_FALSE(count.Done);
  EXPECT_TRUE(FlagOf("11-24", 5));
  EXPECT_TRUE(FlagOf("12-24", 4));
  EXPECT_EQ(int(SmallAssetConfig().Period), common::PeriodNumber("11-24"));
}

TEST_F(SmallAssetPeriodTest, BrokenRecalculationLeavesBackupsThatTheNextOneRestores) {
  StartIn("03-24");
  AddKind("1", smReceipt);
  Store(NewDocument("1", "10", 1, 100));
  CloseDocumentTables();
  // The backups of a run that ended early: the state then held card "77".
  const std::string state = SmallAssetStateFileName(), movements = SmallAssetMovementFileName();
  const std::string kept = SmallAssetFileName(1) + "K";
  ASSERT_TRUE(exchange::CopyRecordFilePair(state, kept));
  ASSERT_TRUE(OpenSmallAssetCards(true, false, false));
  TSmallAssetCard extra = SmallAssetCards().Record;
  extra.DMINVCIS = "      77";
  extra.DMINTCIS = 77;
  extra.DMMNOZSTVI = 3.0;
  ASSERT_TRUE(recfile::AddRecordWithKeys(SmallAssetCards().File, reinterpret_cast<uint8_t*>(&extra)));
  CloseSmallAssetCards();
  ASSERT_TRUE(exchange::CopyRecordFilePair(state, SmallAssetFileName(1)));
  ASSERT_TRUE(exchange::CopyRecordFilePair(movements, SmallAssetFileName(2)));
  ASSERT_TRUE(exchange::CopyRecordFilePair(kept, state));
  ASSERT_EQ(CardsOf(state).size(), 1u);

  SmallAssetPeriodHooks().AskPeriod.Set([](std::string&, std::string_view) { return true; });
  ScriptAnswers({false});  // do not go on
  RecalculateSmallAssetsFromPeriod();
  ASSERT_EQ(AskedQuestions().size(), 1u);
  EXPECT_NE(AskedQuestions()[0].find(Utf8ToKamenicky("Minulý přepočet stavu skončil s chybou nebo byl přerušen.")),
            std::string::npos);
  // Restored first, then the backups dropped and the period kept.
  EXPECT_EQ(CardsOf(state).size(), 2u);
  EXPECT_FALSE(Exists(SmallAssetFileName(1) + ".DAT"));
  EXPECT_FALSE(Exists(SmallAssetFileName(2) + ".DAT"));
  EXPECT_EQ(shell::Naming().UcetniObdobi, "03-24");
}

// From a period with an initial state the period's documents are applied
// anew to it and the backups go; without one in twelve periods the run asks
// and a No ends it.
TEST_F(SmallAssetPeriodTest, RecalculationFromAPeriod) {
  recfile::InstallRebuildServices();
  StartIn("03-24");
  AddKind("1", smReceipt);
  Store(NewDocument("1", "10", 1, 100));
  Store(NewDocument("1", "10", 2, 100));
  CloseDocumentTables();
  const std::vector<TCardState> before = CardsOf(SmallAssetStateFileName());
  ASSERT_EQ(before.size(), 1u);
  SmallAssetPeriodHooks().AskPeriod.Set([](std::string&, std::string_view) { return true; });
  RecalculateSmallAssetsFromPeriod();
  EXPECT_TRUE(AskedQuestions().empty());
  EXPECT_EQ(CardsOf(SmallAssetStateFileName()), before);
  EXPECT_FALSE(Exists(SmallAssetFileName(1) + ".DAT"));
  EXPECT_FALSE(Exists(SmallAssetFileName(2) + ".DAT"));
  EXPECT_EQ(shell::Naming().UcetniObdobi, "03-24");
  EXPECT_TRUE(shown.empty());

  shell::DeleteFilesByMask(SmallAssetPeriodStateName() + ".*");
  ScriptAnswers({false});
  RecalculateSmallAssetsFromPeriod();
  ASSERT_EQ(AskedQuestions().size(), 1u);
  EXPECT_NE(AskedQuestions()[0].find(Utf8ToKamenicky("Počáteční stavy zadaného období neexistují.")),
            std::string::npos);
  EXPECT_EQ(CardsOf(SmallAssetStateFileName()), before);
  EXPECT_FALSE(Exists(SmallAssetFileName(1) + ".DAT"));
}

TEST_F(SmallAssetPeriodTest, ProcessingStateRows) {
  CloseDocumentTables();
  bool closed = true;
  const std::string missing = "  .  .       :  :  ";
  EXPECT_EQ(SmallAssetProcessingStateRow("05-24", closed), "  05-2024  " + missing + "   " + missing);
  EXPECT_FALSE(closed);
  {
    shell::TPeriodScope february("02-24");
    ASSERT_TRUE(WriteSmallAssetUpdateFlag());
    ASSERT_TRUE(WriteSmallAssetClosingFlag());
  }
  const std::string row = SmallAssetProcessingStateRow("02-24", closed);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(
      std::regex_match(row, std::regex(R"(  02-2024  \d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d   20\.03\.2024 \d\d:\d\d:\d\d)")))
      << row;
  const std::vector<std::string> periods = SmallAssetProcessingPeriods();
  ASSERT_EQ(periods.size(), 240u);
  EXPECT_EQ(periods.front(), "01-14");
  EXPECT_EQ(periods.back(), "12-33");
  EXPECT_EQ(SmallAssetPeriodAfterLastClosed(periods), "03-24");
  {
    shell::TPeriodScope december("12-24");
    ASSERT_TRUE(WriteSmallAssetClosingFlag());
  }
  EXPECT_EQ(SmallAssetPeriodAfterLastClosed(periods), "01-25");
}

}  // namespace
}  // namespace orb::smallassets::test
