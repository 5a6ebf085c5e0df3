// The period check of the books over small saldokonto and ledger files:
// started from the saldokonto browse (once, no dialogs, the saldokonto left
// open), the good news and the deleted protocol, the protocol shown after a
// finding, a range whose last month has no ledger, and the check's settings
// stored through the installation record.
#include <filesystem>
#include <regex>

#include "shell/install/install_wiring.h"
#include "book_check_fixture.h"
#include "platform/keys.h"
#include "receivables/core/period_check.h"
#include "receivables/screens/period_check_screen.h"
#include "recfile/rebuild.h"
#include "records/shell/user_record.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "common/period_checks.h"
#include "common/report_hooks.h"
#include "print/core/report_output.h"

namespace orb::receivables::test {
namespace {

class PeriodCheckTest : public TBookCheckTest {
 protected:
  void SetUp() override {
    TBookCheckTest::SetUp();
    ui::ResetDialogState();
    ui::BindEntryScreenKeys();
    std::filesystem::create_directories(platform::NativeFileName(shell::GetListFolder()));
    recfile::ViewReportHook.Set([this](std::string_view f) { viewed.emplace_back(f); });
    ReportHook.Set([this](std::string_view t) { reports.push_back(KamenickyToUtf8(t)); });
    for (size_t s :
         {kCheckOpeningStates, kCheckSaldoToLedger, kCheckLedgerToSaldo, kCheckSideBalance, kCheckForeignCurrency})
      SetBookCheckSwitch(s, true);
    SetBookCheckTolerance(0);
    // March and April agree with each other and with the saldokonto.
    WriteSaldoFile(PeriodSaldo(), {Entry("311", "1", "1", 'O', 1000, 0)});
    WriteLedger("03-24", {Ledger("311000", 1000, 0)});
    WriteLedger("04-24", {Ledger("311000", 0, 0, 1000)});
  }
  void TearDown() override {
    recfile::ViewReportHook.Reset();
    ui::ResetDialogState();
    TBookCheckTest::TearDown();
  }
  static std::string Protocol() { return shell::GetErrorProtocolName(); }
  static bool ProtocolExists() { return BookFileExistsAs(Protocol()); }
  static bool BookFileExistsAs(const std::string& name) {
    platform::TDosError e;
    return platform::FileExists(name, e);
  }

  std::vector<std::string> viewed, reports;
};

TEST_F(PeriodCheckTest, FromTheBrowseItChecksTheCurrentPeriodOnceWithoutDialogs) {
  ASSERT_TRUE(OpenSaldo());
  PeriodCheckOfBooks();  // no key is queued: a dialog would fail the test
  EXPECT_TRUE(IsSaldoOpen());
  EXPECT_EQ(ledger::GeneralLedger().File, nullptr);
  EXPECT_TRUE(viewed.empty());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Dobrá zpráva"), std::string::npos);
  EXPECT_NE(reports[0].find("Kontrola účetních knih dopadla na výbornou."), std::string::npos);
  EXPECT_NE(reports[0].find("Blahopřeji k úspěchu."), std::string::npos);
  EXPECT_FALSE(ProtocolExists());

  // A difference: the protocol stays and is shown, under its page header.
  CloseSaldo();
  WriteLedger("03-24", {Ledger("311000", 1100, 0)});
  ASSERT_TRUE(OpenSaldo());
  reports.clear();
  common::WriteReportTitleLineHook.Set([](std::string_view t) { print::WriteReportTitleLine(t); });
  PeriodCheckOfBooks();
  common::WriteReportTitleLineHook.Reset();
  EXPECT_TRUE(reports.empty());
  ASSERT_EQ(viewed, std::vector<std::string>{Protocol()});
  const auto lines = FileLines(Protocol());
  // The wide page header of the processing protocol, without its print codes.
  ASSERT_GE(lines.size(), 6u);
  auto plain = [&lines](size_t i) { return std::regex_replace(lines[i], std::regex("\\^[0-9][0-9]"), ""); };
  EXPECT_EQ(plain(0), std::string(132, '-'));
  EXPECT_NE(plain(2).find("Období [03-24]"), std::string::npos) << plain(2);
  EXPECT_NE(plain(3).find("Protokol o průběhu zpracování"), std::string::npos) << plain(3);
  EXPECT_EQ(plain(4), std::string(132, '-'));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "= SuAu [311000] rozdíl zůstatků saldo -> hlavní kniha [!]"),
            lines.end());
  EXPECT_TRUE(SaldoChecks().ErrorFlag);
}

