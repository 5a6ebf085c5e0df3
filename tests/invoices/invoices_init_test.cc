// The start-up of the invoices module: command 613's entry, the selection of
// the period's VAT setting after every menu command, and the rates the price
// calculators and the Alt help show.
#include "invoices/screens/invoices_init.h"

#include "invoices_fixture.h"
#include "shell/main/dispatcher.h"
#include "shell/main/main_loop.h"
#include "ui/entry/small_helpers.h"
#include "ui/tools/calculators.h"

namespace orb::invoices::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

class InvoicesInitTest : public TInvoicesTest {
 protected:
  void TearDown() override {
    shell::ClearModuleEntries();
    shell::AfterMenuCommandHook.Reset();
    ui::ResetCalculators();
    ui::ResetSmallHelpers();
    TInvoicesTest::TearDown();
  }
};

TEST_F(InvoicesInitTest, TheDeskToolsShowTheRatesOfThePeriodSelectedAfterACommand) {
  Prepare(
      {Setting("CZ", D(1, 1, 1995), 5, 22), Setting("CZ", D(1, 5, 2004), 5, 19), Setting("CZ", D(1, 1, 2013), 15, 21)});
  InitInvoicesModule();
  EXPECT_FALSE(shell::ModuleEntryRegistered("EditVatSettings")) << "command 613 is the VAT reporting's";
  // After a command of the main menu: the first day of the current period.
  common::PeriodSettings.ucetniObdobi = "04-04";
  shell::AfterMenuCommandHook();
  EXPECT_EQ(GetBasicVatRate(), 22);
  EXPECT_FALSE(IsVatSettingsFileOpen());
  common::PeriodSettings.ucetniObdobi = "05-04";
  shell::AfterMenuCommandHook();
  EXPECT_EQ(GetBasicVatRate(), 19);
  EXPECT_NE(VatSettings().SettingInUse, 0);
  EXPECT_EQ(ui::CalculatorVatRateHook(0), 5);
  EXPECT_EQ(ui::CalculatorVatRateHook(1), 19);
  EXPECT_EQ(ui::CalculatorVatRateTextHook(0), "05%");
  EXPECT_EQ(ui::CalculatorVatRateTextHook(1), "19%");
  // The Alt help selects the setting of the program's working date itself,
  // with nothing but the module's start-up wired.
  common::SetWorkingDate(D(1, 2, 2014));
  std::vector<std::string> lines;
  for (const std::string& l : ui::AltKeyHelpTexts()) lines.push_back(KamenickyToUtf8(l));
  EXPECT_THAT(lines, Contains(HasSubstr("Základ pro 15% DPH z částky s daní")));
  EXPECT_THAT(lines, Contains(HasSubstr("Základ pro 21% DPH z částky s daní")));
  EXPECT_FALSE(IsVatSettingsFileOpen());
}

}  // namespace
}  // namespace orb::invoices::test
