// What the closing module stores at start-up for other modules: the
// monthly processing's protocol line that their steps write (the
// saldokonto's company-ID fill), into the open protocol while the run
// writes it and to the program log when no protocol is open; and the item
// ". Nastavení" of the settings' submenu "Saldokonto", which runs the dialog
// "Kontroly pro měsíční zpracování".
#include "closing/screens/closing_module.h"

#include "closing/screens/closing_settings.h"
#include "codelists/core/global_register.h"
#include "platform/keys.h"
#include "records/shell/global_settings.h"
#include "transfer_fixture.h"

namespace orb::closing::test {
namespace {

class ClosingModuleTest : public TTransferTest {};

TEST_F(ClosingModuleTest, ALineGoesToTheOpenProtocolElseToTheProgramLog) {
  std::vector<std::string> logged;
  THookScope<void(std::string_view)> log(ProgramLogHook, [&](std::string_view t) { logged.emplace_back(t); });
  print::ResetReportOutput();
  print::ReportOutput().ReportFileName = dir.path() + "/PROTOKOL.TXT";
  ASSERT_FALSE(print::OpenReportOutput(print::EmptyProcedure));
  WriteProcessingProtocolLine("IČ 12345678 doplněno do 3 záznamů"_kam);
  const std::vector<std::string> p = Protocol();
  EXPECT_NE(std::find(p.begin(), p.end(), "IČ 12345678 doplněno do 3 záznamů"), p.end());
  EXPECT_TRUE(logged.empty());
  WriteProcessingProtocolLine("bez protokolu");
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0], "bez protokolu");
}

TEST_F(ClosingModuleTest, TheSaldoSettingsItemRunsTheMonthlyChecksDialog) {
  shell::GlobalSettings().Saldo_ToleranceKurzMeny = 12.5;
  Keys().Key(platform::KeyF(2));  // "Uložit nastavení"
  EditMonthlyChecksDialog();
  EXPECT_EQ(Keys().Pending(), 0u);
  codelists::OpenGlobalRegister();
  EXPECT_EQ(codelists::WriteGlobalRegisterEntry(codelists::GlobalRegister().File, 0, "Ucetnictvi",
                                                "Saldo_ToleranceKurzMeny", "<none>", ""),
            "12.50");
  codelists::CloseGlobalRegister();
  ResetClosingSettingsHooks();
}

}  // namespace
}  // namespace orb::closing::test
