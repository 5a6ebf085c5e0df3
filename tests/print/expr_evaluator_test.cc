/*
 * Checks the expression evaluator in its two modes: letters A to Z as values, and ledger names
 * computed from a slot array. A call returns an error code and writes the result through a
 * reference, while the error position, the current account cell and the hooks are state outside
 * the call. The fixture therefore resets that state around each test, and ledger tests set the
 * cell before evaluating. The last test reaches the same evaluator through the calculator's hook,
 * where the return value is a plain error flag.
 */
#include "print/screens/expr_evaluator_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/real48.h"
#include "common/group_totals.h"
#include "ui/tools/calculators.h"

namespace orb::print {
namespace {

// Amounts compare after rounding to the stored 6-byte real.
bool SameAmount(double a, double b) { return TReal48(a) == TReal48(b); }

class ExpressionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramHooks();
    ResetExpressionEvaluator();
    // The lambda captures this, so the hook must be cleared before the fixture is destroyed. The
    // text is copied into a string, because the view need not outlive the call.
    WarningHook.Set([this](std::string_view t) { warnings.emplace_back(t); });
  }
  void TearDown() override {
    common::ResetAccountSetHooks();
    common::ResetStringCache();
    ResetExpressionEvaluator();
    ui::EvaluateExpressionWithHook.Reset();
    ResetProgramHooks();
  }
  std::vector<std::string> warnings;
};

struct TCase {
  const char* text;
  double value;
  uint8_t code;
  uint8_t position;  // ExpressionErrorPosition; 0 where not checked
};

// Rows fix precedence and grouping as well as errors. Equal operators group from the left: 2^3^2
// is (2^3)^2 = 64 and 8/4/2 is 1. Power binds tighter than a leading minus, so -2^2 is -4. A
// comparison comes last and yields 1 or 0: 1+2>2 is 3>2, hence 1. Letters ignore case, and A*2+Z
// is 1.5*2-2 = 1.
TEST_F(ExpressionTest, LetterModeTableOfValuesAndCodes) {
  TExpressionValues v{};
  v[0] = 1.5;  // A
  v[1] = 7;    // B
  v[25] = -2;  // Z
  const TCase cases[] = {
      {"1+2>2", 1, 0, 0},
      {"2^3^2", 64, 0, 0},
      {"2^3", 8, 0, 0},
      {"-2^2", -4, 0, 0},
      {"2*-3", 0, 3, 3},
      {"(1+2", 0, 10, 0},
      {"1+2)", 0, 10, 0},
      {"(1)(2)", 0, 4, 4},
      {"A B", 7, 0, 0},
      {"1 2", 0, 10, 3},
      {"5/0", 0, 1, 0},
      {"5*", 0, 10, 0},
      {"-", 0, 10, 0},
      {"NOT(3)", 0, 0, 0},
      {"~0", 1, 0, 0},
      {"GET(-1)", 0, 0, 0},
      {"ROUND(2.5)", 3, 0, 0},
      {"ROUND(-2.5)", -3, 0, 0},
      {"round(2.4)", 2, 0, 0},
      {"ABS(-4)", 4, 0, 0},
      {"ABS 3", 0, 10, 0},
      {"\x01(-4)+ \x02(1.5)", 6, 0, 0},
      {"1+\x02(1.5)", 0, 3, 3},  // no prefix character directly after an operator
      {"1+~0", 0, 3, 3},
      {"|(5)", 1, 0, 0},
      {"A*2+Z", 1, 0, 0},
      {"a+b", 8.5, 0, 0},
      {"3=3", 1, 0, 0},
      {"3<2", 0, 0, 0},
      {"(12+89+4566) / (123-89)", 4667.0 / 34, 0, 0},
      {"+6", 6, 0, 0},
      {"-(2+3)*2", -10, 0, 0},
      {"10-4-3", 3, 0, 0},
      {"8/4/2", 1, 0, 0},
      {"", 0, 0, 0},
      {"AB", 0, 10, 3},
      {"SUM(1)", 0, 2, 1},
      {"1.2.3", 0, 8, 1},
      {"1#2", 0, 3, 2},
      {"()", 0, 3, 2},
      {"0^2", 0, 10, 0},
      {"(-2)^2", 0, 10, 0},
      {"123456789012345678901", 0, 10, 21},
      {"((((((((((((((((((1))))))))))))))))))", 0, 10, 0},
  };
  for (const TCase& c : cases) {
    // Starts at a value no row expects, so a failing row passes only if the evaluator itself
    // writes 0 into the result.
    double r = 99;
    const uint8_t code = EvaluateExpressionWith(c.text, v, r);
    EXPECT_EQ(code, c.code) << c.text;
    EXPECT_TRUE(SameAmount(r, c.value)) << c.text << " gives " << r;
    if (c.position != 0) {
      EXPECT_EQ(ExpressionErrorPosition(), c.position) << c.text;
    }
    // The position outlives a call, so a success must clear it: "(1)(2)" leaves 4, and the next
    // row, "A B", must bring it back to 0.
    if (c.code == 0) {
      EXPECT_EQ(ExpressionErrorPosition(), 0) << c.text;
    }
  }
}

