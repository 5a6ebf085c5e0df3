/*
 * Checks how a formula over statement cells is turned into plain arithmetic text: references,
 * ranges and words are replaced by values and one-character operators, and the evaluator then
 * works on the result. The fixture fills a few cells, and Prepare rewrites the caller's string in
 * place, leaving any failure in error. The tests compare the rewritten text, evaluate it, or check
 * the code, the offending text and its position. Shifting references, tested last, works on the
 * formula's text alone and needs no cell values.
 */
#include "print/core/expr_formula.h"

#include <gtest/gtest.h>

#include <string>

#include "base/real48.h"
#include "print/core/expr_evaluator.h"
#include "print/core/statement_compute.h"
#include "common/periods.h"

namespace orb::print {
namespace {

class FormulaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The period settings are global, unlike the fixture's members, so they are reset before and
    // after each test to keep one test's month out of the next.
    common::InitPeriodSettings();
    Cell(1, 1, 1);         // A1
    Cell(2, 2, 2);         // B2
    Cell(2, 3, 3);         // C2
    Cell(3, 2, 4);         // B3
    Cell(3, 3, 5);         // C3
    Cell(1, 2, -5);        // B1
    Cell(250, 15, 0.125);  // O250
  }
  void TearDown() override { common::InitPeriodSettings(); }
  void Cell(int row, int column, double value) { SetStatementCellValue(cells, row, column, value); }
  // Prepares against the cells; the error stays in error.
  bool Prepare(std::string& formula, int textOffset = 0, bool lineReport = false) {
    return PrepareFormula(formula, textOffset, lineReport, values, error);
  }
  TStatementValues cells{};
  // values points at cells, so a cell set later in a test is seen by the next Prepare.
  TFormulaValues values{&cells, 0};
  TFormulaError error;
};

TEST_F(FormulaTest, ReferencesRangesAndWordsAreReplaced) {
  values.keyCoefficient = 1.5;
  common::PeriodSettings.ucetniObdobi = "03-26";
  // B2..C3 sums the rectangle: 2+3+4+5 = 14. A negative value gets parentheses so that 1-B1
  // doesn't become 1--5, but no second pair where the formula already encloses it, as in (B1) or
  // ABS(B1). Operator words work in either language, and function names shrink to a single
  // character.
  const std::pair<const char*, const char*> cases[] = {
      {"A1+B2..C3", "1+14"},
      {"1-B1", "1-(-5)"},
      {"(B1)", "(-5)"},
      {"(B1+1)", "((-5)+1)"},
      {"C3..B2", "5"},  // a second corner before the first: the first is used
      {"O250*2", "0.125*2"},
      {"MESIC", "3"},
      {"KLCKOEF*A1", "1.5*1"},
      {"A1 and B2 or not C2", "1 * 2 + ~ 3"},
      {"A1 A B2 NEBO NE C2", "1 * 2 + ~ 3"},
      {"GET(A1) DEJ(B2)", "|(1) |(2)"},
      {"ABS(B1)+ ROUND(C3)", "\x01(-5)+ \x02(5)"},
      {"", ""},
      {"12.5 / 4", "12.5 / 4"},
  };
  for (const auto& [in, out] : cases) {
    std::string f = in;
    EXPECT_TRUE(Prepare(f)) << in;
    EXPECT_EQ(f, out) << in;
    EXPECT_EQ(error.code, 0) << in;
  }
  // Without cells (the form check) every cell is 0.
  std::string f = "A1+B2..C3";
  ASSERT_TRUE(PrepareFormula(f, 0, false, TFormulaValues(), error));
  EXPECT_EQ(f, "0+0");
}

TEST_F(FormulaTest, PreparedFormulasEvaluate) {
  std::string f = "A1+B2..C3";
  ASSERT_TRUE(Prepare(f));
  double r = 0;
  EXPECT_EQ(EvaluateExpressionPlain(f, r), 0);
  // Both sides are converted to TReal48, so they are compared at that type's precision and not at
  // that of double.
  EXPECT_EQ(TReal48(r), TReal48(15.0));
  f = "1-B1";
  ASSERT_TRUE(Prepare(f));
  EXPECT_EQ(EvaluateExpressionPlain(f, r), 0);
  EXPECT_EQ(TReal48(r), TReal48(6.0));
  // OR becomes +, so the result is 0 from 1 > 2 plus 1 from 5 > 4. Adding first would give 1 > 7 >
  // 4, which is 0.
  f = "A1 > B2 OR C3 > B3";
  ASSERT_TRUE(Prepare(f));
  EXPECT_EQ(EvaluateExpressionPlain(f, r), 0);
  EXPECT_EQ(TReal48(r), TReal48(1.0));
}

TEST_F(FormulaTest, CoefficientAndMonth) {
  EXPECT_EQ(CoefficientText(0), "100");  // zero coefficient
  values.keyCoefficient = -2.0;
  std::string f = "1-KLCKOEF";
  ASSERT_TRUE(Prepare(f));
  EXPECT_EQ(f, "1-(-2)");
  // The month is the part before the dash, without a leading zero: "12-25" gives 12, and "03-26"
  // above gives 3.
  common::PeriodSettings.ucetniObdobi = "12-25";
  f = "MESIC";
  ASSERT_TRUE(Prepare(f));
  EXPECT_EQ(f, "12");
}

