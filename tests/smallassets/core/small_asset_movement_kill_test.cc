// A writer of small-asset movement documents stopped by a kill at a random
// write of its saves: at the next open every card is the replay of its
// stored documents (its quantity and total price the sum of its receipts
// less its issues, its document counter the orders its documents took, each
// once), and no document points at a card that is not stored. The writer
// saves as the entry does (SaveSmallAssetMovementDocument), so the cards,
// the document and their indexes are kept or rolled back together.
//
// The suite runs a short seeded series; ORB_SMALL_ASSET_KILL_RUNS sets the
// number of kills for a long run.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "recfile/save_unit.h"
#include "recfile/stop_file_system.h"
#include "smallassets_core_fixture.h"

namespace orb::smallassets::test {
namespace {

constexpr int kCards = 4;  // inventory numbers 20 .. 23
constexpr int kDocumentsPerRun = 3;

class SmallAssetMovementKillTest : public SmallAssetDocumentsTest {
 protected:
  void SetUp() override {
    SmallAssetDocumentsTest::SetUp();
    recfile::ResetSaveUnits();
    // A table whose index a kill left unfinished (outside a save: at its
    // open or close) is rebuilt at the next open, as the user is offered.
    QuestionHook.Set([](std::string_view) { return true; });
    recfile::RebuildRecordFileHook.Set([](recfile::TRecordFile* t) {
      recfile::RebuildRecordFile(t);
      return recfile::EngineStatus().ok;
    });
    AddKind("1", smReceipt);
    AddKind("2", smIssue);
    AddRule("1", " 0", "99", 1);
    AddRule("2", " 0", "99", 1);
    CloseDocumentTables();
  }
  void TearDown() override {
    recfile::ResetSaveUnits();
    recfile::ResetRebuildHooks();
    SmallAssetDocumentsTest::TearDown();
  }
  static bool Open() {
    if (!OpenSmallAssetCards(true, false, false)) return false;
    OpenSmallAssetMovementKinds();
    OpenSmallAssetMovements();
    OpenSmallAssetPostingRules();
    return SmallAssetMovements().IsOpen();
  }
  static std::string Inventory(int card) { return std::to_string(20 + card); }
  static bool CardStored(int which, TSmallAssetCard& c) {
    c = TSmallAssetCard{};
    c.DMINVCIS = common::RightAlignNumberOrZero(Inventory(which), 8);
    const bool found = recfile::ReadRecordByMainKey(SmallAssetCards().File, reinterpret_cast<uint8_t*>(&c));
    recfile::ResetEngineStatus();
    return found;
  }

  // One writer run: receipts of a new card or of one stored, issues of one
  // piece of a card that holds more. False when a save failed.
  static bool WriteDocuments(std::mt19937& gen) {
    for (int i = 0; i < kDocumentsPerRun; ++i) {
      const int which = int(gen() % kCards);
      const double quantity = double(1 + gen() % 3);
      TSmallAssetCard c;
      const bool stored = CardStored(which, c);
      SmallAssetMovementWork().CorrectionMode = false;
      if (!stored) {
        NewDocument("1", Inventory(which), quantity, 100);
      } else {
        const bool issue = double(c.DMMNOZSTVI) >= 2 && gen() % 2 == 0;
        TSmallAssetMovement& m = DocumentFromCard(issue ? "2" : "1", Inventory(which));
        m.DMMNOZSTVI = issue ? 1.0 : quantity;
        m.DMCELKCENA = 100.0 * double(m.DMMNOZSTVI);
        if (issue) m.DMDVYRAZEN = common::WorkingDate();
      }
      SmallAssetMovements().Saved = TSmallAssetMovement{};
      SmallAssetMovements().File->CurrentRecord = 0;
      int field = 0;
      std::string message;
      if (!SaveSmallAssetMovementDocument(field, message)) return false;
    }
    return true;
  }

