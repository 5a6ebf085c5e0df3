// The balance checks of the books over small saldokonto and ledger files:
// the exact lines of one finding of each check, the tolerance boundaries of
// every check, the saldokonto account that nets to zero, the closing
// periods and the December check against opening states, and a check whose
// files are missing.
#include "book_check_fixture.h"
#include "common/periods.h"

namespace orb::receivables::test {
namespace {

using Lines = std::vector<std::string>;

class SaldoChecksTest : public TBookCheckTest {};

TEST_F(SaldoChecksTest, CheckAmountsUseTheirPicture) {
  EXPECT_EQ(CheckAmountText(-5000), "     -5000.00");
  EXPECT_EQ(CheckAmountText(1234.565), "      1234.57");
  EXPECT_EQ(CheckAmountText(0), "         0.00");
}

TEST_F(SaldoChecksTest, OneFindingOfEachCheckHasItsLines) {
  SetBookCheckTolerance(0);
  // 311 (asset side): saldokonto 1 000 + 200, ledger 1 150 -> both saldokonto
  // checks report 50; 395 (internal settlement) is off by 20; the next
  // period opens 311 with 1 100 in place of 1 150.
  WriteSaldoFile(PeriodSaldo(), {Entry("311", "1", "1", 'O', 1000, 0), Entry("311", "2", "2", 'O', 200, 0)});
  WriteLedger("03-24", {Ledger("311000", 150, 0, 1000), Ledger("395000", 120, 100)});
  WriteLedger("04-24", {Ledger("311000", 0, 0, 1100), Ledger("395000", 0, 0, 120, 100)});

  EXPECT_EQ(
      Report(CompareSaldoToLedger),
      (Lines{"=== Porovnání zůstatků na účtech // Saldo -> Hlavní kniha //",
             "= SuAu [311000] rozdíl zůstatků saldo -> hlavní kniha [!]",
             "  ****  SALDO :       1200.00-Md         0.00-Dal", "  ****  KNIHA :       1150.00-Md         0.00-Dal",
             "  ---- Rozdíl :         50.00-Md         0.00-Dal", "", "... počet chyb = 1", ""}));
  EXPECT_EQ(
      Report(CompareLedgerToSaldo),
      (Lines{"=== Porovnání zůstatků na účtech // Hlavní kniha -> Saldo //",
             "= SuAu [311000] rozdíl zůstatků hlavní kniha  -> saldo [!]",
             "  ****  KNIHA :       1150.00-Md         0.00-Dal", "  ****  SALDO :       1200.00-Md         0.00-Dal",
             "  ---- Rozdíl :        -50.00-Md         0.00-Dal", "", "... počet chyb = 1", ""}));
  EXPECT_EQ(Report(CheckLedgerSideBalance),
            (Lines{"=== Kontrola vyrovnání stran na účtech // 395??? //", "= SuAu [395000] rozdíl stran [!]",
                   "  ****  KNIHA :         20.00-Md         0.00-Dal",
                   "  ---- Rozdíl :         20.00-Md         0.00-Dal", "", "... počet chyb = 1", ""}));
  EXPECT_EQ(
      Report(CheckBalancesAgainstOpeningStates),
      (Lines{"=== Kontrola zůstatků [03-24] na počáteční stavy [04-24]// Hlavní kniha //", "= SuAu [311000] rozdíl [!]",
             "  **** [03-24]       1150.00-Md         0.00-Dal", "  **** [04-24]       1100.00-Md         0.00-Dal",
             "  ----  Rozdíl:       -50.00-Md         0.00-Dal", "", "... počet chyb = 1", ""}));
  EXPECT_TRUE(SaldoChecks().ErrorFlag);
}

// The difference of each check at a tolerance: equal to it is not
// reported, a cent more is; a tolerance of 0 still lets the saldokonto
// checks ignore 0.0095 and the other two 0.009.
TEST_F(SaldoChecksTest, DifferencesAreReportedBeyondTheTolerance) {
  enum TCheck { cSaldoToLedger, cLedgerToSaldo, cSides, cOpening };
  struct TCase {
    TCheck check;
    double tolerance, difference;
    bool reported;
  } cases[] = {
      {cSaldoToLedger, 1.00, 1.00, false}, {cSaldoToLedger, 1.00, 1.01, true}, {cLedgerToSaldo, 1.00, 1.00, false},
      {cLedgerToSaldo, 1.00, 1.01, true},  {cSides, 1.00, 1.00, false},        {cSides, 1.00, 1.01, true},
      {cOpening, 1.00, 1.00, false},       {cOpening, 1.00, 1.01, true},       {cSaldoToLedger, 0, 0.0095, false},
      {cSaldoToLedger, 0, 0.011, true},    {cLedgerToSaldo, 0, 0.0095, false}, {cLedgerToSaldo, 0, 0.011, true},
      {cSides, 0, 0.009, false},           {cSides, 0, 0.0095, true},          {cOpening, 0, 0.009, false},
      {cOpening, 0, 0.0095, true},
  };
  common::AmountSettings.normalizaceDat = false;  // the fractions of a cent reach the ledger
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.check) << " tolerance " << c.tolerance << " difference " << c.difference);
    ResetSaldoChecks();
    SetBookCheckTolerance(c.tolerance);
    WriteSaldoFile(PeriodSaldo(), {Entry("311", "1", "1", 'O', 1000, 0)});
    WriteLedger("03-24", {Ledger("311000", 1000 + c.difference, 0), Ledger("395000", 500 + c.difference, 500)});
    WriteLedger("04-24", {Ledger("311000", 0, 0, 1000), Ledger("395000", 0, 0, 500 + c.difference, 500)});
    void (*run)() = c.check == cSaldoToLedger   ? CompareSaldoToLedger
                    : c.check == cLedgerToSaldo ? CompareLedgerToSaldo
                    : c.check == cSides         ? CheckLedgerSideBalance
                                                : CheckBalancesAgainstOpeningStates;
    const Lines lines = Report(run);
    EXPECT_EQ(SaldoChecks().ErrorFlag, c.reported);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], c.reported ? "... počet chyb = 1" : "... kontrola proběhla bez chyb");
  }
}

