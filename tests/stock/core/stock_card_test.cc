// The stock item card's computations apart from its screen: the opening
// state, the current state following it, the calculator, the fields an
// item with movements keeps, and the web-shop stamps of a confirmed card.
#include "stock/core/stock_card.h"

#include "stock_files_fixture.h"

namespace orb::stock::test {
namespace {

TEST(StockCardRules, OpeningStateRecomputations) {
  // The field number tells which of the three values was entered, and so which one is derived: 15
  // is the quantity, 16 the price and 17 the value. For example, a value of 30 with price 4 and no
  // quantity gives 7.5 pieces.
  const struct {
    double quantity, price, value;
    int field;
    double wantQuantity, wantPrice, wantValue;
  } kCases[] = {
      {10, 2.50, 0, 15, 10, 2.50, 25.00},  // quantity entered: value = quantity x price
      {10, 2.50, 0, 16, 10, 2.50, 25.00},  // price entered
      {10, 0, 30, 17, 10, 3.00, 30},       // value entered: price = value / quantity
      {0, 4, 30, 17, 7.5, 4, 30},          // no quantity: quantity = value / price
      {0, 0, 30, 17, 0, 0, 30},            // zero divisor: nothing changes
      {7, 0, 12.34, 15, 7, 0, 12.34},      // no price: the value stays, rounded
      {3, 0.333, 0, 16, 3, 0.333, 1.00},   // rounded to hundredths
  };
  for (const auto& c : kCases) {
    TStockItem i{};
    i.POCMNOZS = c.quantity;
    i.POCCENA = c.price;
    i.POCHODNOTA = c.value;
    RecomputeOpeningState(i, c.field);
    SCOPED_TRACE(testing::Message() << c.field << " " << c.quantity << " " << c.price << " " << c.value);
    EXPECT_NEAR(double(i.POCMNOZS), c.wantQuantity, 1e-9);
    EXPECT_NEAR(double(i.POCCENA), c.wantPrice, 1e-9);
    EXPECT_NEAR(double(i.POCHODNOTA), c.wantValue, 1e-9);
  }
}

// With PocatecniStav every field left makes the current state the opening
// one: a negative opening quantity becomes positive in both.
TEST(StockCardRules, CurrentStateFollowsTheOpeningStateWhenItIsEntered) {
  TStockCardSettings on;
  on.OpeningState = true;
  TStockItem i{};
  i.SKLAD = "1";
  i.SKLPOL = "A1";
  // The negative quantity tests the change of sign, while the current 9 and the two movement
  // fields below must be overwritten.
  i.POCMNOZS = -5;
  i.POCCENA = 2;
  i.AKTUMNOZS = 9;
  i.DATPOSLPOH = 160000;
  i.POCETDOKL = 4;
  TStockCardValues v;
  StockCardAfterField(i, v, 15, true, on);
  EXPECT_NEAR(double(i.POCMNOZS), 5, 1e-9);
  EXPECT_NEAR(double(i.AKTUMNOZS), 5, 1e-9);
  // The value is computed after the sign is changed: 5 x 2 is 10, not -10.
  EXPECT_NEAR(double(i.POCHODNOTA), 10, 1e-9);
  EXPECT_NEAR(double(i.AKTUHODNOT), 10, 1e-9);
  // A current state taken from the opening one has no movements behind it, so the last date and
  // the document count are cleared.
  EXPECT_EQ(int32_t{i.DATPOSLPOH}, 0);
  EXPECT_EQ(int32_t{i.POCETDOKL}, 0);

  TStockItem off{};
  off.POCMNOZS = -5;
  off.AKTUMNOZS = 9;
  // With default settings the same field changes nothing, not even the sign.
  StockCardAfterField(off, v, 15, true, TStockCardSettings{});
  EXPECT_NEAR(double(off.POCMNOZS), -5, 1e-9);
  EXPECT_NEAR(double(off.AKTUMNOZS), 9, 1e-9);
}

TEST(StockCardRules, ProtectedFields) {
  TStockCardSettings s;
  s.OpeningState = true;
  // Every divisor used by the calculator fields is nonzero and there are no movements, so no
  // guarded field is protected. Each check below then changes one condition.
  TStockItem fresh{};
  fresh.KOD_ZEME_P = "CZ";
  fresh.VMJKOEF = 2;
  fresh.KUSUNABALI = 10;
  fresh.HMOTNOSTMJ = 1;
  fresh.OBJEMMJ = 1;
  fresh.UPRJEDCENA = 5;
  for (int f : kStockCardGuardedFields) EXPECT_FALSE(IsStockCardFieldProtected(fresh, f, s)) << f;
  TStockItem moved = fresh;
  // A single document is enough to lock these fields.
  moved.POCETDOKL = 1;
  for (int f : {1, 4, 6}) EXPECT_TRUE(IsStockCardFieldProtected(moved, f, s)) << f;
  // Pairs each calculator field with the card field it divides by. The two money fields, 154 and
  // 155, both depend on the sale price.
  const struct {
    int field;
    TReal48 TStockItem::*divisor;
  } kDivisors[] = {{150, &TStockItem::VMJKOEF}, {151, &TStockItem::KUSUNABALI}, {152, &TStockItem::HMOTNOSTMJ},
                   {153, &TStockItem::OBJEMMJ}, {154, &TStockItem::UPRJEDCENA}, {155, &TStockItem::UPRJEDCENA}};
  for (const auto& d : kDivisors) {
    // Starts from a new copy for each row, so only the divisor under test is zero.
    TStockItem i = fresh;
    i.*d.divisor = 0.0;
    EXPECT_TRUE(IsStockCardFieldProtected(i, d.field, s)) << d.field;
  }
  // The opening quantity, price and value can be edited only while the opening state is being
  // entered.
  for (int f : {15, 16, 17}) EXPECT_TRUE(IsStockCardFieldProtected(fresh, f, TStockCardSettings{})) << f;
  TStockItem foreign = fresh;
  foreign.KOD_ZEME_P = "DE";
  EXPECT_TRUE(IsStockCardFieldProtected(foreign, 46, s));
}

TEST(StockCardRules, CalculatorConversions) {
  TStockItem i{};
  i.VMJKOEF = 4;
  i.KUSUNABALI = 12;
  i.HMOTNOSTMJ = 0.5;
  i.OBJEMMJ = 0;
  i.UPRJEDCENA = 10;
  i.SAZBADPH = 21;
  // Each field converts to the main unit in its own way: 150 and 151 multiply (3 x 4, 2 x 12), 152
  // divides (3 / 0.5), 154 divides by the price (25 / 10), and 155 first takes off the VAT (121 /
  // 1.21 / 10). Field 153 has a zero divisor and reports that it cannot convert.
  const struct {
    int field;
    double value;
    bool converts;
    double main;
  } kCases[] = {{149, 3, true, 3},  {150, 3, true, 12},   {151, 2, true, 24},  {152, 3, true, 6},
                {153, 3, false, 0}, {154, 25, true, 2.5}, {155, 121, true, 10}};
  for (const auto& c : kCases) {
    double main = -1;
    EXPECT_EQ(CalculatorMainQuantity(i, c.field, c.value, main), c.converts) << c.field;
    if (c.converts) {
      EXPECT_NEAR(main, c.main, 1e-9) << c.field;
    }
  }
  // This flag turns the ratio round, so 12 is divided by 4 instead of multiplied.
  i.VMJNASOHMJ = 1;
  double main = 0;
  ASSERT_TRUE(CalculatorMainQuantity(i, 150, 12, main));
  EXPECT_NEAR(main, 3, 1e-9);
  // A zero ratio in this direction still counts as converted and gives 0, unlike the zero divisor
  // of field 153.
  i.VMJKOEF = 0;
  ASSERT_TRUE(CalculatorMainQuantity(i, 150, 12, main));
  EXPECT_EQ(main, 0);

  // The remembered calculator field brings the card back on its quantity.
  TStockCardValues v;
  i.VMJNASOHMJ = 0;
  i.VMJKOEF = 4;
  // 2 packs of 12 are 24 main units, worth 240 without VAT and 290.40 with it.
  v.number[151] = 2;
  StockCardAfterField(i, v, 151, true, TStockCardSettings{});
  EXPECT_EQ(v.calculatorField, 151);
  EXPECT_NEAR(v.number[149], 24, 1e-9);
  EXPECT_NEAR(v.number[154], 240, 1e-9);
  EXPECT_NEAR(v.number[151], 2, 1e-9);
  // Only the entered field and its value are carried over. The other calculator values must be
  // rebuilt from them and the card.
  TStockCardValues shown;
  shown.calculatorField = v.calculatorField;
  shown.calculatorValue = v.calculatorValue;
  ComputeStockCardCalculator(i, shown);
  EXPECT_NEAR(shown.number[149], 24, 1e-9);
  EXPECT_NEAR(shown.number[155], 290.4, 1e-9);
}

class StockCardWebShopTest : public TStockFilesTest {
 protected:
  void AddShopItem(std::string_view number, int32_t web) {
    TStockItem r{};
    r.SKLAD = "1";
    r.SKLPOL = number;
    r.W_SHOPXPOL = 1;
    r.W_IDENTPOL = web;
    NormalizeStockItemRecord(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(Items(), reinterpret_cast<uint8_t*>(&r)));
  }
};

TEST_F(StockCardWebShopTest, ConfirmedCardsGetTheirWebShopNumbersAndStamps) {
  // With no numbered card in the file the numbering starts at 1.
  EXPECT_EQ(NextWebShopNumber(Items()), 1);
  AddShopItem("B1", 5);
  AddShopItem("B2", 9);
  AddCard();  // not in the web shop
  // One more than the highest number, 9. The gaps below it are not filled.
  EXPECT_EQ(NextWebShopNumber(Items()), 10);

  TStockItem fresh{};
  fresh.W_SHOPXPOL = 1;
  // With false the card is stamped as new, in W_DATNPPOL and W_CASNPPOL, and the date of change
  // stays zero. With true, as below, W_DATOPPOL is set.
  StampConfirmedStockCard(fresh, false, 160100, 3600, Items());
  EXPECT_EQ(int32_t{fresh.W_IDENTPOL}, 10);
  EXPECT_EQ(int32_t{fresh.W_DATNPPOL}, 160100);
  EXPECT_EQ(int32_t{fresh.W_CASNPPOL}, 3600);
  EXPECT_EQ(int32_t{fresh.W_DATOPPOL}, 0);

  TStockItem numbered{};
  numbered.W_SHOPXPOL = 1;
  numbered.W_IDENTPOL = 3;
  StampConfirmedStockCard(numbered, true, 160101, 60, Items());
  // A number already given is kept.
  EXPECT_EQ(int32_t{numbered.W_IDENTPOL}, 3);
  EXPECT_EQ(int32_t{numbered.W_DATOPPOL}, 160101);
  TStockItem unnumbered{};
  unnumbered.W_SHOPXPOL = 1;
  StampConfirmedStockCard(unnumbered, true, 160101, 60, Items());
  // Again 10, because stamping fills in only the record in memory and the file still ends at 9.
  EXPECT_EQ(int32_t{unnumbered.W_IDENTPOL}, 10);
  TStockItem plain{};
  StampConfirmedStockCard(plain, false, 160101, 60, Items());
  // A card outside the web shop gets no number.
  EXPECT_EQ(int32_t{plain.W_IDENTPOL}, 0);

  TStockItem shop{};
  shop.W_SHOPXPOL = 1;
  NormalizeStockItemRecord(shop);
  EXPECT_TRUE(StockCardLacksWebCategory(shop));
  shop.W_CISDRUHX = "12";
  NormalizeStockItemRecord(shop);
  EXPECT_FALSE(StockCardLacksWebCategory(shop));
  // Once the card has left the web shop, an empty category is no longer reported.
  shop.W_SHOPXPOL = 0;
  shop.W_CISDRUHX = "";
  EXPECT_FALSE(StockCardLacksWebCategory(shop));
}

}  // namespace
}  // namespace orb::stock::test
