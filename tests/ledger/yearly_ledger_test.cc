// The yearly ledger: the month slots filled by the monthly step (the
// opening state in January, a month processed twice counted once), its keys,
// the balance slot of the export and R_KNIHA.DBF as python3-dbfread reads it.
#include "ledger/core/ledger_balances.h"
#include "ledger/reports/yearly_ledger.h"
#include "ledger/screens/yearly_ledger_commands.h"

#include <cstdlib>
#include <gmock/gmock.h>

#include "base/source_tree.h"
#include "base/tool_run.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_settings.h"
#include "ledger/core/ledger_report_run.h"
#include "ledger/ledger_reports_fixture.h"
#include "ledger/reports/result_statement_levels.h"
#include "recfile/record_file.h"
#include "recfile/record_ops.h"
#include "recfile/shared_access.h"
#include "records/shell/folders.h"

namespace orb::ledger::test {
namespace {

// Month writes one record into a month's ledger and runs the monthly step, which carries it into
// the yearly file; Records reads that file back level by level. Around this pair the tests rebuild
// the year from the months, export it to R_KNIHA.DBF and read the result with an outside Python
// reader. Keys and the balance slot are checked on plain records without any file. The station
// period selects the month, so the general ledger is closed before the period changes and opened
// again after it.
class YearlyLedgerTest : public TLedgerReportsTest {
 protected:
  void SetUp() override {
    TLedgerReportsTest::SetUp();
    // The DBF is written in Latin 2 of DOS, which is why the reader is told cp852.
    exchange::ExchangeCodePage() = common::cpLatin2;
    ReportHook.Set([](std::string_view) {});
    // Confirms the export settings unchanged, so that no export waits for a dialog.
    exchange::DbfExchangeDialogHook.Set([](exchange::TDbfExchangeSettings&) { return true; });
  }
  void TearDown() override {
    // Month leaves the station on the last month it wrote, so the period is set back before the
    // base class cleans up.
    SetStationPeriod("03-24");
    TLedgerReportsTest::TearDown();
  }
  // The month's ledger holds one record; then the monthly step runs.
  void Month(std::string_view period, double psrMd, double moMd, double moDal, uint8_t level = 1,
             std::string_view centre = "") {
    CloseGeneralLedger();
    SetStationPeriod(period);
    ASSERT_TRUE(OpenGeneralLedger());
    TLedgerRecord r{};
    r.PS_UCET = "501000";
    r.TYPMATSOUB = level;
    r.XZAVSTRED = centre;
    r.PSR_MADATI = psrMd;
    r.MO_MADATI = moMd;
    r.MO_DAL = moDal;
    NormalizeLedgerKey(r);
    // The level is also the number of the key the record is filed under, so the same value builds
    // the key and selects the index for the search.
    std::string key = BuildLedgerKey(r, level);
    int32_t at = 0;
    TLedgerRecord old{};
    // A second call for the same month, level and account replaces the record instead of adding
    // another. This is how a test changes the turnovers of a month already processed.
    if (recfile::FindKeyExact(GeneralLedger().File, key, at, level) &&
        recfile::ReadRecordAt(GeneralLedger().File, LedgerBytes(old), at)) {
      ASSERT_TRUE(recfile::UpdateRecord(GeneralLedger().File, LedgerBytes(old), LedgerBytes(r), at));
    } else {
      ASSERT_TRUE(recfile::AddRecordWithKeys(GeneralLedger().File, LedgerBytes(r)));
    }
    BuildAnnualLedger();
  }
  std::vector<TAnnualLedgerRecord> Records() {
    std::vector<TAnnualLedgerRecord> out;
    recfile::PRecordFile f = nullptr;
    EXPECT_TRUE(OpenAnnualLedgerFile(f, shell::GetYearLedgerName(), "test"));
    if (f == nullptr) return out;
    // A record has a non-empty key only for its own level. Walking all the keys therefore returns
    // it once, with the lower levels first.
    for (int k = 1; k <= kLedgerLevels; ++k) {
      TAnnualLedgerRecord r;
      ForEachByKey(f, k, reinterpret_cast<uint8_t*>(&r), [&](const std::string&) {
        out.push_back(r);
        // Returning true keeps the walk going. The buffer r is filled anew for each record, and
        // push_back stores a copy.
        return true;
      });
    }
    CloseAnnualLedgerFile(f);
    return out;
  }
};

TEST_F(YearlyLedgerTest, MonthsFillTheirSlotsAndARepeatedMonthCountsOnce) {
  Month("01-24", 40, 100, 30);
  Month("03-24", 0, 7, 0);
  Month("03-24", 0, 9, 1);  // March processed again with new turnovers
  // Adds a centre record to March and processes the month a third time. The company's record is
  // still in that ledger and must again count once: its slot 3 shows 9, not 7 + 9 or 9 + 9.
  Month("03-24", 0, 0, 0, 2, "12");
  const std::vector<TAnnualLedgerRecord> all = Records();
  ASSERT_EQ(all.size(), 2u);
  const TAnnualLedgerRecord& r = all[0];
  EXPECT_EQ(r.Level, 1);
  EXPECT_EQ(r.SuAu.str(), "501000");
  // Slot 0 takes January's opening state and slot n the turnover of month n.
  EXPECT_DOUBLE_EQ(r.Slot[0].MD.ToDouble(), 40);
  EXPECT_DOUBLE_EQ(r.Slot[1].MD.ToDouble(), 100);
  EXPECT_DOUBLE_EQ(r.Slot[1].DAL.ToDouble(), 30);
  EXPECT_DOUBLE_EQ(r.Slot[2].MD.ToDouble(), 0);
  EXPECT_DOUBLE_EQ(r.Slot[3].MD.ToDouble(), 9);
  EXPECT_DOUBLE_EQ(r.Slot[3].DAL.ToDouble(), 1);
  EXPECT_DOUBLE_EQ(r.Slot[13].MD.ToDouble(), 0);
  EXPECT_EQ(all[1].Level, 2);
  // Normalizing right-aligns the centre in five characters and turns an empty performance into a
  // padded zero.
  EXPECT_EQ(all[1].XZAVSTRED.str(), "   12");
  EXPECT_EQ(all[1].XVYKON.str(), "   0");
}

TEST_F(YearlyLedgerTest, MergeRebuildsTheYearFromTheMonthlyLedgersOnly) {
  Month("01-24", 40, 100, 30);
  Month("03-24", 0, 7, 0);
  CloseGeneralLedger();
  {
    // A record no monthly ledger holds any more.
    recfile::PRecordFile f = nullptr;
    ASSERT_TRUE(OpenAnnualLedgerFile(f, shell::GetYearLedgerName(), "test"));
    // Written straight into the yearly file, so no month can supply 601000 again. It disappears
    // only if the merge starts from an empty year.
    TAnnualLedgerRecord stale;
    ClearAnnualLedgerRecord(stale);
    stale.Level = 1;
    stale.SuAu = "601000";
    stale.Slot[5].DAL = 99;
    NormalizeAnnualLedgerRecord(stale);
    ASSERT_TRUE(recfile::AddRecordWithKeys(f, reinterpret_cast<uint8_t*>(&stale)));
    CloseAnnualLedgerFile(f);
  }
  ScriptAnswers({true});
  // The closing "press any key", queued when it is asked for, so that the
  // progress of the months does not take it.
  StatusLineHook.Set([this](std::string_view text) {
    // The text arrives in the Kamenický encoding, so the pattern is converted too. Its first six
    // characters are enough, and they must open the line.
    if (text.find("Stiskn"_kam.substr(0, 6)) == 0) Keys().Key(platform::kKeyEnter);
  });
  MergeMonthlyLedgers();
  StatusLineHook.Reset();
  ASSERT_EQ(AskedQuestions().size(), 1u);
  EXPECT_THAT(KamenickyToUtf8(AskedQuestions()[0]), ::testing::HasSubstr("Roční výpisy"));
  // The merge has to leave the station in the period it was started from, whichever months it went
  // through.
  EXPECT_EQ(common::PeriodSettings.ucetniObdobi, "03-24");
  const std::vector<TAnnualLedgerRecord> all = Records();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].SuAu.str(), "501000");
  EXPECT_DOUBLE_EQ(all[0].Slot[0].MD.ToDouble(), 40);
  EXPECT_DOUBLE_EQ(all[0].Slot[1].MD.ToDouble(), 100);
  // No ledger was written for February, so its slot stays zero and the merge goes on to March.
  EXPECT_DOUBLE_EQ(all[0].Slot[2].MD.ToDouble(), 0);
  EXPECT_DOUBLE_EQ(all[0].Slot[3].MD.ToDouble(), 7);
}

