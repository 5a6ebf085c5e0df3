// The computation of an order's realisation over the stock files: what each
// line proposes to deliver, the prices taken from a card, the delivered
// quantities written back, the values of a stock receipt with the
// distribution of their difference, and the receipt itself.
#include "stock/core/order_realisation.h"

#include "common/dates.h"
#include "common/periods.h"
#include "records/stock/stock_files.h"
#include "stock_files_fixture.h"
#include "trade/core/stock_services.h"

namespace orb::stock::test {
namespace {

using invoices::TDocumentLine;
using trade::TRealisationWork;
using trade::TTradeDocumentHeader;

// Index i of lines and of work.Lines stands for the same document line, so a test that changes one
// has to keep the other in step.
class OrderRealisationTest : public TStockFilesTest {
 protected:
  // The base class opens the stock files first; the working date set last is the one the delivered
  // quantities test expects back in DENXPORT.
  void SetUp() override {
    TStockFilesTest::SetUp();
    StoreStockServices();
    common::PeriodSettings.ucetniObdobi = "03-24";
    common::SetWorkingDate(common::DMYToDate(15, 3, 2024));
  }
  void TearDown() override { TStockFilesTest::TearDown(); }
  // The price of 20.0 matches no price on the test cards, so a line that kept its own price can be
  // told from one priced by the card.
  static TDocumentLine OrderLine(double ordered, double delivered = 0, double cancelled = 0, const char* item = "A1") {
    TDocumentLine l{};
    l.SKLAD = "1";
    l.SKLPOLOZ = item;
    l.CISLOPOL = "0";
    l.TEXRADKU = "Hrebiky";
    l.MATERIAL = 1;
    l.FAKTMNOZ = ordered;
    l.POZADMNO = delivered;
    l.STORNO_MNO = cancelled;
    l.JEDNCENA = 20.0;
    return l;
  }
  // The functions under test get lines.data() with no count, so the vector holds the full
  // kMaxDocumentLines, and the zeroed rest stands for unused lines.
  std::vector<TDocumentLine> lines = std::vector<TDocumentLine>(invoices::kMaxDocumentLines);
  TTradeDocumentHeader order{};
  TRealisationWork work;
};

TEST_F(OrderRealisationTest, WhatEachLineProposes) {
  AddCard(0, 0);
  // The limit follows the stock and not the proposal: stock 8 proposes 5 but allows 8. Stock 0
  // gives 0.001 and the switch off gives -1, so the two cases stay distinct from each other and
  // from a plain 0.
  struct TCase {
    const char* name;
    bool stockSwitch;
    double stock;
    double proposed, limit;
  };
  // 10 ordered, 4 delivered, 1 cancelled: 5 remain.
  const TCase cases[] = {
      {"switch on, stock 0: nothing, and only 0 may be typed", true, 0, 0, 0.001},
      {"switch on, stock 3: what the stock allows", true, 3, 3, 3},
      {"switch on, stock 8: the remaining", true, 8, 5, 8},
      {"switch off: the remaining whatever the stock", false, 0, 5, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The card is read again in each pass because the previous case left its own stock in the
    // file; the untouched copy goes to WriteStockItem as the old state of the record.
    TStockItem card = Card();
    const TStockItem before = card;
    card.AKTUMNOZS = c.stock;
    ASSERT_TRUE(WriteStockItem(before, card));
    // Built anew for each case, since the preparation overwrites FAKTMNOZ, the ordered quantity,
    // with the proposed delivery.
    lines[0] = OrderLine(10, 4, 1);
    work.Target = trade::rtDeliveryNote;
    trade::PrepareRealisationLines(order, lines.data(), work, c.stockSwitch);
    EXPECT_NEAR(double(lines[0].FAKTMNOZ), c.proposed, 1e-9);
    // Remaining is 10 - 4 - 1 = 5 in all four cases: the stock cuts the proposal but not this
    // figure. Delivered in the work line is 5 as well, not the 4 already stored in POZADMNO.
    EXPECT_NEAR(work.Lines[0].Remaining, 5, 1e-9);
    EXPECT_NEAR(work.Lines[0].Delivered, 5, 1e-9);
    EXPECT_NEAR(work.Lines[0].Stock, c.stock, 1e-9);
    EXPECT_NEAR(trade::RealisationDeliveryLimit(lines[0], work.Lines[0], work.Target, c.stockSwitch), c.limit, 1e-9);
  }
}

TEST_F(OrderRealisationTest, DeliveredQuantitiesGrowByTheDeliveryOnly) {
  lines[0] = OrderLine(10, 4, 1);
  lines[1] = OrderLine(3, 0, 0, "A2");
  // Every delivery 0: nothing to realise.
  lines[0].FAKTMNOZ = 0;
  // A residue of one millionth still counts as no delivery.
  lines[1].FAKTMNOZ = 0.000001;
  EXPECT_FALSE(trade::HasDelivery(lines.data()));
  // From here FAKTMNOZ carries this delivery, so the ordered quantity has to be kept in the work
  // line; the update adds the delivery to POZADMNO and puts Ordered back into FAKTMNOZ.
  work.Lines[0].Ordered = 10;
  work.Lines[1].Ordered = 3;
  lines[0].FAKTMNOZ = 2;  // this delivery
  lines[1].FAKTMNOZ = 3;
  // The first line stands at 4 + 2 delivered and 1 cancelled of 10 and stays open, the second is
  // whole with 3 of 3. The result of 1 agrees with the one open line, and DENXPORT stays 0
  // meanwhile.
  EXPECT_EQ(trade::UpdateDeliveredQuantities(order, lines.data(), work), 1);
  EXPECT_NEAR(double(lines[0].POZADMNO), 6, 1e-9);
  EXPECT_NEAR(double(lines[0].FAKTMNOZ), 10, 1e-9);
  EXPECT_NEAR(double(lines[1].POZADMNO), 3, 1e-9);
  EXPECT_EQ(int32_t{order.DENXPORT}, 0);
  // The rest: 6 delivered and 1 cancelled, 3 more make the line whole.
  lines[0].FAKTMNOZ = 3;
  // The previous call put the ordered 3 back here; left as it is, it would count as a second
  // delivery.
  lines[1].FAKTMNOZ = 0;
  // 6 + 3 delivered and 1 cancelled make 10, no line is open, and the order gets the working date
  // in DENXPORT.
  EXPECT_EQ(trade::UpdateDeliveredQuantities(order, lines.data(), work), 0);
  EXPECT_NEAR(double(lines[0].POZADMNO), 9, 1e-9);
  EXPECT_EQ(int32_t{order.DENXPORT}, common::DMYToDate(15, 3, 2024));
  // A line the receipt did not take keeps its delivered quantity.
  order.DENXPORT = 0;
  lines[0] = OrderLine(10, 0);
  lines[0].FAKTMNOZ = 4;
  lines[1] = OrderLine(3, 0, 0, "A2");
  lines[1].FAKTMNOZ = 3;
  const std::vector<bool> received = [] {
    std::vector<bool> r(invoices::kMaxDocumentLines, false);
    r[1] = true;
    return r;
  }();
  // With the vector given, the first line's delivery of 4 is ignored because its flag is false;
  // the calls above pass no vector and count both lines.
  trade::UpdateDeliveredQuantities(order, lines.data(), work, &received);
  EXPECT_NEAR(double(lines[0].POZADMNO), 0, 1e-9);
  EXPECT_NEAR(double(lines[1].POZADMNO), 3, 1e-9);
}

TEST_F(OrderRealisationTest, CurrentPricesFromTheCard) {
  TStockItem card{};
  card.SKLAD = "1";
  card.SKLPOL = "A1";
  card.AKTUCENA = 10.00;
  card.JEDNCENA = 12.50;    // 104
  card.ODBYTOVAPR = 25.0;   // 110
  card.KCPRIRAZKY = 0.40;   // 116
  card.UPRJEDCENA = 15.60;  // 122
  card.SAZBADPH = 21.0;
  card.MATSKUP = " 7";
  TDocumentLine l = OrderLine(5);
  // Preset to a value the card does not hold, so the check below shows that it was overwritten.
  l.UPRJCENA = 99.0;
  // With 2 the card's prices replace those of the line. AKTUCENA goes to NAKUPCEN, while the
  // line's JEDNCENA comes from the card's JEDNCENA.
  shell::InstallationRecord().InsTypCeny = 2;
  trade::SetLinePricesFromStock(order, l, card);
  EXPECT_NEAR(double(l.JEDNCENA), 12.50, 1e-9);
  EXPECT_NEAR(double(l.OPRIRAZKA), 25.0, 1e-9);
  EXPECT_NEAR(double(l.KCPRIRAZKY), 0.40, 1e-9);
  EXPECT_NEAR(double(l.UPRJCENA), 15.60, 1e-9);
  EXPECT_NEAR(double(l.NAKUPCEN), 10.00, 1e-9);
  EXPECT_NEAR(double(l.PROCDANE), 21.0, 1e-9);
  EXPECT_EQ(std::string(l.MATSKUP.view()), " 7");
  // A document of the second VAT type takes the item's second rate.
  card.SAZBA2DPH = 12.0;
  TTradeDocumentHeader second = order;
  second.TYP_DPH = 1;
  TDocumentLine other = OrderLine(5);
  trade::SetLinePricesFromStock(second, other, card);
  EXPECT_NEAR(double(other.PROCDANE), 12.0, 1e-9);
  // The same line priced again under the first header returns to 21: the rate depends on the
  // header of the call, not on what the line held before.
  trade::SetLinePricesFromStock(order, other, card);
  EXPECT_NEAR(double(other.PROCDANE), 21.0, 1e-9);
  // The order's own prices stay with InsTypCeny 1.
  TDocumentLine kept = OrderLine(5);
  // The purchase price in NAKUPCEN is still taken from the card in this mode.
  shell::InstallationRecord().InsTypCeny = 1;
  trade::SetLinePricesFromStock(order, kept, card);
  EXPECT_NEAR(double(kept.JEDNCENA), 20.0, 1e-9);
  EXPECT_NEAR(double(kept.NAKUPCEN), 10.00, 1e-9);
}

TEST_F(OrderRealisationTest, AReceiptDifferenceIsDistributedOverTheLines) {
  // Values 300 + 400 + 250 = 950 against a total of 1000 (Python's decimal
  // gives 315.79 / 105.26, 421.05 / 105.26, 263.16 / 52.63).
  const double quantities[] = {3, 4, 5}, prices[] = {100, 100, 50};
  for (int i = 0; i < 3; ++i) {
    lines[size_t(i)] = OrderLine(quantities[i], 0, 0, i == 0 ? "A1" : i == 1 ? "A2" : "A3");
    lines[size_t(i)].FAKTMNOZ = quantities[i];
    work.Lines[size_t(i)].UnitPrice = prices[i];
  }
  work.TotalValue = 1000.00;
  trade::RecomputeReceiptValues(lines.data(), work);
  EXPECT_NEAR(work.SumValues, 950.00, 1e-9);
  EXPECT_NEAR(work.Difference, 50.00, 1e-9);
  // Each line takes a share of the 50 by its value: 50 × 300 / 950 = 15.79, then 21.05 and 13.16,
  // which add up to exactly 50.00.
  trade::DistributeReceiptDifference(lines.data(), work);
  const double values[] = {315.79, 421.05, 263.16}, unit[] = {105.26, 105.26, 52.63};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(work.Lines[size_t(i)].Value, values[i], 1e-9) << i;
    // The unit price is the new value divided by the quantity and rounded, 315.79 / 3 = 105.26.
    // Multiplying back gives 315.78, so the value must not be recomputed from it.
    EXPECT_NEAR(work.Lines[size_t(i)].UnitPrice, unit[i], 1e-9) << i;
  }
  EXPECT_NEAR(work.SumValues, 1000.00, 1e-9);
  EXPECT_NEAR(work.Difference, 0.0, 1e-9);
}

TEST_F(OrderRealisationTest, TheStockReceiptOfTheDeliveries) {
  AddCard(10, 100.00);
  lines[0] = OrderLine(6);
  lines[0].FAKTMNOZ = 4;
  lines[0].CISRADKU = "        12 1";
  lines[1] = OrderLine(2, 0, 0, "ZZ");  // no card: not received
  lines[1].FAKTMNOZ = 2;
  // Price and value are both set by hand, 4 × 12.00 = 48.00, as RecomputeReceiptValues is not
  // called here.
  work.Lines[0].UnitPrice = 12.00;
  work.Lines[0].Value = 48.00;
  order.CISLOFA = "        12";
  std::vector<bool> received;
  // A line without a card does not fail the receipt: the call succeeds and reports the skipped
  // line in received, the kind of vector UpdateDeliveredQuantities accepts.
  ASSERT_TRUE(trade::CreateStockReceipt(order, lines.data(), work, {"7", "10", "2040"}, received));
  EXPECT_TRUE(received[0]);
  EXPECT_FALSE(received[1]);
  TStockMovementHeader h{};
  ASSERT_TRUE(FindMovementHeader("     7", h));
  EXPECT_EQ(int(h.POCETPOLOZ), 1);
  EXPECT_NEAR(double(h.SUMCENA), 48.00, 1e-9);
  EXPECT_EQ(int(h.TYPPOHYBU), 1);
  EXPECT_EQ(common::TrimText(h.DODAVKA.view()), "12");
  EXPECT_EQ(common::TrimText(h.FAKTURA.view()), "2040");
  // The card grows by the received line alone: 10 + 4 pieces and 100.00 + 48.00 in value.
  EXPECT_NEAR(double(Card().AKTUMNOZS), 14, 1e-9);
  EXPECT_NEAR(double(Card().AKTUHODNOT), 148.00, 1e-9);
}

}  // namespace
}  // namespace orb::stock::test
