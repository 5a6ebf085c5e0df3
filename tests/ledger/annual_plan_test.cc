// The annual plan: the recomputations of the entry screen, the
// valorisation (Python's decimal as the oracle of the rounding), the
// rebuild into the switched-on levels and the monthly plan ledgers (written
// into temporary files and renamed, so a stopped rebuild leaves the old
// ones), PLAN.DBF as python3-dbfread reads it and back, and the refused
// import from the current year.
#include "ledger/screens/annual_plan.h"

#include <gmock/gmock.h>

#include "base/source_tree.h"
#include "base/tool_run.h"
#include "codelists/core/chart_of_accounts.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_settings.h"
#include "ledger/core/ledger_posting.h"
#include "ledger/core/ledger_report_run.h"
#include "ledger/result_statement_fixture.h"
#include "ledger/reports/result_statement_levels.h"
#include "platform/file.h"
#include "print/core/viewer.h"
#include "records/shell/file_names.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"

namespace orb::ledger::test {
namespace {

using ::testing::HasSubstr;

// Fixture on top of the result statement fixture. Its helpers write level-17 records straight into
// the plan file and read any level of the plan, or of a month's plan ledger, back through the
// record engine, so the expectations look at stored data and not at what a screen showed.
class AnnualPlanTest : public TResultStatementTest {
 protected:
  void SetUp() override {
    TResultStatementTest::SetUp();
    // The plan state is global to the program, so it is reset on both sides of a test; a plan left
    // open or marked Changed would otherwise reach the next one.
    ResetAnnualPlan();
    exchange::ExchangeCodePage() = common::cpLatin2;
    // The settings dialog of the DBF exchange is answered with yes and its settings left as they
    // are, so export and import run without keys.
    exchange::DbfExchangeDialogHook.Set([](exchange::TDbfExchangeSettings&) { return true; });
    // Messages arrive in the Kamenicky encoding and are kept as UTF-8, so they compare with the
    // Czech literals of this source.
    ReportHook.Set([this](std::string_view t) { reports.push_back(KamenickyToUtf8(std::string(t))); });
    shell::TInstallationRecord& ins = shell::InstallationRecord();
    // These switches decide which levels a rebuild produces: with them levels 2, 5 and 10 are
    // built and level 3 is not, which the rebuild test relies on.
    ins.InsVyslStred = 1;
    ins.InsVyslZakaz = 1;
    ins.InsVyslStrZakaz = 1;
    ins.InsKomplKlic = 1;
  }
  void TearDown() override {
    ResetAnnualPlan();
    // The import test works for a while in 03-23; the period goes back to 03-24 before the base
    // fixture takes its own state down.
    SetStationPeriod("03-24");
    TResultStatementTest::TearDown();
  }
  // Builds a level-17 plan record. The MD side grows with the month and the DAL side is flat, so a
  // swapped month or side changes the numbers: monthlyMd 10 gives 10, 20 up to 120 and a year of
  // 78 times 10, while monthlyDal 4 gives 4 each month and 48 for the year.
  static TAnnualLedgerRecord Plan17(std::string_view account, std::string_view centre, std::string_view order,
                                    std::string_view machine, double monthlyMd, double monthlyDal = 0) {
    TAnnualLedgerRecord r;
    ClearAnnualLedgerRecord(r);
    r.Level = 17;
    r.SuAu = account;
    r.XZAVSTRED = centre;
    r.XZAKAZ = order;
    r.XSTROJ = machine;
    for (int m = 1; m <= 12; ++m) {
      r.Slot[m].MD = monthlyMd * m;
      r.Slot[m].DAL = monthlyDal;
    }
    // Slot 13, the year's total, is derived from slots 1 to 12 here, so it must come after the
    // loop that fills them.
    ApplyPlanMonthChange(r);
    NormalizeAnnualLedgerRecord(r);
    return r;
  }
  // Takes a copy, so the caller's record stays as built. A failed ASSERT leaves only this helper;
  // the test records the failure and runs on.
  void Add(TAnnualLedgerRecord r) {
    ASSERT_TRUE(recfile::AddRecordWithKeys(AnnualPlan().File, reinterpret_cast<uint8_t*>(&r)));
  }
  // The level doubles as the key number, and the records come back in that key's order, which is
  // why tests may address them by index. The one buffer r is refilled for each record, so the
  // callback stores a copy; returning true continues the walk.
  std::vector<TAnnualLedgerRecord> Level(int level) {
    std::vector<TAnnualLedgerRecord> out;
    TAnnualLedgerRecord r{};
    ForEachByKey(AnnualPlan().File, level, reinterpret_cast<uint8_t*>(&r), [&](const std::string&) {
      out.push_back(r);
      return true;
    });
    return out;
  }
  // The month's plan ledger, read by level 1 key.
  std::vector<TLedgerRecord> PlanLedger(int month, int level) {
    // The plan ledger's name follows from the current period, so the month is switched just long
    // enough to form the name and the station period is restored before the file is opened.
    SetCurrentPeriodMonth(month);
    const std::string name = shell::GetPeriodPlanName();
    SetStationPeriod("03-24");
    std::vector<TLedgerRecord> out;
    recfile::PRecordFile f = nullptr;
    // A ledger that does not open yields an empty vector, so a missing file shows up as a wrong
    // size in the caller.
    if (!OpenGeneralLedgerIn(f, name)) return out;
    TLedgerRecord r{};
    ForEachByKey(f, level, LedgerBytes(r), [&](const std::string&) {
      out.push_back(r);
      return true;
    });
    recfile::CloseRecordFile(f);
    recfile::DisposeRecordFile(f);
    return out;
  }
  std::vector<std::string> reports;
};

TEST(AnnualPlanRecord, TotalsAndMonthsRecomputeEachOther) {
  TAnnualLedgerRecord r;
  ClearAnnualLedgerRecord(r);
  r.Slot[0].MD = 5;
  r.Slot[13].MD = 1200;
  // The flag picks the side to spread: false takes MD, true takes DAL. Here 1200 / 12 puts 100
  // into each month, and the 5 in slot 0 is cleared, as the whole total now lies in the months.
  ApplyPlanTotalChange(r, false);
  for (int m = 1; m <= 12; ++m) EXPECT_DOUBLE_EQ(r.Slot[m].MD.ToDouble(), 100) << m;
  EXPECT_DOUBLE_EQ(r.Slot[0].MD.ToDouble(), 0);
  EXPECT_DOUBLE_EQ(r.Slot[1].DAL.ToDouble(), 0) << "the other side stays";
  r.Slot[13].DAL = 100;  // not a whole twelfth: kept unrounded
  ApplyPlanTotalChange(r, true);
  EXPECT_NEAR(r.Slot[7].DAL.ToDouble(), 100.0 / 12, 1e-9);
  r.Slot[2].MD = 250;
  // The opposite direction: eleven months of 100 and one of 250 add up to 1350 in slot 13.
  ApplyPlanMonthChange(r);
  EXPECT_DOUBLE_EQ(r.Slot[13].MD.ToDouble(), 1350);
}

TEST(AnnualPlanRecord, ValorisationRoundsEachMonthAndSumsTheRoundedMonths) {
  // Months and percentages whose products need rounding; the oracle is
  // Python's decimal with half-up rounding.
  const double months[12] = {10.01, 0.05, 123.45, 99.99, 1.15, 0, 2.5, 7.77, 1000, 0.01, 333.33, 45.67};
  const double percents[] = {10, 3.5, -20, 0, 12.25};
  std::string script =
      "from decimal import Decimal as D, ROUND_HALF_UP as H\n"
      "import sys\n"
      "ms = sys.argv[1].split()\n"
      "for p in sys.argv[2].split():\n"
      "    f = D(p) / 100 + 1\n"
      "    v = [(D(m) * f).quantize(D('0.01'), H) for m in ms]\n"
      "    print(' '.join(str(x) for x in v + [sum(v)]))\n";
  // The numbers travel to Python as two-decimal text, so Decimal gets 10.01 exactly and not its
  // binary neighbour.
  std::string ms, ps;
  for (double m : months) ms += common::TrimText(common::RealToDecimalText(m, 12, 2)) + " ";
  for (double p : percents) ps += common::TrimText(common::RealToDecimalText(p, 12, 2)) + " ";
  const orb::testing::TToolResult py = orb::testing::RunTool({"/usr/bin/python3", "-c", script, ms, ps}, "");
  ASSERT_TRUE(py.started) << "/usr/bin/python3 is missing";
  ASSERT_EQ(py.status, 0) << py.err;
  size_t at = 0;
  for (double p : percents) {
    TAnnualLedgerRecord r;
    ClearAnnualLedgerRecord(r);
    r.Slot[0].MD = 9;
    for (int m = 1; m <= 12; ++m) {
      r.Slot[m].MD = months[m - 1];
      // DAL holds the months in reverse order (slot 1 gets 45.67), so a result taken from the
      // wrong side would not match the expected MD values.
      r.Slot[m].DAL = months[12 - m];
      r.Slot[m].MNOZS = 3;
    }
    ValoriseAnnualPlanRecord(r, p);
    std::string got;
    // Slot 13 is included, since the script prints the sum of the already rounded months as its
    // thirteenth number. Rounding the raised total instead could differ by some hundredths.
    for (int m = 1; m <= 13; ++m)
      got += common::TrimText(common::RealToDecimalText(r.Slot[m].MD.ToDouble(), 15, 2)) + " ";
    // The script prints one line per percentage in the order of the loop; at is the start of the
    // current line and moves past its newline. The added blank matches the one that ends got.
    const size_t end = py.out.find('\n', at);
    EXPECT_EQ(got, py.out.substr(at, end - at) + " ") << p << " %";
    at = end + 1;
    EXPECT_DOUBLE_EQ(r.Slot[0].MD.ToDouble(), 0);
    EXPECT_DOUBLE_EQ(r.Slot[5].MNOZS.ToDouble(), 3) << "quantities are copied";
  }
  TAnnualLedgerRecord r;
  ClearAnnualLedgerRecord(r);
  r.Slot[1].MD = 10.01;
  // By hand: 10.01 * 1.10 = 11.011, rounded to 11.01; the width of 6 adds the leading blank.
  ValoriseAnnualPlanRecord(r, 10);
  EXPECT_EQ(common::RealToDecimalText(r.Slot[1].MD.ToDouble(), 6, 2), " 11.01");
}

TEST_F(AnnualPlanTest, TheRebuildSumsTheSwitchedOnLevelsAndDistributesTheMonths) {
  OpenAnnualPlan();
  Add(Plan17("501000", "1", "7", "3", 10));
  Add(Plan17("501000", "1", "7", "4", 1));      // differs only in the machine
  Add(Plan17("602000", "2", "0", "0", 0, 50));  // no order: no order levels
  TAnnualLedgerRecord stale = Plan17("501000", "9", "0", "0", 1);
  // Plan17 returns a record normalised as level 17, so after the change of level it is normalised
  // again before it is stored.
  stale.Level = 2;
  NormalizeAnnualLedgerRecord(stale);
  Add(stale);  // an aggregated record of an earlier rebuild goes
  RebuildAnnualPlan();

  const std::vector<TAnnualLedgerRecord> company = Level(1);
  ASSERT_EQ(company.size(), 2u);
  EXPECT_EQ(company[0].SuAu.str(), "501000");
  // March of the two 501000 records: 10 * 3 + 1 * 3 = 33.
  EXPECT_DOUBLE_EQ(company[0].Slot[3].MD.ToDouble(), 33);
  const std::vector<TAnnualLedgerRecord> centres = Level(2);
  ASSERT_EQ(centres.size(), 2u) << "the stale centre 9 is gone";
  EXPECT_EQ(centres[0].XZAVSTRED.str(), "    1");
  EXPECT_DOUBLE_EQ(centres[0].Slot[13].MD.ToDouble(), 11 * 78);
  // One record on each order level: the two machines merge under order 7, and 602000 has no order
  // to be summed by.
  EXPECT_EQ(Level(5).size(), 1u);
  EXPECT_EQ(Level(10).size(), 1u);
  EXPECT_EQ(Level(3).size(), 0u) << "a level switched off is not built";
  EXPECT_EQ(Level(17).size(), 3u);

  // March's plan ledger: PS = January + February, MO = March, CO = PS + MO.
  const std::vector<TLedgerRecord> march = PlanLedger(3, 1);
  ASSERT_EQ(march.size(), 2u);
  EXPECT_DOUBLE_EQ(march[0].PS_MADATI.ToDouble(), 11 + 22);
  EXPECT_DOUBLE_EQ(march[0].MO_MADATI.ToDouble(), 33);
  EXPECT_DOUBLE_EQ(march[0].CO_MADATI.ToDouble(), 66);
  // The second record is 602000 with a flat 50 on DAL, so January and February give 100.
  EXPECT_DOUBLE_EQ(march[1].PS_DAL.ToDouble(), 100);
  EXPECT_EQ(PlanLedger(3, 17).size(), 3u);
  EXPECT_EQ(PlanLedger(12, 10).size(), 1u);
  platform::TDosError e{};
  SetCurrentPeriodMonth(3);
  const std::string name = shell::GetPeriodPlanName();
  SetStationPeriod("03-24");
  EXPECT_TRUE(platform::FileExists(name + ".DAT", e));
  // The temporary name is looked for in the plan ledger's own folder, the part of the name before
  // its last backslash.
  EXPECT_FALSE(platform::FileExists(name.substr(0, name.rfind('\\')) + "\\PLNT0324.DAT", e))
      << "no temporary file is left";
}

TEST_F(AnnualPlanTest, AStoppedRebuildLeavesTheOldPlanLedgers) {
  OpenAnnualPlan();
  Add(Plan17("501000", "1", "7", "3", 10));
  RebuildAnnualPlan();
  ASSERT_EQ(PlanLedger(3, 1).size(), 1u);
  // A second account makes the outcome visible: a distribution that ran to its end would leave two
  // company records in March instead of one.
  Add(Plan17("518000", "1", "7", "3", 1));
  ProcessingStopped() = true;  // the user breaks the distribution
  RebuildAnnualPlan();
  // The flag is shared state and is put back at once, or later processing would find itself
  // stopped.
  ProcessingStopped() = false;
  EXPECT_EQ(PlanLedger(3, 1).size(), 1u) << "the old March plan stays whole";
}

TEST_F(AnnualPlanTest, PlanDbfHasItsThirtySixFieldsAndComesBack) {
  OpenAnnualPlan();
  Add(Plan17("501000", "12", "7", "3", 10.25, 4));
  ExportAnnualPlanDbf();
  const char* src = orb::test_folders::SourceDir();
  const std::string script = std::string(src) + "/tests/exchange/fixtures/dbfread_dump.py";
  // The dump is read as cp852 to agree with the exchange code page chosen in SetUp.
  const orb::testing::TToolResult t =
      orb::testing::RunTool({"/usr/bin/python3", script, dir.path() + "/PLAN.DBF", "cp852"}, "");
  ASSERT_TRUE(t.started) << "/usr/bin/python3 is missing";
  ASSERT_EQ(t.status, 0) << t.err;
  // The 36 fields in their order, then the record as dbfread reads it.
  std::string fields =
      "F SUAU C 6 0\nF XZAVSTRED N 5 0\nF XVYKON N 4 0\nF XSTROJ N 4 0\nF XZAKAZ N 4 0\n"
      "F XPOZEM N 5 0\nF XOJ2 N 6 0\nF TYPMATSOUB N 2 0\nF MD_PS N 15 2\nF DAL_PS N 15 2\n";
  // Month numbers have two digits in the field names: 3 gives MD_03 and 12 gives MD_12. Eight key
  // fields, two opening amounts, 24 monthly ones and two totals make the 36.
  for (int m = 1; m <= 12; ++m) {
    const std::string mm = std::string(1, char('0' + m / 10)) + char('0' + m % 10);
    fields += "F MD_" + mm + " N 15 2\nF DAL_" + mm + " N 15 2\n";
  }
  fields += "F MD_CELKEM N 15 2\nF DAL_CELKEM N 15 2\n";
  EXPECT_EQ(t.out.substr(0, fields.size()), fields);
  // Expected amounts follow from Plan17: December is 10.25 * 12 = 123, the MD total 10.25 * 78 =
  // 799.5 and the DAL total 4 * 12 = 48.
  for (const char* value : {"R 0 SUAU 501000\n", "R 0 XZAVSTRED 12\n", "R 0 XSTROJ 3\n", "R 0 XZAKAZ 7\n",
                            "R 0 TYPMATSOUB 17\n", "R 0 MD_PS 0.0\n", "R 0 MD_01 10.25\n", "R 0 DAL_01 4.0\n",
                            "R 0 MD_12 123.0\n", "R 0 MD_CELKEM 799.5\n", "R 0 DAL_CELKEM 48.0\n"})
    EXPECT_THAT(t.out, HasSubstr(value));

  // Back into an empty plan: the same level-17 record.
  TAnnualLedgerRecord before = Level(17).at(0);
  // The plan is closed before its files are erased, and the reopening starts a new one, so
  // whatever level 17 holds afterwards came from the DBF.
  CloseAnnualPlan();
  recfile::EraseRecordFileSet(shell::GetYearPlanName());
  OpenAnnualPlan();
  ImportAnnualPlanDbf();
  EXPECT_TRUE(AnnualPlan().Changed);
  const std::vector<TAnnualLedgerRecord> after = Level(17);
  ASSERT_EQ(after.size(), 1u);
  // The centre went out as the number 12; comparing the texts shows that the import restores the
  // stored form as well as the value.
  EXPECT_EQ(after[0].XZAVSTRED.str(), before.XZAVSTRED.str());
  for (int s = 0; s < kAnnualSlots; ++s) {
    EXPECT_DOUBLE_EQ(after[0].Slot[s].MD.ToDouble(), before.Slot[s].MD.ToDouble()) << s;
    EXPECT_DOUBLE_EQ(after[0].Slot[s].DAL.ToDouble(), before.Slot[s].DAL.ToDouble()) << s;
  }
}

TEST_F(AnnualPlanTest, ImportFromAnotherYearIsValorisedAndTheCurrentYearRefused) {
  // The two-digit 24 is completed to 2024, the year of the current period, so the import is
  // refused with a report before any plan is opened by this test.
  EXPECT_FALSE(ImportAnnualPlanFromYear(2, 24, 0));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_THAT(reports[0], HasSubstr("Rok období importu musí být jiný, než je rok aktuálního období."));
  EXPECT_EQ(CompleteImportYear(23), 2023);
  EXPECT_EQ(CompleteImportYear(98), 1998);

  // Last year's plan, raised by 10 %.
  SetStationPeriod("03-23");
  OpenAnnualPlan();
  Add(Plan17("501000", "1", "7", "3", 10.01));
  CloseAnnualPlan();
  SetStationPeriod("03-24");
  OpenAnnualPlan();
  // The import asks for confirmation; the hook says yes in place of the user.
  WarningQuestionHook.Set([](std::string_view) { return true; });
  EXPECT_TRUE(ImportAnnualPlanFromYear(2, 2023, 10));
  // Reading another year's plan must not leave the station in that year's period.
  EXPECT_EQ(common::PeriodSettings.ucetniObdobi, "03-24");
  const std::vector<TAnnualLedgerRecord> imported = Level(17);
  ASSERT_EQ(imported.size(), 1u);
  EXPECT_EQ(common::RealToDecimalText(imported[0].Slot[1].MD.ToDouble(), 6, 2), " 11.01");
  EXPECT_EQ(Level(1).size(), 1u) << "the import rebuilds the plan";
}

TEST_F(AnnualPlanTest, TheEditorAddsARecordByItsTotalAndRebuildsOnLeaving) {
  // The account field is checked against the chart of accounts.
  codelists::OpenChartOfAccounts();
  codelists::TAccountRecord account{};
  account.SuAu = "501000";
  account.Name = "Spotřeba materiálu"_kam;
  ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::Chart().File, reinterpret_cast<const uint8_t*>(&account)));
  OpenAnnualPlan();
  Add(Plan17("518000", "0", "0", "0", 1));
  L(platform::KeyF(3));
  // All keys are queued beforehand, because the editor consumes them within the single call of
  // EditAnnualPlanCommand below.
  Keys().Type("501000");                                                     // a full field moves on by itself
  for (int field = 0; field < 24; ++field) Keys().Key(platform::kKeyEnter);  // the months stay empty
  Keys().Type("1200").Key(platform::kKeyEnter);                              // CELKEM MD
  Keys().Key(platform::KeyF(2));
  Keys().Key(platform::kKeyEsc);  // the next new record, left unchanged
  L(platform::kKeyEsc);
  EditAnnualPlanCommand();
  codelists::CloseChartOfAccounts();
  const std::vector<TAnnualLedgerRecord> entered = Level(17);
  // The record entered by keys joins the 518000 one stored earlier and sorts before it by account,
  // hence index 0.
  ASSERT_EQ(entered.size(), 2u);
  EXPECT_EQ(entered[0].SuAu.str(), "501000");
  // Only the total was typed; the 1200 was spread into twelve months of 100 by the entry screen.
  for (int m = 1; m <= 12; ++m) EXPECT_DOUBLE_EQ(entered[0].Slot[m].MD.ToDouble(), 100) << m;
  EXPECT_DOUBLE_EQ(entered[0].Slot[13].MD.ToDouble(), 1200);
  EXPECT_EQ(Level(1).size(), 2u) << "leaving after a save rebuilds the plan";
  // The rebuild on leaving clears the mark that the save had set.
  EXPECT_FALSE(AnnualPlan().Changed);
}

