// Stock-item numbers shown through the mask and the column headers in the
// widths the mask and the name width give; the mask check of the settings;
// the bounds of an item range; the marked-up sale price and the pick-window
// rows.
#include "stock/core/item_number_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/shell/install_record.h"
#include "records/stock/item_numbers.h"
#include "stock/core/stock_settings.h"

namespace orb::stock::test {
namespace {

// The mask, the installation record and the hooks are global state, so each test starts from a
// reset and leaves one behind.
class ItemNumberTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramHooks();
    shell::ResetInstallationState();
    // The handler is set after ResetProgramHooks, which would otherwise drop it. It captures this
    // fixture, so TearDown resets the hooks again before the fixture goes away.
    WarningHook.Set([this](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    StockModuleInUse() = true;
  }
  void TearDown() override {
    StockModuleInUse() = false;
    shell::ResetInstallationState();
    ResetProgramHooks();
  }
  static void Mask(std::string_view mask, bool right = false) {
    shell::InstallationRecord().MaskaSklPol = mask;
    shell::InstallationRecord().DoplnitZPrava = right;
    shell::InstallationRecord().StockItemFillChar = '0';
    // Applied last, once the mask, the filling side and the fill character are all in the record.
    ApplyStockItemNumberMask();
  }
  std::vector<std::string> warnings;
};

// Texts come in the one-byte Kamenicky code; converting them lets the tests compare with plain
// UTF-8 literals.
std::string U(const std::string& kam) { return KamenickyToUtf8(kam); }

TEST_F(ItemNumberTextsTest, TheHeadersFollowTheMaskLengthAndTheFillingSide) {
  struct TCase {
    std::string_view mask;
    bool right;
    std::string number, header;
  };
  // The number header is cut or padded to the mask length: 7 positions leave SK.POLO, 12 add two
  // blanks, behind the text when filling from the right and in front otherwise. The item header is
  // padded likewise but keeps its full 7 characters even under a 6-position mask.
  for (const TCase& c :
       {TCase{"99-9999", true, "SK.POLO", "POLOŽKA"}, TCase{"99-9999", false, "SK.POLO", "POLOŽKA"},
        TCase{"999999999999", true, "SK.POLOŽKA  ", "POLOŽKA     "},
        TCase{"999999999999", false, "  SK.POLOŽKA", "POLOŽKA     "}, TCase{"999999", false, "SK.POL", "POLOŽKA"}}) {
    Mask(c.mask, c.right);
    EXPECT_EQ(U(StockItemNumberHeader()), c.number) << c.mask << " " << c.right;
    EXPECT_EQ(U(StockItemHeader()), c.header) << c.mask;
  }
  EXPECT_EQ(U(StockItemNameHeader(20)), "NÁZEV" + std::string(15, ' '));
  EXPECT_EQ(U(StockItemNameHeader(30)), "NÁZEV POLOŽKY" + std::string(17, ' '));
  EXPECT_EQ(StockItemNameHeader(0), "");
  EXPECT_EQ(StockItemNameCut("Abc", 10), "Abc");
  // The cut leaves one position less than the width, so 36 gives 35 characters, while a shorter
  // text is not padded.
  EXPECT_EQ(StockItemNameCut(std::string(40, 'x'), 36), std::string(35, 'x'));
}

TEST_F(ItemNumberTextsTest, ANumberShownThroughTheMask) {
  Mask("999-999");
  EXPECT_EQ(StockItemNumberText("123456"), "123-456");
  Mask("999999", false);
  // The masked text is one wider than this 6-position mask; the filling side decides whether the
  // blank stands in front or behind.
  EXPECT_EQ(StockItemNumberMaskedText("123456"), " 123456");
  Mask("999999", true);
  EXPECT_EQ(StockItemNumberMaskedText("123456"), "123456 ");
}

TEST_F(ItemNumberTextsTest, TheBoundsOfAnItemRange) {
  Mask("AA-9999");
  // Letter positions take 0xFE, digit positions 9, and the dash is dropped. The expected literal
  // is in two pieces because the hex escape would otherwise swallow the digits after it.
  EXPECT_EQ(HighestStockItemNumber(),
            "\xFE\xFE"
            "9999");
  // With the module not in use the mask plays no part and the upper bound is fifteen nines.
  StockModuleInUse() = false;
  EXPECT_EQ(HighestStockItemNumber(), std::string(15, '9'));
  Mask("99-9999");
  EXPECT_EQ(ZeroStockItemNumber(), "000000");
  std::string from = "12";
  ClearItemText(from);
  EXPECT_EQ(from, "");
  EXPECT_EQ(KeyPrefixChar(0), '!');
  EXPECT_EQ(KeyPrefixChar(1), ' ');
}

TEST_F(ItemNumberTextsTest, TheMaskOfTheSettingsMustGiveSixToFifteenPositions) {
  struct TCase {
    std::string mask;
    bool ok;
    int itemLength, maskLength;
  };
  // Outer blanks do not count: the padded mask has 9 positions, 8 without its dash. The limits
  // apply to the item length, and both lengths are given back even when the mask is refused.
  for (const TCase& c : {TCase{"99-9999", true, 6, 7}, TCase{" AAA-99999 ", true, 8, 9}, TCase{"999", false, 3, 3},
                         TCase{std::string(16, '9'), false, 16, 16}, TCase{std::string(15, '9'), true, 15, 15}}) {
    warnings.clear();
    std::string mask = c.mask;
    uint8_t item = 0, length = 0;
    EXPECT_EQ(CheckStockItemMask(mask, item, length), c.ok) << c.mask;
    EXPECT_EQ(item, c.itemLength) << c.mask;
    EXPECT_EQ(length, c.maskLength) << c.mask;
    if (c.ok) {
      EXPECT_TRUE(warnings.empty());
    } else {
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_NE(warnings[0].find("Délka skladové položky je mimo povolený rozsah od <6> do <15> míst !"),
                std::string::npos);
    }
  }
}

TEST_F(ItemNumberTextsTest, TheSettingsGoBackIntoTheRecordWithTheItemLengthDerived) {
  shell::TInstallationRecord& r = shell::InstallationRecord();
  TStockSettings s = StockSettingsOf(r);
  // Only the mask is set here; storing derives both lengths from it, 9 with the dash and 8
  // without.
  s.MaskaSklPol = "AAA-99999";
  s.ItemNameWidth = 20;
  s.MaxMargin = 80;
  s.DoplnitZPrava = true;
  StoreStockSettings(s, r);
  EXPECT_EQ(r.XLenSklPol, 8);
  EXPECT_EQ(r.LenMaskSklPol, 9);
  EXPECT_EQ(r.DoplnitZPrava, 1);
  EXPECT_EQ(StockItemNameWidth(), 20);
  EXPECT_EQ(StockSettingsOf(r).MaxMargin, 80);
  r.Stock1002 = 3;  // below 10: taken as 35
  EXPECT_EQ(StockItemNameWidth(), 35);
  // The note header follows the same fallback width: 8 characters and 27 blanks make 35.
  EXPECT_EQ(U(StockItemNoteHeader()), "POZNÁMKA" + std::string(27, ' '));
}

TEST_F(ItemNumberTextsTest, TheMarkedUpPriceAndThePickWindowRows) {
  TStockItem i{};
  i.JEDNCENA = 100.0;
  i.ODBYTOVAPR = 21.5;
  i.KCPRIRAZKY = 0.004;
  // 21.5 percent on 100 gives 121.50. The tolerance is tight enough that a result of 121.504 would
  // fail, so the 0.004 must leave no trace.
  ComputeMarkedUpSalePrice(i);
  EXPECT_NEAR(double(i.UPRJEDCENA), 121.50, 1e-9);

  recfile::TRecordFile table;
  struct TCase {
    int16_t offset;
    int top, bottom;
    int16_t offsetAfter;
  };
  // An offset of 3 lifts the top from row 13 to 10. Offsets 10 and -9 are not usable, so the top
  // stays at 13 and the stored offset is set to 0.
  for (const TCase& c : {TCase{3, 10, 23, 3}, TCase{10, 13, 23, 0}, TCase{-9, 13, 23, 0}}) {
    // PlaceWord is unsigned, so a negative offset is stored wrapped, -9 as 65527, and must be cast
    // back to int16_t when read.
    table.PlaceWord = uint16_t(c.offset);
    int top = 0, bottom = 0;
    PickWindowRows(&table, 25, 13, top, bottom);
    EXPECT_EQ(top, c.top) << c.offset;
    EXPECT_EQ(bottom, c.bottom) << c.offset;
    EXPECT_EQ(int16_t(table.PlaceWord), c.offsetAfter) << c.offset;
  }
}

}  // namespace
}  // namespace orb::stock::test
