// Movement lines stored through the store service, then changed and
// removed with the later updates of their card replayed, on the stock
// files of a unit.
#include "stock/core/movement_replay.h"

#include <cstring>

#include "stock_files_fixture.h"

namespace orb::stock::test {
namespace {

// Checks that a card and its movement lines stay one consistent chain on disk. Store puts lines in
// through StoreMovementLine, History and Card read the result back, and the tests then change or
// delete a line by its record number. Each line keeps its update order and the card state it
// found, so a change to an early line has to run through all later lines of that card. The Can
// functions try the same replay without writing, and report the quantity that decided the answer.
// Expected figures follow from one small sequence of receipts and issues.
class MovementReplayTest : public TStockFilesTest {
 protected:
  // Works on a copy, because storing fills the update order, the old state and the value into the
  // line it is given.
  void Store(const TStockMovementLine& line) {
    TStockMovementLine l = line;
    double quantity = 0;
    ASSERT_TRUE(StoreMovementLine(l, false, quantity)) << l.CISVETY.str();
  }
  // Receipt 10 at 100.00, receipt 5 at 67.00, issue 4 (and issue 11).
  void StoreCard(bool withLastIssue) {
    // The stock goes 10, 15, 11 and, with the last issue, 0. That issue uses up everything, so
    // taking any earlier quantity away makes it fall short.
    AddCard();
    Store(Line(1, 1, 10, 100.00));
    Store(Line(2, 1, 5, 67.00));
    Store(Line(3, 2, 4, 0));
    if (withLastIssue) Store(Line(4, 2, 11, 0));
  }
  // Returns the whole file as raw bytes, or an empty string when it cannot be opened.
  static std::string FileBytes(const std::string& path) {
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      char b[4096];
      size_t n;
      while ((n = std::fread(b, 1, sizeof b, f)) > 0) bytes.append(b, n);
      std::fclose(f);
    }
    return bytes;
  }
};

TEST_F(MovementReplayTest, StoredLinesCarryTheCardsHistory) {
  StoreCard(true);
  const TStockItem card = Card();
  EXPECT_NEAR(double(card.AKTUMNOZS), 0, 1e-6);
  EXPECT_NEAR(double(card.AKTUHODNOT), 0, 1e-6);
  EXPECT_NEAR(double(card.AKTUCENA), 11.13, 1e-6);
  EXPECT_EQ(int32_t{card.POCETDOKL}, 4);
  const auto history = History();
  ASSERT_EQ(history.size(), 4u);
  // The first issue is worth 4 x 11.13 = 44.52 and the last takes the remaining 122.48. Together
  // that is the 167.00 received, so the card ends at a value of 0.
  const double values[4] = {100.00, 67.00, 44.52, 122.48};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(int32_t{history[size_t(i)].second.PORADIAKT}, i + 1);
    EXPECT_EQ(int32_t{history[size_t(i)].second.OLDPORADIA}, i);
    EXPECT_NEAR(double(history[size_t(i)].second.HODNOTA), values[i], 1e-9) << i;
  }
}

TEST_F(MovementReplayTest, ARemovalThatWouldLeaveALaterIssueShortIsRefusedAndNothingIsWritten) {
  StoreCard(true);
  // The files are closed before their bytes are read, so that the comparison is made on what has
  // reached the disk.
  CloseFiles();
  const std::string lines = FileBytes(shell::GetFileName(kMovementLineFileCode) + ".DAT");
  const std::string items = FileBytes(shell::GetFileName(kStockItemFileCode) + ".DAT");
  OpenFiles();
  const auto history = History();
  double quantity = 0;
  // Without the first receipt the replay runs 5, then 5 - 4 = 1, then 1 - 11 = -10. The line being
  // removed is not itself the problem; the later issue is.
  EXPECT_FALSE(CanRemoveMovementLine(history[0].second, Items(), Lines(), quantity));
  EXPECT_NEAR(quantity, -10.0, 1e-9);
  // The last update can always be taken back; a line never applied cannot.
  EXPECT_TRUE(CanRemoveMovementLine(history[3].second, Items(), Lines(), quantity));
  TStockMovementLine never = Line(9, 2, 1, 0);
  EXPECT_FALSE(CanRemoveMovementLine(never, Items(), Lines(), quantity));
  // Raising the first issue so far that the last one finds too little.
  TStockMovementLine raised = history[2].second;
  // With 6 issued instead of 4, the last issue finds 15 - 6 = 9 and would leave 9 - 11 = -2.
  raised.MNOZS = 6.0;
  EXPECT_FALSE(CanApplyMovementLine(raised, Items(), Lines(), quantity));
  EXPECT_NEAR(quantity, -2.0, 1e-9);
  CloseFiles();
  EXPECT_EQ(FileBytes(shell::GetFileName(kMovementLineFileCode) + ".DAT"), lines);
  EXPECT_EQ(FileBytes(shell::GetFileName(kStockItemFileCode) + ".DAT"), items);
  OpenFiles();
}