TEST_F(FormulaTest, ValueTexts) {
  // Values are rounded to five decimals and lose trailing zeros. One that rounds to zero loses its
  // minus sign too, and a million is written without an exponent.
  const std::pair<double, const char*> cases[] = {
      {14, "14"}, {-5, "-5"},       {0.5, "0.5"},        {1.23456, "1.23456"}, {1.234564, "1.23456"},
      {0, "0"},   {-0.000001, "0"}, {1000000, "1000000"}};
  for (const auto& [v, text] : cases) EXPECT_EQ(FormulaValueText(v), text) << v;
}

TEST_F(FormulaTest, ErrorsOfReferencesAndWords) {
  // Valid cells run from A1 to O250. P is reported as a bad column only as the second corner of a
  // range; P5 alone counts as an unknown word. The reported text ends where the fault is found,
  // hence "A1..P" without its row.
  struct {
    const char* formula;
    uint8_t code;
    const char* value;
  } cases[] = {
      {"A251+1", kExprRowOutOfRange, "A251"},     {"B0", kExprRowOutOfRange, "B0"},
      {"A1..P3", kExprColumnOutOfRange, "A1..P"}, {"A1..B300", kExprRowOutOfRange, "A1..B300"},
      {"1+a5", kExprColumnOutOfRange, "a5"},      {"A1+SUMA(B2)", kExprUnknownIdentifier, "SUMA"},
      {"P5", kExprUnknownIdentifier, "P"},
  };
  for (const auto& c : cases) {
    std::string f = c.formula;
    EXPECT_FALSE(Prepare(f)) << c.formula;
    EXPECT_EQ(error.code, c.code) << c.formula;
    EXPECT_FALSE(error.inLine) << c.formula;
    EXPECT_EQ(error.value, c.value) << c.formula;
  }
  // Without the line report an unknown word replaces the formula.
  std::string f = "A1+suma";
  EXPECT_FALSE(Prepare(f));
  EXPECT_EQ(f, "SUMA");
  EXPECT_FALSE(error.inLine);
  EXPECT_EQ(error.value, "SUMA");
}

TEST_F(FormulaTest, LineReportMarksTheWordInTheFormLine) {
  std::string f = "A1+XYZ*2";
  EXPECT_FALSE(Prepare(f, 10, true));
  EXPECT_EQ(f, "A1+XYZ*2");  // left as it was
  EXPECT_EQ(error.code, kExprUnknownIdentifier);
  EXPECT_TRUE(error.inLine);
  // Positions count from 1 and include the offset: XYZ starts at character 4 of the formula, and
  // 10 + 4 = 14.
  EXPECT_EQ(error.position, 14);
  EXPECT_EQ(error.length, 3);

  f = "2*a3";
  EXPECT_FALSE(Prepare(f, 0, true));
  EXPECT_EQ(error.code, kExprColumnOutOfRange);
  EXPECT_TRUE(error.inLine);
  EXPECT_EQ(error.position, 3);
  EXPECT_EQ(error.length, 2);
}

TEST_F(FormulaTest, ResultOverTheLengthIsError7) {
  // 50 references of a cell of value 12345.5 (7 characters each) and "+":
  // 399 characters after the replacement.
  Cell(9, 1, 12345.5);
  std::string f = "A9";
  for (int i = 1; i < 50; ++i) f += "+A9";
  // The source has only 2 + 49 * 3 = 149 characters, so the error can only come from the length
  // after replacement.
  ASSERT_LT(f.size(), 250u);
  EXPECT_FALSE(Prepare(f));
  EXPECT_EQ(error.code, kExprTooLong);
  EXPECT_FALSE(error.inLine);
  EXPECT_EQ(error.value.size(), 255u);  // the prepared text, cut

  // Exactly 249 characters pass.
  std::string ok = std::string(247, '1') + "+1";
  ASSERT_EQ(ok.size(), 249u);
  EXPECT_TRUE(Prepare(ok));
  EXPECT_EQ(error.code, 0);
}

TEST_F(FormulaTest, ShiftCellReferences) {
  // An exclamation mark holds the column or row that follows it, and is dropped from the result
  // even when the shift is 0. With a shift of 1 and 1, !B5 becomes B6 and C!5 becomes D5. X5 lies
  // past column O, and _B2 and 5A1 are parts of longer words, so all three stay as they are.
  struct {
    const char* in;
    int rows, columns;
    const char* out;
  } cases[] = {
      {"A5+!B5+C!5", 1, 1, "B6+B6+D5"},
      {"A5+!B5+C!5", 0, 0, "A5+B5+C5"},
      {"ROUND(A1)+ABS(B2)", 2, 1, "ROUND(B3)+ABS(C4)"},
      {"A1 DEJ B2 NEBO C3", 1, 0, "A2 DEJ B3 NEBO C4"},
      {"B3..B9*2", 10, 2, "D13..D19*2"},
      {"!A!1+X5+_B2+5A1", 3, 3, "A1+X5+_B2+5A1"},
      {"O250-A10", -1, -0, "O249-A9"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShiftCellReferences(c.in, c.rows, c.columns), c.out) << c.in;
  EXPECT_EQ(RemoveAbsoluteMarks("!A!5+B!3"), "A5+B3");
  // The row comes first in the arguments but last in the name.
  EXPECT_EQ(CellName(12, 3), "C12");
  EXPECT_EQ(CellName(250, 15), "O250");
}

}  // namespace
}  // namespace orb::print
