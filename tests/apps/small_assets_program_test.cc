// The small assets in the real program, headless: command 249 over a unit
// whose one document names cost centre 12 ("Dílna") shows the document
// below the list with the centre's name, which the form reads from the cost
// centres the command opens with its other code lists; the card of the
// state list (command 248) looks a cost centre up in the whole list of the
// centres.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "codelists/core/cost_centres.h"
#include "common/periods.h"
#include "platform/keys.h"
#include "list_records.h"
#include "program_fixture.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "shell/main/dispatcher.h"
#include "shell/main/menu_tree.h"
#include "smallassets/core/small_asset_config.h"
#include "smallassets/core/small_asset_movements.h"
#include "smallassets/core/small_asset_tables.h"
#include "ui/lists/code_lookup.h"

namespace orb::testing {
namespace {

class SmallAssetsProgramTest : public TProgramTest {
 protected:
  void TearDown() override {
    shell::ResetMenuTree();
    TProgramTest::TearDown();
  }
};

TEST_F(SmallAssetsProgramTest, TheDocumentFormShowsTheNameOfItsCostCentre) {
  std::string screen;
  const int code = Run([&] {
    shell::InstallationRecord().PovinyStred = 1;
    codelists::OpenCostCentres();
    codelists::TCostCentreRecord centre{};
    centre.CisStred = "12";
    centre.NazStred = "Dílna"_kam;
    codelists::NormalizeCostCentreRecord(centre);
    ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::CostCentreList().File, reinterpret_cast<uint8_t*>(&centre)));
    codelists::CloseCostCentres();
    // The small assets stand in the current period.
    smallassets::LoadSmallAssetConfig();
    smallassets::SmallAssetConfig().Period = common::PeriodNumber(shell::Naming().UcetniObdobi);
    smallassets::SaveSmallAssetConfig();
    ASSERT_TRUE(smallassets::OpenSmallAssetMovements());
    smallassets::TSmallAssetMovement m{};
    smallassets::NewSmallAssetMovementDefaults(m);
    m.DMNAZEV = "Židle"_kam;
    m.DMSTREDISK = "12";
    smallassets::NormaliseSmallAssetMovement(m);
    ASSERT_TRUE(recfile::AddRecordWithKeys(smallassets::SmallAssetMovements().File, reinterpret_cast<uint8_t*>(&m)));
    smallassets::CloseSmallAssetMovements();
    // The list with its document, then Esc; no recalculation on leaving.
    QuestionHook.Set([](std::string_view) { return false; });
    con.Call([&screen] { screen = ScreenText(); }).Key(platform::kKeyEsc);
    shell::CommandDispatcher(249);
    EXPECT_EQ(con.Pending(), 0u);
  });
  EXPECT_EQ(code, 0);
  EXPECT_NE(screen.find("Židle"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Dílna"), std::string::npos) << screen;
}

// A cost centre typed into the card of the state list (command 248) that
// the centres lack opens the centres' list with every centre in it: the
// list of the cards shows only cards held, which is no filter of the
// centres' list (nothing is read from the cards' file for a centre, whose
// record number may lie past the last card).
TEST_F(SmallAssetsProgramTest, AnUnknownCostCentreOnTheCardOpensTheWholeListOfCentres) {
  std::string screen;
  std::vector<std::string> boxes;
  const int code = Run([&] {
    shell::InstallationRecord().PovinyStred = 1;
    AddCostCentres();
    smallassets::LoadSmallAssetConfig();
    smallassets::SmallAssetConfig().Period = common::PeriodNumber(shell::Naming().UcetniObdobi);
    smallassets::SmallAssetConfig().EditThroughState = smallassets::syYes;
    smallassets::SaveSmallAssetConfig();
    // One card held: record 1 of the cards' file.
    ASSERT_TRUE(smallassets::OpenSmallAssetCards(true, false, false));
    smallassets::NewSmallAssetCardDefaults();
    smallassets::TSmallAssetCard c = smallassets::SmallAssetCards().Record;
    c.DMNAZEV = "Židle"_kam;
    c.DMMNOZSTVI = 1.0;
    c.DMINTCIS = 1;
    smallassets::NormaliseSmallAssetCard(c);
    ASSERT_TRUE(recfile::AddRecordWithKeys(smallassets::SmallAssetCards().File, reinterpret_cast<uint8_t*>(&c)));
    smallassets::CloseSmallAssetCards();
    WarningHook.Set([&boxes](std::string_view t) { boxes.push_back(PlainMessageText(t)); });
    ReportHook.Set([&boxes](std::string_view t) { boxes.push_back(PlainMessageText(t)); });
    // The list-or-new question answered with the list; the card left
    // unsaved.
    QuestionHook.Set([](std::string_view) { return true; });
    ui::ListOrNewCodeHook.Set([](std::string_view) { return uint8_t(3); });
    Press({platform::KeyF(4)});
    for (int n = 0; n < 12; ++n) Press({platform::kKeyTab});  // to the cost centre
    PressText("8888");
    Press({platform::kKeyEnter});
    con.Call([&screen] { screen = ScreenText(); }).Key(platform::kKeyEsc);
    Press({platform::kKeyEsc, platform::kKeyEsc});
    shell::CommandDispatcher(248);
    EXPECT_EQ(con.Pending(), 0u);
  });
  EXPECT_EQ(code, 0);
  for (const char* name : {"Alfa dílna", "Beta sklad"})
    EXPECT_NE(screen.find(name), std::string::npos) << name << "\n" << screen;
  EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
}

}  // namespace
}  // namespace orb::testing
