// The condition dialogs of the stock reports on the headless screen: while
// each is open the hint line shows "Výběr položek - změna mezerníkem"
// centred; Esc leaves without a report.
#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "records/shell/install_record.h"
#include "records/stock/item_numbers.h"
#include "shell/users/list_screen_fixture.h"
#include "stock/core/movement_documents.h"
#include "stock/reports/turnover_list.h"
#include "stock/screens/movement_analysis_screen.h"
#include "stock/screens/stock_reports_screen.h"
#include "stock/screens/turnover_list_screen.h"
#include "ui/entry/dialogs.h"
#include "ui/kit/colors.h"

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

// The side-cost dialog opens with the kind, the invoice and the check boxes
// of the installation's variables and the stock series' next number; what
// the user confirms goes back into those variables.
TEST_F(StockReportDialogsTest, TheSideCostDialogKeepsItsValuesInTheInstallationVariables) {
  shell::TInstallationRecord& r = shell::InstallationRecord();
  r.InsDrPohRVN = "60";
  r.InsFakturaRVN = "4711";
  r.InsVstupRVN = 1;
  r.InsOpakujRVN = 0;
  r.InsTestRVN = 0;
  r.PosledniDoklad_ZA = "     5";
  StockSeriesAccess().Read.Set([](std::string& first, std::string& second) {
    first = "        77";
    second = "         3";
    return true;
  });
  std::string shown;
  std::vector<int> startFields;
  ui::SetEntryKeyReader([&] {
    if (shown.empty()) shown = Screen();
    startFields.push_back(ui::DialogState().DialogStartField);
    return platform::ReadKeyWord();
  });
  std::vector<std::string> refused;
  WarningHook.Set([&](std::string_view t) { refused.push_back(KamenickyToUtf8(std::string(t))); });
  // The dialog confirmed (F2): the kind is not of type 3 (no kinds are
  // open), so the dialog comes again; Esc leaves.
  Keys().Key(0x3C00).Key(platform::kKeyEsc);
  TSideCostConditions c;
  EXPECT_FALSE(EditSideCostConditions(c));
  EXPECT_NE(shown.find("Druh pohybu   : 60"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Číslo dokladu :     78"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Číslo faktury : 4711"), std::string::npos) << shown;
  EXPECT_EQ(refused.size(), 1u) << ::testing::PrintToString(refused);
  // The first dialog on its first button, the second one on the kind (field
  // 3) that was refused; the start field is given back afterwards.
  EXPECT_EQ(startFields, (std::vector<int>{-1, 3}));
  EXPECT_EQ(ui::DialogState().DialogStartField, -1);
  // The test is always on and is stored so; the invoice right-aligned.
  EXPECT_EQ(int(r.InsTestRVN), 1);
  EXPECT_EQ(int(r.InsOpakujRVN), 0);
  EXPECT_EQ(int(r.InsVstupRVN), 1);
  EXPECT_EQ(r.InsDrPohRVN.str(), "60");
  EXPECT_EQ(r.InsFakturaRVN.str(), "      4711");
  // Without a registered number the proposal is 1.
  StockSeriesAccess().Read.Reset();
  EXPECT_EQ(ProposedSideCostDocument(), "     1");
  WarningHook.Reset();
}

// The analysis dialog opens the basis, the class limits and the safety
// percentages only while the classes are to be assigned: without the
// check they are drawn protected, with it as open fields.
TEST_F(StockReportDialogsTest, TheAnalysisDialogProtectsTheClassFieldsWithoutTheClassCheck) {
  struct TShown {
    uint8_t limit = 0, safety = 0;
    bool found = false;
  };
  auto shownFields = [&] {
    TShown t;
    ui::SetEntryKeyReader([&] {
      if (!t.found)
        for (int row = 1; row <= 25; ++row) {
          const std::string text = Row(row);
          const size_t a = text.find("├─ A:");
          if (a != std::string::npos) {
            // The row's text is UTF-8: a cell is one Kamenický byte.
            const int col = int(Utf8ToKamenicky(text.substr(0, a)).size()) + 1;
            t.limit = platform::GetCell(col + 5, row).attr;
            t.safety = platform::GetCell(col + 16, row).attr;
            t.found = true;
          }
        }
      return platform::ReadKeyWord();
    });
    Keys().Key(platform::kKeyEsc);
    TStockAnalysisSettings settings;
    EXPECT_FALSE(StockAnalysisSettingsDialog(settings));
    return t;
  };
  // Colours that tell the kinds of fields apart.
  const ui::TDialogColors kept = ui::ColorSets().DialogColors;
  for (size_t i = 0; i < kept.size(); ++i) ui::ColorSets().DialogColors[i] = uint8_t(0x10 + i);
  const TShown off = shownFields();
  ASSERT_TRUE(off.found) << Screen();
  // With the class check stored on, the same fields are open.
  {
    std::ofstream out(platform::NativeFileName(StockAnalysisSettingsPath()));
    out << "[Zasoby_AnalyzaPohybuZasob]\r\nAkceTridy=1\r\n";
  }
  const TShown on = shownFields();
  ASSERT_TRUE(on.found) << Screen();
  EXPECT_NE(on.limit, off.limit);
  EXPECT_NE(on.safety, off.safety);
  // Protected they take the protected colour of the form.
  EXPECT_EQ(off.limit, off.safety);
  ui::ColorSets().DialogColors = kept;
}

}  // namespace
}  // namespace orb::stock::test
