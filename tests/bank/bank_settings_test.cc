// "Banka - nastavení provozu": the values in memory, what the dialog writes
// into section "Banka" of the global register on confirmation only, a
// cleared account stored as six blanks, and a switch stored as "2" read off.
#include "bank/core/bank_settings.h"
#include "bank/screens/bank_settings_dialog.h"
#include "bank_fixture.h"
#include "codelists/core/global_register.h"
#include "platform/keys.h"
#include "base/kamenicky.h"
#include "platform/console.h"
#include "ui/kit/hint_lines.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"

namespace orb::bank::test {
namespace {

class BankSettingsTest : public TBankTest {
 protected:
  void TearDown() override {
    codelists::CloseGlobalRegister();
    SetForeignValueFromInvoice(false);
    TBankTest::TearDown();
  }
  // The stored value of a key of section "Banka" ("?" when there is none).
  std::string Stored(std::string_view key) {
    codelists::OpenGlobalRegister();
    const std::string v =
        codelists::WriteGlobalRegisterEntry(codelists::GlobalRegister().File, 0, "Banka", key, "?", "");
    codelists::CloseGlobalRegister();
    return v;
  }
  void Remember(std::string_view key, std::string_view value) {
    shell::GlobalSettings().Values["Banka/" + std::string(key)] = std::string(value);
  }
};

TEST_F(BankSettingsTest, AFlagIsOnOnlyWhenItReadsAsOne) {
  Remember("ImportDatumHlava", "2");
  Remember("ImportNahled", "1");
  Remember("ImportZaloha", "0");
  Remember("ImportFiltr", " 1");
  const TBankSettingsWork w = CurrentBankSettings();
  EXPECT_FALSE(w.ImportDatumHlava);
  EXPECT_TRUE(w.ImportNahled);
  EXPECT_FALSE(w.ImportZaloha);
  EXPECT_EQ(BankSettingsAccount("0"), std::string(6, ' '));
  EXPECT_EQ(BankSettingsAccount("   "), std::string(6, ' '));
  EXPECT_EQ(BankSettingsAccount("311"), "311000");
}

TEST_F(BankSettingsTest, CancellingWritesNothingAndConfirmingWritesTheSection) {
  shell::GlobalSettings().ImportSuAu = "      ";
  shell::GlobalSettings().ImportSuAuX = "321000";
  shell::GlobalSettings().ImportFakt = "         9";
  shell::GlobalSettings().ToleranceUhradBanka = 1.5;
  Remember("ImportDatumHlava", "2");
  Remember("ImportNahled", "1");
  Keys().Key(platform::kKeyEsc);
  EXPECT_FALSE(BankOperationSettingsDialog());
  EXPECT_EQ(Stored("ImportSuAuX"), "?");
  // F2 confirms what is shown.
  Keys().Key(platform::KeyF(2));
  EXPECT_TRUE(BankOperationSettingsDialog());
  EXPECT_EQ(Keys().Pending(), 0u);
  EXPECT_EQ(Stored("ImportSuAuX"), "321000");
  EXPECT_EQ(Stored("ImportSuAu"), "");  // six blanks, trimmed when read
  EXPECT_EQ(Stored("ImportDatumHlava"), "0");
  EXPECT_EQ(Stored("ImportNahled"), "1");
  EXPECT_EQ(Stored("ToleranceUhradBanka"), "1.50");
  EXPECT_EQ(shell::GlobalSettings().ImportSuAu, std::string(6, ' '));
  EXPECT_FALSE(shell::GlobalSwitch("Banka", "ImportDatumHlava"));
  EXPECT_TRUE(shell::GlobalSwitch("Banka", "ImportNahled"));
}

// The station's option is a byte of its installation record (1360), which
// is saved with the record: not a value of the run.
TEST_F(BankSettingsTest, ForeignValueOptionGoesIntoTheInstallationRecord) {
  shell::InstallationRecord().ForeignValueFromInvoice = 0;
  // From "OK" back to the last check box, ticked, Esc: nothing changes.
  Keys().Key(platform::kKeyShiftTab).Key(platform::kKeySpace).Key(platform::kKeyEsc);
  EXPECT_FALSE(BankOperationSettingsDialog());
  EXPECT_EQ(shell::InstallationRecord().ForeignValueFromInvoice, 0);
  Keys().Key(platform::kKeyShiftTab).Key(platform::kKeySpace).Key(platform::KeyF(2));
  EXPECT_TRUE(BankOperationSettingsDialog());
  EXPECT_EQ(shell::InstallationRecord().ForeignValueFromInvoice, 1);
  EXPECT_TRUE(ForeignValueFromInvoice());
  EXPECT_TRUE(CurrentBankSettings().ForeignValueFromInvoice);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&shell::InstallationRecord());
  EXPECT_EQ(bytes[1360], 1);
}

// The hint line the caller had comes back after the dialog; the dialog's
// note goes on the last row, which the caller writes anew.
TEST_F(BankSettingsTest, TheHintLineComesBackAsItWas) {
  const int rows = platform::ScreenRows();
  ui::ShowKeyHints("F7-Zůstatek"_kam);
  const std::string before = platform::ReadScreenText(1, rows - 1, platform::ScreenColumns());
  Keys().Key(platform::kKeyEsc);
  EXPECT_FALSE(BankOperationSettingsDialog());
  EXPECT_EQ(platform::ReadScreenText(1, rows - 1, platform::ScreenColumns()), before);
  EXPECT_EQ(platform::ReadScreenText(1, rows, 32), std::string("Výběr položek - změna mezerníkem"_kam));
}

TEST_F(BankSettingsTest, StoringUpdatesTheRegisterAndTheValuesInMemory) {
  TBankSettingsWork w;
  w.ImportSuAu = "311000";
  w.ImportSuAuX = std::string(6, ' ');
  w.ImportFakt = "12";
  w.ToleranceUhradBanka = 9.99;
  w.ImportZaloha = false;
  StoreBankSettings(w);
  EXPECT_EQ(Stored("ImportSuAu"), "311000");
  EXPECT_EQ(Stored("ImportZaloha"), "0");
  EXPECT_EQ(Stored("ImportFakt"), "12");
  EXPECT_EQ(Stored("ToleranceUhradBanka"), "9.99");
  EXPECT_EQ(shell::GlobalSettings().ImportFakt, "        12");
  EXPECT_DOUBLE_EQ(shell::GlobalSettings().ToleranceUhradBanka, 9.99);
  EXPECT_FALSE(CurrentBankSettings().ImportZaloha);
}

}  // namespace
}  // namespace orb::bank::test
