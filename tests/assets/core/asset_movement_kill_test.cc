// A writer of movement documents stopped by a kill at a random write of its
// saves: at the next open every card equals the replay of its stored
// documents (applied in their order to the card a receipt starts from),
// every stored document equals the document as that replay applies it, and
// no document is left without its card. The writer saves as the entry does
// (SaveAndStoreMovementDocument), so the card, the document and their
// indexes are kept or rolled back together.
//
// The suite runs a short seeded series; ORB_ASSET_KILL_RUNS sets the number
// of kills for a long run.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "assets/core/asset_config.h"
#include "assets/core/asset_files.h"
#include "assets/core/asset_movement_kinds.h"
#include "assets/core/asset_movements.h"
#include "assets/core/asset_state.h"
#include "asset_movement_helpers.h"
#include "assets_core_fixture.h"
#include "common/number_text.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/rebuild.h"
#include "recfile/record_ops.h"
#include "recfile/save_unit.h"
#include "recfile/stop_file_system.h"

namespace orb::assets::test {
namespace {

constexpr int kCards = 4;  // inventory numbers 100 .. 103
constexpr int kDocumentsPerRun = 3;

class AssetMovementKillTest : public AssetsCoreTest {
 protected:
  void SetUp() override {
    AssetsCoreTest::SetUp();
    StartRecordEngine();
    recfile::ResetSaveUnits();
    // A table whose index a kill left unfinished (outside a save: at its
    // open or close) is rebuilt at the next open, as the user is offered.
    QuestionHook.Set([](std::string_view) { return true; });
    recfile::RebuildRecordFileHook.Set([](recfile::TRecordFile* t) {
      recfile::RebuildRecordFile(t);
      return recfile::EngineStatus().ok;
    });
    ResetAssetState();
    ReadAssetPeriodSettings();
    ReadAssetConfiguration();
    Open();
    AddMovementKind("1", mtReceipt);
    AddMovementKind("20", mtChange);
    Close();
  }
  void TearDown() override {
    Close();
    ResetAssetState();
    recfile::ResetSaveUnits();
    recfile::ResetRebuildHooks();
    recfile::EngineDone();
    AssetsCoreTest::TearDown();
  }
  static bool Open() {
    if (!OpenAssetState(0, true, 0)) return false;
    OpenAssetMovements();
    AssetMovements().Quiet = true;
    DropHeldMovementCard();
    return AssetMovementsOpen();
  }
  static void Close() {
    CloseAssetMovements();
    CloseAssetState();
  }
  static std::string Inventory(int card) { return common::RightAlignNumber(std::to_string(100 + card), 8); }

  // One writer run: documents numbered from first on, each a receipt of a
  // card not stored yet or a change of the stored one. False when a save
  // failed.
  static bool WriteDocuments(std::mt19937& gen, int first) {
    for (int i = 0; i < kDocumentsPerRun; ++i) {
      const int which = int(gen() % kCards);
      TAssetCard card{};
      card.MAINVCIS = Inventory(which);
      const bool stored = recfile::ReadRecordByMainKey(AssetState().File, reinterpret_cast<uint8_t*>(&card));
      recfile::ResetEngineStatus();
      if (!stored) {
        ClearAssetCard(card, true);
        card.MAINVCIS = Inventory(which);
        card.MANAZEV = "Stroj " + std::to_string(which);
        card.MASKP = "310000";
        card.MADPORICEN = 120000.0;
        card.MAUPORICEN = 120000.0;
        card.MACELKUCEN = 120000.0;
        card.MACELKDCEN = 120000.0;
        card.MAPOCETODP = 24;
        NormalizeAssetCard(card);
      } else {
        card.MAROKVYR = std::to_string(2000 + int(gen() % 24));
        card.MANAZEV = "Stroj " + std::to_string(which) + " / " + std::to_string(first + i);
      }
      AssetMovements().Current =
          MovementDocument(stored ? "20" : "1", common::RightAlignNumber(std::to_string(first + i), 6), card);
      AssetMovements().File->CurrentRecord = 0;
      if (!SaveAndStoreMovementDocument(false, TAssetMovement{})) return false;
    }
    return true;
  }

