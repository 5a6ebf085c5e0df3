// The dialog "Nastavení DPH" (command 613): its check boxes, the saving of
// the quarterly switch that renames the period's VAT report file, cancel
// putting the switches back, the rates list behind "Účtování a sazby", the
// hints, and the button of "Přijatá plnění" that opens it.
#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "invoices/core/received_supplies.h"
#include "invoices/core/vat_settings.h"
#include "platform/keys.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "ui/entry/dialogs.h"
#include "vat/screens/vat_settings_dialog.h"
#include "vat/vat_fixture.h"

namespace orb::vat::test {
namespace {

using namespace platform;

class VatSettingsDialogTest : public TVatTest {
 protected:
  void TearDown() override {
    ui::DialogState().DialogStartField = -1;
    TVatTest::TearDown();
  }
  // Space on a field of the dialog, then the key that ends it.
  bool Toggle(int field, uint16_t end) {
    ui::DialogState().DialogStartField = field;
    Keys().Key(kKeySpace).Key(end);
    return EditVatSettingsDialog();
  }
};

TEST_F(VatSettingsDialogTest, TheSwitchesStandAsCheckBoxesOnTheirRows) {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  ins.CtvrtletniZO = 1;
  ins.InsVypisDoklad = 0;
  ins.InsRozbor0DPH = 1;
  ins.InsOmezeniVyberu = 0;
  // The screen as the first field's hint is shown (the dialog is drawn).
  std::string all;
  MessageLineHook.Set([&](std::string_view) {
    if (all.empty()) all = Screen();
  });
  Keys().Key(kKeyEsc);
  EditVatSettingsDialog();
  MessageLineHook.Reset();
  ASSERT_FALSE(all.empty());
  EXPECT_NE(all.find("[X] Čtvrtletní zdaňovací období"), std::string::npos) << all;
  EXPECT_NE(all.find("[ ] Výpis čísla dokladu"), std::string::npos) << all;
  EXPECT_NE(all.find("[X] Rozbor nulové sazby DPH"), std::string::npos) << all;
  EXPECT_NE(all.find("[ ] Omezení výběru: subjekty podle zemí, doklady podle subjektů"), std::string::npos) << all;
  // Rows 2, 4, 5 and 6 of the dialog, the payer switch on the free row 3.
  auto rowOf = [&all](std::string_view text) {
    int row = 0;
    for (size_t at = 0, next; (next = all.find('\n', at)) != std::string::npos; at = next + 1, ++row)
      if (all.substr(at, next - at).find(text) != std::string::npos) return row;
    return -1;
  };
  const int first = rowOf("Čtvrtletní zdaňovací období");
  ASSERT_GE(first, 0);
  EXPECT_EQ(rowOf("Plátce DPH"), first + 1);
  EXPECT_EQ(rowOf("Výpis čísla dokladu"), first + 2);
  EXPECT_EQ(rowOf("Rozbor nulové sazby DPH"), first + 3);
  EXPECT_EQ(rowOf("Omezení výběru"), first + 4);
  EXPECT_EQ(rowOf("Účtování a sazby"), first + 5) << "the buttons on row 7";
}

TEST_F(VatSettingsDialogTest, SavingTheQuarterlySwitchRenamesThePeriodsVatReportFile) {
  SetPeriod("03-05");
  EXPECT_EQ(shell::GetVatDataFileName().substr(shell::GetVatFolder().size()), "DPH_0305");
  ASSERT_TRUE(Toggle(0, KeyF(2))) << Screen();
  EXPECT_EQ(shell::InstallationRecord().CtvrtletniZO, 1);
  EXPECT_EQ(shell::GetVatDataFileName().substr(shell::GetVatFolder().size()), "DPH_0105");
}

TEST_F(VatSettingsDialogTest, CancelPutsTheSwitchesBackAsTheyWere) {
  shell::InstallationRecord().InsOmezeniVyberu = 0;
  EXPECT_FALSE(Toggle(4, kKeyEsc)) << Screen();
  EXPECT_EQ(shell::InstallationRecord().InsOmezeniVyberu, 0);
  ASSERT_TRUE(Toggle(4, KeyF(2))) << Screen();
  EXPECT_EQ(shell::InstallationRecord().InsOmezeniVyberu, 1);
}

TEST_F(VatSettingsDialogTest, TheRatesButtonOpensTheListAndTheDialogGoesOn) {
  // "Účtování a sazby" is the third button; the list is left with Esc, F2
  // confirms the dialog.
  Keys().Key(kKeyTab).Key(kKeyTab).Key(kKeyEnter);
  L(kKeyEsc);
  Keys().Pause(1).Key(KeyF(2));
  EXPECT_TRUE(EditVatSettingsDialog()) << Screen();
  EXPECT_FALSE(invoices::IsVatSettingsFileOpen());
}

TEST_F(VatSettingsDialogTest, TheHintsAndTheEuEntryDateOfTheFourthSwitch) {
  EXPECT_EQ(VatSettingsDialogHint(0), std::string("Čtvrtletní zdaňovací období DPH"_kam));
  EXPECT_EQ(VatSettingsDialogHint(7), std::string("<ENTER> ... potvrzení výběru"_kam));
  const std::string fourth = VatSettingsDialogHint(4);
  EXPECT_EQ(fourth, std::string("Omezení výběru typů subjektů podle zemí, dokladů podle subjektů od : 01.05.2004"_kam));
  common::PeriodSettings.euEntryDate = D(1, 1, 2007);
  EXPECT_EQ(VatSettingsDialogHint(4).substr(fourth.size() - 10), "01.01.2007");
}

TEST_F(VatSettingsDialogTest, TheReceivedSuppliesButtonReachesTheDialog) {
  int opened = 0;
  invoices::VatSettingsDialogHook.Set([&] { ++opened; });
  invoices::VatSettingsDialogHook();
  EXPECT_EQ(opened, 1);
  InitVatModule();
  EXPECT_FALSE(invoices::VatSettingsDialogHook.IsDefault());
  invoices::VatSettingsDialogHook.Reset();
}

}  // namespace
}  // namespace orb::vat::test
