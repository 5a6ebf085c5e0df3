// The saldokonto step of the monthly processing over linking records
// written directly: the restore from the initial state, the merging of one
// group's records (with the counter while merging), zero groups, the
// one-entry-per-record mode, foreign amounts, and the repeatability of the
// whole step.
#include "platform/keys.h"
#include "receivables/core/saldo_initial_state.h"
#include "saldo_fixture.h"

namespace orb::receivables::test {
namespace {

class SaldoProcessingTest : public TSaldoTest {
 protected:
  void SetUp() override {
    TSaldoTest::SetUp();
    shell::EnsurePeriodDataFolder();
  }
};

TEST_F(SaldoProcessingTest, OneGroupMergesWithItsCounterAndIsStoredWithZero) {
  ResetSaldoMerge();
  ProcessLinkRecordForSaldo(Link("311", "100", "7", "OV+", 300, 0));
  ProcessLinkRecordForSaldo(Link("311", "100", "7", "ov+", 200.004, 0));
  EXPECT_EQ(int32_t(SaldoMerge().Pending.EntryCount), 2);
  EXPECT_EQ(SaldoMerge().Pending.MD, TReal48(500.0));
  EXPECT_EQ(SaldoMerge().Pending.TYP, 'O');

  // A DAL-only record of the same account, invoice, document and type is
  // another group: the pending one is stored.
  ASSERT_TRUE(OpenSaldo());
  ProcessLinkRecordForSaldo(Link("311", "100", "7", "O", 0, 120));
  CloseSaldo();
  const auto stored = ReadSaldoFile(PeriodSaldo());
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(int32_t(stored[0].EntryCount), 0);
  EXPECT_DOUBLE_EQ(Md(stored[0]), 500);
  EXPECT_EQ(stored[0].Prenos, 0);
}

TEST_F(SaldoProcessingTest, ZeroGroupIsDroppedWhenMergingAndKeptOnePerRecord) {
  WriteSaldoFile(InitialState(), {});
  for (bool onePerRecord : {false, true}) {
    shell::InstallationRecord().InsInpSumSaldo = onePerRecord;
    WriteLinkFile(
        {Link("321", "5", "1", "D", 100, 0), Link("321", "5", "1", "D", -100, 0), Link("321", "5", "1", "D", 0, 40)});
    ASSERT_TRUE(ProcessSaldo());
    const auto stored = ReadSaldoFile(PeriodSaldo());
    if (onePerRecord) {
      ASSERT_EQ(stored.size(), 3u);
      for (const TSaldoRecord& r : stored) EXPECT_EQ(int32_t(r.EntryCount), 1);
    } else {
      ASSERT_EQ(stored.size(), 1u);
      EXPECT_DOUBLE_EQ(Dal(stored[0]), 40);
    }
  }
}

TEST_F(SaldoProcessingTest, ForeignAmountsOnlyOnForeignCurrencyAccounts) {
  TLinkRecord home = Link("311", "9", "2", "O", 100, 0);
  TLinkRecord foreign = Link("315", "9", "2", "O", 250, 0);
  for (TLinkRecord* r : {&home, &foreign}) {
    r->CM_KOD = "EUR";
    r->CM_MADATI = 10;
    r->CM_KURZ = 25;
  }
  TSaldoRecord a = BuildSaldoEntryFromLink(home), b = BuildSaldoEntryFromLink(foreign);
  NormalizeSaldoRecord(a);
  NormalizeSaldoRecord(b);
  EXPECT_EQ(a.CM_KOD.view(), "CZK");
  EXPECT_TRUE(double(a.CM_MADATI) == 0 && double(a.CM_KURZ) == 0);
  EXPECT_EQ(b.CM_KOD.view(), "EUR");
  EXPECT_DOUBLE_EQ(double(b.CM_MADATI), 10);
  EXPECT_DOUBLE_EQ(double(b.CM_KURZ), 25);
  // The entry takes the linking record's fields.
  EXPECT_EQ(b.SuAu.view(), "315000");
  EXPECT_EQ(b.FAKT.view(), "         9");
  EXPECT_EQ(b.OBDOBI.view(), "03-24");
  EXPECT_EQ(int32_t(b.DATUM), 150010);
  EXPECT_EQ(int32_t(b.DATUM_EVID), 150000);
  EXPECT_EQ(Text(b), "platba");
  // A zero currency code is the home currency: no foreign amounts, and
  // the entry is written in CZK.
  TLinkRecord zero = Link("315", "9", "2", "O", 250, 0);
  zero.CM_KOD = "0";
  zero.CM_MADATI = 10;
  zero.CM_KURZ = 25;
  TSaldoRecord c = BuildSaldoEntryFromLink(zero);
  NormalizeSaldoRecord(c);
  EXPECT_EQ(c.CM_KOD.view(), "CZK");
  EXPECT_TRUE(double(c.CM_MADATI) == 0 && double(c.CM_KURZ) == 0);
}

TEST_F(SaldoProcessingTest, RunTwiceGivesTheSameFiles) {
  WriteSaldoFile(InitialState(), {Entry("311", "1", "1", 'X', 1000, 0), Entry("321", "2", "3", 'X', 0, 70)});
  WriteCorrectionFile({Link("311", "1", "1", "U", 0, 10)});
  WriteLinkFile({Link("311", "1", "8", "B", 0, 400), Link("311", "1", "8", "B", 0, 600),
                 Link("321", "2", "4", "D", 70, 0), Link("501", "2", "4", "D", 70, 0)});
  ASSERT_TRUE(ProcessSaldo());
  const std::string dat = FileBytes(PeriodSaldo() + ".DAT"), ix = FileBytes(PeriodSaldo() + ".IX");
  ASSERT_TRUE(ProcessSaldo());
  EXPECT_EQ(FileBytes(PeriodSaldo() + ".DAT"), dat);
  EXPECT_EQ(FileBytes(PeriodSaldo() + ".IX"), ix);

  // The initial state, the correction (its own group: another document),
  // the two bank records merged into one, the invoice; the cost account
  // stays out.
  const auto stored = ReadSaldoFile(PeriodSaldo());
  ASSERT_EQ(stored.size(), 5u);
  EXPECT_EQ(stored[0].TYP, 'X');
  EXPECT_EQ(stored[1].TYP, 'U');
  EXPECT_EQ(stored[1].Prenos, 1);
  EXPECT_DOUBLE_EQ(Dal(stored[1]), 10);
  EXPECT_EQ(stored[2].TYP, 'B');
  EXPECT_DOUBLE_EQ(Dal(stored[2]), 1000);
  EXPECT_EQ(stored[2].Prenos, 0);
}

TEST_F(SaldoProcessingTest, EscStopsTheProcessingWithoutTheLastPendingEntry) {
  ledger::SetCurrentMonthType(kSaldoMonthType);
  WriteLinkFile(
      {Link("311", "1", "1", "O", 10, 0), Link("311", "2", "1", "O", 20, 0), Link("311", "3", "1", "O", 30, 0)});
  ASSERT_TRUE(OpenSaldo());
  WarningQuestionHook.Set([](std::string_view) { return true; });
  // Esc comes with the first engine call under the progress window, and
  // time passes so that the first progress update sees it.
  bool pressed = false;
  recfile::RetryAfterLockFailureHook.Set([&](recfile::TRecordFile*) {
    if (!pressed && ui::IsProgressWindowOnTop()) {
      pressed = true;
      screen.console.Key(platform::kKeyEsc);
      screen.console.clock().Advance(200);
    }
    return false;
  });
  FillMonthlyTurnovers();
  recfile::RetryAfterLockFailureHook.Reset();
  CloseSaldo();
  EXPECT_TRUE(pressed);
  EXPECT_TRUE(MonthlyProcessing().Stopped);
  EXPECT_TRUE(ReadSaldoFile(PeriodSaldo()).empty());

  // A stopped processing adds nothing more.
  ASSERT_TRUE(OpenSaldo());
  AddLinkRecordsToSaldo();
  CloseSaldo();
  EXPECT_TRUE(ReadSaldoFile(PeriodSaldo()).empty());
}

TEST_F(SaldoProcessingTest, StoppedOrWithoutInitialStateTheStepDoesNotRun) {
  std::vector<std::string> logged;
  ProgramLogHook.Set([&](std::string_view t) { logged.emplace_back(t); });
  EXPECT_FALSE(ProcessSaldo());
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.back().find("Chybí počáteční stav saldokonta"), std::string::npos);
  EXPECT_NE(warnings.back().find("SAL_0324.DAT"), std::string::npos);

  WriteSaldoFile(InitialState(), {});
  MonthlyProcessing().Stopped = true;
  EXPECT_FALSE(ProcessSaldo());
  EXPECT_FALSE(IsSaldoOpen());
}

}  // namespace
}  // namespace orb::receivables::test
