// Two stations (processes /L1 and /L2 on one network unit, each with its own
// opens of the card and movement tables): a document saved at station 2
// while station 1 holds the card for a document of its own makes station 1's
// save fail with 8101, the record changed, instead of overwriting the card
// with its stale image; the card correction from the held image is refused
// the same way.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "assets/core/asset_movement_kinds.h"
#include "assets/core/asset_movements.h"
#include "assets/core/asset_state.h"
#include "asset_movement_helpers.h"
#include "assets_core_fixture.h"
#include "common/number_text.h"
#include "platform/clock.h"
#include "recfile/open_close.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/command_line.h"

namespace orb::assets::test {
namespace {

class AssetMovementStationsTest : public AssetsCoreTest {
 protected:
  void SetUp() override {
    AssetsCoreTest::SetUp();
    ASSERT_EQ(pipe(go), 0);
  }
  // Station 1's start: the kinds and the card of a receipt.
  void StartFirstStation() {
    StartStation(1);
    AddKind("1", mtReceipt);
    AddKind("20", mtChange);
    TAssetCard lathe{};
    ClearAssetCard(lathe, true);
    lathe.MAINVCIS = "100";
    lathe.MANAZEV = "Soustruh";
    lathe.MASKP = "310000";
    lathe.MAUPORICEN = 90000.0;
    lathe.MADPORICEN = 90000.0;
    lathe.MACELKUCEN = 90000.0;
    lathe.MACELKDCEN = 90000.0;
    NormalizeAssetCard(lathe);
    ASSERT_TRUE(Save(Document("1", "1", lathe), false));
  }
  void TearDown() override {
    close(go[0]);
    close(go[1]);
    StopStation();
    AssetsCoreTest::TearDown();
  }
  // The station's own engine on the shared unit and its opens of the asset
  // tables, as a program of its own starts them.
  static void StartStation(int station) {
    shell::SetProcessParameters({"orb_32", "/L" + std::to_string(station)});
    shell::ParseCommandLine();
    recfile::ResetEngineState();
    ASSERT_GE(recfile::EngineInit(recfile::nkDosRegions, 64), 8);
    recfile::ResetRecordLayer();
    recfile::RecordLayer.NetworkKind = recfile::nkDosRegions;
    recfile::ResetOpenCloseHooks();
    ResetAssetState();
    ReadAssetPeriodSettings();
    ReadAssetConfiguration();
    ASSERT_TRUE(OpenAssetState(0, true, 0));
    OpenAssetMovements();
    AssetMovements().Quiet = true;
    DropHeldMovementCard();
  }
  static void StopStation() {
    CloseAssetMovements();
    CloseAssetState();
    ResetAssetState();
    if (recfile::EngineStarted()) recfile::EngineDone();
  }
  static void AddKind(std::string_view number, uint8_t type) { AddMovementKind(number, type); }
  static TAssetMovement Document(std::string_view kind, std::string_view number, const TAssetCard& after) {
    return MovementDocument(kind, number, after);
  }
  // The document saved as the entry saves it: applied to the card, then
  // stored; nothing is stored when the application fails.
  static bool Save(const TAssetMovement& m, bool holdCard) {
    AssetMovements().Current = m;
    if (holdCard) HoldMovementCard(heldCard());
    if (!SaveMovementDocument(false)) return false;
    return recfile::AddRecordWithKeys(AssetMovements().File,
                                      reinterpret_cast<const uint8_t*>(&AssetMovements().Current));
  }
  static bool ReadCard(std::string_view inventory, TAssetCard& card, int32_t& number) {
    card = TAssetCard{};
    card.MAINVCIS = common::RightAlignNumber(inventory, 8);
    return recfile::ReadRecordByKeyRef(AssetState().File, reinterpret_cast<uint8_t*>(&card), 1, number);
  }
  static TAssetCard& heldCard() {
    static TAssetCard c;
    return c;
  }
  // Station 2: a change of the card's year of manufacture saved as a
  // document. The exit code: 0 done, above 0 the step that failed.
  int Station2() {
    try {
      char c = 0;
      if (read(go[0], &c, 1) != 1) return 4;
      StartStation(2);
      TAssetCard card;
      int32_t number = 0;
      if (!ReadCard("100", card, number)) return 1;
      card.MAROKVYR = "2021";
      if (!Save(Document("20", "2", card), true)) return 2;
      StopStation();
      return 0;
    } catch (const ProgramHalt&) {
      return 3;
    }
  }
  int go[2] = {-1, -1};  // station 1 tells station 2 to begin
};

TEST_F(AssetMovementStationsTest, ADocumentSavedAtOneStationRefusesTheOtherStationsStaleSave) {
  // Two processes, each with its own engine and opens of the tables.
  std::fflush(nullptr);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) _exit(Station2());
  StartFirstStation();

  // Station 1 chooses the card for a document of its own: the entry holds it.
  TAssetCard held;
  int32_t number = 0;
  ASSERT_TRUE(ReadCard("100", held, number));
  heldCard() = held;
  ASSERT_TRUE(recfile::IsRecordFileShared(AssetState().File));
  ASSERT_TRUE(recfile::IsRecordFileShared(AssetMovements().File));

  // Meanwhile, while station 1 waits for keys, station 2 saves a document of
  // the same card.
  platform::BeforeBlocking();
  ASSERT_EQ(write(go[1], "g", 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "station 2 failed at step " << WEXITSTATUS(status);

  // Station 1 saves its document from the card as it held it.
  TAssetCard mine = held;
  mine.MAVYRCISLO = "X-1";
  warnings.clear();
  EXPECT_FALSE(Save(Document("20", "3", mine), true));
  EXPECT_EQ(recfile::EngineStatus().error, recfile::kErrRecordChanged);
  recfile::ResetEngineStatus();

  // The card keeps station 2's change and counts its two documents only;
  // station 1's document is not stored.
  TAssetCard stored;
  ASSERT_TRUE(ReadCard("100", stored, number));
  EXPECT_EQ(stored.MAROKVYR.str(), "2021");
  EXPECT_EQ(common::TrimText(stored.MAVYRCISLO.view()), "");
  EXPECT_EQ(int32_t(stored.MAPOCETDOK), 2);
  TAssetMovement probe{};
  probe.Number = common::RightAlignNumber("3", 6);
  EXPECT_FALSE(recfile::ReadRecordByMainKey(AssetMovements().File, reinterpret_cast<uint8_t*>(&probe)));
  recfile::ResetEngineStatus();

  // The card corrected in the browser from the held image is refused too.
  EXPECT_FALSE(recfile::UpdateRecord(AssetState().File, reinterpret_cast<const uint8_t*>(&held),
                                     reinterpret_cast<const uint8_t*>(&mine), number));
  EXPECT_EQ(recfile::EngineStatus().error, recfile::kErrRecordChanged);
  recfile::ResetEngineStatus();

  // Read again, the card takes station 1's document.
  heldCard() = stored;
  EXPECT_TRUE(Save(Document("20", "3",
                            [&] {
                              TAssetCard c = stored;
                              c.MAVYRCISLO = "X-1";
                              return c;
                            }()),
                   true));
  ASSERT_TRUE(ReadCard("100", stored, number));
  EXPECT_EQ(stored.MAROKVYR.str(), "2021");
  EXPECT_EQ(common::TrimText(stored.MAVYRCISLO.view()), "X-1");
  EXPECT_EQ(int32_t(stored.MAPOCETDOK), 3);
}

}  // namespace
}  // namespace orb::assets::test
