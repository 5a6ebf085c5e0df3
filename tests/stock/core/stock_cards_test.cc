// What the stock cards browser shows of a card: the text of a movement line
// (issues negated, side costs in the value), and the card's movements in
// update order, with blank rows past the last one and without the lines
// that were never applied.
#include "stock/core/stock_cards.h"

#include "common/amount_pictures.h"
#include "common/date_text.h"
#include "stock_files_fixture.h"

namespace orb::stock::test {
namespace {

class StockCardsTest : public TStockFilesTest {
 protected:
  void SetUp() override {
    TStockFilesTest::SetUp();
    common::AmountPictureSettings.pocetMistMnozstvi = 3;
  }
  void TearDown() override {
    common::ResetAmountPictureSettings();
    TStockFilesTest::TearDown();
  }
  // A line of the card stored through the engine (its update order given).
  static void Store(int document, uint8_t type, double quantity, double price, double value, double side = 0) {
    TStockMovementLine l = Line(document, type, quantity, value);
    l.CENA = price;
    l.VEDLNAKL = side;
    NormalizeMovementLine(l);
    double q = 0;
    ASSERT_TRUE(StoreMovementLine(l, false, q)) << document;
  }
  // The quantity, price and value columns of a row (the row's last 33
  // characters, trimmed of the blanks in front of each).
  static std::vector<std::string> Figures(const std::string& row) {
    std::vector<std::string> figures;
    for (size_t at : {row.size() - 33, row.size() - 22, row.size() - 11}) {
      const std::string cell = row.substr(at, 11);
      figures.push_back(cell.substr(cell.find_first_not_of(' ')));
    }
    return figures;
  }
};

TEST_F(StockCardsTest, AMovementLineShowsItsOrderDocumentDateKindAndFigures) {
  TStockMovementLine l = Line(12, 1, 10, 100.00);
  l.PORADIAKT = 3;
  l.CENA = 10.00;
  l.VEDLNAKL = 5.00;
  const std::string row = StockCardMovementText(l);
  const std::string date = common::DateToText(common::ShortDatePicture(), l.DATPOHYB);
  // Order in 7, the document's first 6 characters, the date, the kind and
  // its name (the kinds list is not open: blanks).
  EXPECT_EQ(row.substr(0, 7 + 1 + 6 + 1 + date.size() + 1 + 2 + 1), "      3     12 " + date + " 10 ");
  EXPECT_EQ(row.size(), StockCardMovementHeading().size());
  EXPECT_EQ(row.substr(row.size() - 33 - 17, 17), std::string(17, ' '));

  struct TCase {
    const char* what;
    uint8_t type;
    double quantity, price, value, side;
    std::vector<std::string> figures;
  } cases[] = {
      {"an issue is negated", 2, 5, 10.00, 50.00, 0, {"-5.000", "10,00", "-50,00"}},
      {"a receipt adds its side costs", 1, 10, 10.00, 100.00, 5.00, {"10.000", "10,00", "105,00"}},
      {"a value change stays as stored", 3, 0, 0, 20.00, 0, {"0.000", "0,00", "20,00"}},
  };
  for (const TCase& c : cases) {
    TStockMovementLine m = Line(1, c.type, c.quantity, c.value);
    m.CENA = c.price;
    m.VEDLNAKL = c.side;
    EXPECT_EQ(Figures(StockCardMovementText(m)), c.figures) << c.what;
  }
}

TEST_F(StockCardsTest, TheCardsMovementsInUpdateOrderWithBlankRowsAfterThem) {
  AddCard();
  Store(1, 1, 10, 10.00, 100.00);
  Store(2, 1, 5, 13.40, 67.00, 3.00);
  Store(3, 2, 4, 11.33, 45.33);
  // A line never applied (update order 0) has no place among them.
  TStockMovementLine unapplied = Line(4, 1, 7, 70.00);
  ASSERT_TRUE(recfile::AddRecordWithKeys(Lines(), reinterpret_cast<uint8_t*>(&unapplied)));
  const TStockItem card = Card();
  ASSERT_EQ(card.POCETDOKL, 3);
  const std::vector<std::string> rows = StockCardMovementRows(card, 5);
  ASSERT_EQ(rows.size(), 5u);
  const char* const orders[] = {"      1      1 ", "      2      2 ", "      3      3 "};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rows[size_t(i)].substr(0, 15), orders[i]) << rows[size_t(i)];
  EXPECT_EQ(Figures(rows[1]), (std::vector<std::string>{"5.000", "13,40", "70,00"}));
  EXPECT_EQ(Figures(rows[2]).front(), "-4.000");
  EXPECT_EQ(rows[3], "");
  EXPECT_EQ(rows[4], "");
  TStockMovementLine line{};
  EXPECT_FALSE(ReadStockCardMovement(card, 0, line));
  EXPECT_FALSE(ReadStockCardMovement(card, 4, line));
  // The range of the card's movements on the line key holds just these.
  int within = 0;
  std::string key = StockCardMovementsLow(card);
  int32_t number = 0;
  for (bool found = recfile::SearchKeyAtLeast(Lines(), key, number, 2); found && key <= StockCardMovementsHigh(card);
       found = recfile::NextKeyEntry(Lines(), key, number, 2))
    ++within;
  recfile::ResetEngineStatus();
  EXPECT_EQ(within, 3);
}

}  // namespace
}  // namespace orb::stock::test
