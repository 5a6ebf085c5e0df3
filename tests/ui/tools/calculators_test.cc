/*
 * Drives the expression evaluator, the calculator table and the price-without-VAT dialog with
 * scripted keys. Keys() queues what the user types before a command runs, and the command hands
 * its result back as key words in the keyboard input, which Typed() drains. The table's file has a
 * relative name, so each test works in a directory of its own made the current one. Tests that
 * call CalculationTableDialog directly put LoadCalculator before it and SaveCalculator after it;
 * CalculatorCommand reads and writes the file itself.
 */
#include "ui/tools/calculators.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "ui/entry/entry_fixture.h"
#include "common/memory.h"
#include "ui/entry/small_helpers.h"

namespace orb::ui {
using namespace orb::common;
namespace {

using platform::KeyF;
using platform::kKeyEnter;
using platform::kKeyEsc;

class CalculatorsTest : public testing::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    ResetCalculators();
    ResetSmallHelpers();
    // Process id and test name together keep test processes that run side by side out of each
    // other's calculator file.
    dir_ = std::filesystem::temp_directory_path() / ("calc_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    // Leave the directory before deleting it, or the process would stand in one that no longer
    // exists and later relative paths would fail.
    std::filesystem::current_path(saved_);
    std::filesystem::remove_all(dir_);
    ResetCalculators();
    ResetSmallHelpers();
    EntryTest::TearDown();
  }
  // The keys put into the keyboard input.
  std::string Typed() {
    std::string s;
    // Reads until nothing waits, so each call also empties the input for the next check. The word
    // 1519h becomes "^Y"; of other words only the low byte, the character, is kept.
    while (platform::KeyWaiting()) {
      uint16_t k = platform::ReadKeyWord();
      s += k == 0x1519 ? std::string("^Y") : std::string(1, char(k & 0xFF));
    }
    return s;
  }
  std::filesystem::path dir_, saved_;
};

TEST_F(CalculatorsTest, Evaluator) {
  // One value for each letter: index 0 is A, index 1 is B, so "(A + B) / 100" gives (10 + 20) /
  // 100 = 0.3.
  std::array<double, 26> v{};
  v[0] = 10;
  v[1] = 20;
  // The table fixes the grammar. Powers group from the right: 2^3^2 is 2^9 = 512, not 8^2 = 64. A
  // leading minus binds weaker than the power, so -2^2 is -4. A comma serves as the decimal point.
  // Empty text, two values with no operator between them and a division by zero are errors.
  struct {
    const char* text;
    bool error;
    double value;
  } cases[] = {
      {"ABS (-10.5)", false, 10.5},
      {"ROUND (123.569)", false, 124},
      {" (12+89+4566) / (123-89)", false, (12 + 89 + 4566) / 34.0},
      {"12 * 456", false, 5472},
      {"10^2", false, 100},
      {" (105/125)*100", false, 84},
      {" (A + B) / 100", false, 0.3},
      {"-15", false, -15},
      {"+6", false, 6},
      {"2-3-4", false, -5},
      {"2^3^2", false, 512},
      {"-2^2", false, -4},
      {"1,5*2", false, 3},
      {"1/0", true, 0},
      {"2*", true, 0},
      {"(1", true, 0},
      {"AB", true, 0},
      {"", true, 0},
      {"1 2", true, 0},
  };
  for (const auto& c : cases) {
    // A start value that no case expects, so an evaluator that reports success without storing a
    // result fails the comparison.
    double r = -999;
    EXPECT_EQ(EvaluateExpressionWith(c.text, v, r), c.error) << c.text;
    if (!c.error) {
      EXPECT_DOUBLE_EQ(r, c.value) << c.text;
    }
  }
}

TEST_F(CalculatorsTest, RowsUseEarlierRowsAndLaterOnesFromThePreviousPass) {
  CalculatorState().rows[0] = "10";
  CalculatorState().rows[1] = "A * 2";
  // A row in error counts as 0 and does not spoil the total: 10 + 20 + 0 = 30.
  CalculatorState().rows[3] = "1/0";
  RecalculateCalculator();
  EXPECT_EQ(CalculatorState().results[0].ToDouble(), 10);
  EXPECT_EQ(CalculatorState().results[1].ToDouble(), 20);
  EXPECT_EQ(CalculatorState().results[3].ToDouble(), 0);
  EXPECT_EQ(CalculatorState().total.ToDouble(), 30);

  // The clearing must also drop the old results: B was 20 above, and a leftover would make the
  // first pass below give 21 instead of 1.
  ClearCalculatorRows();
  CalculatorState().rows[0] = "B + 1";
  // B stands below the row that uses it. The first pass still sees B as 0 and gives 0 + 1 = 1; the
  // second sees the stored 5 and gives 6.
  CalculatorState().rows[1] = "5";
  RecalculateCalculator();
  EXPECT_EQ(CalculatorState().results[0].ToDouble(), 1);
  RecalculateCalculator();
  EXPECT_EQ(CalculatorState().results[0].ToDouble(), 6);
}

TEST_F(CalculatorsTest, TableTypesTheTotalAndKeepsTheRows) {
  BindPlusKeyExit();
  // Enter takes the first row and goes to the second, where A is already 10, so the total on F2 is
  // 10 + 20 = 30.
  Keys().Type("10").Key(kKeyEnter).Type("A*2").Key(KeyF(2));
  CalculatorCommand();
  EXPECT_EQ(Typed(), "^Y30.00");
  EXPECT_TRUE(PlusKeyBound());  // bound again after the table
  ASSERT_TRUE(std::filesystem::exists(kCalculatorFileName));
  std::ifstream in(kCalculatorFileName, std::ios::binary);
  std::string f((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(f.size(), 1570u);
  // The literal is split because a hex escape takes every hex digit after it; "\x0210" in one
  // piece would not be the byte 2 followed by "10".
  EXPECT_EQ(f.substr(0, 3), std::string("\x02"
                                        "10"));
  // A row is a length byte with room for 40 characters, so the second row starts at byte 41.
  EXPECT_EQ(f.substr(41, 4), std::string("\x03"
                                         "A*2"));
  EXPECT_EQ(uint8_t(f[1566]), 5);
  EXPECT_EQ(uint8_t(f[1569]), 23);
  EXPECT_EQ(HeapBytesInUse(), 0u);

  // Esc types nothing; the rows come back from the file.
  Keys().Key(kKeyEsc);
  CalculatorCommand();
  EXPECT_EQ(Typed(), "");
  EXPECT_EQ(CalculatorState().rows[1], "A*2");
}

// The total is typed as the program writes an amount with 2 decimals: a
// total that stands exactly on a half of a hundredth goes away from zero.
TEST_F(CalculatorsTest, ATotalOnAHalfHundredthIsTypedRoundedAwayFromZero) {
  const struct {
    const char* row;
    // 1/8 is exactly 0.125 in binary, so this is a true half: rounding to even would type 0.12.
    // 1/3 is the ordinary case beside it.
    const char* typed;
  } cases[] = {{"1/8", "^Y0.13"}, {"-1/8", "^Y-0.13"}, {"2.375", "^Y2.38"}, {"1/3", "^Y0.33"}};
  for (const auto& c : cases) {
    std::filesystem::remove(kCalculatorFileName);  // the table starts empty
    Keys().Type(c.row).Key(KeyF(2));
    CalculatorCommand();
    EXPECT_EQ(Typed(), c.typed) << c.row;
  }
}

TEST_F(CalculatorsTest, ExampleAndClearKeys) {
  // F3 fills the table with the example rows and F2 leaves with their total.
  Keys().Key(KeyF(3)).Key(KeyF(2));
  LoadCalculator();
  const double total = CalculationTableDialog();
  EXPECT_EQ(CalculatorState().rows[11], "102.33 * 1.25");
  // One term for each of the twelve example rows. The eighth uses A and B, the first two results:
  // (10.5 + 124) / 100 = 1.345.
  EXPECT_NEAR(
      total,
      10.5 + 124 + 4667.0 / 34 + 5472 + 123456.0 / 89 + 100 + 84 + (10.5 + 124) / 100 - 15 - 25 + 6 + 102.33 * 1.25,
      1e-6);
  Keys().Key(KeyF(8)).Key(KeyF(2));
  EXPECT_EQ(CalculationTableDialog(), 0);
  SaveCalculator();
}

TEST_F(CalculatorsTest, RejectedExpressionStaysInItsField) {
  // Enter on 1/0 does not leave the field. The key word 1519h then empties it, so the 7 stands
  // alone and the total is 7.
  Keys().Type("1/0").Key(kKeyEnter).Key(0x1519).Type("7").Key(KeyF(2));
  LoadCalculator();
  EXPECT_EQ(CalculationTableDialog(), 7);
  SaveCalculator();
}

TEST_F(CalculatorsTest, WindowMovesAndResizesWithinTheScreen) {
  // Ctrl+Down is refused at the default bottom row 23 (less than 4 rows
  // above row 25); Ctrl+Up makes it shorter, Shift+Up moves it up.
  Keys().Key(platform::kKeyCtrlDown).Key(platform::kKeyCtrlUp).Key(platform::kKeyUp, platform::kFlagShift).Key(KeyF(2));
  LoadCalculator();
  CalculationTableDialog();
  EXPECT_EQ(CalculatorState().record.top, 1);
  // 23 less one row for Ctrl+Up gives 22, and the move by Shift+Up takes both edges up one more,
  // to 1 and 21.
  EXPECT_EQ(CalculatorState().record.bottom, 21);
  EXPECT_EQ(CalculatorState().record.left, 5);
  EXPECT_EQ(CalculatorState().record.right, 75);
  SaveCalculator();
  LoadCalculator();
  EXPECT_EQ(CalculatorState().record.bottom, 21);  // kept in the file
  SaveCalculator();
  EXPECT_EQ(WindowCount(), 0);
}

// The screen made smaller while the table is open: its window and hint row
// stand on the new screen, and on leaving what the two bottom rows held
// comes back on the bottom rows of the new size.
TEST_F(CalculatorsTest, TheBottomRowsComeBackOnTheBottomRowsOfANewScreenSize) {
  platform::SetScreenSize(94, 40);
  platform::FastWrite(1, 39, "pod radek 1", 0x30);
  platform::FastWrite(1, 40, "pod radek 2", 0x70);
  std::string hint;
  int reads = 0;
  EntryState().keyReader = [&]() -> uint16_t {
    // The size changes only at the first read, when the table is already drawn; the same read then
    // returns Esc.
    if (++reads == 1) {
      RedrawScreenAtNewSize([] { platform::SetScreenSize(80, 25); });
      hint = platform::ReadScreenText(1, 24, 2) + platform::ReadScreenText(1, 25, 2);
    }
    return kKeyEsc;
  };
  LoadCalculator();
  CalculationTableDialog();
  EXPECT_NE(hint.find("F2"), std::string::npos) << hint;  // the table's keys on a bottom row
  EXPECT_EQ(platform::ReadScreenText(1, 24, 11), "pod radek 1");
  EXPECT_EQ(platform::ReadScreenText(1, 25, 11), "pod radek 2");
  EXPECT_EQ(WindowCount(), 0);
}

TEST_F(CalculatorsTest, PriceWithoutVat) {
  // 121 at 21 percent and 112 at 12 percent both come to 100.00, so a rate taken for the wrong
  // kind shows in the typed amount.
  CalculatorVatRateHook.Set([](int kind) { return kind == 1 ? 21.0 : 12.0; });
  CalculatorVatRateTextHook.Set([](int kind) { return std::string(kind == 1 ? "21%" : "12%"); });
  Keys().Type("121").Key(kKeyEnter);
  PriceWithoutVatCalculator(1);
  EXPECT_EQ(Typed(), "^Y100.00");
  Keys().Type("112").Key(kKeyEnter);
  PriceWithoutVatCalculator(0);
  EXPECT_EQ(Typed(), "^Y100.00");
  // Enter on an empty amount types nothing, and neither does Esc after an amount was entered.
  Keys().Key(kKeyEnter);
  PriceWithoutVatCalculator(1);
  EXPECT_EQ(Typed(), "");
  Keys().Type("121").Key(kKeyEsc);
  PriceWithoutVatCalculator(1);
  EXPECT_EQ(Typed(), "");
  EXPECT_EQ(WindowCount(), 0);
}

}  // namespace
}  // namespace orb::ui
