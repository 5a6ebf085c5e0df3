// The period closing step: a ledger that cannot be carried stops it before
// anything moves (the saldokonto's and the asset registers' steps of the
// closing are tested in their own suites); the closing files each move into
// 13 and 14 deletes; the
// closing of 14 fills the new year's opening statements from its
// opening-state file, the bridge records renaming or merging ledger
// accounts on the way.
#include "closing_fixture.h"

namespace orb::closing::test {
namespace {

using ::testing::ElementsAre;

class PeriodClosingTest : public TClosingTest {
 protected:
  // A file of the period folder with a few bytes.
  static void Touch(std::string_view period, const std::string& name) {
    shell::TPeriodScope scope(period);
    ASSERT_TRUE(shell::EnsurePeriodDataFolder());
    ASSERT_EQ(platform::ReplaceFileContents(shell::GetPeriodDataFolder() + "\\" + name, "x"), 0);
  }
  static bool Has(std::string_view period, const std::string& name) {
    shell::TPeriodScope scope(period);
    return shell::FileExists(shell::GetPeriodDataFolder() + "\\" + name);
  }
};

TEST_F(PeriodClosingTest, ALedgerThatCannotBeCarriedStopsTheClosingBeforeAnythingMoves) {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  ins.InsSaldo = 1;
  ins.InsOznacVetyUcetUza = 1;
  ins.VystupniSoubor = 5;
  ins.PoslUzaObdobi = "11-24";
  WriteLedger("12-24", {{"211000", 0, 0, 100, 0, 10, 0}});
  // The next period's folder cannot be made: its name is taken by a file.
  {
    shell::TPeriodScope scope("13-24");
    ASSERT_EQ(platform::ReplaceFileContents(shell::GetPeriodDataFolder(), "x"), 0);
  }
  SetCurrentPeriod("12-24");
  const std::set<std::string> before = Listing();
  EXPECT_FALSE(ClosePeriodStep(false));
  EXPECT_EQ(common::PeriodSettings.ucetniObdobi, "12-24");
  // Neither the saldokonto nor the asset registers made anything.
  EXPECT_EQ(Listing(), before);
  EXPECT_FALSE(Has("12-24", "UZA_1224.TXT"));
  EXPECT_EQ(ins.PoslUzaObdobi.str(), "11-24");
}

TEST_F(PeriodClosingTest, EachClosingMovesOnCarriesTheLedgerWhenItShouldAndClearsTheNextPeriodsFiles) {
  shell::InstallationRecord().InsSaldo = 1;
  struct TCase {
    std::string from, to;
    std::vector<std::string> made;  // files of the new period before the closing
    std::vector<std::string> gone;  // of those, the ones deleted
    bool carried;
  };
  const std::vector<TCase> cases = {
      {"12-24", "13-24", {"SP_V1324.DAT", "SP_V1324.BAK", "SP_R1324.DAT"}, {"SP_V1324.DAT", "SP_V1324.BAK"}, true},
      {"13-24",
       "14-24",
       {"SP_R1424.DAT", "SPOJ1424.DAT", "SPOJ1424.IX", "SP_V1424.DAT"},
       {"SP_R1424.DAT", "SPOJ1424.DAT", "SPOJ1424.IX"},
       false},
      {"14-24", "01-25", {"SPOJ0125.DAT"}, {}, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.from);
    WriteLedger(c.from, {{"211000", 0, 0, 100, 0, 10, 0}});
    for (const std::string& f : c.made) Touch(c.to, f);
    SetCurrentPeriod(c.from);
    ASSERT_TRUE(ClosePeriodStep(false));
    EXPECT_EQ(common::PeriodSettings.ucetniObdobi, c.to);
    for (const std::string& f : c.made) {
      const bool gone = std::find(c.gone.begin(), c.gone.end(), f) != c.gone.end();
      EXPECT_EQ(Has(c.to, f), !gone) << f;
    }
    EXPECT_EQ(LedgerOf(c.to).count("211000"), c.carried ? 1u : 0u);
  }
}

TEST_F(PeriodClosingTest, Closing14FillsTheOpeningStatementsThroughTheBridgeRecords) {
  shell::InstallationRecord().InsVyslVykon = 1;
  WriteLedger("14-24",
              {{"311000", 0, 0, 0, 0, 4000, 0}, {"315000", 0, 0, 0, 0, 500, 0}, {"321000", 0, 0, 0, 0, 0, 100}});
  {
    shell::TPeriodScope scope("01-25");
    recfile::PRecordFile f = nullptr;
    ASSERT_TRUE(ledger::CreateAndOpenLinkFile(f, ledger::lfOpeningState));
    auto add = [&](const char* account, const char* counter, const char* type, double md, const char* vykon) {
      TLinkRecord r;
      ledger::ClearLinkRecord(r);
      ledger::SetLinkRecordField(r, 1, account);
      ledger::SetLinkRecordField(r, 2, counter);
      ledger::SetLinkRecordField(r, 3, type);
      ledger::SetLinkRecordField(r, 8, vykon);
      r.MD = md;
      ASSERT_TRUE(ledger::AppendLinkRecord(f, r));
    };
    add("315000", "311000", "---", 0, "0");     // 311 merges into the existing 315
    add("329000", "321000", "---", 0, "0");     // 321 becomes 329
    add("501000", "701000", "OT+", 300, "12");  // a performance's opening
    ledger::CloseLinkFile(f);
  }
  SetCurrentPeriod("14-24");
  ASSERT_TRUE(ClosePeriodStep(false));
  ASSERT_EQ(common::PeriodSettings.ucetniObdobi, "01-25");

  std::vector<std::tuple<std::string, double, double>> level1;
  for (const auto& [account, r] : LedgerOf("01-25"))
    level1.emplace_back(account, r.PSR_MADATI.ToDouble(), r.PSR_DAL.ToDouble());
  EXPECT_THAT(level1, ElementsAre(std::tuple{"315000", 4500.0, 0.0}, std::tuple{"329000", 0.0, 100.0}));
  const auto level4 = LedgerOf("01-25", 4);
  ASSERT_EQ(level4.size(), 1u);
  const ledger::TLedgerRecord& r = level4.begin()->second;
  EXPECT_EQ(r.PS_UCET.str(), "501000");
  EXPECT_EQ(r.PSR_MADATI.ToDouble(), 300);
  EXPECT_EQ(r.MO_MADATI.ToDouble(), 0);
  EXPECT_EQ(r.CO_MADATI.ToDouble(), 0);
}

}  // namespace
}  // namespace orb::closing::test
