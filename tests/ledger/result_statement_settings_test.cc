// The posting-key dialog " Zaúčtování ": nothing asked without mandatory
// dimensions, the key remembered per caller in its settings file, and a
// cancelled dialog that leaves the key and the file alone; the listing
// conditions' switch of completing orders by a document.
#include "ledger/screens/result_statement_settings.h"

#include <gmock/gmock.h>

#include "base/tool_run.h"
#include "codelists/core/chart_of_accounts.h"
#include "recfile/record_file.h"
#include "ui/entry/dialogs.h"
#include "ledger/result_statement_fixture.h"
#include "platform/file.h"

namespace orb::ledger::test {
namespace {

using ::testing::HasSubstr;

class PostingKeyDialogTest : public TResultStatementTest {
 protected:
  // The settings folder's file, named by the caller's name cut to eight.
  std::string IniPath() const { return platform::NativeFileName(PostingKeyFileName("LONGCALLERNAME")); }
  std::string Ini() const { return orb::testing::ReadWholeFile(IniPath()); }
  bool IniExists() const {
    platform::TDosError e{};
    return platform::FileExists(PostingKeyFileName("LONGCALLERNAME"), e);
  }
};

TEST_F(PostingKeyDialogTest, WithoutMandatoryDimensionsNothingIsAsked) {
  TPostingKey key{"7", "", "", "", "", ""};
  EXPECT_TRUE(EditPostingKey("Vyroba", "LONGCALLERNAME", false, key));
  EXPECT_EQ(key.stred, "7");
  EXPECT_FALSE(IniExists());
}

TEST_F(PostingKeyDialogTest, TheKeyComesFromAndGoesBackToTheCallersFile) {
  shell::InstallationRecord().PovinyStred = 1;
  SavePostingKey("Vyroba", "LONGCALLERNAME", TPostingKey{"12", "", "", "", "", ""});
  ASSERT_TRUE(IniExists());
  EXPECT_THAT(Ini(), HasSubstr("[Vyroba]\r\nStred=12\r\nVykon=0\r\nZakaz=0\r\nStroj=0\r\nPozem=0\r\nOJ2=0\r\n"));

  TPostingKey key;
  Keys().Key(platform::kKeyEsc);
  EXPECT_FALSE(EditPostingKey("Vyroba", "LONGCALLERNAME", false, key));
  EXPECT_EQ(key.stred, "") << "a cancelled dialog leaves the caller's key";

  Keys().Key(platform::KeyF(2));
  EXPECT_TRUE(EditPostingKey("Vyroba", "LONGCALLERNAME", false, key));
  EXPECT_EQ(key.stred, "   12");
  EXPECT_EQ(key.vykon, "   0");
  EXPECT_EQ(key.oj2, "     0");
  EXPECT_THAT(Ini(), HasSubstr("Stred=12\r\n"));
  shell::InstallationRecord().PovinyStred = 0;
}

// The first check box of the listing conditions switches the completion of
// orders by a document on; Esc leaves the switch as it was.
TEST_F(PostingKeyDialogTest, TheListingConditionsSwitchTheCompletionByDocument) {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  ins.InsUkonceniDokladem = 0;
  ins.InsSuAuUkonceniZakaz = "999007";
  // The dialog's account field checks the completion account in the chart.
  codelists::OpenChartOfAccounts();
  codelists::TAccountRecord account{};
  account.SuAu = "999007";
  codelists::NormalizeAccountRecord(account);
  ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::Chart().File, reinterpret_cast<const uint8_t*>(&account)));
  codelists::CloseChartOfAccounts();
  // The dialog opens on its first field, the check box.
  struct TStart {
    TStart() { ui::DialogState().DialogStartField = 0; }
    ~TStart() { ui::DialogState().DialogStartField = -1; }
  } start;
  Keys().Key(platform::kKeySpace).Key(platform::kKeyEsc);
  EditListingConditions();
  EXPECT_EQ(ins.InsUkonceniDokladem, 0);
  Keys().Key(platform::kKeySpace).Key(platform::KeyF(2));
  EditListingConditions();
  EXPECT_EQ(ins.InsUkonceniDokladem, 1);
  EXPECT_EQ(ins.InsSuAuUkonceniZakaz.str(), "999007");
  Keys().Key(platform::kKeySpace).Key(platform::KeyF(2));
  EditListingConditions();
  EXPECT_EQ(ins.InsUkonceniDokladem, 0);
  EXPECT_EQ(Keys().Pending(), 0u);
}

// "Plán za podnik" is always checked and cannot be changed; the check box
// below it, the plan by cost centres, can.
TEST_F(PostingKeyDialogTest, TheAnnualPlanSettingsKeepTheCompanyPlanAndSwitchTheCentres) {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  ins.PovinyStred = 1;
  ins.InsPlanStred = 0;
  struct TStart {
    TStart() { ui::DialogState().DialogStartField = 1; }
    ~TStart() { ui::DialogState().DialogStartField = -1; }
  } start;
  Keys().Key(platform::kKeySpace).Key(platform::KeyF(2));
  EditAnnualPlanSettings();
  EXPECT_EQ(ins.InsPlanStred, 1);
  Keys().Key(platform::kKeySpace).Key(platform::KeyF(2));
  EditAnnualPlanSettings();
  EXPECT_EQ(ins.InsPlanStred, 0);
  EXPECT_EQ(Keys().Pending(), 0u);
  ins.PovinyStred = 0;
}

}  // namespace
}  // namespace orb::ledger::test
