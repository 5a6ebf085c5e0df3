// The initial state of the saldokonto: the pairing of turnovers at the
// closing (settled invoices stay behind, summary entries, accounts without
// totals), the initial state and the corrections of the next period, and
// the restore with its refusals (the saldokonto open here, another station
// holding it, a failing copy).
#include <sys/wait.h>
#include <unistd.h>

#include "closing/core/period_closing.h"
#include "platform/file_system.h"
#include "receivables/screens/receivables_init.h"
#include "runs/period_closing.h"
#include "receivables/core/saldo_initial_state.h"
#include "saldo_fixture.h"

namespace orb::receivables::test {
namespace {

// Runs the period closing, the reset of corrections, the restore and the bridge on saldokonto
// files written to disk, then checks the records or bytes they leave. PeriodSaldo() and
// InitialState() take no period: they follow the current one, so the TCurrentPeriodScope alive at
// the call decides which month's file is meant. The tests start in 03-24 and enter 04-24 or
// another period to prepare its files or to read the result. A refusal shows as a false return
// plus the last text in the fixture's warnings.
class SaldoInitialStateTest : public TSaldoTest {
 protected:
  void SetUp() override {
    TSaldoTest::SetUp();
    // The folder belongs to the current period, so a test that writes files under another period
    // calls this again inside its scope.
    shell::EnsurePeriodDataFolder();
  }
  // The current period's saldokonto closed into 04-24's; its entries.
  std::vector<TSaldoRecord> Close(std::vector<TSaldoRecord> entries) {
    WriteSaldoFile(PeriodSaldo(), std::move(entries));
    // EXPECT and not ASSERT: the fatal form returns without a value and does not compile in a
    // function that returns one.
    EXPECT_TRUE(CreateNextSaldoInitialState());
    // Entered only after the closing, which must start from 03-24. The scope ends with the return,
    // so a test can call Close again from the same starting period.
    TCurrentPeriodScope next("04-24");
    return ReadSaldoFile(PeriodSaldo());
  }
  // Joins the raw bytes of the records, so one string comparison covers all their fields at once.
  // This holds only while the record is plain data without pointers.
  static std::string Images(const std::vector<TSaldoRecord>& records) {
    std::string out;
    for (const TSaldoRecord& r : records) out.append(reinterpret_cast<const char*>(&r), sizeof r);
    return out;
  }
};

TEST_F(SaldoInitialStateTest, OnlyUnsettledInvoicesAreCarriedOver) {
  struct TCase {
    double dal;
    size_t carried;
  };
  // A payment of 1000.00 against the charge of 1000 leaves nothing and both entries stay behind.
  // With 999.99 a difference of 0.01 remains, and the invoice is carried as its two separate
  // entries, not as a balance.
  for (TCase c : {TCase{1000.00, 0}, TCase{999.99, 2}}) {
    // The entry on 501 is open by 50 and still is not counted in either case: an account outside
    // the saldokonto pairing is not carried.
    const auto next = Close({Entry("311", "1", "1", 'O', 1000, 0), Entry("311", "1", "2", 'B', 0, c.dal),
                             Entry("501", "3", "1", 'U', 50, 0)});
    ASSERT_EQ(next.size(), c.carried) << c.dal;
    for (const TSaldoRecord& r : next) {
      EXPECT_EQ(r.Prenos, 1);
      // The entries are read from 04-24's file but keep the period they came from.
      EXPECT_EQ(r.OBDOBI.view(), "03-24");
    }
  }
}

TEST_F(SaldoInitialStateTest, SeveralUnsettledEntriesBecomeOneSummaryEntry) {
  // Both settings must be in place before Close, as the closing reads them: the switch for summary
  // entries and the document number that such an entry gets.
  shell::InstallationRecord().InsOutSumSaldo = 1;
  shell::InstallationRecord().InsDoklSumSaldo = "999";
  TSaldoRecord first = Entry("311", "7", "1", 'O', 100, 0);
  // Only the first entry of the group has a text, so the check below shows that the summary takes
  // its text from there.
  first.TEXT.Assign("faktura 7");
  const std::vector<TSaldoRecord> group = {first, Entry("311", "7", "2", 'B', 0, 120),
                                           Entry("311", "7", "3", 'B', 0, 30)};
  // The group is the file's last: the closing record ends it.
  auto next = Close(group);
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(next[0].TYP, 'X');
  // 100 charged less 120 and 30 paid gives -50. The overpayment is shown as a positive 50 on the
  // Dal side, with Md left at zero.
  EXPECT_DOUBLE_EQ(Dal(next[0]), 50);
  EXPECT_DOUBLE_EQ(Md(next[0]), 0);
  // Numbers are padded with spaces from the left: the document to 6 characters, the invoice to 10.
  EXPECT_EQ(next[0].DOKLAD.view(), "   999");
  EXPECT_EQ(int32_t(next[0].DATUM), 0);
  EXPECT_EQ(next[0].FAKT.view(), "         7");
  EXPECT_EQ(Text(next[0]), "faktura 7");

  // On an account without totals the three are carried one by one.
  std::vector<TSaldoRecord> noTotals = group;
  // The summary switch is still on, so the account alone makes the difference from the first
  // closing.
  for (TSaldoRecord& r : noTotals) r.SuAu.Assign("324");
  next = Close(noTotals);
  ASSERT_EQ(next.size(), 3u);
  for (const TSaldoRecord& r : next) EXPECT_NE(r.TYP, 'X');
}

TEST_F(SaldoInitialStateTest, NextPeriodGetsItsInitialStateAndItsCorrections) {
  InitSaldoChecksUnit();
  {
    TCurrentPeriodScope next("04-24");
    shell::EnsurePeriodDataFolder();
    // The corrections lie in 04-24's folder before 03-24 is closed, so the closing finds them and
    // adds the payment of 400 to the carried invoice.
    WriteCorrectionFile({Link("311", "1", "1", "O", 0, 400)});
  }
  const auto next = Close({Entry("311", "1", "1", 'O', 1000, 0)});
  ASSERT_EQ(next.size(), 1u);
  EXPECT_DOUBLE_EQ(Md(next[0]), 1000);
  EXPECT_DOUBLE_EQ(Dal(next[0]), 400);
  TCurrentPeriodScope scope("04-24");
  // The initial state is the saldokonto as carried, before the corrections.
  const auto initial = ReadSaldoFile(InitialState());
  ASSERT_EQ(initial.size(), 1u);
  EXPECT_DOUBLE_EQ(Dal(initial[0]), 0);
}

TEST_F(SaldoInitialStateTest, FailedCopyAtTheClosingIsReportedAndLeavesNoInitialState) {
  WriteSaldoFile(PeriodSaldo(), {Entry("311", "1", "1", 'O', 1000, 0)});
  std::string copy;
  {
    TCurrentPeriodScope next("04-24");
    shell::EnsurePeriodDataFolder();
    // The name is taken while 04-24 is current and kept as text, because InitialState() names
    // another month's file once the scope ends.
    copy = InitialState();
  }
  // The data file cannot be written: its name is taken by a folder.
  std::filesystem::create_directory(platform::NativeFileName(copy + ".DAT"));
  EXPECT_FALSE(CreateNextSaldoInitialState());
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.back().find("Selhalo kopírování"), std::string::npos);
  platform::TDosError err;
  // The index must not remain without its data file, or half of a pair could pass for an initial
  // state.
  EXPECT_FALSE(platform::FileExists(copy + ".IX", err));
  // The closing works in the next period for a while; a failure must still bring the current
  // period back.
  EXPECT_EQ(CurrentPeriod(), "03-24");
}

TEST_F(SaldoInitialStateTest, ResetOfCorrectionsBuildsThePeriodAgainFromThePreviousOne) {
  InitSaldoChecksUnit();
  // Written before the scope, so this is 03-24's file, the source of the rebuild.
  WriteSaldoFile(PeriodSaldo(), {Entry("311", "1", "1", 'O', 1000, 0)});
  TCurrentPeriodScope current("04-24");
  shell::EnsurePeriodDataFolder();
  WriteCorrectionFile({Link("311", "1", "1", "O", 0, 400)});
  // 04-24 as it stands with the correction already applied: the 400 is what the reset has to take
  // away.
  WriteSaldoFile(PeriodSaldo(), {Entry("311", "1", "1", 'O', 1000, 400)});

  // The answer no must leave the saldokonto as it was, with the 400 still there.
  ScriptAnswers({false});
  ResetSaldoMonthlyCorrections();
  EXPECT_DOUBLE_EQ(Dal(ReadSaldoFile(PeriodSaldo()).at(0)), 400);

  ScriptAnswers({true});
  ResetSaldoMonthlyCorrections();
  EXPECT_EQ(CurrentPeriod(), "04-24");
  platform::TDosError err;
  EXPECT_FALSE(platform::FileExists(ledger::LinkFilePath(ledger::lfSaldoCorrections) + ".DAT", err));
  const auto rebuilt = ReadSaldoFile(PeriodSaldo());
  ASSERT_EQ(rebuilt.size(), 1u);
  // Rebuilt from 03-24's 1000 with the correction file gone, so no payment is left.
  EXPECT_DOUBLE_EQ(Dal(rebuilt[0]), 0);
  EXPECT_EQ(rebuilt[0].Prenos, 1);
  EXPECT_EQ(ReadSaldoFile(InitialState()).size(), 1u);
}

TEST_F(SaldoInitialStateTest, RestoreReplacesThePeriodSaldokonto) {
  WriteSaldoFile(InitialState(), {Entry("311", "1", "1", 'X', 10, 0)});
  // Two entries for other invoices, so a single restored entry proves replacement and not merging.
  WriteSaldoFile(PeriodSaldo(), {Entry("311", "2", "1", 'O', 20, 0), Entry("311", "3", "1", 'O', 30, 0)});
  ASSERT_TRUE(RestoreSaldoFromInitialState());
  const auto restored = ReadSaldoFile(PeriodSaldo());
  ASSERT_EQ(restored.size(), 1u);
  EXPECT_DOUBLE_EQ(Md(restored[0]), 10);
  EXPECT_EQ(FileBytes(PeriodSaldo() + ".DAT"), FileBytes(InitialState() + ".DAT"));
}

TEST_F(SaldoInitialStateTest, RestoreIsRefusedWhileTheSaldokontoIsOpenHere) {
  WriteSaldoFile(InitialState(), {});
  ASSERT_TRUE(OpenSaldo());
  EXPECT_FALSE(RestoreSaldoFromInitialState());
  ASSERT_FALSE(warnings.empty());
  EXPECT_EQ(warnings.back(), "Soubor salda je otevřen\nObnovu z počátečního stavu nelze provést.");
}

TEST_F(SaldoInitialStateTest, RestoreIsRefusedWhileAnotherStationHoldsTheSaldokonto) {
  WriteSaldoFile(InitialState(), {Entry("311", "1", "1", 'X', 10, 0)});
  WriteSaldoFile(PeriodSaldo(), {Entry("311", "2", "1", 'O', 20, 0)});
  const std::string before = FileBytes(PeriodSaldo() + ".DAT");
  // One pipe in each direction: the child reports that it has opened the file, and the parent
  // tells it when to let go.
  int toParent[2], toChild[2];
  ASSERT_EQ(pipe(toParent), 0);
  ASSERT_EQ(pipe(toChild), 0);
  // A separate process is needed, since a saldokonto opened in this one meets the other refusal,
  // tested above.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The second station: opens the period saldokonto and holds it until
    // the first one has tried.
    char c = OpenSaldo() ? 'o' : 'x';
    if (write(toParent[1], &c, 1) != 1) _exit(2);
    if (read(toChild[0], &c, 1) != 1) _exit(3);
    // _exit skips destructors and exit handlers, so the child does not run the cleanup of the
    // fixture it shares by copy with the parent.
    _exit(0);
  }
  char c = 0;
  // Blocks until the child has tried to open the file; without this wait the restore could run
  // before the file is held.
  ASSERT_EQ(read(toParent[0], &c, 1), 1);
  ASSERT_EQ(c, 'o');
  const bool restored = RestoreSaldoFromInitialState();
  c = 'q';
  ASSERT_EQ(write(toChild[1], &c, 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Exit codes 2 and 3 mean a failed write or read on the pipes, which would make the result of
  // the restore meaningless.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) close(fd);

  EXPECT_FALSE(restored);
  ASSERT_FALSE(warnings.empty());
  EXPECT_EQ(warnings.back(), "Soubor saldokonta je otevřen jinou stanicí\nObnovu z počátečního stavu nelze provést.");
  EXPECT_EQ(FileBytes(PeriodSaldo() + ".DAT"), before);
}

TEST_F(SaldoInitialStateTest, FailedCopyLeavesThePeriodSaldokontoWhole) {
  WriteSaldoFile(InitialState(), {Entry("311", "1", "1", 'X', 10, 0)});
  WriteSaldoFile(PeriodSaldo(), {Entry("311", "2", "1", 'O', 20, 0)});
  const std::string dat = FileBytes(PeriodSaldo() + ".DAT"), ix = FileBytes(PeriodSaldo() + ".IX");
  platform::TFaultFileSystem faults;
  // Installed after the files are written, so the count of writes starts with the restore.
  platform::TFileSystemScope scope(faults);
  faults.FailWrite(2, ENOSPC);  // the copy of the index
  EXPECT_FALSE(RestoreSaldoFromInitialState());
  ASSERT_FALSE(warnings.empty());
  EXPECT_EQ(warnings.back(), "Selhalo kopírování\nObnovu z počátečního stavu nelze provést.");
  // The copy of the data succeeded before the index failed, yet the old data file must be intact:
  // neither file may be replaced until both copies are done.
  EXPECT_EQ(FileBytes(PeriodSaldo() + ".DAT"), dat);
  EXPECT_EQ(FileBytes(PeriodSaldo() + ".IX"), ix);
  namespace fs = std::filesystem;
  // Work copies are recognised by a tilde in the name; none may stay in the period's folder after
  // the failure.
  for (auto& e : fs::directory_iterator(fs::path(dir.path()) / "DATA0324"))
    EXPECT_EQ(e.path().string().find('~'), std::string::npos) << e.path();
}

}  // namespace
}  // namespace orb::receivables::test

