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
#include "recfile/record_ops.h"
#include "common/number_text.h"
#include "platform/file.h"

namespace orb::assets::test {
namespace {

class AssetStateTest : public AssetsCoreTest {
 protected:
  void SetUp() override {
    AssetsCoreTest::SetUp();
    StartRecordEngine();
    ResetAssetState();
    // The asset data stand in the current period 03-24.
    ReadAssetPeriodSettings();
    ReadAssetConfiguration();
  }
  void TearDown() override {
    CloseAssetState();
    ResetAssetState();
    AssetStateTable() = TAssetStateTable::Live;
    recfile::EngineDone();
    AssetsCoreTest::TearDown();
  }
  // A table pair under the name, as a snapshot leaves it, with cards of
  // the inventory numbers.
  static void MakeTable(const std::string& name, std::initializer_list<std::string_view> cards = {}) {
    recfile::PRecordFile f = nullptr;
    SetUpAssetCardFile(f, name);
    ASSERT_TRUE(recfile::OpenRecordFile(f));
    for (std::string_view inventory : cards) {
      TAssetCard c{};
      ClearAssetCard(c, false);
      c.MAINVCIS = common::RightAlignNumber(inventory, 8);
      c.MAOBDOBIDO = kOpenEndPeriod;
      NormalizeAssetCard(c);
      EXPECT_TRUE(recfile::AddRecordWithKeys(f, reinterpret_cast<const uint8_t*>(&c)));
    }
    recfile::CloseRecordFile(f);
    recfile::DisposeRecordFile(f);
  }
  // Whether a recomputed state was made.
  static bool Recomputed() { return fs::exists(platform::NativeFileName(AssetRecomputedStateFileName() + ".DAT")); }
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
  EXPECT_FALSE(Recomputed());
}

TEST_F(AssetStateTest, AClosedPeriodShowsItsClosingSnapshot) {
  ASSERT_TRUE(WriteAssetClosedFlag());
  MakeTable(AssetClosingSnapshotName());
  ASSERT_TRUE(OpenAssetState(1, false, 0));
  EXPECT_EQ(AssetState().File->Name, AssetClosingSnapshotName());
  EXPECT_FALSE(Recomputed());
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

  // The opening snapshot with one card: the state is recomputed from it
  // (quietly in mode 2: no protocol, no box).
  MakeTable(AssetPeriodSnapshotName(), {"1"});
  warnings.clear();
  ASSERT_TRUE(OpenAssetState(1, false, 2));
  EXPECT_EQ(AssetState().File->Name, AssetRecomputedStateFileName());
  EXPECT_EQ(recfile::UsedRecordCount(AssetState().File), 1);
  EXPECT_TRUE(warnings.empty()) << warnings[0];
  CloseAssetState();
  // The period of the recomputed state is stored: the next opening in the
  // same period (also after another station's read) reuses it.
  ReadAssetPeriodSettings();
  ReadAssetConfiguration();
  EXPECT_EQ(int(AssetUnitSettings().LoadedStatePeriod), common::PeriodNumber("03-24"));
  // A snapshot changed since is not taken again.
  MakeTable(AssetPeriodSnapshotName(), {"2"});
  ASSERT_TRUE(OpenAssetState(1, false, 2));
  EXPECT_EQ(recfile::UsedRecordCount(AssetState().File), 1);
  CloseAssetState();
  // A failing recalculation (the recomputed state cannot be written: a
  // folder stands at its name) opens nothing.
  AssetUnitSettings().LoadedStatePeriod = 0;
  const fs::path recomputed = platform::NativeFileName(AssetRecomputedStateFileName() + ".DAT");
  fs::remove(recomputed);
  fs::create_directory(recomputed);
  EXPECT_FALSE(OpenAssetState(1, false, 2));
  EXPECT_FALSE(AssetStateOpen());
}

}  // namespace
}  // namespace orb::assets::test