TEST_F(SaldoChecksTest, AnAccountNettingToZeroInTheSaldokontoIsLeftToTheOppositeCheck) {
  SetBookCheckTolerance(0);
  WriteSaldoFile(PeriodSaldo(), {Entry("321", "4", "1", 'D', 0, 300), Entry("321", "4", "2", 'B', 300, 0),
                                 Entry("311", "5", "1", 'O', 70, 0)});
  WriteLedger("03-24", {Ledger("321000", 0, 300), Ledger("311000", 70, 0), Ledger("601000", 0, 999)});
  EXPECT_EQ(Report(CompareSaldoToLedger).back(), "");
  EXPECT_FALSE(SaldoChecks().ErrorFlag);
  const Lines back = Report(CompareLedgerToSaldo);
  ASSERT_EQ(back.size(), 8u);
  EXPECT_EQ(back[1], "= SuAu [321000] rozdíl zůstatků hlavní kniha  -> saldo [!]");
  EXPECT_EQ(back[2], "  ****  KNIHA :          0.00-Md       300.00-Dal");
}

TEST_F(SaldoChecksTest, ClosingPeriodsAndDecemberCheckNoOpeningStates) {
  WriteLedger("04-24", {Ledger("311000", 5, 0)});
  for (const char* period : {"13-24", "14-24"}) {
    SetPeriod(period);
    EXPECT_TRUE(Report(CheckBalancesAgainstOpeningStates).empty()) << period;
  }
  // December's next period is the closing period 13: only the summary.
  SetPeriod("12-24");
  WriteLedger("12-24", {Ledger("311000", 5, 0)});
  EXPECT_EQ(Report(CheckBalancesAgainstOpeningStates), (Lines{"... kontrola proběhla bez chyb", ""}));
  // A next period without a ledger: the same, and no ledger is made for it.
  SetPeriod("04-24");
  EXPECT_EQ(Report(CheckBalancesAgainstOpeningStates), (Lines{"... kontrola proběhla bez chyb", ""}));
  TCurrentPeriodScope next("05-24");
  EXPECT_FALSE(BookFileExists(shell::GetPeriodLedgerName()));
}

TEST_F(SaldoChecksTest, ChecksWithoutTheirFilesWriteOnlyTheSummaryAndCreateNothing) {
  for (void (*check)() : {CompareSaldoToLedger, CompareLedgerToSaldo, CheckLedgerSideBalance}) {
    EXPECT_EQ(Report(check), (Lines{"... kontrola proběhla bez chyb", ""}));
  }
  EXPECT_FALSE(BookFileExists(shell::GetPeriodLedgerName()));
  EXPECT_FALSE(BookFileExists(shell::GetPeriodSaldoName()));
  EXPECT_FALSE(IsSaldoOpen());
  EXPECT_EQ(ledger::GeneralLedger().File, nullptr);
}

TEST_F(SaldoChecksTest, TheSumsOfOneAccountOrOneInvoice) {
  WriteSaldoFile(PeriodSaldo(), {Entry("311", "1", "1", 'O', 100, 0), Entry("311", "1", "2", 'B', 0, 40),
                                 Entry("311", "12", "3", 'O', 7, 0), Entry("312", "1", "1", 'O', 1000, 0)});
  ASSERT_TRUE(OpenSaldo());
  double md = -1, dal = -1;
  SumSaldoForAccount(SaldoFiles().File, "311", "", md, dal);
  EXPECT_DOUBLE_EQ(md, 107);
  EXPECT_DOUBLE_EQ(dal, 40);
  SumSaldoForAccount(SaldoFiles().File, "311", "1", md, dal);
  EXPECT_DOUBLE_EQ(md, 100);
  EXPECT_DOUBLE_EQ(dal, 40);
  SumSaldoForAccount(nullptr, "311", "", md, dal);
  EXPECT_EQ(md + dal, 0);
}

}  // namespace
}  // namespace orb::receivables::test
