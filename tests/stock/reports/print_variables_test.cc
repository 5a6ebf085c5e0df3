// The print variables of the stock documents and cards over a unit's stock
// files: the computed values of a receipt with side costs and a sale price,
// the running sums, a price change without quantity, and the card form's
// movement-kind filter.
#include "stock/reports/print_variables.h"

#include "common/number_text.h"
#include "stock/core/stock_files_fixture.h"

namespace orb::stock::test {
namespace {

class PrintVariablesTest : public TStockFilesTest {
 protected:
  void SetUp() override {
    TStockFilesTest::SetUp();
    ResetStockPrintState();
  }
  // A document of one line of the card A1, stored through the engine.
  void Document(int number, std::string_view kind, uint8_t type, double quantity, double value, double side = 0,
                double sale = 0) {
    StoreOneLineDocument(number, kind, type, quantity, value, side, sale);
  }
  static std::string Value(std::string_view name, int32_t n, std::string_view picture = "#####.##") {
    std::string text;
    EXPECT_TRUE(ResolveStockDocumentVariable(name, n, picture, text)) << name;
    return common::TrimText(text);
  }
  static int32_t HeaderRecord(int number) {
    TStockMovementHeader h{};
    h.DOKLAD = std::to_string(number);
    NormalizeMovementHeader(h);
    int32_t n = 0;
    EXPECT_TRUE(recfile::ReadRecordByMainKeyRef(MovementHeaders().File, reinterpret_cast<uint8_t*>(&h), n));
    return n;
  }
};

TEST_F(PrintVariablesTest, AReceiptWithSideCostsAndASalePrice) {
  AddCard();
  Document(1, "10", 1, 5, 100.00, 10.00, 30.00);
  int32_t lines = 0;
  ASSERT_TRUE(ReadStockDocumentForPrint(HeaderRecord(1), lines));
  EXPECT_EQ(lines, 1);
  const struct {
    const char* name;
    const char* value;
  } cases[] = {{"@CENASVN", "22.00"}, {"@PRHODN", "150.00"}, {"@HMARZE", "40.00"}, {"@SUMHODN", "110.00"},
               {"@PRIJEM", "5.00"},   {"@VYDEJ", "0.00"},    {"@HODN", "100.00"},  {"@VEDLNAKL", "10.00"}};
  for (const auto& c : cases) EXPECT_EQ(Value(c.name, 1), c.value) << c.name;
  // The running sums grew once for each variable printed.
  EXPECT_EQ(Value("@PRHODX", 0), "150.00");
  EXPECT_EQ(Value("@HMARZX", 0), "40.00");
  EXPECT_EQ(Value("@SUMPRIJ", 0), "5.00");
  EXPECT_EQ(Value("@SUMVYD", 0), "0.00");
  // Before the next document they start again; an unknown name is left.
  EXPECT_EQ(Value("@HODN", -2), "100.00");
  EXPECT_EQ(Value("@PRHODX", 0), "0.00");
  std::string text;
  EXPECT_FALSE(ResolveStockDocumentVariable("@NEZNAMA", 0, "", text));
  EXPECT_TRUE(text.empty());
}

TEST_F(PrintVariablesTest, APriceChangeWithoutQuantityGivesZeroUnitFigures) {
  AddCard(10, 100);
  Document(1, "30", 3, 0, 20.00);
  int32_t lines = 0;
  ASSERT_TRUE(ReadStockDocumentForPrint(HeaderRecord(1), lines));
  for (const char* name : {"@CENASVN", "@HZMENY"}) EXPECT_EQ(Value(name, 1), "0.00") << name;
  for (const char* name : {"@PZMENY", "@PMARZE"}) EXPECT_EQ(Value(name, 1), "0,00%") << name;
  // A line of the document that is not there.
  std::string text;
  EXPECT_FALSE(ResolveStockDocumentVariable("@CENA", 2, "", text));
  EXPECT_TRUE(text.empty());
}

TEST_F(PrintVariablesTest, TheCardFormsKindFilterLeavesOtherLinesOut) {
  AddCard();
  Document(1, "10", 1, 10, 100.00);
  Document(2, "15", 1, 5, 50.00);
  Document(3, "20", 2, 4, 0);
  int32_t record = 0;
  TStockItem item = Card();
  ASSERT_TRUE(recfile::ReadRecordByMainKeyRef(Items(), reinterpret_cast<uint8_t*>(&item), record));
  int32_t lines = 0;
  ASSERT_TRUE(ReadStockCardForPrint(record, lines));
  EXPECT_EQ(lines, 3);
  std::string text;
  EXPECT_TRUE(
      ResolveStockCardVariable("\x01"
                               "DruhPohybu=10,20",
                               -1, "", text));
  // Declared once per print: a second declaration does not replace it.
  EXPECT_TRUE(
      ResolveStockCardVariable("\x01"
                               "DRUHPOHYBU=15",
                               -1, "", text));
  EXPECT_EQ(StockPrintState().KindFilter, "10,20");
  std::vector<std::string> printed;
  for (int32_t n = 1; n <= lines; ++n) {
    ASSERT_TRUE(ResolveStockCardVariable("@PRIJEM", n, "###.##", text)) << n;
    printed.push_back(text == "\x03" ? std::string("-") : common::TrimText(text));
  }
  EXPECT_EQ(printed, (std::vector<std::string>{"10.00", "-", "0.00"}));
  EXPECT_TRUE(ResolveStockCardVariable("@FDP", 0, "", text));
  EXPECT_EQ(text, "10,20");
  // The state after the card's third movement.
  EXPECT_TRUE(ResolveStockCardVariable("@STAV", 3, "###.##", text));
  EXPECT_EQ(common::TrimText(text), "11.00");
}

}  // namespace
}  // namespace orb::stock::test
