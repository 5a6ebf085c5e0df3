// Re-pricing of the costing documents from the stock items and the price
// list, their lines and headers written back.
#include "trade/core/costing_revaluation.h"

#include <gtest/gtest.h>

#include <string>

#include "base/kamenicky.h"
#include "partners/core/price_list.h"
#include "recfile/record_ops.h"
#include "records/stock/item_numbers.h"
#include "records/stock/stock_item.h"
#include "trade/core/stock_services.h"
#include "trade_fixture.h"

namespace orb::trade::test {
namespace {

using invoices::TDocumentLine;

// Gives each test a costing file pair, a price list holding only item 7 at 40, and a stock holding
// only item 100 of store 1 at 10. Warnings are collected instead of shown.
class CostingRevaluationTest : public TTradeTest {
 protected:
  void SetUp() override {
    TTradeTest::SetUp();
    shell::InstallationRecord().InsVyrobKonst = 0;
    // Costings use the same header and line records as issued invoices, so the invoice routines
    // open their files and CurrentTradeFiles() then gives the costing pair.
    OpenIssuedInvoiceFiles(dir.path() + "/KALKUL_H", dir.path() + "/KALKUL_R");
    partners::OpenPriceListFile();
    partners::TPriceListRecord item{};
    item.CisCenik = "7";
    item.NazCenik = "Montaz";
    item.JednCena = 40.0;
    // The 5 and 3 differ from the 1.0 that Line() sets, so a test can tell that they were taken
    // over.
    item.OdbytovaPr = 5.0;
    item.KcPrirazky = 3.0;
    partners::NormalizePriceListRecord(item);
    ASSERT_TRUE(recfile::AddRecordWithKeys(partners::PriceList().File, reinterpret_cast<const uint8_t*>(&item)));
    // The stock holds item 100 of store 1 alone.
    OpenStockFiles();
    TStockItem plech{};
    plech.SKLAD = "    1";
    plech.SKLPOL = "100";
    plech.NAZEVPOL = "Plech";
    plech.AKTUCENA = 10.0;
    AddStockItem(plech);
    WarningHook.Set([this](std::string_view t) { warnings.emplace_back(t); });
  }
  void TearDown() override {
    partners::ClosePriceListFile();
    CloseStockFiles();
    // The hook's lambda holds a pointer to this fixture, so it must be gone before the fixture is.
    WarningHook.Reset();
    TTradeTest::TearDown();
  }
  // A costing with its lines; the answer is the header's record number.
  int32_t AddCosting(std::string_view number, double rate, std::initializer_list<TDocumentLine> lines) {
    TTradeDocumentHeader h{};
    h.CISLOFA = number;
    h.OBDOBI = "03-24";
    h.KURZ = rate;
    h.POCRADK = uint8_t(lines.size());
    NormalizeTradeDocumentHeader(h);
    int order = 0;
    for (TDocumentLine l : lines) {
      // The line key is built from the header's number after normalizing, so that lines and header
      // agree on its form.
      l.CISRADKU = TradeDocumentLineKey(h.CISLOFA.view(), ++order);
      l.FAKTMNOZ = 2.0;
      EXPECT_TRUE(recfile::AddRecordWithKeys(CurrentTradeFiles().Lines, reinterpret_cast<const uint8_t*>(&l)));
    }
    EXPECT_TRUE(recfile::AddRecordWithKeys(CurrentTradeFiles().Header, HeaderBytes(h)));
    // Records are numbered from 1 and the file size counts slot 0 too, so the record just appended
    // is size - 1: after the first costing the size is 2 and the record is 1.
    return recfile::FileSizeInRecords(CurrentTradeFiles().Header) - 1;
  }
  static TDocumentLine Line(std::string_view text, double price, std::string_view stockItem,
                            std::string_view priceItem) {
    TDocumentLine l{};
    l.TEXRADKU = text;
    // The three prices start out equal, so any one that a revaluation misses shows up.
    l.JEDNCENA = price;
    l.UPRJCENA = price;
    l.NAKUPCEN = price;
    l.OPRIRAZKA = 1.0;
    l.SKLAD = "    1";
    l.SKLPOLOZ = stockItem;
    l.MATERIAL = stockItem.empty() ? 0 : 1;
    // "0" stands for no price-list item.
    l.CISLOPOL = priceItem.empty() ? std::string_view("0") : priceItem;
    return l;
  }
  TDocumentLine Stored(std::string_view number, int order) {
    TDocumentLine l{};
    l.CISRADKU = TradeDocumentLineKey(number, order);
    EXPECT_TRUE(recfile::ReadRecordByMainKeyOrReport(CurrentTradeFiles().Lines, reinterpret_cast<uint8_t*>(&l)));
    return l;
  }
  std::vector<std::string> warnings;
};

TEST_F(CostingRevaluationTest, LinesTakeTheStockAndPriceListPricesInTheDocumentRate) {
  // One line for each case: stock item only, both items, neither, and a stock item that does not
  // exist.
  AddCosting("1", 25,
             {Line("a", 1, "100", ""), Line("b", 1, "100", "7"), Line("c", 6, "", ""), Line("d", 2, "999", "")});
  AddCosting("2", 0, {Line("e", 1, "100", "")});
  // Only the header of costing 3 is deleted; its line stays in the file and names a valid stock
  // item, so it would be re-priced if the header's slot were not skipped.
  const int32_t deleted = AddCosting("3", 0, {Line("f", 1, "100", "")});
  ASSERT_TRUE(recfile::DeleteRecordOnly(CurrentTradeFiles().Header, deleted));

  // Costings 1 and 2 are counted, the deleted one is not.
  EXPECT_EQ(RevalueCostings(CurrentTradeFiles().Header, CurrentTradeFiles().Lines), 2);

  const TDocumentLine a = Stored("1", 1);
  // Stock price 10 times the rate 25.
  for (const TReal48* p : {&a.NAKUPCEN, &a.JEDNCENA, &a.UPRJCENA}) EXPECT_DOUBLE_EQ(p->ToDouble(), 250);
  EXPECT_DOUBLE_EQ(a.OPRIRAZKA.ToDouble(), 0);
  EXPECT_EQ(common::TrimText(a.TEXRADKU.view()), "Plech");
  // Stock first, then the price list: the price-list values stay.
  const TDocumentLine b = Stored("1", 2);
  // Price-list price 40 times the rate 25. The 5 and 3 below are taken over without the rate.
  EXPECT_DOUBLE_EQ(b.NAKUPCEN.ToDouble(), 1000);
  EXPECT_DOUBLE_EQ(b.JEDNCENA.ToDouble(), 1000);
  EXPECT_DOUBLE_EQ(b.OPRIRAZKA.ToDouble(), 5);
  EXPECT_DOUBLE_EQ(b.KCPRIRAZKY.ToDouble(), 3);
  EXPECT_EQ(common::TrimText(b.TEXRADKU.view()), "Montaz");
  // Neither a stock item nor a price-list item: as it was.
  const TDocumentLine c = Stored("1", 3);
  // The rate is not applied to a kept price either, or 6 would have become 150.
  EXPECT_DOUBLE_EQ(c.JEDNCENA.ToDouble(), 6);
  EXPECT_EQ(common::TrimText(c.TEXRADKU.view()), "c");
  // A missing stock item is reported and the line left alone.
  const TDocumentLine d = Stored("1", 4);
  EXPECT_DOUBLE_EQ(d.JEDNCENA.ToDouble(), 2);
  // Exactly one warning: line c names no stock item, so nothing is reported for it.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Záznam nebyl nalezen !"_kam), std::string::npos);
  // Rate 0 keeps the stock price as it stands.
  const TDocumentLine e = Stored("2", 1);
  // Multiplying by the zero rate would have given 0.
  EXPECT_DOUBLE_EQ(e.UPRJCENA.ToDouble(), 10);
  // The deleted slot's line was never touched.
  EXPECT_DOUBLE_EQ(Stored("3", 1).JEDNCENA.ToDouble(), 1);
}

TEST_F(CostingRevaluationTest, NoMeansNothingChanges) {
  AddCosting("1", 25, {Line("a", 1, "100", "")});
  // The revaluation asks before it starts, and this is the reply it gets; with a yes the line
  // would go from 1 to 250 as in the test above.
  answer = false;
  EXPECT_EQ(RevalueCostings(CurrentTradeFiles().Header, CurrentTradeFiles().Lines), 0);
  EXPECT_DOUBLE_EQ(Stored("1", 1).JEDNCENA.ToDouble(), 1);
}

}  // namespace
}  // namespace orb::trade::test