  // The books checked as they are after an open: an empty text when every
  // card is the replay of its documents.
  static std::string Inconsistency() {
    struct TReplay {
      double quantity = 0, total = 0;
      std::multiset<int32_t> orders;
    };
    std::map<int32_t, TReplay> replay;  // by the card's internal number
    recfile::TRecordFile* file = SmallAssetMovements().File;
    std::string key;
    int32_t number = 0;
    int32_t documents = 0;
    for (bool found = recfile::SearchKeyAtLeast(file, key, number, 1); found;
         found = recfile::NextKeyEntry(file, key, number, 1)) {
      TSmallAssetMovement m{};
      if (!recfile::ReadRecordAt(file, reinterpret_cast<uint8_t*>(&m), number)) return "a document unreadable";
      ++documents;
      const int32_t target = m.TargetCard, source = m.SourceCard, order = m.DMPORADIAK;
      TReplay& r = replay[target];
      const double sign = m.POTYPPOHYB == smIssue ? -1.0 : 1.0;
      r.quantity += sign * double(m.DMMNOZSTVI);
      r.total += sign * double(m.DMCELKCENA);
      r.orders.insert(order);
      if (source != 0) {
        if (source != target) return "a document of another source card";
        r.orders.insert(order - 1);
      }
    }
    recfile::ResetEngineStatus();
    if (documents != recfile::UsedRecordCount(file))
      return std::to_string(recfile::UsedRecordCount(file)) + " documents stored, " + std::to_string(documents) +
             " in key 1";
    size_t cards = 0;
    for (int which = 0; which < kCards; ++which) {
      TSmallAssetCard c;
      if (!CardStored(which, c)) continue;
      ++cards;
      const std::string name = "card " + Inventory(which);
      const auto it = replay.find(int32_t(c.DMINTCIS));
      if (it == replay.end()) return name + " without documents";
      const TReplay& r = it->second;
      std::multiset<int32_t> want;
      const int32_t count = c.DMPOCETDOK;
      for (int32_t o = 1; o <= count; ++o) want.insert(o);
      if (r.orders != want)
        return name + ": " + std::to_string(r.orders.size()) + " orders taken, the counter " +
               std::to_string(int32_t(c.DMPOCETDOK));
      if (r.quantity != double(c.DMMNOZSTVI) || r.total != double(c.DMCELKCENA))
        return name + ": quantity " + std::to_string(double(c.DMMNOZSTVI)) + ", " + std::to_string(r.quantity) +
               " by its documents";
    }
    if (replay.size() != cards) return "documents of a card not stored";
    return {};
  }
};

TEST_F(SmallAssetMovementKillTest, AWriterKilledAtARandomWriteLeavesEveryCardTheReplayOfItsDocuments) {
  const char* env = std::getenv("ORB_SMALL_ASSET_KILL_RUNS");
  const int runs = env != nullptr ? std::atoi(env) : 30;
  std::mt19937 gen(20261229u);
  int writes = 0;
  {
    platform::TFaultFileSystem counting;
    platform::SetFileSystem(&counting);
    ASSERT_TRUE(Open());
    std::mt19937 first(1);
    ASSERT_TRUE(WriteDocuments(first));
    CloseDocumentTables();
    writes = counting.Writes();
    platform::SetFileSystem(nullptr);
  }
  ASSERT_GT(writes, 0);
  ASSERT_TRUE(Open());
  ASSERT_EQ(Inconsistency(), "");
  CloseDocumentTables();
  int killed = 0, completed = 0, wrong = 0;
  std::vector<std::string> problems;
  for (int run = 0; run < runs; ++run) {
    const int at = 1 + int(gen() % unsigned(writes + writes / 4));
    const unsigned seed = gen();
    const recfile::testing::TStoppedRun r = recfile::testing::RunStoppedAt(at, false, [&](int done) {
      if (!Open()) return 2;
      std::mt19937 own(seed);
      if (!WriteDocuments(own)) return 3;
      recfile::testing::ReportReturned(done);
      CloseDocumentTables();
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
    CloseDocumentTables();
    if (problems.size() > 10) break;
  }
  std::printf("small asset movement kills: %d killed, %d completed, %d wrong\n", killed, completed, wrong);
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(killed, 0);
  for (const std::string& p : problems) ADD_FAILURE() << p;
  ASSERT_TRUE(Open());  // the fixture closes the tables it opened
}

}  // namespace
}  // namespace orb::smallassets::test