// The batch export of a book type writes the records of that level only:
// book type 2 the cost centres' records, the default 1 the company's.
TEST_F(YearlyLedgerTest, TheDbfOfABookTypeHoldsThatLevelsRecords) {
  Month("01-24", 0, 100, 0);
  Month("01-24", 0, 40, 0, 2, "12");
  const char* src = orb::test_folders::SourceDir();
  const std::string script = std::string(src) + "/tests/exchange/fixtures/dbfread_dump.py";
  // Reads the file as it is at the moment of the call. Both exports write the same R_KNIHA.DBF, so
  // each must be dumped before the next one replaces it.
  auto dump = [&] {
    const orb::testing::TToolResult t =
        orb::testing::RunTool({"/usr/bin/python3", script, dir.path() + "/R_KNIHA.DBF", "cp852"}, "");
    EXPECT_EQ(t.status, 0) << t.err;
    return t.out;
  };
  ExportAnnualLedgerDbf(2);
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone);
  std::string out = dump();
  EXPECT_NE(out.find("R 0 TYPMATSOUB 2\n"), std::string::npos) << out;
  EXPECT_NE(out.find("R 0 XZAVSTRED 12\n"), std::string::npos) << out;
  EXPECT_NE(out.find("R 0 D01_MADATI 40.0\n"), std::string::npos) << out;
  // The reader numbers the records from 0, so a missing "R 1 " means that exactly one was exported
  // and the other level was left out.
  EXPECT_EQ(out.find("R 1 "), std::string::npos) << out;
  ExportAnnualLedgerDbf();
  out = dump();
  EXPECT_NE(out.find("R 0 TYPMATSOUB 1\n"), std::string::npos) << out;
  EXPECT_NE(out.find("R 0 D01_MADATI 100.0\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("R 1 "), std::string::npos) << out;
}

TEST(YearlyLedgerRecord, KeysFollowTheLevelAndLeaveEmptyPartsOut) {
  TAnnualLedgerRecord r;
  ClearAnnualLedgerRecord(r);
  r.SuAu = "501000";
  r.XZAVSTRED = "01305";
  r.XZAKAZ = "0";
  r.Level = 16;
  NormalizeAnnualLedgerRecord(r);
  // The level itself closes the key as one byte. For any level other than the record's own the key
  // is empty.
  EXPECT_EQ(BuildAnnualLedgerKey(r, 16), std::string("3501000") + char(16));
  EXPECT_EQ(BuildAnnualLedgerKey(r, 2), "");
  r.Level = 10;
  NormalizeAnnualLedgerRecord(r);
  // An order of "0" counts as empty, and a level that needs an order then has no key.
  EXPECT_EQ(BuildAnnualLedgerKey(r, 10), "");  // no order
  r.XZAKAZ = "7";
  NormalizeAnnualLedgerRecord(r);
  // The parts are the centre in five characters, the order in four and the account: " 1305", "
  // 7", "501000". The leading zero of "01305" has become a blank.
  EXPECT_EQ(BuildAnnualLedgerKey(r, 10), std::string(" 1305   7501000") + char(10));
  r.Level = 4;  // the performance level does not carry the centre
  // Normalizing changes the record itself: parts the level does not use are overwritten with a
  // padded zero. This case comes last because the centre and order are lost.
  NormalizeAnnualLedgerRecord(r);
  EXPECT_EQ(r.XZAVSTRED.str(), "    0");
  EXPECT_EQ(r.XZAKAZ.str(), "   0");
}

// In the first case January leaves 100 - 30 = 70 on MD; February's 100 on DAL turns that into 30
// on DAL. Only one side is ever filled in these cases, and equal sides give zero on both.
TEST(YearlyLedgerRecord, BalanceSlotNetsAfterEachMonth) {
  struct {
    double md1, dal1, md2, dal2, md, dal;
  } cases[] = {{100, 30, 0, 100, 0, 30}, {100, 30, 0, 0, 70, 0}, {10, 10, 5, 0, 5, 0}, {0, 0, 0, 0, 0, 0}};
  for (const auto& c : cases) {
    TAnnualLedgerRecord r;
    ClearAnnualLedgerRecord(r);
    r.Slot[0].MD = 1000;  // the opening state stays out
    r.Slot[1].MD = c.md1;
    r.Slot[1].DAL = c.dal1;
    r.Slot[2].MD = c.md2;
    r.Slot[2].DAL = c.dal2;
    r.Slot[2].MNOZS = 3;
    const TAnnualSlot s = AnnualBalanceSlot(r);
    EXPECT_DOUBLE_EQ(s.MD.ToDouble(), c.md) << c.md1 << "/" << c.dal1 << " " << c.md2 << "/" << c.dal2;
    EXPECT_DOUBLE_EQ(s.DAL.ToDouble(), c.dal) << c.md1 << "/" << c.dal1 << " " << c.md2 << "/" << c.dal2;
    EXPECT_DOUBLE_EQ(s.MNOZS.ToDouble(), 3);
  }
}

TEST_F(YearlyLedgerTest, DbfHasSeventyFieldsAndTheNettedBalance) {
  Month("01-24", 5, 100, 30);
  Month("02-24", 0, 0, 100);
  ExportAnnualLedgerDbf();
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone);
  const char* src = orb::test_folders::SourceDir();
  const std::string script = std::string(src) + "/tests/exchange/fixtures/dbfread_dump.py";
  const orb::testing::TToolResult t =
      orb::testing::RunTool({"/usr/bin/python3", script, dir.path() + "/R_KNIHA.DBF", "cp852"}, "");
  // Checked before the exit status, so that a missing interpreter is reported as such.
  ASSERT_TRUE(t.started) << "/usr/bin/python3 is missing";
  ASSERT_EQ(t.status, 0) << t.err;
  int fields = 0;
  for (size_t at = 0; (at = t.out.find("F ", at)) != std::string::npos; ++at)
    if (at == 0 || t.out[at - 1] == '\n') ++fields;
  EXPECT_EQ(fields, 70) << t.out;
  // January leaves 70 on MD and February's 100 on DAL makes it 30 on DAL. The opening 5 appears
  // only in its own field and not in the balance.
  for (const char* want : {"R 0 TYPMATSOUB 1\n", "R 0 ROK 2024\n", "R 0 UCET 501000\n", "R 0 UCET_XX 50\n",
                           "R 0 PSR_MADATI 5.0\n", "R 0 D01_MADATI 100.0\n", "R 0 D02_DAL 100.0\n",
                           "R 0 ZUS_MADATI 0.0\n", "R 0 ZUS_DAL 30.0\n", "R 0 D12_KUSY 0.0\n"})
    EXPECT_NE(t.out.find(want), std::string::npos) << want << t.out;
}

}  // namespace
}  // namespace orb::ledger::test

