// The movement engine on one card: receipts and issues valued by the three
// methods (the expected rows come from Python's decimal with ROUND_HALF_UP),
// the saved states and update orders in the lines, and the refusals.
#include "stock/core/movement_engine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/shell/install_record.h"

namespace orb::stock::test {
namespace {

// Runs UpdateStockItem on a card and a line held in memory, so no stock file is involved. Settings
// picks the valuation method and Line builds the input. The engine then changes the card, writes
// its old state and the update order into the line, and hands the resulting quantity back through
// a reference. Because each row of the main test starts from the card the previous row left, the
// rows only make sense in their order. The later tests cover refusals, warnings caught through
// WarningHook, and the small helper functions.
TEngineSettings Settings(uint8_t method) {
  TEngineSettings s;
  s.Method = method;
  s.QuantityDecimals = 3;
  s.PriceAfterEveryMovement = true;
  return s;
}

// Type 1 is a receipt and type 2 an issue. An issue is given the value 0 because the engine works
// out its price and value itself and writes them into the line.
TStockMovementLine Line(uint8_t type, double quantity, double value) {
  TStockMovementLine l{};
  l.TYPPOHYBU = type;
  l.MNOZS = quantity;
  l.HODNOTA = value;
  l.DATPOHYB = 1000;
  return l;
}

double D(const TReal48& r) { return double(r); }

struct TRow {
  uint8_t type;
  double quantity, value;
  // expected: line price and value, card quantity, value and price
  double cena, hodnota, cardQuantity, cardValue, cardPrice;
};

TEST(MovementEngine, OneCardByTheThreeValuationMethods) {
  // Receipt 10 at 100.00, receipt 5 at 67.00, issue 4, issue 11 (the whole
  // stock), PocetMistMnozstvi 3, the price recomputed after every movement.
  const std::vector<TRow> method0 = {{1, 10, 100.00, 0, 100.00, 10, 100.00, 10.00},
                                     {1, 5, 67.00, 0, 67.00, 15, 167.00, 11.13},
                                     {2, 4, 0, 11.13, 44.52, 11, 122.48, 11.13},
                                     {2, 11, 0, 11.13, 122.48, 0, 0.00, 11.13}};
  // The issue of the whole stock takes all the value that is left, not quantity times price: 11 x
  // 11.13 would be 122.43 and would leave some hellers on an empty card. The price stays 11.13
  // when the quantity reaches 0.
  const std::vector<TRow> proportional = {{1, 10, 100.00, 0, 100.00, 10, 100.00, 10.00},
                                          {1, 5, 67.00, 0, 67.00, 15, 167.00, 11.13},
                                          {2, 4, 0, 11.13, 44.53, 11, 122.47, 11.13},
                                          {2, 11, 0, 11.13, 122.47, 0, 0.00, 11.13}};
  // Methods 1 and 2 share one table, since they give the same figures for this sequence.
  for (uint8_t method : {0, 1, 2}) {
    const auto& rows = method == 0 ? method0 : proportional;
    TStockItem item{};
    int order = 0;
    for (const TRow& r : rows) {
      ++order;
      TStockMovementLine line = Line(r.type, r.quantity, r.value);
      const TStockItem before = item;
      // No row expects -1, so a quantity the engine failed to set would show.
      double quantity = -1;
      // Stops the test at the first refusal, because the following rows build on this card.
      ASSERT_TRUE(UpdateStockItem(item, line, quantity, Settings(method))) << int(method) << " row " << order;
      EXPECT_NEAR(D(line.CENA), r.cena, 1e-9) << int(method) << " row " << order;
      EXPECT_NEAR(D(line.HODNOTA), r.hodnota, 1e-9) << int(method) << " row " << order;
      EXPECT_NEAR(D(item.AKTUMNOZS), r.cardQuantity, 1e-9) << int(method) << " row " << order;
      EXPECT_NEAR(D(item.AKTUHODNOT), r.cardValue, 1e-9) << int(method) << " row " << order;
      EXPECT_NEAR(D(item.AKTUCENA), r.cardPrice, 1e-9) << int(method) << " row " << order;
      EXPECT_NEAR(quantity, r.cardQuantity, 1e-9);
      // The line keeps the card's state before it and its update order.
      EXPECT_EQ(int32_t{line.PORADIAKT}, order);
      EXPECT_EQ(int32_t{line.OLDPORADIA}, order - 1);
      // The old state is compared exactly, without a tolerance, since it has to be a plain copy of
      // the card's fields and not a recalculation.
      EXPECT_EQ(D(line.OLDMNOZS), D(before.AKTUMNOZS));
      EXPECT_EQ(D(line.OLDHODNOTA), D(before.AKTUHODNOT));
      EXPECT_EQ(D(line.OLDCENA), D(before.AKTUCENA));
      EXPECT_EQ(int32_t{item.POCETDOKL}, order);
      // Taking the last update back gives the card as it was.
      TStockItem undone = item;
      // Works on a copy, so the undo is tried after every row while the card itself goes on to the
      // next one.
      CopyLineValuesToStockItem(undone, line);
      EXPECT_EQ(D(undone.AKTUMNOZS), D(before.AKTUMNOZS));
      EXPECT_EQ(D(undone.AKTUHODNOT), D(before.AKTUHODNOT));
      EXPECT_EQ(int32_t{undone.POCETDOKL}, int32_t{before.POCETDOKL});
    }
    // These two totals only grow: 10 + 5 received and 4 + 11 issued, although the stock itself is
    // back at 0.
    EXPECT_EQ(D(item.AKTUMNOZSP), 15);
    EXPECT_EQ(D(item.AKTUMNOZSV), 15);
  }
}

TEST(MovementEngine, RefusalsLeaveBothImagesAsTheyWere) {
  // Builds a fresh card for each case, 10 pieces for 100.00 after three updates, so that no case
  // sees what another one did.
  const auto card = [] {
    TStockItem i{};
    i.AKTUMNOZS = 10;
    i.AKTUHODNOT = 100.0;
    i.AKTUCENA = 10.0;
    i.POCETDOKL = 3;
    return i;
  };
  // The quantity is reported for refused lines too: 10 - 12 = -2 for an issue above the stock. A
  // refusal need not make it negative. The receipt of 5 at -150.00 gives 15 pieces but the value
  // 100.00 - 150.00 = -50.00, and it is the value that refuses it. At -50.00 the value stays at
  // 50.00 and the line passes. An issue of 0 passes under method 0 only.
  struct TCase {
    const char* what;
    uint8_t method;
    TStockMovementLine line;
    bool accepted;
    double quantity;  // the engine's quantity
  } cases[] = {
      {"issue above stock, method 0", 0, Line(2, 12, 0), false, -2},
      {"issue above stock, method 1", 1, Line(2, 12, 0), false, -2},
      {"issue above stock, method 2", 2, Line(2, 12, 0), false, -2},
      {"issue of 0, method 0", 0, Line(2, 0, 0), true, 10},
      {"issue of 0, method 1", 1, Line(2, 0, 0), false, 10},
      {"issue of 0, method 2", 2, Line(2, 0, 0), false, 10},
      {"receipt whose negative value makes the value negative", 0, Line(1, 5, -150.0), false, 15},
      {"receipt with a negative value the card can take", 0, Line(1, 5, -50.0), true, 15},
      {"no stock effect", 0, Line(4, 5, 50.0), true, 10},
  };
  for (auto& c : cases) {
    TStockItem item = card();
    TStockMovementLine line = c.line;
    const TStockItem itemBefore = item;
    const TStockMovementLine lineBefore = line;
    // A value that no case expects, so the check below proves the engine set the quantity even
    // when it refused.
    double quantity = 99;
    EXPECT_EQ(UpdateStockItem(item, line, quantity, Settings(c.method)), c.accepted) << c.what;
    EXPECT_NEAR(quantity, c.quantity, 1e-9) << c.what;
    // Type 4 is accepted yet must leave both records alone, so it is held to the same byte
    // comparison as the refusals.
    if (!c.accepted || c.line.TYPPOHYBU == 4) {
      EXPECT_EQ(std::memcmp(&item, &itemBefore, sizeof item), 0) << c.what;
      EXPECT_EQ(std::memcmp(&line, &lineBefore, sizeof line), 0) << c.what;
    }
  }
}

TEST(MovementEngine, AnUnknownUpdateTypeIsReported) {
  std::vector<std::string> warnings;
  WarningHook.Set([&](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
  TStockItem item{};
  // Type 7 is none of the types used elsewhere in these tests. The refusal has to come with
  // exactly one warning.
  TStockMovementLine line = Line(7, 1, 1);
  double quantity = 0;
  EXPECT_FALSE(UpdateStockItem(item, line, quantity, Settings(0)));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Chybí typ aktualizace."), std::string::npos) << warnings[0];
  // The hook refers to the local vector, so it is removed before the vector goes.
  ResetProgramHooks();
}

TEST(MovementEngine, TheEditorsIssueTest) {
  std::vector<std::string> warnings;
  WarningHook.Set([&](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
  TStockItem item{};
  item.NAZEVPOL = "Hrebiky";
  item.AKTUMNOZS = 3;
  TStockMovementLine line = Line(2, 4, 0);
  // Both calls test an issue of 4 against a stock of 3. With 1 as the last argument it passes
  // silently, with 2 it is refused. The single warning counted below therefore belongs to the
  // second call.
  EXPECT_TRUE(CheckIssueQuantity(item, line, 1));
  EXPECT_FALSE(CheckIssueQuantity(item, line, 2));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Zůstatek množství nesmí být záporný !"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("Hrebiky"), std::string::npos) << warnings[0];
  // An applied line counts the quantity it found.
  line.OLDMNOZS = 5;
  // The same issue of 4 that was just refused passes once the line carries 5 as the quantity it
  // found.
  EXPECT_TRUE(CheckIssueQuantity(item, line, 2));
  ResetProgramHooks();
}

TEST(MovementEngine, SmallServices) {
  double q = 1.23456;
  RoundStockQuantity(q, 3);
  EXPECT_DOUBLE_EQ(q, 1.235);
  q = 1.23456;
  RoundStockQuantity(q, 2);
  EXPECT_DOUBLE_EQ(q, 1.23);
  q = 1.23456;
  // Asking for 9 decimals leaves the number untouched, whereas 3 and 2 round it to 1.235 and 1.23.
  RoundStockQuantity(q, 9);
  EXPECT_DOUBLE_EQ(q, 1.23456);
  // The number is right aligned in two places, so 5 becomes a space and the digit. The result is
  // cut at eight characters, which is why 1234567 with 12 loses the final 2.
  EXPECT_EQ(AppendTwoDigitNumber("  1234", 5), "  1234 5");
  EXPECT_EQ(AppendTwoDigitNumber("  1234", 12), "  123412");
  EXPECT_EQ(AppendTwoDigitNumber("1234567", 12), "12345671");
  TStockItem item{};
  item.POCETDOKL = 3;
  TStockMovementLine line{};
  // The state comes from comparing the line's update order with the card's update count: 0 for a
  // line never applied, 1 when it is the card's last update (3 and 3), 2 when later updates
  // followed (3 and 5).
  EXPECT_EQ(MovementLineUpdateState(item, line), 0);
  line.PORADIAKT = 3;
  EXPECT_EQ(MovementLineUpdateState(item, line), 1);
  item.POCETDOKL = 5;
  EXPECT_EQ(MovementLineUpdateState(item, line), 2);
  // The day is the middle argument, between the first and last day of the range: 9 lies before 10
  // to 20, 20 still belongs to it, and 21 lies after it.
  EXPECT_EQ(ClassifyDayInRange(10, 9, 20), 0);
  EXPECT_EQ(ClassifyDayInRange(10, 20, 20), 1);
  EXPECT_EQ(ClassifyDayInRange(10, 21, 20), 2);
}

}  // namespace
}  // namespace orb::stock::test
