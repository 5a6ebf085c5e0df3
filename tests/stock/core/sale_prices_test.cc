// The sale price model of a stock item and the two passes over the stock
// item file: values from the worked cases, checked against Python's
// decimal with ROUND_HALF_UP (125 x 1.21 = 151.25 -> 151.3; 110 x 120/100
// = 132.00; 121 / 1.21 = 100.00).
#include "stock/core/sale_prices.h"

#include <unistd.h>

#include <cerrno>

#include "platform/file_system.h"
#include "records/codelists/warehouses.h"
#include "stock/core/stock_card.h"
#include "stock/core/stock_list.h"
#include "stock_files_fixture.h"

namespace orb::stock::test {
namespace {

// Sets the four inputs of the price chain: basic price, percentage mark-up, fixed amount and VAT
// rate. All other fields stay zero.
TStockItem Item(double basic, double markUp, double amount, double vat) {
  TStockItem i{};
  i.JEDNCENA = basic;
  i.ODBYTOVAPR = markUp;
  i.KCPRIRAZKY = amount;
  i.SAZBADPH = vat;
  return i;
}

TEST(SalePrices, TheChainFromTheBasicPriceAndBackFromTheGrossPrice) {
  // 100 plus 20 % is 120, and the fixed 5 makes 125. With 21 % VAT that is 151.25, which rounds to
  // tenths as 151.3.
  TStockItem i = Item(100, 20, 5, 21);
  RecomputeSalePrices(i, 0);
  EXPECT_DOUBLE_EQ(double(i.UPRJEDCENA), 125.00);
  EXPECT_NEAR(double(i.CENA_S_DPH), 151.3, 1e-9);

  struct TCase {
    uint8_t setting;
    double markUp;
    double expectedMarkUp, expectedAmount, expectedBasic;
  };
  // The gross 121 gives 100 net, to be reached from a basic price of 80. Setting 0 puts the whole
  // difference into the percentage: 20 of 80 is 25 %. Setting 1 keeps the entered 10 %, which
  // gives 88, and puts the remaining 12 into the fixed amount.
  for (const TCase& c : {TCase{0, 0, 25, 0, 80}, TCase{1, 10, 10, 12, 80}}) {
    shell::ResetGlobalSettings();
    shell::GlobalSettings().TypVypocetCenyBezDph = c.setting;
    TStockItem g = Item(80, c.markUp, 0, 21);
    g.CENA_S_DPH = 121.0;
    ReversePriceFromGross(g);
    EXPECT_NEAR(double(g.ODBYTOVAPR), c.expectedMarkUp, 1e-9) << int(c.setting);
    EXPECT_NEAR(double(g.KCPRIRAZKY), c.expectedAmount, 1e-9) << int(c.setting);
    EXPECT_NEAR(double(g.UPRJEDCENA), 100.00, 1e-9) << int(c.setting);
    EXPECT_NEAR(double(g.JEDNCENA), c.expectedBasic, 1e-9);
    EXPECT_NEAR(double(g.CENA_S_DPH), 121.0, 1e-9) << "the entered price stays";
  }
  // The settings are global to the process, so they are put back before another test runs.
  shell::ResetGlobalSettings();
}

// The card's price fields run this model: the chain after
// a mark-up, the shown margins and level values, a level edited by its
// correction.
TEST(SalePrices, TheCardsPriceFieldsFollowTheModel) {
  shell::ResetGlobalSettings();
  TStockItem i = Item(100, 20, 5, 21);
  // The stock price is the base of the margins, while the sale price of 125 is the base of the
  // level corrections.
  i.AKTUCENA = 100.0;
  i.CENA[0] = 137.5;
  TStockCardValues v;
  StockCardSalePriceChain(i, v);
  EXPECT_DOUBLE_EQ(double(i.UPRJEDCENA), 125.00);
  EXPECT_NEAR(double(i.CENA_S_DPH), 151.3, 1e-9);
  EXPECT_NEAR(v.number[25], 25.0, 1e-9) << "the sale price's margin";
  EXPECT_NEAR(v.number[226], 25.0, 1e-9) << "its value";
  EXPECT_NEAR(v.number[158], 10.0, 1e-9) << "level 1: 137.50 is 10 % above 125";
  EXPECT_NEAR(v.number[178], 37.5, 1e-9) << "and 37.5 % above the stock price";
  // Slot 159 is the correction of level 2, whose price is CENA[1]: 125 less 4 % is 120. Against
  // the stock price of 100 this gives the 20 % margin in slot 179.
  v.number[159] = -4;  // level 2: 4 % below the sale price
  StockCardPriceLevelEdited(i, v, 159);
  EXPECT_NEAR(double(i.CENA[1]), 120.0, 1e-9);
  EXPECT_NEAR(v.number[179], 20.0, 1e-9);
}

TEST(SalePrices, LevelsFollowTheSalePriceUnlessForbidden) {
  shell::ResetGlobalSettings();
  TStockItem i = Item(100, 20, 0, 21);
  i.UPRJEDCENA = 120.0;
  i.CENA[0] = 110.0;
  i.CENA[1] = 0.0;
  // The second argument is the sale price before the change. Levels are scaled by new over old, so
  // 110 x 120/100 is 132, and a level of zero stays zero.
  RescalePriceLevels(i, 100.0);
  EXPECT_NEAR(double(i.CENA[0]), 132.00, 1e-9);
  EXPECT_EQ(double(i.CENA[1]), 0.0);
  i.ZAKAZPREPC = 1;
  // An old price of 60 would double the level to 264, so an unchanged 132 shows that the item's
  // flag stopped the rescale. The same value serves for the switch below.
  RescalePriceLevels(i, 60.0);
  EXPECT_NEAR(double(i.CENA[0]), 132.00, 1e-9) << "the item forbids the rescale";
  i.ZAKAZPREPC = 0;
  shell::GlobalSettings().Values["Zasoby_SkladoveKarty/Aktual10CenSklKarty"] = "0";
  RescalePriceLevels(i, 60.0);
  EXPECT_NEAR(double(i.CENA[0]), 132.00, 1e-9) << "the switch is off";
  shell::ResetGlobalSettings();

  // Levels from a correction and from a margin; zero bases give zero.
  TStockItem l{};
  l.UPRJEDCENA = 200.0;
  l.AKTUCENA = 160.0;
  TPriceLevelValues v;
  // The value arrays count levels from 1 and CENA from 0, so correction[3] belongs to CENA[2].
  v.correction[3] = 10;
  // Mode 1 starts from the correction: 200 plus 10 % is 220, which is 37.5 % above the stock price
  // of 160. The sale price's own margin is worked out as well: 40 on 160 is 25 %.
  ComputeLevelPrices(l, 1, 3, v);
  EXPECT_NEAR(double(l.CENA[2]), 220.0, 1e-6);
  EXPECT_NEAR(v.margin[3], 37.5, 1e-6);
  EXPECT_NEAR(v.saleMargin, 25.0, 1e-9);
  EXPECT_NEAR(v.saleMarginValue, 40.0, 1e-9);
  v.margin[4] = 50;
  // Mode 3 goes the other way, from the margin: 160 plus 50 % is 240, which is 20 % above the sale
  // price of 200.
  ComputeLevelPrices(l, 3, 4, v);
  EXPECT_NEAR(double(l.CENA[3]), 240.0, 1e-6);
  EXPECT_NEAR(v.correction[4], 20.0, 1e-6);
  l.AKTUCENA = 0.0;
  // Without a stock price there is no base for a margin, so the earlier 37.5 and 25 become 0
  // instead of a division by zero.
  ComputeLevelPrices(l, 2, 0, v);
  EXPECT_EQ(v.margin[3], 0.0);
  EXPECT_EQ(v.saleMargin, 0.0);
  EXPECT_EQ(LevelFieldKind(158), 1);
  EXPECT_EQ(LevelFieldKind(177), 2);
  EXPECT_EQ(LevelFieldKind(187), 3);
  // The number just past the last margin field belongs to no level and gives 0.
  EXPECT_EQ(LevelFieldKind(188), 0);
}

TEST(SalePrices, LevelPriceFreeQuantityAndQuantityToOrder) {
  TStockItem i{};
  i.UPRJEDCENA = 50.0;
  i.CENA[4] = 0.0;
  i.CENA[2] = 45.0;
  struct TCase {
    int level;
    double expected;
  };
  // Level 0 means the sale price itself. A level with no price, here 5, falls back to it, and so
  // do numbers outside the range, such as 11 and -1.
  for (const TCase& c : {TCase{0, 50}, {3, 45}, {5, 50}, {11, 50}, {-1, 50}})
    EXPECT_DOUBLE_EQ(StockItemSalePrice(i, c.level), c.expected) << c.level;
  i.AKTUMNOZS = 3.0;
  i.REZERVACE = 5.0;
  // 3 in stock less 5 reserved would be -2, but the free quantity does not go below zero.
  EXPECT_EQ(StockItemFreeQuantity(i), 0.0);
  i.REZERVACE = 1.0;
  EXPECT_DOUBLE_EQ(StockItemFreeQuantity(i), 2.0);
  i.MINIMUM = 10.0;
  i.OBJE_ODBER = 2.0;
  i.OBJE_DODAV = 4.0;
  // Minimum 10 plus 2 ordered by customers, less 3 in stock and 4 on order from suppliers, is 5.
  // The reservation of 1 does not enter into it.
  EXPECT_DOUBLE_EQ(StockItemOrderQuantity(i), 5.0);
  // With 20 already on the way the sum is negative, and the result is 0.
  i.OBJE_DODAV = 20.0;
  EXPECT_EQ(StockItemOrderQuantity(i), 0.0);
}

class StockPassesTest : public TStockFilesTest {
 protected:
  static void AddItem(const char* store, const char* item, const char* name, double basic, double stockPrice,
                      uint8_t station = 0) {
    TStockItem r{};
    r.SKLAD = store;
    r.SKLPOL = item;
    r.NAZEVPOL = Utf8ToKamenicky(name);
    r.JEDNCENA = basic;
    r.AKTUCENA = stockPrice;
    // The sale price starts equal to the basic price, so an item that a pass left alone is easy to
    // recognise.
    r.UPRJEDCENA = basic;
    r.STANICE = station;
    NormalizeStockItemRecord(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(Items(), reinterpret_cast<uint8_t*>(&r)));
  }
  // Builds the key with the same normalisation as AddItem. If the record is not found, the failure
  // is recorded and a record holding only the key comes back.
  static TStockItem Read(const char* store, const char* item) {
    TStockItem r{};
    r.SKLAD = store;
    r.SKLPOL = item;
    NormalizeStockItemRecord(r);
    EXPECT_TRUE(recfile::ReadRecordByMainKey(Items(), reinterpret_cast<uint8_t*>(&r))) << store << "/" << item;
    recfile::ResetEngineStatus();
    return r;
  }
};

TEST_F(StockPassesTest, RevaluationGivesEveryLiveItemTheNewMarkUp) {
  shell::InstallationRecord().AutUpravCeny = 1;
  AddItem("1", "10", "Šroub", 80, 70);
  AddItem("1", "11", "Matka", 0, 12.5);
  AddItem("2", "12", "Podložka", 10, 9);
  // A deleted slot in between is passed over.
  TStockItem gone = Read("2", "12");
  int32_t n = 0;
  // Deleting needs the record number as well as the record, and this read supplies both.
  ASSERT_TRUE(recfile::ReadRecordByMainKeyRef(Items(), reinterpret_cast<uint8_t*>(&gone), n));
  ASSERT_TRUE(recfile::DeleteRecordWithKeys(Items(), reinterpret_cast<uint8_t*>(&gone), n));
  AddItem("2", "13", "Hřebík", 4, 3);
  const TStockPassResult r = RevaluePrices(25.0);
  EXPECT_EQ(r.changed, 3);
  EXPECT_EQ(r.refused, 0);
  EXPECT_EQ(r.unreadable, 0);
  // The basic price of 80 is kept although the stock price is 70: 80 x 1.25 is 100.
  EXPECT_NEAR(double(Read("1", "10").UPRJEDCENA), 100.00, 1e-9);
  EXPECT_NEAR(double(Read("1", "11").JEDNCENA), 12.5, 1e-9) << "the basic price follows the stock price";
  EXPECT_NEAR(double(Read("1", "11").UPRJEDCENA), 15.63, 1e-9) << "15.625 rounded half up";
  EXPECT_NEAR(double(Read("2", "13").ODBYTOVAPR), 25.0, 1e-9);
  EXPECT_NEAR(double(Read("2", "13").UPRJEDCENA), 5.00, 1e-9);
}

// Reads of the stock item data file from a position on fail as a damaged
// disk does.
class TFailingReads : public platform::TFaultFileSystem {
 public:
  ssize_t PRead(int fd, void* buf, size_t n, off_t pos) override {
    // A failure is returned as a negative error number. With failFrom at -1 every read passes
    // through.
    if (failFrom >= 0 && pos >= failFrom && IsItemData(fd)) return -EIO;
    return TFaultFileSystem::PRead(fd, buf, n, pos);
  }
  off_t failFrom = -1;

