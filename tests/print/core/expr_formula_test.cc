#include "print/core/expr_formula.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "base/program_hooks.h"
#include "base/real48.h"
#include "print/core/expr_evaluator.h"
#include "common/periods.h"

namespace orb::print {
namespace {

struct TReported {
  int row, column;
  uint8_t code;
  std::string value;
  bool operator==(const TReported&) const = default;
};

class FormulaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramHooks();
    ResetFormulaSources();
    common::InitPeriodSettings();
    cells[{1, 1}] = 1;         // A1
    cells[{2, 2}] = 2;         // B2
    cells[{2, 3}] = 3;         // C2
    cells[{3, 2}] = 4;         // B3
    cells[{3, 3}] = 5;         // C3
    cells[{1, 2}] = -5;        // B1
    cells[{250, 15}] = 0.125;  // O250
    FormulaSources().CellValue.Set([this](int row, int column) {
      auto it = cells.find({row, column});
      return it == cells.end() ? 0.0 : it->second;
    });
    FormulaSources().ReportCellError.Set([this](int row, int column, uint8_t code, std::string_view value) {
      cellErrors.push_back({row, column, code, std::string(value)});
    });
    FormulaSources().ReportLineError.Set(
        [this](uint8_t code, int position, int length) { lineErrors.emplace_back(code, position, length); });
    FormulaSources().NoteFirstErrorPosition.Set([this](int position) { notedPositions.push_back(position); });
  }
  void TearDown() override {
    ResetFormulaSources();
    common::InitPeriodSettings();
    ResetProgramHooks();
  }
  std::map<std::pair<int, int>, double> cells;
  std::vector<TReported> cellErrors;
  std::vector<std::tuple<uint8_t, int, int>> lineErrors;
  std::vector<int> notedPositions;
};

TEST_F(FormulaTest, ReferencesRangesAndWordsAreReplaced) {
  FormulaSources().KeyCoefficient.Set([] { return 1.5; });
  common::PeriodSettings.ucetniObdobi = "03-26";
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
    EXPECT_TRUE(PrepareFormula(f, 7, 3, 0, false)) << in;
    EXPECT_EQ(f, out) << in;
  }
  EXPECT_TRUE(cellErrors.empty());
}

TEST_F(FormulaTest, PreparedFormulasEvaluate) {
  std::string f = "A1+B2..C3";
  ASSERT_TRUE(PrepareFormula(f, 1, 1, 0, false));
  double r = 0;
  EXPECT_EQ(EvaluateExpressionPlain(f, r), 0);
  EXPECT_EQ(TReal48(r), TReal48(15.0));
  f = "1-B1";
  ASSERT_TRUE(PrepareFormula(f, 1, 1, 0, false));
  EXPECT_EQ(EvaluateExpressionPlain(f, r), 0);
  EXPECT_EQ(TReal48(r), TReal48(6.0));
  f = "A1 > B2 OR C3 > B3";
  ASSERT_TRUE(PrepareFormula(f, 1, 1, 0, false));
  EXPECT_EQ(EvaluateExpressionPlain(f, r), 0);
  EXPECT_EQ(TReal48(r), TReal48(1.0));
}

TEST_F(FormulaTest, CoefficientAndMonth) {
  EXPECT_EQ(CoefficientText(), "100");  // zero coefficient
  FormulaSources().KeyCoefficient.Set([] { return -2.0; });
  std::string f = "1-KLCKOEF";
  ASSERT_TRUE(PrepareFormula(f, 1, 1, 0, false));
  EXPECT_EQ(f, "1-(-2)");
  common::PeriodSettings.ucetniObdobi = "12-25";
  f = "MESIC";
  ASSERT_TRUE(PrepareFormula(f, 1, 1, 0, false));
  EXPECT_EQ(f, "12");
}

TEST_F(FormulaTest, ValueTexts) {
  const std::pair<double, const char*> cases[] = {
      {14, "14"}, {-5, "-5"},       {0.5, "0.5"},        {1.23456, "1.23456"}, {1.234564, "1.23456"},
      {0, "0"},   {-0.000001, "0"}, {1000000, "1000000"}};
  for (const auto& [v, text] : cases) EXPECT_EQ(FormulaValueText(v), text) << v;
}

TEST_F(FormulaTest, ErrorsOfReferencesAndWords) {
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
    cellErrors.clear();
    std::string f = c.formula;
    EXPECT_FALSE(PrepareFormula(f, 4, 2, 0, false)) << c.formula;
    ASSERT_EQ(cellErrors.size(), 1u) << c.formula;
    EXPECT_EQ(cellErrors[0], (TReported{4, 2, c.code, c.value})) << c.formula;
  }
  // Without the line report an unknown word replaces the formula.
  std::string f = "A1+suma";
  EXPECT_FALSE(PrepareFormula(f, 1, 1, 0, false));
  EXPECT_EQ(f, "SUMA");
  EXPECT_TRUE(lineErrors.empty());
}

TEST_F(FormulaTest, LineReportMarksTheWordInTheFormLine) {
  std::string f = "A1+XYZ*2";
  EXPECT_FALSE(PrepareFormula(f, 1, 1, 10, true));
  EXPECT_EQ(f, "A1+XYZ*2");  // left as it was
  ASSERT_EQ(lineErrors.size(), 1u);
  EXPECT_EQ(lineErrors[0], std::make_tuple(kExprUnknownIdentifier, 14, 3));
  EXPECT_EQ(notedPositions, std::vector<int>{14});
  EXPECT_TRUE(cellErrors.empty());

  lineErrors.clear();
  f = "2*a3";
  EXPECT_FALSE(PrepareFormula(f, 1, 1, 0, true));
  ASSERT_EQ(lineErrors.size(), 1u);
  EXPECT_EQ(lineErrors[0], std::make_tuple(kExprColumnOutOfRange, 3, 2));
}

TEST_F(FormulaTest, ResultOverTheLengthIsError7) {
  // 50 references of a cell of value 12345.5 (7 characters each) and "+":
  // 399 characters after the replacement.
  cells[{9, 1}] = 12345.5;
  std::string f = "A9";
  for (int i = 1; i < 50; ++i) f += "+A9";
  ASSERT_LT(f.size(), 250u);
  EXPECT_FALSE(PrepareFormula(f, 2, 5, 0, false));
  ASSERT_EQ(cellErrors.size(), 1u);
  EXPECT_EQ(cellErrors[0].code, kExprTooLong);
  EXPECT_EQ(cellErrors[0].row, 2);
  EXPECT_EQ(cellErrors[0].column, 5);

  // Exactly 249 characters pass.
  cellErrors.clear();
  std::string ok = std::string(247, '1') + "+1";
  ASSERT_EQ(ok.size(), 249u);
  EXPECT_TRUE(PrepareFormula(ok, 1, 1, 0, false));
  EXPECT_TRUE(cellErrors.empty());
}

TEST_F(FormulaTest, ShiftCellReferences) {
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
  EXPECT_EQ(CellName(12, 3), "C12");
  EXPECT_EQ(CellName(250, 15), "O250");
}

}  // namespace
}  // namespace orb::print