TEST_F(MovementReplayTest, RemovingTheFirstOfThreeUpdatesRenumbersTheOthers) {
  StoreCard(false);
  auto history = History();
  double quantity = 0;
  ASSERT_TRUE(CanRemoveMovementLine(history[0].second, Items(), Lines(), quantity));
  // History gives each line with its record number. The delete needs both: the line for its place
  // in the card's chain, the number for the record to remove.
  ASSERT_TRUE(DeleteMovementOfDocumentLine(history[0].second, history[0].first, Items(), Lines(), quantity));
  // The history is read again, since the replay has rewritten the remaining lines on disk and the
  // copies held here are out of date.
  history = History();
  ASSERT_EQ(history.size(), 2u);
  const TStockMovementLine& receipt = history[0].second;
  const TStockMovementLine& issue = history[1].second;
  // The key is the document number right aligned in six places and the line number in two.
  // Renumbering the updates leaves it alone: only PORADIAKT moves from 2 to 1.
  EXPECT_EQ(receipt.CISVETY.str(), "     2 1");
  EXPECT_EQ(int32_t{receipt.PORADIAKT}, 1);
  EXPECT_EQ(int32_t{receipt.OLDPORADIA}, 0);
  EXPECT_NEAR(double(receipt.OLDMNOZS), 0, 1e-6);
  EXPECT_EQ(int32_t{issue.PORADIAKT}, 2);
  EXPECT_EQ(int32_t{issue.OLDPORADIA}, 1);
  // The issue now finds only the second receipt, 5 for 67.00, so its price becomes 67.00 / 5 =
  // 13.40 in place of 11.13. One piece worth 67.00 - 53.60 = 13.40 remains on the card.
  EXPECT_NEAR(double(issue.OLDMNOZS), 5, 1e-6);
  EXPECT_NEAR(double(issue.OLDHODNOTA), 67.00, 1e-6);
  EXPECT_NEAR(double(issue.OLDCENA), 13.40, 1e-6);
  EXPECT_NEAR(double(issue.HODNOTA), 53.60, 1e-6);  // 4 x 13.40
  const TStockItem card = Card();
  EXPECT_EQ(int32_t{card.POCETDOKL}, 2);
  EXPECT_NEAR(double(card.AKTUMNOZS), 1, 1e-6);
  EXPECT_NEAR(double(card.AKTUHODNOT), 13.40, 1e-6);
}

TEST_F(MovementReplayTest, ChangingTheLastUpdateRewritesOnlyThatLineAndTheItem) {
  StoreCard(false);
  const auto before = History();
  TStockMovementLine changed = before[2].second;
  changed.MNOZS = 3.0;
  double quantity = 0;
  ASSERT_TRUE(CanApplyMovementLine(changed, Items(), Lines(), quantity));
  // Takes both the line as stored and the line as wanted, so that the old effect can be taken off
  // the card before the new one is applied.
  ASSERT_TRUE(ChangeMovementLine(before[2].second, changed, before[2].first, Items(), Lines(), quantity));
  const auto after = History();
  ASSERT_EQ(after.size(), 3u);
  // Lines applied before the changed one must stay identical to the byte, because their old state
  // does not depend on it.
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(std::memcmp(&after[size_t(i)].second, &before[size_t(i)].second, sizeof(TStockMovementLine)), 0) << i;
  // A change keeps the line's place: its order stays 3 and the card still counts three updates,
  // not four.
  EXPECT_EQ(int32_t{after[2].second.PORADIAKT}, 3);
  EXPECT_NEAR(double(after[2].second.HODNOTA), 33.39, 1e-6);  // 3 x 11.13
  const TStockItem card = Card();
  EXPECT_NEAR(double(card.AKTUMNOZS), 12, 1e-6);
  // 167.00 - 33.39 = 133.61, for the 12 pieces left after issuing 3 of 15.
  EXPECT_NEAR(double(card.AKTUHODNOT), 133.61, 1e-6);
  EXPECT_EQ(int32_t{card.POCETDOKL}, 3);
}