 private:
  // A read carries only a descriptor, so the name is found through its link under /proc. Other
  // files, such as those without the .DAT ending, go on reading normally.
  static bool IsItemData(int fd) {
    char link[64], path[512];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    // readlink does not terminate the text, so the string is built from the returned length.
    const ssize_t k = readlink(link, path, sizeof path - 1);
    if (k <= 0) return false;
    const std::string p(path, size_t(k));
    return p.size() > 4 && p.compare(p.size() - 4, 4, ".DAT") == 0 && p.find("MAT") != std::string::npos;
  }
};

TEST_F(StockPassesTest, RevaluationSkipsRecordsThatCannotBeRead) {
  for (int k = 1; k <= 6; ++k) AddItem("1", std::to_string(10 + k).c_str(), "Položka", 10, 8);
  // The file read again from the disk: the first block (header and three
  // items) reads, the rest does not.
  CloseFiles();
  OpenFiles();
  TFailingReads fs;
  // The header takes the space of one record, so this offset is where the fourth item starts.
  fs.failFrom = 4 * kStockItemLength;
  TStockPassResult r;
  {
    // The faults end with this block, so the checks below can read all six items.
    platform::TFileSystemScope scope(fs);
    r = RevaluePrices(50.0);
  }
  recfile::ResetEngineStatus();
  EXPECT_EQ(r.changed, 3);
  EXPECT_EQ(r.unreadable, 3);
  EXPECT_EQ(r.refused, 0);
  EXPECT_NEAR(double(Read("1", "11").UPRJEDCENA), 15.00, 1e-9);
  EXPECT_NEAR(double(Read("1", "16").UPRJEDCENA), 10.00, 1e-9) << "an unreadable record is left as it was";
}

TEST_F(StockPassesTest, ARefusedWriteIsCountedAndTheRunGoesOn) {
  for (int k = 1; k <= 3; ++k) AddItem("1", std::to_string(10 + k).c_str(), "Položka", 10, 8);
  platform::TFaultFileSystem fs;
  // The first write fails, which hits item 11. The two items after it must still be repriced from
  // 10 to 15.
  fs.FailWrite(1, EIO);
  TStockPassResult r;
  {
    platform::TFileSystemScope scope(fs);
    r = RevaluePrices(50.0);
  }
  recfile::ResetEngineStatus();
  EXPECT_EQ(r.refused, 1);
  EXPECT_EQ(r.changed, 2);
  EXPECT_FALSE(warnings.empty()) << "the record layer reported the failed write";
  EXPECT_NEAR(double(Read("1", "11").UPRJEDCENA), 10.00, 1e-9) << "the refused item stays as it was";
  EXPECT_NEAR(double(Read("1", "13").UPRJEDCENA), 15.00, 1e-9);
}

TEST_F(StockPassesTest, BulkCopyTakesTheCentralCardsTradeData) {
  AddItem("1", "100", "Vrtačka", 1000, 800);
  AddItem("2", "100", "stará", 900, 700);
  AddItem("3", "100", "jiná", 950, 750);
  AddItem("2", "200", "Pilka", 300, 250);
  AddItem("3", "200", "Pilka B", 310, 250);
  // Station 7 differs from the default 0 of the other cards, so this card must stay untouched
  // although store 1 has the same item.
  AddItem("4", "100", "cizí stanice", 1, 1, 7);
  {
    TStockItem central = Read("1", "100");
    TStockItem old = central;
    central.CENA[0] = 1100.0;
    central.SAZBADPH = 21.0;
    // A quantity on the central card lets the test see that it is not copied along with the
    // prices.
    central.AKTUMNOZS = 5.0;
    int32_t number = 0;
    // The update needs the stored image and its record number, so the old card is read again by
    // its key.
    ASSERT_TRUE(recfile::ReadRecordByMainKeyRef(Items(), reinterpret_cast<uint8_t*>(&old), number));
    ASSERT_TRUE(
        recfile::UpdateRecord(Items(), reinterpret_cast<uint8_t*>(&old), reinterpret_cast<uint8_t*>(&central), number));
  }
  const TStockPassResult r =
      CopyTradeDataFromCentralCard([](std::string_view store) { return common::TrimText(store) == "1"; });
  // Only item 100 in stores 2 and 3 changes. Item 200 has no card in store 1, and the card in
  // store 4 belongs to another station.
  EXPECT_EQ(r.changed, 2);
  EXPECT_EQ(r.refused, 0);
  for (const char* store : {"2", "3"}) {
    const TStockItem c = Read(store, "100");
    EXPECT_EQ(KamenickyToUtf8(common::TrimText(c.NAZEVPOL.view())), "Vrtačka") << store;
    EXPECT_DOUBLE_EQ(double(c.JEDNCENA), 1000.0);
    EXPECT_DOUBLE_EQ(double(c.CENA[0]), 1100.0);
    EXPECT_DOUBLE_EQ(double(c.SAZBADPH), 21.0);
    EXPECT_EQ(double(c.AKTUMNOZS), 0.0) << "quantities stay";
    EXPECT_NE(double(c.AKTUCENA), 800.0) << "stock prices stay";
  }
  EXPECT_EQ(KamenickyToUtf8(common::TrimText(Read("3", "200").NAZEVPOL.view())), "Pilka B") << "no central card";
  EXPECT_DOUBLE_EQ(double(Read("4", "100").JEDNCENA), 1.0) << "another station's card";
}

}  // namespace
}  // namespace orb::stock::test