namespace orb::ledger::test {
namespace {

// A station of a network unit adds the month to the yearly file inside one
// write section: the file is locked once for the whole month, not once for
// each record, so that other stations see the month complete.
class YearlyLedgerStationsTest : public YearlyLedgerTest {
 protected:
  // Set in the constructor because the base SetUp runs after it and can then already find the
  // network kind.
  YearlyLedgerStationsTest() { networkKind = recfile::nkDosRegions; }
  void SetUp() override {
    YearlyLedgerTest::SetUp();
    kept = recfile::RecordLayer.NetworkKind;
    recfile::RecordLayer.NetworkKind = recfile::nkDosRegions;
  }
  void TearDown() override {
    recfile::LockTableWriteHook.Reset();
    YearlyLedgerTest::TearDown();
    // Restored last, so that the base class still closes its files under the network kind the test
    // worked with.
    recfile::RecordLayer.NetworkKind = kept;
  }
  uint8_t kept = 0;
};

TEST_F(YearlyLedgerStationsTest, AMonthIsAddedInOneWriteSection) {
  CloseGeneralLedger();
  SetStationPeriod("02-24");
  ASSERT_TRUE(OpenGeneralLedger());
  // The records are added directly and not through Month, which would run the monthly step after
  // each one. Here a single step has to carry all three.
  for (const char* account : {"501000", "601000", "602000"}) {
    TLedgerRecord r{};
    r.PS_UCET = account;
    r.TYPMATSOUB = 1;
    r.MO_MADATI = 10.0;
    NormalizeLedgerKey(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(GeneralLedger().File, LedgerBytes(r)));
  }
  int locks = 0;
  const auto lock = recfile::LockTableWriteHook.Get();
  // Counts the write locks of the yearly file by its name and then calls the lock that was set
  // before, so the locking itself still takes place.
  recfile::LockTableWriteHook.Set([&locks, lock](recfile::TRecordFile* t) {
    if (t->Name.find("KNIH__") != std::string::npos) ++locks;
    return lock(t);
  });
  BuildAnnualLedger();
  // Taken off before Records opens the yearly file again, so that only locks of the monthly step
  // are counted.
  recfile::LockTableWriteHook.Reset();
  EXPECT_EQ(locks, 1);
  EXPECT_EQ(Records().size(), 3u);
}

}  // namespace
}  // namespace orb::ledger::test
