// The condition dialogs of the stock reports on the headless screen: while
// each is open the hint line shows "Výběr položek - změna mezerníkem"
// centred; Esc leaves without a report.
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "platform/keys.h"
#include "records/shell/install_record.h"
#include "records/stock/item_numbers.h"
#include "shell/users/list_screen_fixture.h"
#include "stock/core/turnover_list.h"
#include "stock/screens/stock_reports_screen.h"
#include "stock/screens/turnover_list_screen.h"

namespace orb::stock::test {
namespace {

class StockReportDialogsTest : public shell::test::TListScreenTest {
 protected:
  void SetUp() override {
    TListScreenTest::SetUp();
    shell::ResetInstallationState();
    shell::Naming().UcetniObdobi = "03-24";
    shell::TInstallationRecord& r = shell::InstallationRecord();
    r.MaskaSklPol = std::string(6, '9');
    ApplyStockItemNumberMask(r);
    // The hint line as the dialog reads its first key.
    ui::SetEntryKeyReader([this] {
      if (hint.empty()) hint = Row(25);
      return platform::ReadKeyWord();
    });
  }
  void TearDown() override {
    ui::SetEntryKeyReader(nullptr);
    shell::ResetInstallationState();
    TListScreenTest::TearDown();
  }
  std::string hint;
};

TEST_F(StockReportDialogsTest, TheConditionDialogsShowTheSelectionHintCentred) {
  const std::string text = "Výběr položek - změna mezerníkem";
  const std::string centred = std::string(24, ' ') + text + std::string(24, ' ');
  const struct {
    const char* dialog;
    std::function<void()> run;
  } dialogs[] = {
      {"Pohyb vybraných zásob", [] { SelectedItemsMovementReport(); }},
      {"Obratová soupiska zásob",
       [] {
         TTurnoverSelection s;
         EXPECT_FALSE(TurnoverSelectionDialog(s, 0));
       }},
  };
  for (const auto& d : dialogs) {
    SCOPED_TRACE(d.dialog);
    hint.clear();
    Keys().Key(platform::kKeyEsc);
    d.run();
    EXPECT_EQ(hint, centred);
  }
}

// The raw-material comparison frames its groups: the period, the two
// movement kinds and the raw materials' warehouse.
TEST_F(StockReportDialogsTest, TheRawMaterialComparisonFramesItsGroups) {
  std::vector<std::string> screen;
  ui::SetEntryKeyReader([&] {
    if (screen.empty())
      for (int row = 1; row <= 25; ++row) screen.push_back(Row(row));
    return platform::ReadKeyWord();
  });
  Keys().Key(platform::kKeyEsc);
  RawMaterialConsumptionComparison();
  auto rowWith = [&](const std::string& text) {
    for (size_t n = 0; n < screen.size(); ++n)
      if (screen[n].find(text) != std::string::npos) return int(n);
    return -1;
  };
  const int kinds = rowWith("─ Druh pohybu ─"), materials = rowWith("─ Suroviny ─");
  ASSERT_GE(kinds, 0) << ::testing::PrintToString(screen);
  EXPECT_EQ(rowWith("Produkce :"), kinds + 1);
  EXPECT_EQ(rowWith("Spotřeba :"), kinds + 2);
  EXPECT_EQ(materials, kinds + 4);
  EXPECT_EQ(rowWith("Sklad :"), materials + 1);
}

}  // namespace
}  // namespace orb::stock::test