TEST_F(PeriodCheckTest, WithEverySwitchOffTheProtocolIsDeletedAndTheNewsIsGood) {
  WriteLedger("03-24", {Ledger("311000", 1100, 0)});  // would be reported
  for (size_t s :
       {kCheckOpeningStates, kCheckSaldoToLedger, kCheckLedgerToSaldo, kCheckSideBalance, kCheckForeignCurrency})
    SetBookCheckSwitch(s, false);
  ASSERT_TRUE(OpenSaldo());
  PeriodCheckOfBooks();
  EXPECT_FALSE(ProtocolExists());
  EXPECT_TRUE(viewed.empty());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Dobrá zpráva"), std::string::npos);
}

TEST_F(PeriodCheckTest, ARangeWhoseLastMonthHasNoLedgerEndsWithTheWarning) {
  common::PeriodCheckState().Mesic_Od = 3;
  common::PeriodCheckState().Mesic_Do = 5;                                   // May has no books at all
  screen.console.Key(platform::kKeyCtrlEnter).Key(platform::kKeyCtrlEnter);  // both dialogs done
  PeriodCheckOfBooks();
  EXPECT_EQ(warnings,
            std::vector<std::string>{"Bohužel jsem nemohl získat přístup k souborům hlavní knihy a saldokonta."});
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(viewed.empty());
  EXPECT_FALSE(ProtocolExists());
  EXPECT_EQ(CurrentPeriod(), "03-24");
  EXPECT_FALSE(IsSaldoOpen());
  // Nothing was made for the months without books.
  TCurrentPeriodScope may("05-24");
  EXPECT_FALSE(BookFileExists(shell::GetPeriodLedgerName()));
  EXPECT_FALSE(BookFileExists(shell::GetPeriodSaldoName()));
}

TEST_F(PeriodCheckTest, LeavingTheSettingsDialogEndsTheCheck) {
  screen.console.Key(platform::kKeyEsc);
  PeriodCheckOfBooks();
  EXPECT_TRUE(reports.empty() && viewed.empty() && warnings.empty());
  EXPECT_FALSE(ProtocolExists());
}

TEST_F(PeriodCheckTest, TheSettingsDialogWritesItsFieldsBackOnlyWhenConfirmed) {
  using namespace platform;
  // From the first button back over the tolerance to the last check box (the
  // foreign currency), ticked off.
  screen.console.Key(kKeyShiftTab).Key(kKeyShiftTab).Key(kKeyShiftTab).Key(kKeySpace).Key(kKeyCtrlEnter);
  EXPECT_TRUE(EditBookCheckSettings());
  EXPECT_FALSE(BookCheckSwitch(kCheckForeignCurrency));
  EXPECT_TRUE(BookCheckSwitch(kCheckSideBalance));
  screen.console.Key(kKeyShiftTab).Key(kKeyShiftTab).Key(kKeyShiftTab).Key(kKeySpace).Key(kKeyEsc);
  EXPECT_FALSE(EditBookCheckSettings());
  EXPECT_FALSE(BookCheckSwitch(kCheckForeignCurrency));
}

TEST_F(PeriodCheckTest, TheSettingsAreStoredWithTheInstallationRecord) {
  shell::TUserRecord user{};
  user.ByteSum = shell::RecordByteSum(&user, shell::kUserDataSize);
  {
    std::ofstream out(platform::NativeFileName(dir.path() + "/ORB.$NS"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(&user), sizeof user);
  }
  ProgramLogHook.Set([](std::string_view) {});  // the new record's range messages
  shell::LoadInstallationFiles(false);          // a new station's record, upgraded to the current format
  SetBookCheckTolerance(12.345);
  const std::pair<size_t, bool> switches[] = {{kCheckOpeningStates, true},
                                              {kCheckSaldoToLedger, false},
                                              {kCheckLedgerToSaldo, true},
                                              {kCheckSideBalance, false},
                                              {kCheckForeignCurrency, true}};
  for (auto [offset, on] : switches) SetBookCheckSwitch(offset, on);
  shell::SaveInstallationRecord();
  shell::ResetInstallationState();
  EXPECT_EQ(BookCheckTolerance(), 0);
  shell::LoadInstallationFiles(false);
  EXPECT_NEAR(BookCheckTolerance(), 12.35, 1e-9);
  for (auto [offset, on] : switches) EXPECT_EQ(BookCheckSwitch(offset), on) << offset;
  const auto* bytes = reinterpret_cast<const uint8_t*>(&shell::InstallationRecord());
  EXPECT_EQ(bytes[985], 1);
  EXPECT_EQ(bytes[986], 0);
}

}  // namespace
}  // namespace orb::receivables::test
