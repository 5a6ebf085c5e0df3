// The stock settings of the real program: command 178 opens the dialog
// "Zásoby - nastavení provozu", whose mask and completion are protected
// while the stock item file holds items (unless the program runs with /Z);
// OK saves the installation record, and at the next start the loader
// derives the item length from the stored mask.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "partners/core/price_list.h"
#include "platform/keys.h"
#include "program_fixture.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/stock/stock_item.h"
#include "shell/main/dispatcher.h"
#include "shell/main/menu_tree.h"
#include "stock/screens/stock_settings_dialog.h"
#include "trade/core/record_helpers.h"
#include "ui/entry/dialogs.h"

namespace orb::testing {
namespace {

constexpr int kMaskField = 11;

class StockSettingsProgramTest : public TProgramTest {
 protected:
  // The main menu that the command's end built again, which the main loop
  // (not run here) frees.
  void TearDown() override {
    shell::ResetMenuTree();
    TProgramTest::TearDown();
  }
  int RunWith(std::function<void()> check, std::vector<std::string> extra) {
    apps::RegisterProgramModules(true);
    shell::AddModuleInit(shell::isMainScreen, "check", [check] { shell::MainLoopHook.Set(check); });
    std::vector<std::string> args = {"orb_32", "/L1", "/B=" + unit};
    for (auto& e : extra) args.push_back(e);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return shell::RunProgram(int(argv.size()), argv.data());
  }
  // Runs command 178 starting on the mask field and accepting at once with
  // F2; the hints the dialog showed, the first one where the cursor stood.
  std::vector<std::string> RunSettingsCommand() {
    std::vector<std::string> hints;
    MessageLineHook.Set([&hints](std::string_view t) {
      if (!t.empty()) hints.push_back(KamenickyToUtf8(t));
    });
    ui::DialogState().DialogStartField = kMaskField;
    con.Key(platform::KeyF(2));
    shell::CommandDispatcher(178);
    MessageLineHook.Reset();
    ui::DialogState().DialogStartField = -1;
    return hints;
  }
  static void AddItem() {
    stock::OpenStockItemFile();
    stock::TStockItem r{};
    r.SKLAD = "1";
    r.SKLPOL = "77";
    r.NAZEVPOL = "Polozka";
    stock::NormalizeStockItemRecord(r);
    EXPECT_TRUE(recfile::AddRecordWithKeys(stock::StockItems().File, reinterpret_cast<uint8_t*>(&r)));
    stock::CloseStockItemFile();
  }
};

TEST_F(StockSettingsProgramTest, OkSavesTheSettingsAndTheNextStartDerivesTheItemLength) {
  std::vector<std::string> hints;
  int code = RunWith(
      [&] {
        shell::TInstallationRecord& r = shell::InstallationRecord();
        r.MaskaSklPol = "99-9999";
        hints = RunSettingsCommand();
        EXPECT_EQ(r.XLenSklPol, 6);
        EXPECT_EQ(r.LenMaskSklPol, 7);
        // The lengths stored out of step with the mask: the next start puts
        // them right from the mask.
        r.XLenSklPol = 15;
        r.LenMaskSklPol = 15;
        shell::SaveInstallationFiles();
      },
      {});
  EXPECT_EQ(code, 0);
  ASSERT_FALSE(hints.empty());
  EXPECT_EQ(hints.front(), "Maska pro zobrazení čísla skladové položky");
  shell::ResetMenuTree();
  shell::ClearModuleInits();
  code = RunWith(
      [&] {
        EXPECT_EQ(shell::InstallationRecord().MaskaSklPol.view(), "99-9999");
        EXPECT_EQ(shell::InstallationRecord().XLenSklPol, 6);
        EXPECT_EQ(shell::InstallationRecord().LenMaskSklPol, 7);
        // The price corrections head their stock-item column and picture
        // their field by the mask; the trade documents store item numbers
        // in the stock's form.
        EXPECT_EQ(partners::StockItemColumnHeading(), "POLOŽKA"_kam);
        EXPECT_EQ(partners::StockItemColumnPicture(), "99-9999");
        EXPECT_EQ(trade::NormalizeStockItemNumber("12"), "120000");
      },
      {});
  EXPECT_EQ(code, 0);
}

TEST_F(StockSettingsProgramTest, WithItemsTheMaskIsProtectedUnlessTheProgramRunsWithZ) {
  std::vector<std::string> hints;
  int code = RunWith(
      [&] {
        AddItem();
        hints = RunSettingsCommand();
      },
      {});
  EXPECT_EQ(code, 0);
  ASSERT_FALSE(hints.empty());
  EXPECT_NE(hints.front(), "Maska pro zobrazení čísla skladové položky");
  shell::ResetMenuTree();
  shell::ClearModuleInits();
  code = RunWith([&] { hints = RunSettingsCommand(); }, {"/Z"});
  EXPECT_EQ(code, 0);
  ASSERT_FALSE(hints.empty());
  EXPECT_EQ(hints.front(), "Maska pro zobrazení čísla skladové položky");
}

TEST_F(StockSettingsProgramTest, AMaskOutsideSixToFifteenPositionsCannotBeConfirmed) {
  for (const std::string& mask : {std::string("999"), std::string(16, '9')}) {
    SCOPED_TRACE(mask);
    std::vector<std::string> warnings;
    bool accepted = true;
    const int code = RunWith(
        [&] {
          WarningHook.Set([&warnings](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
          shell::InstallationRecord().MaskaSklPol = mask;
          ui::DialogState().DialogStartField = kMaskField;
          // Enter leaves the mask field only when the mask is valid; F2 and
          // Esc then end the dialog without saving.
          con.Key(platform::kKeyEnter).Key(platform::KeyF(2)).Key(platform::kKeyEsc);
          accepted = stock::StockSettingsDialog();
          ui::DialogState().DialogStartField = -1;
        },
        {});
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(accepted);
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings[0].find("Délka skladové položky je mimo povolený rozsah od <6> do <15> míst !"),
              std::string::npos);
    shell::ResetMenuTree();
    shell::ClearModuleInits();
  }
}

}  // namespace
}  // namespace orb::testing
