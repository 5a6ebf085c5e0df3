// The opening of the asset state: the period check, the live state of an
// open period, the closing snapshot of a closed one, and the state of a
// closed period without it recomputed once per period from its opening
// snapshot.
#include "assets/core/asset_state.h"

#include <vector>

#include "assets/core/asset_files.h"
#include "assets_core_fixture.h"
#include "common/periods.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"

namespace orb::assets::test {
namespace {

class AssetStateTest : public AssetsCoreTest {
 protected:
  void SetUp() override {
    AssetsCoreTest::SetUp();
    StartRecordEngine();
    ResetAssetState();
    RecalculateAssetsHook.Set([this](uint8_t mode, uint8_t flag, uint8_t third) {
      recalculations.push_back(mode * 100 + flag * 10 + third);
      return true;
    });
    // The asset data stand in the current period 03-24.
    ReadAssetPeriodSettings();
    ReadAssetConfiguration();
  }
  void TearDown() override {
    CloseAssetState();
    ResetAssetState();
    RecalculateAssetsHook.Reset();
    AssetStateTable() = TAssetStateTable::Live;
    recfile::EngineDone();
    AssetsCoreTest::TearDown();
  }
  // An empty table pair under the name, as a snapshot leaves it.
  static void MakeTable(const std::string& name) {
    recfile::PRecordFile f = nullptr;
    SetUpAssetCardFile(f, name);
    ASSERT_TRUE(recfile::OpenRecordFile(f));
    recfile::CloseRecordFile(f);
    recfile::DisposeRecordFile(f);
  }
  std::vector<int> recalculations;
};

TEST_F(AssetStateTest, BeyondTheAssetPeriodNothingIsOpened) {
  shell::Naming().UcetniObdobi = "04-24";
  EXPECT_FALSE(OpenAssetState(1, false, 0));
  EXPECT_FALSE(AssetStateOpen());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Kolize období"), std::string::npos);
  EXPECT_NE(reports[0].find("[04-24]"), std::string::npos);
  EXPECT_NE(reports[0].find("[03-24]"), std::string::npos);
  // In the asset period itself and before it there is no collision.
  std::string message, title;
  shell::Naming().UcetniObdobi = "03-24";
  EXPECT_FALSE(AssetPeriodCollision(message, title));
  shell::Naming().UcetniObdobi = "02-24";
  EXPECT_FALSE(AssetPeriodCollision(message, title));
}

TEST_F(AssetStateTest, AnOpenPeriodOrALiveOpeningTakesTheLiveState) {
  ASSERT_TRUE(OpenAssetState(1, false, 0));
  EXPECT_TRUE(AssetStateOpen());
  EXPECT_EQ(AssetState().File->Name, AssetStateFileName());
  EXPECT_EQ(AssetState().File->RecordLength, kAssetCardLength);
  CloseAssetState();
  EXPECT_FALSE(AssetStateOpen());
  ASSERT_TRUE(WriteAssetClosedFlag());
  ASSERT_TRUE(OpenAssetState(0, true, 0));
  EXPECT_EQ(AssetState().File->Name, AssetStateFileName());
  EXPECT_TRUE(recalculations.empty());
}

TEST_F(AssetStateTest, AClosedPeriodShowsItsClosingSnapshot) {
  ASSERT_TRUE(WriteAssetClosedFlag());
  MakeTable(AssetClosingSnapshotName());
  ASSERT_TRUE(OpenAssetState(1, false, 0));
  EXPECT_EQ(AssetState().File->Name, AssetClosingSnapshotName());
  EXPECT_TRUE(recalculations.empty());
}

TEST_F(AssetStateTest, WithoutItsClosingSnapshotAClosedPeriodIsRecomputedOncePerPeriod) {
  ASSERT_TRUE(WriteAssetClosedFlag());
  // No opening snapshot either: the warning, nothing opened.
  EXPECT_FALSE(OpenAssetState(1, false, 2));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Obnova"), std::string::npos);
  EXPECT_NE(warnings[0].find("Soubor stavu nelze otevřít."), std::string::npos);
  EXPECT_NE(warnings[0].find("Není počáteční stav."), std::string::npos);
  EXPECT_FALSE(AssetStateOpen());

  MakeTable(AssetPeriodSnapshotName());
  ASSERT_TRUE(OpenAssetState(1, false, 2));
  EXPECT_EQ(AssetState().File->Name, AssetRecomputedStateFileName());
  EXPECT_EQ(recalculations, std::vector<int>{210});
  CloseAssetState();
  // The period of the recomputed state is stored: the next opening in the
  // same period (also after another station's read) reuses it.
  ReadAssetPeriodSettings();
  ReadAssetConfiguration();
  EXPECT_EQ(int(AssetUnitSettings().LoadedStatePeriod), common::PeriodNumber("03-24"));
  ASSERT_TRUE(OpenAssetState(1, false, 2));
  EXPECT_EQ(recalculations.size(), 1u);
  CloseAssetState();
  // A failing recalculation opens nothing.
  AssetUnitSettings().LoadedStatePeriod = 0;
  RecalculateAssetsHook.Set([](uint8_t, uint8_t, uint8_t) { return false; });
  EXPECT_FALSE(OpenAssetState(1, false, 2));
  EXPECT_FALSE(AssetStateOpen());
}

}  // namespace
}  // namespace orb::assets::test
