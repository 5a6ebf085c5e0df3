// The vocabulary of the stock item's user forms: the names and numbers of
// the field and text variables, their descriptions, the copy of a record
// field behind a variable and the set the group correction may not place.
#include "stock/core/card_variables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "base/kamenicky.h"
#include "common/currency.h"
#include "common/string_hash.h"

namespace orb::stock {
namespace {

// Zero stands both for a missing name and for a stored number 0. That is unambiguous for the field
// variables, which are numbered from 1, but not for the text variables, whose first number is 0.
uint32_t Lookup(const common::TStringHashTable& t, std::string_view name) {
  uint32_t v = 0;
  return common::HashTableFind(t, name, v) ? v : 0;
}

TEST(StockCardVariables, EveryFieldAndTextVariableIsRegisteredAndFoundInAnyCase) {
  common::TStringHashTable fields, texts;
  ASSERT_TRUE(RegisterStockCardFieldVariables(fields));
  ASSERT_TRUE(RegisterStockCardTextVariables(texts));
  EXPECT_EQ(fields.bucketCount, 232);
  EXPECT_EQ(texts.bucketCount, 6);
  std::set<std::string> names;
  for (int n = 1; n <= kStockCardFieldCount; ++n) {
    const std::string name(StockCardFieldVariableName(n));
    ASSERT_FALSE(name.empty()) << n;
    EXPECT_LE(name.size(), 10u) << name;
    // A name given to two numbers is stored once here, so the size compared after the loop falls
    // short of the field count.
    names.insert(name);
    EXPECT_EQ(Lookup(fields, name), uint32_t(n)) << name;
  }
  EXPECT_EQ(names.size(), size_t(kStockCardFieldCount)) << "a name is used twice";
  const struct {
    std::string_view written;
    uint32_t number;
  } kCases[] = {{"sklpol", 6},      {"Prirk", 23}, {"popispoloz", 134}, {"a_podprod", 212},
                {"sumnakuph", 231}, {"ce1", 168},  {"MAA", 187},        {"w", 63}};
  for (const auto& c : kCases) EXPECT_EQ(Lookup(fields, c.written), c.number) << c.written;
  const std::string_view kTexts[] = {"t_prirus", "T_UBYTEK", "t_datzpr", "T_DAT_OD", "t_dat_do", "y"};
  for (uint32_t i = 0; i < 6; ++i) {
    // The preset 99 lies outside the valid numbers 0 to 5, so a find that succeeds without writing
    // the number is noticed. Lookup would not do here, because the first text variable really has
    // number 0.
    uint32_t v = 99;
    EXPECT_TRUE(common::HashTableFind(texts, kTexts[i], v)) << kTexts[i];
    EXPECT_EQ(v, i);
  }
  EXPECT_EQ(Lookup(fields, "NEZNAMA"), 0u);
  common::HashTableFree(fields);
  common::HashTableFree(texts);
}

TEST(StockCardVariables, Descriptions) {
  // The currency is put into this text at run time, so the expected string is built from the same
  // prefix instead of a fixed one.
  EXPECT_EQ(StockCardVariableDescription(23),
            std::string("Prodej - přirážka v ["_kam) + common::CurrencyPrefix() + std::string("] k základní ceně"_kam));
  EXPECT_EQ(StockCardVariableDescription(6), std::string("Číslo skladové položky"_kam));
  EXPECT_EQ(StockCardVariableDescription(19), std::string("Aktuální stav průměrná cena "_kam));
  // Besides numbers at and past the ends, 25 and 84 are gaps between described variables and must
  // give the same text.
  for (int n : {0, 5, 25, 84, 232, 300})
    EXPECT_EQ(StockCardVariableDescription(n), std::string("Neznámá položka!"_kam)) << n;
  // These descriptions keep a literal [x] in the returned text.
  for (int n = 158; n <= 187; ++n) EXPECT_NE(StockCardVariableDescription(n).find("[x]"), std::string::npos) << n;
  for (int n = 1; n <= kStockCardFieldCount; ++n) EXPECT_LE(StockCardVariableDescription(n).size(), 94u) << n;
}

TEST(StockCardVariables, GroupCorrectionForbiddenSet) {
  TStockCardFieldSet s;
  // Bit 100 is not in the expected set, so the call must replace the contents of the set and not
  // merely add to them.
  s.set(100);
  SetGroupCorrectionForbiddenFields(s);
  std::set<int> expected = {0, 1, 2, 3, 5, 6, 23, 24, 26, 54, 55, 232};
  for (int n = 8; n <= 13; ++n) expected.insert(n);
  for (int n = 15; n <= 21; ++n) expected.insert(n);
  for (int n = 130; n <= 133; ++n) expected.insert(n);
  for (int n = 158; n <= 187; ++n) expected.insert(n);
  // The ranges leave holes on purpose: 14, 22 and 188 stay allowed although their neighbours are
  // forbidden.
  for (int n = 189; n <= 212; ++n) expected.insert(n);
  for (int n = 0; n < 256; ++n) EXPECT_EQ(s.test(size_t(n)), expected.count(n) == 1) << n;
}

// The copy of the group correction moves exactly the field behind the
// variable: the target's other bytes stay, and variables without a copied
// field (the description 134, the coefficient 129) change nothing.
TEST(StockCardVariables, CopyStockItemFieldMovesOnlyTheNamedField) {
  TStockItem source{}, target{};
  // Two different fill bytes make the origin of each byte visible: 0x5A came from the source, 0x11
  // was there before.
  std::memset(static_cast<void*>(&source), 0x5A, sizeof(source));
  std::memset(static_cast<void*>(&target), 0x11, sizeof(target));
  const struct {
    int number;
    size_t offset, size;
  } kCases[] = {{14, offsetof(TStockItem, NAZEVPOL), 36},  {22, offsetof(TStockItem, ODBYTOVAPR), 6},
                {44, offsetof(TStockItem, EXPIRACE), 4},   {63, offsetof(TStockItem, W_SHOPXPOL), 1},
                {94, offsetof(TStockItem, DELKACYKLU), 2}, {229, offsetof(TStockItem, UPOZORNENI), 81},
                {212, offsetof(TStockItem, PODILPROD), 6}};
  for (const auto& c : kCases) {
    TStockItem t = target;
    CopyStockItemField(c.number, source, t);
    const auto* tb = reinterpret_cast<const uint8_t*>(&t);
    for (size_t i = 0; i < sizeof(t); ++i) {
      // The range is half open. For number 63, with size 1, exactly one byte may change.
      const bool inside = i >= c.offset && i < c.offset + c.size;
      ASSERT_EQ(tb[i], inside ? 0x5A : 0x11) << c.number << " byte " << i;
    }
  }
  // Being allowed in the group correction does not mean that a field is copied: 129 and 134 are
  // outside the forbidden set, 168 and 189 inside it, and all four leave the record as it was.
  for (int n : {0, 2, 25, 79, 129, 134, 149, 168, 189, 232}) {
    TStockItem t = target;
    CopyStockItemField(n, source, t);
    EXPECT_EQ(std::memcmp(&t, &target, sizeof(t)), 0) << n;
  }
}

}  // namespace
}  // namespace orb::stock