TEST_F(ExpressionTest, PowerIsRoundedToTheStoredAmount) {
  double r = 0;
  ASSERT_EQ(EvaluateExpressionPlain("2^3", r), 0);
  EXPECT_EQ(TReal48(r), TReal48(8.0));
  ASSERT_EQ(EvaluateExpressionPlain("10^2", r), 0);
  EXPECT_EQ(TReal48(r), TReal48(100.0));
}

TEST_F(ExpressionTest, NestingWithinTheStacksIsEvaluated) {
  // 16 parentheses and the start mark and one operand fit the 18 entries.
  std::string deep = std::string(16, '(') + "2" + std::string(16, ')');
  double r = 0;
  EXPECT_EQ(EvaluateExpressionPlain(deep, r), 0);
  EXPECT_TRUE(SameAmount(r, 2));
  std::string sum = "1";
  // Eighteen ones joined by 17 plus signs: a text of 35 characters that must still evaluate, to
  // 18.
  for (int i = 0; i < 17; ++i) sum += "+1";
  EXPECT_EQ(EvaluateExpressionPlain(sum, r), 0);
  EXPECT_TRUE(SameAmount(r, 18));
}

TEST_F(ExpressionTest, ErrorTextsByteForByte) {
  // The same texts in the source encoding, used only as failure messages; the comparison runs
  // against the table below.
  const char* const texts[] = {"Výraz vyhodnocen",      "Dělení nulou",
                               "Neznámý identifikátor", "Nepovolený znak",
                               "Chybí pravá závorka",   "Sloupec mimo rozsah",
                               "Řádek mimo rozsah",     "Přílíš dlouhý výraz",
                               "Chyba v zadání čísla",  "Obsah buňky není definován",
                               "Chyba v zadání výrazu"};
  // The index is the error code, so the order here must follow the codes 0 to 10.
  const std::string kam[] = {std::string("Výraz vyhodnocen"_kam),      std::string("Dělení nulou"_kam),
                             std::string("Neznámý identifikátor"_kam), std::string("Nepovolený znak"_kam),
                             std::string("Chybí pravá závorka"_kam),   std::string("Sloupec mimo rozsah"_kam),
                             std::string("Řádek mimo rozsah"_kam),     std::string("Přílíš dlouhý výraz"_kam),
                             std::string("Chyba v zadání čísla"_kam),  std::string("Obsah buňky není definován"_kam),
                             std::string("Chyba v zadání výrazu"_kam)};
  for (uint8_t code = 0; code <= 10; ++code) {
    EXPECT_EQ(ExpressionErrorText(code), kam[code]) << texts[code];
    EXPECT_LE(ExpressionErrorText(code).size(), 30u);
  }
  // A code above 10 gets the text of code 10, up to the largest uint8_t.
  EXPECT_EQ(ExpressionErrorText(11), kam[10]);
  EXPECT_EQ(ExpressionErrorText(255), kam[10]);
  // The bytes spelled out: "ě" is 88h and "í" A1h in the Kamenický code.
  EXPECT_EQ(ExpressionErrorText(1), std::string("D\x88len\xA1 nulou"));
}

