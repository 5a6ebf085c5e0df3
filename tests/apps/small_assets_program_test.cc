// The small-asset movement documents in the real program, headless: command
// 249 over a unit whose one document names cost centre 12 ("Dílna") shows
// the document below the list with the centre's name, which the form reads
// from the cost centres the command opens with its other code lists.
#include <gtest/gtest.h>

#include <string>

#include "base/kamenicky.h"
#include "codelists/core/cost_centres.h"
#include "common/periods.h"
#include "platform/keys.h"
#include "program_fixture.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "shell/main/dispatcher.h"
#include "shell/main/menu_tree.h"
#include "smallassets/core/small_asset_config.h"
#include "smallassets/core/small_asset_movements.h"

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

}  // namespace
}  // namespace orb::testing