TEST_F(MovementReplayTest, ChangingAnEarlyLineReplaysTheLaterOnes) {
  StoreCard(false);
  const auto before = History();
  TStockMovementLine changed = before[0].second;
  changed.HODNOTA = 133.00;  // 10 at 133.00 instead of 100.00
  double quantity = 0;
  // Only the first line is passed in. The other two are found and recalculated by the replay.
  ASSERT_TRUE(ChangeMovementLine(before[0].second, changed, before[0].first, Items(), Lines(), quantity));
  const auto after = History();
  ASSERT_EQ(after.size(), 3u);
  EXPECT_NEAR(double(after[1].second.OLDHODNOTA), 133.00, 1e-6);
  EXPECT_NEAR(double(after[2].second.OLDCENA), 13.33, 1e-6);  // 200.00 / 15
  // 4 x 13.33 = 53.32, so the card is left with 200.00 - 53.32 = 146.68.
  EXPECT_NEAR(double(after[2].second.HODNOTA), 53.32, 1e-6);
  EXPECT_EQ(int32_t{after[2].second.PORADIAKT}, 3);
  EXPECT_NEAR(double(Card().AKTUHODNOT), 146.68, 1e-6);
}

TEST_F(MovementReplayTest, AStoreWhoseLineCannotBeAddedLeavesTheItemAsItWas) {
  AddCard(10, 100.00);
  Store(Line(1, 2, 2, 0));
  const TStockItem before = Card();
  // A second line under the same line key (key 1 is unique).
  TStockMovementLine twin = Line(1, 2, 3, 0);
  // The card holds 8 pieces, so an issue of 3 is fine for the engine. Only adding the record
  // fails, at a point where a changed item must not be left behind.
  double quantity = 0;
  EXPECT_FALSE(StoreMovementLine(twin, false, quantity));
  // Clears the error left by the failed add, so that the reads that follow start from a good
  // status.
  recfile::ResetEngineStatus();
  const TStockItem after = Card();
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
  EXPECT_EQ(History().size(), 1u);
  // A refused issue writes nothing either.
  TStockMovementLine tooMuch = Line(2, 2, 9, 0);
  EXPECT_FALSE(StoreMovementLine(tooMuch, false, quantity));
  // 8 - 9 = -1. The negative quantity marks a refusal for lack of stock, unlike the failed add
  // above.
  EXPECT_NEAR(quantity, -1.0, 1e-9);
  const TStockItem still = Card();
  EXPECT_EQ(std::memcmp(&before, &still, sizeof before), 0);
}

TEST_F(MovementReplayTest, DeletingTheLinesOfADocument) {
  AddCard();
  Store(Line(1, 1, 10, 100.00));
  TStockMovementHeader h{};
  // The number has to be aligned in six places as in the line keys, since the document's lines are
  // looked up by it.
  h.DOKLAD = common::RightAlignNumber("1", 6);
  h.POCETPOLOZ = 1;
  double quantity = 0;
  EXPECT_TRUE(CanRemoveMovementDocument(h, Items(), Lines(), quantity));
  EXPECT_TRUE(DeleteMovementDocumentLines(h, Items(), Lines(), quantity));
  EXPECT_TRUE(History().empty());
  EXPECT_NEAR(double(Card().AKTUMNOZS), 0, 1e-6);
  EXPECT_EQ(int32_t{Card().POCETDOKL}, 0);
  // None of its lines exists any more.
  EXPECT_FALSE(DeleteMovementDocumentLines(h, Items(), Lines(), quantity));
}

TEST_F(MovementReplayTest, DeletingALineInTheTransferStackChangesNoItem) {
  AddCard(10, 100.00);
  recfile::PRecordFile headers = nullptr, lines = nullptr;
  OpenTransferDocumentFiles(headers, lines);
  EXPECT_NE(lines->Name.find("SK$POR24"), std::string::npos) << lines->Name;
  EXPECT_NE(headers->Name.find("SK$POH24"), std::string::npos) << headers->Name;
  TStockMovementLine l = Line(1, 2, 4, 0);
  l.PORADIAKT = 1;  // as the other computer applied it
  // The record is added directly and not through StoreMovementLine, so the local card never sees
  // this movement although the line says it was applied.
  ASSERT_TRUE(recfile::AddRecordWithKeys(lines, reinterpret_cast<uint8_t*>(&l)));
  int32_t n = 0;
  ASSERT_TRUE(recfile::FindKeyExact(lines, l.CISVETY.view(), n, 1));
  const TStockItem before = Card();
  double quantity = 0;
  // The last argument, true, limits the delete to the line record. The card is compared byte for
  // byte below to prove that nothing was reversed on it.
  EXPECT_TRUE(DeleteMovementOfDocumentLine(l, n, Items(), lines, quantity, true));
  EXPECT_FALSE(recfile::FindKeyExact(lines, l.CISVETY.view(), n, 1));
  // The search above is meant to fail, and its error is cleared before the card is read.
  recfile::ResetEngineStatus();
  const TStockItem after = Card();
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
  // Closing also sets both of the caller's pointers to null, which the two checks after it rely
  // on.
  CloseTransferDocumentFiles(headers, lines);
  EXPECT_EQ(lines, nullptr);
  EXPECT_EQ(headers, nullptr);
}

}  // namespace
}  // namespace orb::stock::test
