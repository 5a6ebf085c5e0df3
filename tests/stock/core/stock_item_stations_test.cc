// Two stations on one stock item file (two opens in one process conflict
// as two stations do): an item deleted or changed at one station while the
// other's list shows it; the other's edit is refused by the record layer
// and writes no ghost record.
#include "stock_files_fixture.h"

namespace orb::stock::test {
namespace {

class StockItemStationsTest : public TStockFilesTest {
 protected:
  uint8_t NetworkKind() const override { return recfile::nkDosRegions; }
  void TearDown() override {
    if (other != nullptr) {
      recfile::CloseRecordFile(other);
      recfile::DisposeRecordFile(other);
    }
    TStockFilesTest::TearDown();
  }
  recfile::PRecordFile other = nullptr;
};

TEST_F(StockItemStationsTest, AnEditOfAnItemChangedOrDeletedElsewhereIsRefused) {
  recfile::RetryAfterLockFailureHook.Set([](recfile::TRecordFile*) { return false; });
  struct TCase {
    const char* name;
    bool deleteIt;
    int32_t error;
    int32_t recordsAfter;
  };
  for (const TCase& c : {TCase{"deleted", true, recfile::kErrRecordDeleted, 0},
                         TCase{"changed", false, recfile::kErrRecordChanged, 1}}) {
    SCOPED_TRACE(c.name);
    AddCard(3, 30.0);
    // Station B: the list shows the card (its image as read).
    InitStockItemFile(other, shell::GetFileName(kStockItemFileCode));
    ASSERT_TRUE(recfile::OpenRecordFile(other));
    TStockItem shown = Card();
    int32_t number = 0;
    ASSERT_TRUE(recfile::ReadRecordByMainKeyRef(other, reinterpret_cast<uint8_t*>(&shown), number));
    // Station A deletes or changes it.
    TStockItem a = Card();
    int32_t n = 0;
    ASSERT_TRUE(recfile::ReadRecordByMainKeyRef(Items(), reinterpret_cast<uint8_t*>(&a), n));
    if (c.deleteIt) {
      ASSERT_TRUE(recfile::DeleteRecordWithKeys(Items(), reinterpret_cast<uint8_t*>(&a), n));
    } else {
      TStockItem changed = a;
      changed.NAZEVPOL = "Zmeneno na stanici A";
      ASSERT_TRUE(
          recfile::UpdateRecord(Items(), reinterpret_cast<uint8_t*>(&a), reinterpret_cast<uint8_t*>(&changed), n));
    }
    // Station B stores its edit as the card's form does.
    TStockItem edited = shown;
    edited.NAZEVPOL = "Oprava na stanici B";
    other->UpdateMode = 1;
    other->CurrentRecord = number;
    EXPECT_FALSE(
        recfile::StoreEditedRecord(other, reinterpret_cast<uint8_t*>(&shown), reinterpret_cast<uint8_t*>(&edited)));
    EXPECT_EQ(recfile::EngineStatus().error, c.error);
    recfile::ResetEngineStatus();
    EXPECT_EQ(recfile::UsedRecordCount(Items()), c.recordsAfter) << "no ghost record";
    if (!c.deleteIt) {
      EXPECT_EQ(common::TrimText(Card().NAZEVPOL.view()), "Zmeneno na stanici A");
    }
    recfile::CloseRecordFile(other);
    recfile::DisposeRecordFile(other);
    other = nullptr;
    // Clean for the next case.
    if (!c.deleteIt) {
      TStockItem left = Card();
      ASSERT_TRUE(recfile::ReadRecordByMainKeyRef(Items(), reinterpret_cast<uint8_t*>(&left), n));
      ASSERT_TRUE(recfile::DeleteRecordWithKeys(Items(), reinterpret_cast<uint8_t*>(&left), n));
    }
  }
}

}  // namespace
}  // namespace orb::stock::test