  // The images compared with their card blocks normalised as the record
  // layer stores them (a rebuild after a kill at an open or a close
  // converts every record it meets).
  static void Normalized(TAssetMovement& m) {
    NormalizeAssetMovement(m, m.Before);
    NormalizeAssetMovement(m, m.After);
  }
  static void Normalized(TAssetCard& c) {
    TAssetMovement m{};
    BlockOfCard(c, m.After);
    NormalizeAssetMovement(m, m.After);
    CopyBlockIntoCard(m.After, c);
  }
  static std::string FirstDifference(const void* a, const void* b, size_t n) {
    const auto* x = static_cast<const uint8_t*>(a);
    const auto* y = static_cast<const uint8_t*>(b);
    size_t i = 0;
    while (i < n && x[i] == y[i]) ++i;
    return "offset " + std::to_string(i);
  }
  // The books checked as they are after an open: an empty text when every
  // card is the replay of its documents.
  static std::string Inconsistency() {
    recfile::TRecordFile* cards = AssetState().File;
    recfile::TRecordFile* docs = AssetMovements().File;
    int32_t replayed = 0;
    for (int which = 0; which < kCards; ++which) {
      TAssetCard stored{};
      stored.MAINVCIS = Inventory(which);
      const bool have = recfile::ReadRecordByMainKey(cards, reinterpret_cast<uint8_t*>(&stored));
      recfile::ResetEngineStatus();
      // The card a receipt starts from, as the save makes it.
      TAssetCard card{};
      ClearAssetCard(card, AssetPeriodSettings().SuppressAccountingDepreciation != ynYes);
      card.MAINVCIS = Inventory(which);
      NormalizeAssetCard(card);
      TAssetCard prev = card;
      for (int32_t seq = 1;; ++seq) {
        const std::string key = Inventory(which) + recfile::LongKey(seq);
        int32_t number = 0;
        if (!recfile::FindKeyExact(docs, key, number, 4)) {
          recfile::ResetEngineStatus();
          break;
        }
        TAssetMovement m{};
        if (!recfile::ReadRecordAt(docs, reinterpret_cast<uint8_t*>(&m), number))
          return "card " + std::to_string(which) + ": document " + std::to_string(seq) + " unreadable";
        TAssetMovement applied = m;
        if (!ApplyMovementToCard(card, prev, applied, number))
          return "card " + std::to_string(which) + ": document " + std::to_string(seq) + " not applied";
        prev = card;
        Normalized(applied);
        Normalized(m);
        if (std::memcmp(&applied, &m, sizeof m) != 0)
          return "card " + std::to_string(which) + ": document " + std::to_string(seq) +
                 " differs from its replay at " + FirstDifference(&applied, &m, sizeof m);
        ++replayed;
      }
      if (!have) {
        if (card.MAPOCETDOK != 0) return "card " + std::to_string(which) + ": documents without their card";
        continue;
      }
      Normalized(card);
      Normalized(stored);
      if (std::memcmp(&card, &stored, sizeof card) != 0)
        return "card " + std::to_string(which) + " at " + FirstDifference(&card, &stored, sizeof card) + " (" +
               std::to_string(int32_t(stored.MAPOCETDOK)) + " documents counted) differs from the replay of its " +
               std::to_string(int32_t(card.MAPOCETDOK)) + " documents";
    }
    if (recfile::UsedRecordCount(docs) != replayed)
      return std::to_string(recfile::UsedRecordCount(docs)) + " documents stored, " + std::to_string(replayed) +
             " in the cards' chains";
    return {};
  }
};

TEST_F(AssetMovementKillTest, AWriterKilledAtARandomWriteLeavesEveryCardTheReplayOfItsDocuments) {
  const char* env = std::getenv("ORB_ASSET_KILL_RUNS");
  const int runs = env != nullptr ? std::atoi(env) : 30;
  std::mt19937 gen(20261229u);
  // The writes of one writer run, counted on a first run that is not stopped.
  int writes = 0;
  {
    platform::TFaultFileSystem counting;
    platform::SetFileSystem(&counting);
    ASSERT_TRUE(Open());
    std::mt19937 first(1);
    ASSERT_TRUE(WriteDocuments(first, 1));
    Close();
    writes = counting.Writes();
    platform::SetFileSystem(nullptr);
  }
  ASSERT_GT(writes, 0);
  ASSERT_TRUE(Open());
  ASSERT_EQ(Inconsistency(), "");
  Close();
  int killed = 0, completed = 0, wrong = 0;
  std::vector<std::string> problems;
  for (int run = 0; run < runs; ++run) {
    const int at = 1 + int(gen() % unsigned(writes + writes / 4));
    const unsigned seed = gen();
    const int first = 100 + run * kDocumentsPerRun;
    const recfile::testing::TStoppedRun r = recfile::testing::RunStoppedAt(at, false, [&](int done) {
      if (!Open()) return 2;
      std::mt19937 own(seed);
      if (!WriteDocuments(own, first)) return 3;
      recfile::testing::ReportReturned(done);
      Close();
      return 0;
    });
    ASSERT_TRUE(r.completed || r.killed) << "run " << run << ": exit status " << r.exitStatus;
    killed += r.killed;
    completed += r.completed;
    ASSERT_TRUE(Open()) << "run " << run;
    const std::string why = Inconsistency();
    if (!why.empty()) {
      ++wrong;
      problems.push_back("run " + std::to_string(run) + " (write " + std::to_string(at) + "): " + why);
    }
    EXPECT_TRUE(recfile::SaveUnitJournals(dir).empty()) << "run " << run;
    Close();
    if (problems.size() > 10) break;
  }
  std::printf("asset movement kills: %d killed, %d completed, %d wrong\n", killed, completed, wrong);
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(killed, 0);
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

}  // namespace
}  // namespace orb::assets::test
