// Movement documents applied to their asset cards: a receipt creating the
// card, the planned depreciation by the kind number, a fixture of three
// movements on one card whose middle one is deleted and the last applied
// again, the deletion of the creating receipt, splits and separations, the
// generated movement that changes nothing, and a stale image of the card
// refused after a document changed it.
#include "assets/core/asset_movements.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <vector>

#include "assets/core/asset_files.h"
#include "assets/core/asset_movement_kinds.h"
#include "assets/core/asset_state.h"
#include "asset_movement_helpers.h"
#include "assets_core_fixture.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "recfile/key_encoders.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"

namespace orb::assets::test {
namespace {

// Every test gets a fresh engine and its own opens of the card and movement tables, but the state
// behind AssetMovements() and AssetState() is global to the process. Whatever SetUp opens or
// hooks, TearDown must therefore undo before the next test starts.
class AssetMovementsTest : public AssetsCoreTest {
 protected:
  void SetUp() override {
    AssetsCoreTest::SetUp();
    StartRecordEngine();
    ResetAssetState();
    ReadAssetPeriodSettings();
    ReadAssetConfiguration();
    // Notes are kept under the trimmed inventory number, so the card "     100" is looked up as
    // notes["100"]. A second note for the same card replaces the first.
    AssetCardNoteHook.Set(
        [this](std::string_view inv, std::string_view note) { notes[common::TrimText(inv)] = std::string(note); });
    ASSERT_TRUE(OpenAssetState(0, true, 0));
    OpenAssetMovements();
    AddKind("1", mtReceipt);
    AddKind("20", mtChange);
    AddKind("30", mtSplit);
    AddKind("31", mtSeparation);
    AssetMovements().Quiet = true;
  }
  // Runs backwards through SetUp: the tables are closed while the engine still runs. The note hook
  // has to be reset because its lambda holds this fixture, which is destroyed after the test.
  void TearDown() override {
    CloseAssetMovements();
    CloseAssetState();
    ResetAssetState();
    AssetCardNoteHook.Reset();
    recfile::EngineDone();
    AssetsCoreTest::TearDown();
  }
  static void AddKind(std::string_view number, uint8_t type) { AddMovementKind(number, type); }
  // A new document of the kind whose after image is the card.
  static TAssetMovement Document(std::string_view kind, std::string_view number, const TAssetCard& after) {
    return MovementDocument(kind, number, after);
  }
  // The document saved as the entry saves it: applied, then stored.
  static TAssetMovement Save(TAssetMovement m) {
    // SaveMovementDocument takes no document; it works on the global Current. The record stored
    // and returned is read from there afterwards, so it carries what the application filled in,
    // such as the planned depreciation in the after image. The checks are EXPECT because a fatal
    // ASSERT needs a function returning void.
    AssetMovements().Current = m;
    EXPECT_TRUE(SaveMovementDocument(false));
    TAssetMovement& saved = AssetMovements().Current;
    EXPECT_TRUE(recfile::AddRecordWithKeys(AssetMovements().File, reinterpret_cast<const uint8_t*>(&saved)));
    return saved;
  }
  // The cleared card serves as both search key and result buffer; the key is the inventory number
  // right-aligned to 8 columns. A miss leaves its error in the engine status, so callers that
  // expect one call ResetEngineStatus afterwards.
  static bool ReadCard(std::string_view inventory, TAssetCard& card) {
    card = TAssetCard{};
    card.MAINVCIS = common::RightAlignNumber(inventory, 8);
    return recfile::ReadRecordByMainKey(AssetState().File, reinterpret_cast<uint8_t*>(&card));
  }
  // Same pattern as ReadCard with a 6-column number, but the status is reset here, so probing for
  // a deleted document leaves no error behind.
  static bool ReadMovement(std::string_view number, TAssetMovement& m) {
    m = TAssetMovement{};
    m.Number = common::RightAlignNumber(number, 6);
    const bool ok = recfile::ReadRecordByMainKey(AssetMovements().File, reinterpret_cast<uint8_t*>(&m));
    recfile::ResetEngineStatus();
    return ok;
  }
  // The accounting price (90000) and the tax price (120000) differ on purpose of the checks: a
  // result shows which of the two it was computed from. Over 24 months the tax price gives 5000 a
  // month.
  static TAssetCard Lathe() {
    TAssetCard c{};
    ClearAssetCard(c, true);
    c.MAINVCIS = "100";
    c.MANAZEV = "Soustruh";
    c.MASKP = "310000";
    c.MAUPORICEN = 90000.0;
    c.MADPORICEN = 120000.0;
    c.MACELKUCEN = 90000.0;
    c.MACELKDCEN = 120000.0;
    c.MATYPDANO = 3;  // special: the total price over the months
    c.MAPOCETODP = 24;
    NormalizeAssetCard(c);
    return c;
  }
  std::map<std::string, std::string> notes;
};

TEST_F(AssetMovementsTest, AReceiptCreatesItsCard) {
  Save(Document("1", "1", Lathe()));
  TAssetCard card;
  ASSERT_TRUE(ReadCard("100", card));
  EXPECT_EQ(int32_t(card.MAPOCETDOK), 1);
  EXPECT_EQ(int32_t(card.MAOBDOBIOD), 202403);
  EXPECT_EQ(int32_t(card.MAOBDOBIDO), kOpenEndPeriod);
  EXPECT_EQ(common::TrimText(card.MANAZEV.view()), "Soustruh");
  // PDP and PDOKL hold the kind and number of the card's last applied document, right-aligned to 2
  // and 6 columns.
  EXPECT_EQ(card.PDP.str(), " 1");
  EXPECT_EQ(card.PDOKL.str(), "     1");
  // Kind 01..09: the planned tax depreciation is the year's / 12 (120000 / 24 x 12 / 12).
  EXPECT_DOUBLE_EQ(card.MAPDODPIS.ToDouble(), 5000);
  // The stored movement must carry the computed plan as well: its after image is what the card
  // looks like once the document is applied, not just what was entered.
  TAssetMovement m;
  ASSERT_TRUE(ReadMovement("1", m));
  EXPECT_EQ(int32_t(m.Sequence), 1);
  EXPECT_EQ(int32_t(m.Previous), 0);
  EXPECT_DOUBLE_EQ(CardOfBlock(m.After).MAPDODPIS.ToDouble(), 5000);
}

TEST_F(AssetMovementsTest, PlannedTaxDepreciationByTheKindNumber) {
  // With April current, January to March are the months already taken and nine months, April to
  // December, remain. Kind 7 ignores them: 60000 / 12 = 5000. Kind 12 spreads the rest: (60000 -
  // 12000) / 9 = 5333.33.
  shell::Naming().UcetniObdobi = "04-24";
  TAssetCard card = Lathe();
  for (int month = 0; month < 3; ++month) card.MADOOPR[month] = 4000.0;
  struct TCase {
    const char* kind;
    double planned;
  };
  // The year's depreciation is 60000; months 1..3 took 12000.
  for (const TCase& c : {TCase{" 7", 5000.0}, TCase{"12", 48000.0 / 9}}) {
    // Fresh copies for each kind, because the application writes its result into the card and into
    // the after image of the movement.
    TAssetCard work = card, prev = card;
    TAssetMovement m{};
    ClearAssetMovement(m);
    m.Kind = c.kind;
    m.Type = mtChange;
    BlockOfCard(card, m.After);
    ASSERT_TRUE(ApplyMovementToCard(work, prev, m, 0));
    EXPECT_NEAR(work.MAPDODPIS.ToDouble(), c.planned, 1e-6) << c.kind;
    EXPECT_NEAR(CardOfBlock(m.After).MAPDODPIS.ToDouble(), c.planned, 1e-6) << c.kind;
  }
}

TEST_F(AssetMovementsTest, DeletingTheMiddleOfThreeMovementsAppliesTheLastAgain) {
  const TAssetMovement m1 = Save(Document("1", "1", Lathe()));
  TAssetCard afterFirst;
  ASSERT_TRUE(ReadCard("100", afterFirst));
  // Both later documents are built from this one image, whose document count is still 1. The card
  // nevertheless ends at 3, so the count does not come from the after image.
  TAssetCard change = afterFirst;
  change.MAROKVYR = "2020";
  Save(Document("20", "2", change));
  change.MANAZEV = "Frézka"_kam;
  Save(Document("20", "3", change));
  TAssetCard card;
  ASSERT_TRUE(ReadCard("100", card));
  EXPECT_EQ(int32_t(card.MAPOCETDOK), 3);

  TAssetMovement m2;
  ASSERT_TRUE(ReadMovement("2", m2));
  uint8_t refusal = 0;
  ASSERT_TRUE(DeleteMovementDocument(m2, refusal));
  EXPECT_EQ(refusal, mdNone);
  EXPECT_FALSE(ReadMovement("2", m2));
  ASSERT_TRUE(ReadCard("100", card));
  EXPECT_EQ(int32_t(card.MAPOCETDOK), 2);
  EXPECT_EQ(common::TrimText(card.MANAZEV.view()), "Frézka"_kam);
  EXPECT_EQ(card.PDOKL.str(), "     3");
  // Movement 3 is number 2 now, applied to the card as movement 1 left it.
  TAssetMovement m3;
  ASSERT_TRUE(ReadMovement("3", m3));
  EXPECT_EQ(int32_t(m3.Sequence), 2);
  EXPECT_EQ(int32_t(m3.Previous), 1);
  // The before image is a raw card block, so the card is converted first and then compared byte
  // for byte. Anything left over from the deleted movement 2 would show here.
  TCardBlock first;
  BlockOfCard(afterFirst, first);
  EXPECT_EQ(std::memcmp(m3.Before, first, kCardBlockLength), 0);
  // Key 4 lists the chain 1, 2.
  std::string key = "     100" + recfile::LongKey(2);
  int32_t number = 0;
  EXPECT_TRUE(recfile::FindKeyExact(AssetMovements().File, key, number, 4));

  // Editing the first document: the card is put back and movement 3 follows.
  TAssetMovement edited = m1;
  ASSERT_TRUE(ReadMovement("1", edited));
  TAssetCard renamed = CardOfBlock(edited.After);
  renamed.MAUMISTENI = "     7";
  BlockOfCard(renamed, edited.After);
  AssetMovements().Current = edited;
  // True marks the edit of a document already in the table, so no AddRecordWithKeys follows as it
  // does in Save. The count stays at 2 because an edit does not count the document again.
  ASSERT_TRUE(SaveMovementDocument(true));
  ASSERT_TRUE(ReadCard("100", card));
  EXPECT_EQ(int32_t(card.MAPOCETDOK), 2);
  ASSERT_TRUE(ReadMovement("3", m3));
  EXPECT_EQ(CardOfBlock(m3.Before).MAUMISTENI.str(), "     7");
}

TEST_F(AssetMovementsTest, TheFirstPeriodWithADocument) {
  // An empty movement table gives 0, which no real period does.
  EXPECT_EQ(FirstMovementPeriod(), 0);
  // The documents are stored directly, without being applied to a card. The later period gets the
  // lower number and goes in first, so neither record order nor number order would give the right
  // answer.
  TAssetMovement later = Document("1", "1", Lathe());
  later.Period = "05-24";
  ASSERT_TRUE(recfile::AddRecordWithKeys(AssetMovements().File, reinterpret_cast<const uint8_t*>(&later)));
  TAssetMovement earlier = Document("1", "2", Lathe());
  earlier.Period = "02-24";
  ASSERT_TRUE(recfile::AddRecordWithKeys(AssetMovements().File, reinterpret_cast<const uint8_t*>(&earlier)));
  EXPECT_EQ(FirstMovementPeriod(), common::PeriodNumber("02-24"));
  EXPECT_TRUE(AssetMovementsOpen());
}

TEST_F(AssetMovementsTest, AWorkArrayThatCannotBeCreatedEndsTheProgramWithRunTimeError8) {
  const TAssetMovement m1 = Save(Document("1", "1", Lathe()));
  TAssetCard card;
  ASSERT_TRUE(ReadCard("100", card));
  // The second document gives the first one a successor on the same card, so replacing the first
  // has a movement to carry along.
  Save(Document("20", "2", card));
  // A folder of the work array's name stands in the temporary folder.
  fs::create_directories(platform::NativeFileName(shell::GetTempFolder() + "VARRAY.TMP"));
  TAssetMovement first = m1;
  ASSERT_TRUE(ReadMovement("1", first));
  AssetMovements().Current = first;
  // The end of the program in a process of its own.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The halt is turned into the exit code, and 0 stands for a replacement that returned normally,
  // so 8 can't be confused with success. _exit keeps the child from running the parent's test
  // teardown and from flushing its copied output buffers.
  if (child == 0) {
    try {
      ReplaceMovement(AssetMovements().Current);
    } catch (const ProgramHalt& h) {
      _exit(h.code);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 8);
}

TEST_F(AssetMovementsTest, DeletingTheCreatingReceiptDeletesTheCard) {
  Save(Document("1", "1", Lathe()));
  TAssetMovement m;
  ASSERT_TRUE(ReadMovement("1", m));
  uint8_t refusal = 0;
  ASSERT_TRUE(DeleteMovementDocument(m, refusal));
  TAssetCard card;
  EXPECT_FALSE(ReadCard("100", card));
  recfile::ResetEngineStatus();
  // A document of an earlier period or one taken over by a closing is refused below the expert level.
  Save(Document("1", "2", Lathe()));
  ASSERT_TRUE(ReadMovement("2", m));
  // Only the copy in memory is altered: the refusal is decided from the record passed in. The
  // current period is 03-24, so 02-24 counts as earlier.
  m.Period = "02-24";
  EXPECT_FALSE(DeleteMovementDocument(m, refusal));
  EXPECT_EQ(refusal, mdEarlierPeriod);
  // The period is put back first, so the second refusal can only come from the closing date, for
  // which any nonzero value such as 1 is enough.
  m.Period = "03-24";
  m.ClosingDate = 1;
  EXPECT_FALSE(DeleteMovementDocument(m, refusal));
  EXPECT_EQ(refusal, mdClosed);
}

TEST_F(AssetMovementsTest, ASplitIntoCardsOneAndThreeAddsUp) {
  TAssetCard lathe = Lathe();
  // Month values chosen for a one-third share: 1001 and 2000 don't divide evenly and need
  // rounding, while 3333 gives exactly 1111.
  const double months[3] = {1001, 2000, 3333};
  for (int i = 0; i < 3; ++i) lathe.MADOOPR[i] = months[i];
  Save(Document("1", "1", lathe));
  TAssetCard card;
  ASSERT_TRUE(ReadCard("100", card));
  for (int i = 0; i < 3; ++i) card.MADOOPR[i] = months[i];
  // The months are written straight into the stored card so that the split finds them there.
  // UpdateRecord needs the image as last read to compare with the record, hence the second read,
  // which also leaves CurrentRecord on this card.
  TAssetCard asRead;
  ReadCard("100", asRead);
  ASSERT_TRUE(recfile::UpdateRecord(AssetState().File, reinterpret_cast<uint8_t*>(&asRead),
                                    reinterpret_cast<uint8_t*>(&card), AssetState().File->CurrentRecord));
  TAssetMovement split = Document("30", "2", card);
  // The middle slot stays empty, so the parts need not be adjacent and card 102 must not appear.
  // The prices 30000 and 60000 make up the whole accounting price of 90000, shares of 1/3 and 2/3.
  split.SplitInventory[0] = "     101";
  split.SplitInventory[2] = "     103";
  split.SplitPrice[0] = 30000.0;
  split.SplitPrice[2] = 60000.0;
  split.SplitDocument[0] = "    11";
  split.SplitDocument[2] = "    13";
  Save(split);
  ASSERT_TRUE(ReadCard("100", card));
  // The split card is retired, not deleted: it stays readable, flagged, with its validity ending
  // in the period of the split.
  EXPECT_EQ(card.MAZRUSEN, 1);
  EXPECT_EQ(card.R, 1);
  EXPECT_EQ(int32_t(card.MAOBDOBIDO), 202403);
  EXPECT_NE(notes["100"].find("rozdělena dokladem číslo :      2"_kam), std::string::npos) << notes["100"];
  TAssetCard one, three, two;
  ASSERT_TRUE(ReadCard("101", one));
  ASSERT_TRUE(ReadCard("103", three));
  EXPECT_FALSE(ReadCard("102", two));
  recfile::ResetEngineStatus();
  EXPECT_DOUBLE_EQ(one.MAUPORICEN.ToDouble(), 30000);
  EXPECT_DOUBLE_EQ(three.MAUPORICEN.ToDouble(), 60000);
  EXPECT_DOUBLE_EQ(one.MADPORICEN.ToDouble() + three.MADPORICEN.ToDouble(), 120000);
  // Card 1 takes its share rounded (1001 / 3 -> 334), card 3 the rest.
  EXPECT_DOUBLE_EQ(one.MADOOPR[0].ToDouble(), 334);
  EXPECT_DOUBLE_EQ(three.MADOOPR[0].ToDouble(), 667);
  // Because the last part takes the remainder instead of being rounded itself, each month adds up
  // exactly, with nothing lost or gained.
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(one.MADOOPR[i].ToDouble() + three.MADOOPR[i].ToDouble(), months[i]);
  EXPECT_EQ(int32_t(one.MAPOCETDOK), 1);
  EXPECT_EQ(int32_t(one.MAOBDOBIOD), 202403);
  EXPECT_EQ(one.R, 0);
  EXPECT_NE(notes["101"].find("z karty inv.číslo :      100"_kam), std::string::npos) << notes["101"];
  // Each part gets a generated document under the number given in its slot, here 13 from the
  // third. It is the first in the new card's own chain.
  TAssetMovement g;
  ASSERT_TRUE(ReadMovement("13", g));
  EXPECT_EQ(g.Kind.str(), "98");
  EXPECT_EQ(g.Type, mtGenerated);
  EXPECT_EQ(int32_t(g.Sequence), 1);
  EXPECT_EQ(CardOfBlock(g.After).MAINVCIS.str(), "     103");
}

TEST_F(AssetMovementsTest, WhatChangesNothing) {
  // A split and a separation of a card without an accounting price.
  TAssetCard lathe = Lathe();
  lathe.MAUPORICEN = 0.0;
  Save(Document("1", "1", lathe));
  // Shares are taken from the accounting price, so with a price of 0 there is nothing to divide.
  // Saving still succeeds and the document is stored, but card 100 stays in use and card 101 is
  // not created.
  for (const char* kind : {"30", "31"}) {
    TAssetCard card;
    ASSERT_TRUE(ReadCard("100", card));
    TAssetMovement m = Document(kind, kind, card);
    m.SplitInventory[0] = "     101";
    m.SplitPrice[0] = 10.0;
    m.SplitDocument[0] = "    11";
    Save(m);
    ASSERT_TRUE(ReadCard("100", card));
    EXPECT_EQ(card.MAZRUSEN, 0) << kind;
    EXPECT_EQ(int32_t(card.MAOBDOBIDO), kOpenEndPeriod) << kind;
    TAssetCard other;
    EXPECT_FALSE(ReadCard("101", other)) << kind;
    recfile::ResetEngineStatus();
  }
  EXPECT_TRUE(notes.empty());
  // A generated movement leaves card and movement as they are.
  TAssetCard card;
  ASSERT_TRUE(ReadCard("100", card));
  TAssetCard work = card, prev = card;
  TAssetMovement g{};
  ClearAssetMovement(g);
  g.Type = mtGenerated;
  const TAssetMovement before = g;
  EXPECT_TRUE(ApplyMovementToCard(work, prev, g, 0));
  EXPECT_EQ(std::memcmp(&work, &card, sizeof card), 0);
  EXPECT_EQ(std::memcmp(&g, &before, sizeof g), 0);
}

TEST_F(AssetMovementsTest, AStaleImageOfTheCardIsRefusedAfterADocumentChangedIt) {
  Save(Document("1", "1", Lathe()));
  // The card as a browser holds it.
  TAssetCard held;
  ASSERT_TRUE(ReadCard("100", held));
  // Taken right after the read, since later engine calls may move CurrentRecord away from this
  // card.
  const int32_t number = AssetState().File->CurrentRecord;
  // A document changes the card meanwhile.
  TAssetCard change = held;
  change.MAROKVYR = "2021";
  Save(Document("20", "2", change));
  // The rewrite from the stale image gets the changed-record answer.
  TAssetCard edited = held;
  edited.MAVYRCISLO = "X-1";
  // The held image still has one document and the old year of manufacture, while the record now
  // has two and 2021. The mismatch stops the write, which would otherwise have put the old values
  // back.
  EXPECT_FALSE(recfile::UpdateRecord(AssetState().File, reinterpret_cast<uint8_t*>(&held),
                                     reinterpret_cast<uint8_t*>(&edited), number));
  EXPECT_EQ(recfile::EngineStatus().error, recfile::kErrRecordChanged);
  recfile::ResetEngineStatus();
  TAssetCard stored;
  ASSERT_TRUE(ReadCard("100", stored));
  EXPECT_EQ(stored.MAROKVYR.str(), "2021");
  EXPECT_EQ(int32_t(stored.MAPOCETDOK), 2);
  EXPECT_EQ(common::TrimText(stored.MAVYRCISLO.view()), "");
}

// A document of an earlier period or with a closing date: refused below the
// level Expert with the reason, deleted by an Expert.
TEST_F(AssetMovementsTest, OnlyAnExpertDeletesADocumentOfAnEarlierPeriodOrAClosedOne) {
  struct Case {
    const char* what;
    uint8_t level;
    bool closed;
    uint8_t refusal;
  };
  const Case cases[] = {
      {"a beginner, earlier period", 0, false, mdEarlierPeriod},
      {"a dealer, a closed document", 2, true, mdClosed},
      {"an expert, earlier period", 3, false, mdNone},
      {"an expert, a closed document", 3, true, mdNone},
  };
  int number = 0;
  for (const Case& c : cases) {
    // Every document must be entered in 03-24, and the previous round may have moved the period on
    // to 04-24.
    shell::Naming().UcetniObdobi = "03-24";
    TAssetCard card = Lathe();
    // Each case has its own card and document, as refused documents stay in the table: case one
    // uses card 200 with document 1, case two card 201 with document 2.
    card.MAINVCIS = common::RightAlignNumber(std::to_string(200 + number), 8);
    TAssetMovement m = Save(Document("1", std::to_string(++number), card));
    if (c.closed) {
      // The closing date goes into the stored record as well as into m, so the document passed for
      // deletion matches the table. The record is read by key 1 first to get its number and the
      // image UpdateRecord compares.
      TAssetMovement closed = m;
      closed.ClosingDate = common::DMYToDate(31, 3, 2024);
      int32_t record = 0;
      TAssetMovement found = m;
      ASSERT_TRUE(recfile::ReadRecordByKeyRef(AssetMovements().File, reinterpret_cast<uint8_t*>(&found), 1, record));
      ASSERT_TRUE(recfile::UpdateRecord(AssetMovements().File, reinterpret_cast<const uint8_t*>(&found),
                                        reinterpret_cast<const uint8_t*>(&closed), record));
      m = closed;
    } else {
      // The document keeps 03-24; moving the current period forward is what makes it an earlier
      // one.
      shell::Naming().UcetniObdobi = "04-24";
    }
    shell::InstallationRecord().UserLevel = c.level;
    // Starts at a value that is not an expected reason, so a successful deletion has to set mdNone
    // itself.
    uint8_t refusal = 0xFF;
    EXPECT_EQ(DeleteMovementDocument(m, refusal), c.refusal == mdNone) << c.what;
    EXPECT_EQ(refusal, c.refusal) << c.what;
    TAssetMovement probe;
    // A refusal must leave the document in the table, and a deletion must remove it.
    EXPECT_EQ(ReadMovement(m.Number.str(), probe), c.refusal != mdNone) << c.what;
  }
  // The user level is global to the process, so it is put back for the tests that follow.
  shell::InstallationRecord().UserLevel = 0;
}

}  // namespace
}  // namespace orb::assets::test
