// The stock services of the trade documents over the stock files of a
// unit: a movement document of an invoice stored, found again by the
// invoice's keys, its line changed and taken back.
#include "stock/core/movement_services.h"

#include <tuple>

#include "common/number_text.h"
#include "recfile/record_ops.h"
#include "records/stock/stock_files.h"
#include "stock_files_fixture.h"

namespace orb::stock::test {
namespace {

class MovementServicesTest : public TStockFilesTest {
 protected:
  void SetUp() override {
    TStockFilesTest::SetUp();
    StoreStockServices();
  }
  void TearDown() override { TStockFilesTest::TearDown(); }
};

TEST_F(MovementServicesTest, AnInvoicesMovementDocumentThroughTheServices) {
  AddCard(10, 100.00);
  EXPECT_TRUE(StockFilesOpen());
  TStockMovementHeader h{};
  h.DOKLAD = "41";
  h.FAKTURA = "2040";
  h.TYP_EXTDOK = 1;
  h.TYPPOHYBU = 2;
  h.POCETPOLOZ = 1;
  NormalizeMovementHeader(h);
  ASSERT_TRUE(AddMovementHeader(h));
  TStockMovementHeader found{};
  ASSERT_TRUE(FindMovementHeaderOfDocument(h.FAKTURA.view(), 1, found));
  EXPECT_EQ(found.DOKLAD.str(), "    41");
  EXPECT_FALSE(FindMovementHeaderOfDocument(h.FAKTURA.view(), 2, found));
  EXPECT_TRUE(FindMovementHeader("    41", found));

  TStockMovementLine l = Line(41, 2, 4, 0);
  l.TYP_EXTDOK = 1;
  l.RAD_EXTDOK = "      2040 1";
  NormalizeMovementLine(l);
  double balance = 0;
  ASSERT_TRUE(CanApplyDocumentMovement(balance, l));
  EXPECT_FALSE(MovementLineKeysCollide(l));
  ASSERT_TRUE(StoreMovementLine(l, false, balance));
  EXPECT_EQ(int32_t{l.PORADIAKT}, 1);
  EXPECT_NEAR(double(l.HODNOTA), 40.00, 1e-6);
  EXPECT_TRUE(MovementLineKeysCollide(l));
  TStockMovementLine stored{};
  ASSERT_TRUE(FindMovementLineOfDocumentLine(1, "      2040 1", stored));
  EXPECT_EQ(stored.CISVETY.str(), l.CISVETY.str());
  TStockItem item{};
  item.SKLAD = "1";
  item.SKLPOL = "A1";
  NormalizeStockItemRecord(item);
  ASSERT_TRUE(ReadStockItem(item));
  EXPECT_NEAR(double(item.AKTUMNOZS), 6, 1e-9);

  // An issue above the stock is refused by the dry run with the balance.
  TStockMovementLine tooMuch = stored;
  tooMuch.MNOZS = 12.0;
  EXPECT_FALSE(CanApplyDocumentMovement(balance, tooMuch));
  EXPECT_NEAR(balance, -2, 1e-9);
  // The line taken back: the card as it was.
  ASSERT_TRUE(CanReverseDocumentMovement(balance, stored));
  ASSERT_TRUE(DeleteDocumentMovement(balance, stored));
  ASSERT_TRUE(ReadStockItem(item));
  EXPECT_NEAR(double(item.AKTUMNOZS), 10, 1e-9);
  EXPECT_EQ(int32_t{item.POCETDOKL}, 0);
  EXPECT_FALSE(FindMovementLineOfDocumentLine(1, "      2040 1", stored));
  ASSERT_TRUE(DeleteMovementHeader(h));
  EXPECT_FALSE(FindMovementHeader("    41", found));

  CloseFiles();
  EXPECT_FALSE(StockFilesOpen());
  OpenFiles();
}

// A bar code finds its card in the store asked, or in any store when none
// is given; an in-store weight code finds the card of its item part.
TEST_F(MovementServicesTest, ABarcodeFindsItsCardInTheStoreOrInAnyStore) {
  for (const auto& [store, item, code] :
       {std::tuple{"1", "A1", "8590000000017"}, std::tuple{"2", "B2", "2800001000004"}}) {
    TStockItem r{};
    r.SKLAD = store;
    r.SKLPOL = item;
    r.EAN13 = code;
    NormalizeStockItemRecord(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(Items(), reinterpret_cast<uint8_t*>(&r)));
  }
  TStockItem found{};
  ASSERT_TRUE(FindStockItemByBarcode("8590000000017", "1", found));
  EXPECT_EQ(found.SKLPOL.str(), NormalizeStockItemNumber("A1"));
  EXPECT_FALSE(FindStockItemByBarcode("8590000000017", "2", found));
  ASSERT_TRUE(FindStockItemByBarcode("2800001001505", "    0", found));
  EXPECT_EQ(found.SKLPOL.str(), NormalizeStockItemNumber("B2"));
  EXPECT_EQ(common::TrimText(found.SKLAD.view()), "2");
  EXPECT_FALSE(FindStockItemByBarcode("8590000000024", "", found));
}

}  // namespace
}  // namespace orb::stock::test