namespace orb::receivables::test {
namespace {

// A fresh unit has no opening state of its first period 03-24; the closing
// of the empty 02-24 (the advice of the message) makes it, and the closing
// of 03-24 carries March's open items into April's opening state.
TEST_F(SaldoInitialStateTest, ClosingTheEmptyMonthBeforeMakesTheOpeningStateAndTheNextClosingCarriesOn) {
  InitSaldoChecksUnit();
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  ins.InsSaldo = 1;
  ins.InsHlavKniha = 0;
  ins.InsOznacVetyUcetUza = 0;
  EXPECT_FALSE(SaldoInitialStateExists());
  closing::SetCurrentPeriod("02-24");
  ASSERT_TRUE(closing::ClosePeriodStep(false));
  ASSERT_EQ(CurrentPeriod(), "03-24");
  EXPECT_TRUE(SaldoInitialStateExists());
  EXPECT_TRUE(ReadSaldoFile(InitialState()).empty());

  // March after its processing: invoice 1 open, invoice 2 paid.
  WriteSaldoFile(PeriodSaldo(), {Entry("311", "1", "1", 'O', 1000, 0), Entry("311", "2", "2", 'O', 500, 0),
                                 Entry("311", "2", "3", 'B', 0, 500)});
  ASSERT_TRUE(closing::ClosePeriodStep(false));
  ASSERT_EQ(CurrentPeriod(), "04-24");
  const auto april = ReadSaldoFile(InitialState());
  ASSERT_EQ(april.size(), 1u);
  EXPECT_EQ(april[0].FAKT.view(), "         1");
  EXPECT_DOUBLE_EQ(Md(april[0]), 1000);
  EXPECT_EQ(april[0].Prenos, 1);
  // No corrections were written for 04-24, so its saldokonto and its initial state must be the
  // same byte for byte.
  EXPECT_EQ(Images(ReadSaldoFile(PeriodSaldo())), Images(april));
}

// Opening period 14 through a bridge: period 13's entries on the new
// accounts, as opening-state entries, replacing what period 14 held.
TEST_F(SaldoInitialStateTest, TheBridgeCarriesPeriod13IntoPeriod14OnTheNewAccounts) {
  {
    TCurrentPeriodScope p13("13-24");
    shell::EnsurePeriodDataFolder();
    TSaldoRecord charged = Entry("311", "1", "1", 'O', 1000, 0);
    // These three fields are set to nonzero values so that the zeros expected at the end prove a
    // reset.
    charged.Correction = 1;
    charged.EntryCount = 3;
    charged.Corrected = 1;
    WriteSaldoFile(PeriodSaldo(), {charged, Entry("321", "2", "1", 'D', 0, 400)});
  }
  TCurrentPeriodScope p14("14-24");
  shell::EnsurePeriodDataFolder();
  // An entry on an account that period 13 lacks: it must be gone after the carry, which leaves two
  // entries and not three.
  WriteSaldoFile(PeriodSaldo(), {Entry("391", "9", "9", 'O', 1, 0)});
  // The question marks keep the digits in their places: 311000 becomes 315000. Account 321000
  // matches no row and passes unchanged.
  const closing::TConversionBridge bridge = {{1, "311???", "315???"}};
  double t1 = 0, t2 = 0;
  ASSERT_TRUE(CarrySaldoThroughBridge(bridge, t1, t2));
  EXPECT_DOUBLE_EQ(t1, 1000);
  // The 400 on 321000 is carried but appears in neither total; only the 1000 on the converted
  // account does.
  EXPECT_DOUBLE_EQ(t2, 0);
  const auto opened = ReadSaldoFile(PeriodSaldo());
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].SuAu.view(), "315000");
  EXPECT_DOUBLE_EQ(Md(opened[0]), 1000);
  EXPECT_EQ(opened[1].SuAu.view(), "321000");
  EXPECT_DOUBLE_EQ(Dal(opened[1]), 400);
  for (const TSaldoRecord& r : opened) {
    EXPECT_EQ(r.Prenos, 1);
    EXPECT_EQ(r.Correction, 0);
    EXPECT_EQ(int32_t(r.EntryCount), 0);
    EXPECT_EQ(r.Corrected, 0);
  }
}

}  // namespace
}  // namespace orb::receivables::test
