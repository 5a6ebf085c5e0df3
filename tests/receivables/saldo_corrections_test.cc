// The non-accounting corrections applied on top of the saldokonto: merged
// into the entry of the same key 6 or added as a new carried-over entry;
// the counter-account of the pairs never arrives; without a correction
// file nothing changes and no file is made; a change and a new entry made
// through the correction hook of the start-up are replayed onto the
// saldokonto.
#include "receivables/core/saldo_corrections.h"

#include "receivables/screens/receivables_init.h"
#include "receivables/screens/saldo_browse.h"
#include "saldo_fixture.h"

namespace orb::receivables::test {
namespace {

class SaldoCorrectionsTest : public TSaldoTest {
 protected:
  void SetUp() override {
    TSaldoTest::SetUp();
    shell::EnsurePeriodDataFolder();
  }
};

TEST_F(SaldoCorrectionsTest, CorrectionsOfOneEntryAddUpAndTheCounterAccountStaysOut) {
  TSaldoRecord stored = Entry("311", "10", "5", 'O', 1000, 0);
  stored.OBDOBI.Assign("03-24");
  WriteSaldoFile(PeriodSaldo(), {stored});
  TLinkRecord first = Link("311", "10", "5", "O+", 0, 100), second = Link("311", "10", "5", "O+", 0, 50.005);
  first.CorrectionKind = second.CorrectionKind = 1;
  TLinkRecord counter = Link("395999", "10", "5", "O+", 150, 0);
  TLinkRecord other = Link("321", "11", "6", "D+", 0, 70);
  other.CorrectionKind = 2;
  WriteCorrectionFile({first, counter, second, other});

  ApplySaldoCorrectionsFile();
  EXPECT_FALSE(IsSaldoOpen());
  const auto after = ReadSaldoFile(PeriodSaldo());
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(Account(after[0]), "311000");
  EXPECT_DOUBLE_EQ(Md(after[0]), 1000);
  EXPECT_EQ(after[0].DAL, TReal48(150.01));
  EXPECT_EQ(after[0].Correction, 1);
  EXPECT_EQ(after[0].Prenos, 1);
  // No key-6 entry: a new carried-over entry with the correction's amounts.
  EXPECT_EQ(Account(after[1]), "321000");
  EXPECT_DOUBLE_EQ(Dal(after[1]), 70);
  EXPECT_EQ(after[1].Prenos, 1);
  EXPECT_EQ(after[1].Corrected, 1);
  EXPECT_EQ(int32_t(after[1].EntryCount), 0);
}

TEST_F(SaldoCorrectionsTest, WithoutACorrectionFileNothingChanges) {
  WriteSaldoFile(PeriodSaldo(), {Entry("311", "10", "5", 'O', 1000, 0)});
  const std::string dat = FileBytes(PeriodSaldo() + ".DAT");
  ApplySaldoCorrectionsFile();
  EXPECT_EQ(FileBytes(PeriodSaldo() + ".DAT"), dat);
  platform::TDosError err;
  EXPECT_FALSE(platform::FileExists(ledger::LinkFilePath(ledger::lfSaldoCorrections) + ".DAT", err));
}

TEST_F(SaldoCorrectionsTest, CorrectionsWrittenByTheTransferAreReplayedOntoTheSaldokonto) {
  InitSaldoChecksUnit();
  TSaldoRecord stored = Entry("311", "10", "5", 'O', 1000, 0);
  NormalizeSaldoRecord(stored);
  WriteSaldoFile(PeriodSaldo(), {stored});
  TSaldoRecord changed = stored;
  changed.MD = 900.0;
  TSaldoRecord added = Entry("321", "11", "6", 'D', 0, 70);
  NormalizeSaldoRecord(added);
  ledger::TLinkFilesState& links = ledger::LinkFiles();
  ASSERT_TRUE(ledger::CreateAndOpenLinkFile(links.File, ledger::lfSaldoCorrections));
  TransferSaldoCorrection(stored, changed, 1);
  TransferSaldoCorrection(added, added, 0);
  ledger::CloseLinkFile(links.File);

  ApplySaldoCorrectionsFile();
  const auto after = ReadSaldoFile(PeriodSaldo());
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(Account(after[0]), "311000");
  EXPECT_DOUBLE_EQ(Md(after[0]), 900);  // 1000, less the old 1000, with the new 900
  EXPECT_EQ(Account(after[1]), "321000");
  EXPECT_DOUBLE_EQ(Dal(after[1]), 70);
}

}  // namespace
}  // namespace orb::receivables::test
