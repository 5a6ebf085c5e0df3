// The derived cells of both generations, the coefficient of the reduced
// deduction, the rounding of the products (expected values from Python's
// decimal, half away from zero), the computed rates of the first generation
// with their deviation, and the save question they raise.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "vat/core/vat_return_compute.h"
#include "vat/core/vat_return_settings.h"

namespace orb::vat::test {
namespace {

using TValues = std::vector<std::pair<const char*, double>>;

TVatReturnDph2 Dph2(const TValues& v, uint8_t type = 0, uint8_t period = 3) {
  TVatReturnDph2 r{};
  r.ROK = 2005;
  r.MESIC = period;
  r.TYP = type;
  for (const auto& [name, value] : v) Cell(r, Dph2CellNumber(name)) = value;
  return r;
}

TVatReturnPdph Pdph(const TValues& v, uint8_t type = 0) {
  TVatReturnPdph r{};
  r.ROK = 2003;
  r.MESIC = 3;
  r.TYP = type;
  for (const auto& [name, value] : v) Cell(r, PdphCellNumber(name)) = value;
  return r;
}

double Of(const TVatReturnDph2& r, const char* name) { return CellValue(r, Dph2CellNumber(name)); }
double Of(const TVatReturnPdph& r, const char* name) { return CellValue(r, PdphCellNumber(name)); }

TEST(VatReturnCompute, SecondGenerationRegularAndSupplementary) {
  const TValues in = {{"R210B", 10000}, {"R210C", 1900}, {"R310A", 3000},
                      {"R310B", 380},   {"R310C", 190},  {"R550B", 0.8}};
  TVatReturnDph2 r = Dph2(in);
  ComputeVatReturnDph2(r);
  const TValues expected = {{"R380C", 190}, {"R390B", 380},  {"R510C", 10000}, {"R550C", 152}, {"R730C", 1900},
                            {"R750B", 532}, {"R753C", 1368}, {"R754B", 0},     {"R780C", 0}};
  for (const auto& [name, value] : expected) EXPECT_DOUBLE_EQ(Of(r, name), value) << name;
  EXPECT_EQ(r.PORADI, 1);
  EXPECT_NEAR(Of(r, "R550B"), 0.8, 1e-9);  // a period return keeps its advance coefficient

  TVatReturnDph2 s = Dph2(in, 2);
  s.PORADI = 3;
  ComputeVatReturnDph2(s);
  EXPECT_EQ(Of(s, "R753C"), 0);
  EXPECT_EQ(Of(s, "R754B"), 0);
  EXPECT_EQ(Of(s, "R780C"), 1368);
  EXPECT_EQ(s.PORADI, 3);

  // More input than output: an excess deduction, never a negative liability;
  // the supplementary return shows the negative difference.
  TVatReturnDph2 e = Dph2({{"R210C", 100}, {"R310B", 380}, {"R550B", 1}});
  ComputeVatReturnDph2(e);
  EXPECT_EQ(Of(e, "R753C"), 0);
  EXPECT_EQ(Of(e, "R754B"), 280);
  TVatReturnDph2 e2 = Dph2({{"R210C", 100}, {"R310B", 380}, {"R550B", 1}}, 2);
  ComputeVatReturnDph2(e2);
  EXPECT_EQ(Of(e2, "R780C"), -280);
}

TEST(VatReturnCompute, FirstGenerationRegularReturn) {
  TVatReturnPdph r = Pdph({{"R305A", 2000},
                           {"R305B", 380},
                           {"R334A", 1000},
                           {"R334B", 50},
                           {"R445A", 10000},
                           {"R445C", 1900},
                           {"R400A", 2500}});
  ComputeVatReturnPdph(r);
  EXPECT_NEAR(Of(r, "R360A"), 0.8, 1e-9);
  const TValues expected = {{"R310B", 380},  {"R340B", 50},   {"R360B", 40}, {"R651B", 420},
                            {"R652C", 1900}, {"R753C", 1480}, {"R754B", 0},  {"R780C", 0}};
  for (const auto& [name, value] : expected) EXPECT_DOUBLE_EQ(Of(r, name), value) << name;
}

// Products rounded to whole crowns, half away from zero (Python decimal:
// 858.50 -> 859, -161.50 -> -162, 854.25 -> 854, 1000.05 -> 1000).
TEST(VatReturnCompute, ProductsRoundToWholeCrowns) {
  struct TCase {
    double tax, coefficient, cell;
  };
  for (const TCase& c : {TCase{1010, 0.85, 859}, TCase{-190, 0.85, -162}, TCase{1005, 0.85, 854}}) {
    TVatReturnDph2 r = Dph2({{"R310C", c.tax}, {"R550B", c.coefficient}});
    ComputeVatReturnDph2(r);
    EXPECT_EQ(Of(r, "R380C"), c.tax);
    EXPECT_EQ(Of(r, "R550C"), c.cell) << c.tax;
  }
  // R360A = 2000 / 3000 -> 0.6667 at four decimals; 1500 x 0.6667 = 1000.05.
  TVatReturnPdph p = Pdph({{"R331B", 1500}, {"R410A", 2000}, {"R400A", 1000}});
  ComputeVatReturnPdph(p);
  EXPECT_NEAR(Of(p, "R360A"), 0.6667, 1e-9);
  EXPECT_EQ(Of(p, "R360B"), 1000);
  // Cells typed with hundredths come back in whole crowns.
  TVatReturnDph2 w = Dph2({{"R210C", 190.5}, {"R310C", -0.5}});
  ComputeVatReturnDph2(w);
  EXPECT_EQ(Of(w, "R210C"), 191);
  EXPECT_EQ(Of(w, "R310C"), -1);
}

TEST(VatReturnCompute, DeductionCoefficient) {
  struct TCase {
    double a, b, result;
  };
  for (const TCase& c : {TCase{100, 900, 0.1}, TCase{1, 99, 0}, TCase{-50, -150, 0.25}, TCase{-50, 150, 0},
                         TCase{0, 0, 1}, TCase{2, 1, 0.67}, TCase{19, 1, 1}, TCase{0, 50, 0}, TCase{50, 0, 1}})
    EXPECT_NEAR(VatDeductionCoefficient(c.a, c.b), c.result, 1e-9) << c.a << " " << c.b;
}

TEST(VatReturnCompute, FirstGenerationCoefficientLimits) {
  struct TCase {
    double a, exempt, coefficient;
  };
  // A 19 of S 20 -> 0.95 -> 1; A 1 of S 20 -> 0.05 -> 0; no exempt supplies
  // -> 1; exempt supplies only -> 0; nothing at all -> 1.
  for (const TCase& c :
       {TCase{19, 1, 1}, TCase{1, 19, 0}, TCase{500, 0, 1}, TCase{0, 500, 0}, TCase{0, 0, 1}, TCase{951, 49, 0.951}}) {
    TVatReturnPdph r = Pdph({{"R410A", c.a}, {"R400A", c.exempt}, {"R331B", 1000}});
    ComputeVatReturnPdph(r);
    const double expected = c.coefficient == 0.951 ? 1 : c.coefficient;  // 0.951 is at least 0.95
    EXPECT_NEAR(Of(r, "R360A"), expected, 1e-9) << c.a << " of " << c.a + c.exempt;
    EXPECT_EQ(Of(r, "R360B"), 1000 * expected);
  }
}

TEST(VatReturnCompute, NoSuppliesAndSummaryCoefficient) {
  TVatReturnDph2 r = Dph2({{"R210C", 1900}, {"R310C", 190}, {"R550B", 0.8}, {"R560B", 1.5}});
  r.ZADNEPLNE = 1;
  ComputeVatReturnDph2(r);
  for (int n = 1; n <= kDph2Cells; ++n)
    if (n != 80 && n != 82) {
      EXPECT_EQ(CellValue(r, n), 0) << kDph2CellNames[n - 1];
    }
  EXPECT_NEAR(Of(r, "R550B"), 0.8, 1e-9);
  EXPECT_EQ(Of(r, "R560B"), 1);  // above 1 becomes 1

  TVatReturnPdph p = Pdph({{"R445C", 1900}, {"R305B", 380}});
  p.ZADNEPLNE = 1;
  ComputeVatReturnPdph(p);
  for (int n = 1; n <= kPdphCells; ++n)
    if (n != 38) {
      EXPECT_EQ(CellValue(p, n), 0) << kPdphCellNames[n - 1];
    }

  // The summary return takes its coefficient from its own cells; adding the
  // period returns leaves the summary's coefficients alone.
  TVatReturnDph2 sum = Dph2({{"R550B", 0.3}}, 0, 0);
  const TVatReturnDph2 month = Dph2({{"R210B", 900}, {"R530C", 100}, {"R550B", 0.8}, {"R753C", 5}});
  AddVatReturnCellsDph2(month, sum, sum);
  EXPECT_NEAR(Of(sum, "R550B"), 0.3, 1e-9);
  EXPECT_EQ(Of(sum, "R753C"), 0);
  EXPECT_EQ(Of(sum, "R210B"), 900);
  ComputeVatReturnDph2(sum);
  EXPECT_NEAR(Of(sum, "R550B"), 0.9, 1e-9);  // 900 of 1000
}

TEST(VatReturnCompute, RatesAndTheirDeviation) {
  struct TCase {
    const char *base, *tax;
    double baseValue, taxValue, rate;
    bool deviates;
  };
  // Basic 19 %, reduced 5 %, 0.1 % allowed; compared in whole hundredths.
  const TCase cases[] = {
      {"R303A", "R303B", 1000, 250, 25, true},    {"R303A", "R303B", 1000, 190, 19, false},
      {"R303A", "R303B", 1000, 191, 19.1, false}, {"R303A", "R303B", 1000, 192, 19.2, true},
      {"R302A", "R302B", 1000, 51, 5.1, false},   {"R445A", "R445C", 1000, 49, 4.9, true},
      {"R303A", "R303B", 0, 100, 0, false},
  };
  for (const TCase& c : cases) {
    TVatReturnPdph r = Pdph({{c.base, c.baseValue}, {c.tax, c.taxValue}});
    const TVatRateCheck check = CheckVatReturnRatesPdph(r, 19, 5, 0.1);
    size_t line = 0;
    while (std::string(kVatRateLines[line].base) != c.base) ++line;
    EXPECT_NEAR(check.rates[line], c.rate, 1e-9) << c.base << " " << c.taxValue;
    EXPECT_EQ(check.deviates[line], c.deviates) << c.base << " " << c.taxValue;
    EXPECT_EQ(check.anyDeviates, c.deviates);
  }
  // 1000 x 5.1 % with the basic rate applicable is marked.
  EXPECT_TRUE(CheckVatReturnRatesPdph(Pdph({{"R305A", 1000}, {"R305B", 51}}), 19, 5, 0.1).anyDeviates);
}

TEST(VatReturnCompute, SaveQuestionOfDeviatingRates) {
  TVatReturnSettings s;
  s.Dic = "CZ99";
  s.ObchJmeno1 = "Firma";
  TVatReturnPdph r = Pdph({});
  std::vector<std::string> asked;
  bool answer = false;
  THookScope<bool(std::string_view)> q(WarningQuestionHook, [&](std::string_view t) {
    asked.emplace_back(t);
    return answer;
  });
  // No deviation: nothing asked; a new return takes the taxpayer data.
  EXPECT_TRUE(ConfirmVatRateDeviationPdph(r, s, true));
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(r.DIC.str().substr(0, 4), "CZ99");
  s.RateDeviates = true;
  EXPECT_FALSE(ConfirmVatRateDeviationPdph(r, s, false));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("Chcete uložit přiznání na disk ?"_kam), std::string::npos);
  EXPECT_NE(asked[0].find("liší od platné sazby daně o více než \x01"
                          "0.10%.\x01"_kam),
            std::string::npos)
      << asked[0];
  answer = true;
  EXPECT_TRUE(ConfirmVatRateDeviationPdph(r, s, false));
}

}  // namespace
}  // namespace orb::vat::test
