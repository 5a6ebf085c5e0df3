// The cash journal as the user reaches it: menu command 394 through the
// dispatcher, the conditions dialog "Podmínky výběru" confirmed with its
// first button on the headless console, the run, and the journal shown in
// the report viewer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ledger/screens/ledger_module.h"
#include "ledger/tax_records_fixture.h"
#include "platform/keys.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/field_pictures.h"
#include "ui/kit/kit_snapshot.h"
#include "ui/kit/mouse.h"

namespace orb::ledger::test {
namespace {

using ::testing::HasSubstr;

class TaxRecordsPathTest : public TTaxRecordsTest {
 protected:
  void SetUp() override {
    TTaxRecordsTest::SetUp();
    ui::ResetEntryState();
    ui::ResetPictureState();
    ui::ResetDialogState();
    ui::ResetMouse();
    ui::InitPictureCharSets();
    ui::BindEntryScreenKeys();
    shell::ResetFileSets();
    shell::ClearModuleEntries();
  }
  void TearDown() override {
    shell::ResetFileSets();
    shell::ClearModuleEntries();
    ui::ResetEntryState();
    ui::ResetDialogState();
    TTaxRecordsTest::TearDown();
  }
  std::string ScreenText() {
    std::string all;
    for (const std::string& l : ui::testing::SnapText(0, 0, 79, 24)) all += l + "\n";
    return all;
  }
};

TEST_F(TaxRecordsPathTest, Command394AsksTheConditionsAndShowsTheJournal) {
  AddLedger("221000", 0, 0, 0, 0, 5000, 0);
  AddStatement("1", "221000", common::DMYToDate(10, 1, 2024), {{0, "", "518000", -300, "Poplatky"}});
  CloseWrittenFiles();
  codelists::CloseChartOfAccounts();
  CloseMicroSaldoFile();
  InitLedgerModule();
  ASSERT_TRUE(shell::ModuleEntryRegistered("PrintCashJournal"));
  std::string viewerScreen;
  print::ViewerHooks().ViewerKey.Set([&] {
    ++viewed;
    viewerScreen = ScreenText();
    return platform::kKeyEsc;
  });
  // The dialog starts on its first button, "Provést zpracování".
  screen.console.Key(platform::kKeyEnter);
  shell::CommandDispatcher(394);
  EXPECT_EQ(screen.console.Pending(), 0u);
  EXPECT_EQ(viewed, 1);
  EXPECT_THAT(viewerScreen, HasSubstr("Peněžní deník za rok [2024]"));
  EXPECT_THAT(viewerScreen, HasSubstr("za období od 01.01.24 do 31.12"));
  // The run left its files closed and its settings file written.
  EXPECT_FALSE(TaxWorkAllocated());
  EXPECT_FALSE(IsMicroSaldoOpen());
  EXPECT_EQ(GeneralLedger().File, nullptr);
  EXPECT_NE(orb::testing::ReadWholeFile(dir / "F_J_UCTO.INI").find("[Excel]"), std::string::npos);
  const std::vector<std::string> lines = ListLines(shell::GetTaxRecordsExportName(1));
  EXPECT_THAT(lines, ::testing::Contains(HasSubstr(" " + Caption("Ostatní služby", "+", "518000"))));
}

TEST_F(TaxRecordsPathTest, LeavingTheConditionsWithBackRunsNothingButKeepsTheNumbers) {
  CloseWrittenFiles();
  InitLedgerModule();
  // From the first button to "Zpět" (the third) and Enter.
  screen.console.Key(platform::kKeyRight).Key(platform::kKeyRight).Key(platform::kKeyEnter);
  shell::CommandDispatcher(394);
  EXPECT_EQ(screen.console.Pending(), 0u);
  EXPECT_EQ(viewed, 0);
  platform::TDosError e{};
  EXPECT_FALSE(platform::FileExists(shell::GetTaxRecordsExportName(1), e));
  EXPECT_TRUE(platform::FileExists(dir / "F_J_UCTO.INI", e));
}

TEST_F(TaxRecordsPathTest, TheAccountSetSumsOpenFromTheCardConditionsWhichStayOpen) {
  CloseWrittenFiles();
  InitLedgerModule();
  // "Výběr účtů" (the second button), "OK" in the sums, then "Zpět" (the
  // third button of the conditions, which are still open).
  screen.console.Key(platform::kKeyRight).Key(platform::kKeyEnter).Pause(1).Key(platform::kKeyEnter).Pause(1);
  screen.console.Key(platform::kKeyRight).Key(platform::kKeyEnter);
  shell::CommandDispatcher(396);
  EXPECT_EQ(screen.console.Pending(), 0u);
  EXPECT_EQ(viewed, 0);
  const std::string ini = orb::testing::ReadWholeFile(dir / "F_J_UCTO.INI");
  EXPECT_THAT(ini, HasSubstr("[Soucty_12]"));
  EXPECT_THAT(ini, HasSubstr("XlsHodnota=C12"));
  platform::TDosError e{};
  EXPECT_FALSE(platform::FileExists(shell::GetTaxRecordsExportName(3), e));
}

}  // namespace
}  // namespace orb::ledger::test