// The fixture of ledger slots: PSRMD 100, PSRDAL 40, PSMD 10, PSDAL 3,
// MOMD 5, MODAL 2, slots 7 and 8 (not read) 1000, KUSY 9, MNOZS 1.5,
// MOKUSY 4, MOMNOZS 0.25.
TExpressionValues LedgerSlots() {
  TExpressionValues v{};
  v[0] = 100;
  v[1] = 40;
  v[2] = 10;
  v[3] = 3;
  v[4] = 5;
  v[5] = 2;
  v[6] = 1000;
  v[7] = 1000;
  v[8] = 9;
  v[9] = 1.5;
  v[10] = 4;
  v[11] = 0.25;
  // Large filler in the slots no name should read: a name that picked one up would miss its
  // expected value by thousands.
  for (size_t i = 12; i < 26; ++i) v[i] = 5000;
  return v;
}

TEST_F(ExpressionTest, LedgerNamesOverTheSlots) {
  SetExpressionCell("311000", 1);
  // Derived names add up slots: COMD is 10+5 = 15, ZUMD is 100+10+5 = 115, ZUDAL is 40+3+2 = 45,
  // and ZUMDDAL is 115-45 = 70. BRMDDAL takes only the period part, 15-5 = 10, and RZUST only the
  // opening part, 100-40 = 60.
  const std::pair<const char*, double> names[] = {
      {"PSRMD", 100}, {"PSRDAL", 40}, {"PSMD", 10},    {"PSDAL", 3},         {"MOMD", 5},        {"MODAL", 2},
      {"COMD", 15},   {"CODAL", 5},   {"KUSY", 9},     {"MNOZS", 1.5},       {"MOKUSY", 4},      {"MOMNOZS", 0.25},
      {"ZUMD", 115},  {"ZUDAL", 45},  {"ZUMDDAL", 70}, {"ZUDALMD", -70},     {"BRMDDAL", 10},    {"BRDALMD", -10},
      {"ZUST", 70},   {"RZUST", 60},  {"NULA", 0},     {"zumd - zudal", 70}, {"MOMD*2+PSMD", 20}};
  for (const auto& [name, value] : names) {
    double r = -1;
    EXPECT_EQ(EvaluateExpression(name, LedgerSlots(), kLedgerMode, r), 0) << name;
    EXPECT_TRUE(SameAmount(r, value)) << name << " gives " << r;
  }
  double r = 0;
  // Single letters are not identifiers in ledger mode, although the array passed in has the same
  // type.
  EXPECT_EQ(EvaluateExpression("A", LedgerSlots(), kLedgerMode, r), kExprUnknownIdentifier);
  EXPECT_EQ(EvaluateExpression("1+OBRAT", LedgerSlots(), kLedgerMode, r), kExprUnknownIdentifier);
  // Positions count from 1, and an unknown name is reported at its first character: the O in
  // "1+OBRAT" is the third.
  EXPECT_EQ(ExpressionErrorPosition(), 3);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(ExpressionTest, BalanceBySideOfTheAccount) {
  // The chart's account kinds: 211 an asset (set 2), 321 a liability (set 3).
  common::ResetStringCache();
  common::AccountSetHooks.Open.Set([] { return true; });
  common::AccountSetHooks.Load.Set([](bool) {
    common::StoreCachedString(2, "211");
    common::StoreCachedString(3, "321");
  });
  // Side 1 or an asset gives debit minus credit, 115-45 = 70; side 2 or a liability turns the
  // sign, giving -70. RZUST follows the same rule with 100 and 40.
  struct {
    const char* account;
    uint8_t side;
    double zust, rzust;
  } cases[] = {
      {"211000", 2, 70, 60},  // the chart of accounts decides over the side given
      {"321000", 1, -70, -60},
      {"999000", 1, 70, 60},  // not in the chart: the side given
      {"999000", 2, -70, -60},
  };
  for (const auto& c : cases) {
    // The account is not an argument of EvaluateExpression, so the cell has to be set before each
    // evaluation.
    SetExpressionCell(c.account, c.side);
    double r = 0;
    EXPECT_EQ(EvaluateExpression("ZUST", LedgerSlots(), kLedgerMode, r), 0);
    EXPECT_TRUE(SameAmount(r, c.zust)) << c.account << " " << r;
    EXPECT_EQ(EvaluateExpression("RZUST", LedgerSlots(), kLedgerMode, r), 0);
    EXPECT_TRUE(SameAmount(r, c.rzust)) << c.account << " " << r;
  }
  EXPECT_TRUE(warnings.empty());

  // No side anywhere: the error hook is called with the account, value 0.
  SetExpressionCell("1234567", 0);
  double r = 5;
  EXPECT_EQ(EvaluateExpression("ZUST+1", LedgerSlots(), kLedgerMode, r), 0);
  // The undecided balance counts as 0 and the evaluation goes on with code 0, so ZUST+1 is 1.
  EXPECT_TRUE(SameAmount(r, 1));
  ASSERT_EQ(warnings.size(), 1u);
  // The account is reported by its first six characters: 1234567 becomes 123456.
  EXPECT_EQ(warnings[0], std::string("Pro účet [123456] (aktivní i pasívní) chyba v definici výkazu !"_kam));

  std::vector<std::string> reported;
  AccountSideErrorHook.Set([&](std::string_view a) { reported.emplace_back(a); });
  EXPECT_EQ(EvaluateExpression("RZUST", LedgerSlots(), kLedgerMode, r), 0);
  EXPECT_EQ(reported, std::vector<std::string>{"123456"});
}

TEST_F(ExpressionTest, CalculationTableEvaluatesThroughTheEvaluator) {
  InstallExpressionEvaluator();
  std::array<double, 26> v{};
  v[0] = 4;
  double r = -1;
  // The hook's result has the sense of an error flag: false means evaluated. A*2^3 is 4*8 = 32.
  EXPECT_FALSE(ui::EvaluateExpressionWith("A*2^3", v, r));
  EXPECT_TRUE(SameAmount(r, 32));
  r = 77;
  EXPECT_TRUE(ui::EvaluateExpressionWith("5/0", v, r));  // an error, not 0
  // Unlike the direct call, which writes 0 on an error, this path leaves the caller's value alone.
  EXPECT_EQ(r, 77);
  EXPECT_TRUE(ui::EvaluateExpressionWith("5*", v, r));
  EXPECT_TRUE(ui::EvaluateExpressionWith("(1", v, r));
  EXPECT_FALSE(ui::EvaluateExpressionWith("ROUND (123.569)", v, r));
  EXPECT_TRUE(SameAmount(r, 124));

  // A row of the table: a division by zero is refused as an error, the
  // row's result is not set to 0 by it.
  ui::ResetCalculators();
  // Installed again after the reset, so the row checks below do not depend on what
  // ResetCalculators clears.
  InstallExpressionEvaluator();
  ui::CalculatorState().results[0] = TReal48(3.0);
  std::string row = "1/0";
  // Here the sense is reversed: CalculatorRowCheck returns true when the row is accepted.
  EXPECT_FALSE(ui::CalculatorRowCheck(row, 0));
  EXPECT_EQ(ui::CalculatorState().results[0], TReal48(3.0));
  row = " 2^3 ";
  EXPECT_TRUE(ui::CalculatorRowCheck(row, 1));
  EXPECT_EQ(ui::CalculatorState().results[1], TReal48(8.0));
  // The calculator state is shared and TearDown does not reset it, so the rows are dropped here.
  ui::ResetCalculators();
}

}  // namespace
}  // namespace orb::print