TEST_F(AnnualPlanTest, ThePrintMenuListsThePlanAsAStatementOrSaysItIsMissing) {
  // No plan exists yet, so printing ends in a report that names the file it looked for.
  PrintAnnualPlan();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_THAT(reports[0], HasSubstr("PLAN__24.DAT"));
  EXPECT_THAT(reports[0], HasSubstr("Soubor plánu nebyl nalezen."));

  OpenAnnualPlan();
  Add(Plan17("501000", "1", "7", "3", 10));
  RebuildAnnualPlan();
  // The plan is closed first, so the print command has to open the file by itself.
  CloseAnnualPlan();
  int shown = 0;
  // Called when the viewer wants a key. The keys for the menus behind it are queued only at the
  // first call, and Esc closes the viewer; a further call would raise shown above the 1 expected
  // below.
  print::ViewerHooks().ViewerKey.Set([this, &shown] {
    // The closing key, then the period menu and the print menu are left.
    if (shown++ == 0) {
      Keys().Key(platform::kKeyEnter);
      Keys().Key(platform::kKeyEsc);
      Keys().Key(platform::kKeyEsc);
    }
    return platform::kKeyEsc;
  });
  Keys().Key(platform::kKeyEnter);  // the company level of the print menu
  Keys().Key(platform::kKeyEnter);  // "Výpis za celý rok"
  Keys().Key(platform::kKeyEnter);  // by months in thousands
  Keys().Key(platform::kKeyEnter);  // "Tisk"
  PrintAnnualPlan();
  EXPECT_EQ(shown, 1);
  // The report is checked from the file it was written to, converted to UTF-8 for the Czech
  // heading.
  const std::string report =
      KamenickyToUtf8(orb::testing::ReadWholeFile(platform::NativeFileName(shell::GetFileName(49))));
  EXPECT_THAT(report, HasSubstr("PLÁN ZA OBDOBÍ [2024]"));
  EXPECT_THAT(report, HasSubstr(" 501000 "));
}

}  // namespace
}  // namespace orb::ledger::test
