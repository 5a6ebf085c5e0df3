// The exchange-rate difference of a payment: the arithmetic against
// Python's decimal, the filling from a stored bank line, the tolerance band
// of the payment rate and the save check.
#include <cstdio>

#include "bank/core/exchange_differences.h"
#include "base/program_hooks.h"
#include "bank_fixture.h"

namespace orb::bank::test {
namespace {

class ExchangeDifferencesTest : public TBankTest {};

// kind side K1 CM2 K3 CM3 UB -> PU C3 KR result, from the decimal oracle.
constexpr const char* kOracle = R"(
import sys
from decimal import Decimal as D, ROUND_HALF_UP
q = lambda x: x.quantize(D('0.01'), rounding=ROUND_HALF_UP)
for line in sys.stdin:
    kind, side, k1, cm2, k3, cm3, ub = line.split()
    kind, side = int(kind), int(side)
    k1, cm2, k3, cm3, ub = D(k1), D(cm2), D(k3), D(cm3), D(ub)
    pu, c3 = q(k1 * cm2), q(k3 * cm3)
    if abs(ub) <= D('0.0095'): ub = c3
    v = ub if kind == 0 else c3
    kr, result = D(0), 0
    if abs(k1) >= D('0.00001') and abs(v - pu) > D('0.0095'):
        d = q(v - pu)
        kr = abs(d)
        result = (1 if side == 0 else 2) if v > pu else (2 if side == 0 else 1)
    print(pu, c3, kr, result)
)";

TEST_F(ExchangeDifferencesTest, TheDifferenceMatchesTheDecimalOracle) {
  struct TCase {
    uint8_t kind, side;
    double k1, cm2, k3, cm3, ub;
  };
  const TCase cases[] = {
      {0, 0, 25, 1000, 26, 1000, 26000},      // gain for money received
      {0, 1, 25, 1000, 26, 1000, 26000},      // loss for money paid
      {0, 0, 25, 1000, 24, 1000, 24000},      // loss
      {0, 1, 25, 1000, 24, 1000, 24000},      // gain
      {0, 0, 25, 1000, 25, 1000, 25000.009},  // below half a hundredth: none
      {0, 0, 25, 1000, 25, 1000, 25000.01},   // one hundredth
      {0, 0, 0, 1000, 26, 1000, 26000},       // no issue rate: none
      {1, 0, 25, 1000, 26.5, 1000, 12345},    // kind 1 compares C3, not UB
      {1, 1, 25.12345678, 1234.56, 25.5, 1234.56, 0},
      {0, 0, 24.875, 333.33, 24.9, 333.33, 0},  // no UB: C3 stands in
      {3, 0, 27.01, 10.05, 26.99, 10.05, 0},
  };
  std::string input;
  for (const TCase& c : cases) {
    char buf[200];
    std::snprintf(buf, sizeof buf, "%d %d %.8f %.2f %.8f %.2f %.3f\n", c.kind, c.side, c.k1, c.cm2, c.k3, c.cm3, c.ub);
    input += buf;
  }
  const std::vector<std::string> expected = Lines(Python(kOracle, input));
  ASSERT_EQ(expected.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const TCase& c = cases[i];
    TExchangeDifferenceRecord r;
    r.SourceKind = c.kind;
    r.Side = c.side;
    r.K1 = c.k1;
    r.CM2 = c.cm2;
    r.K3 = c.k3;
    r.CM3 = c.cm3;
    r.UB = c.ub;
    ComputeExchangeDifferenceCore(r);
    double pu = 0, c3 = 0, kr = 0;
    int result = 0;
    ASSERT_EQ(std::sscanf(expected[i].c_str(), "%lf %lf %lf %d", &pu, &c3, &kr, &result), 4) << expected[i];
    SCOPED_TRACE(expected[i]);
    EXPECT_NEAR(r.PU, pu, 1e-9);
    EXPECT_NEAR(r.C3, c3, 1e-9);
    EXPECT_NEAR(r.KR, kr, 1e-9);
    EXPECT_EQ(r.Result, result);
    EXPECT_NEAR(r.Gain, result == 1 ? kr : 0, 1e-9);
    EXPECT_NEAR(r.Loss, result == 2 ? kr : 0, 1e-9);
  }
}

TEST_F(ExchangeDifferencesTest, AStoredLineFillsTheRecordWithSide1AmountsNegated) {
  TBankDocumentHeader home{};
  TBankDocumentLine l{};
  l.STRANA = 1;
  l.KURZMENY1 = 25.0;
  l.KURZMENY2 = 26.0;
  l.KURZMENY3 = 26.0;
  l.HODNMENY1 = -1000.0;
  l.HODNMENY2 = -1000.0;
  l.CASTKACM = -1000.0;
  l.CASTKA = -26000.0;
  TExchangeDifferenceRecord r;
  ComputeExchangeRateDifference(r, home, l);
  EXPECT_EQ(r.SourceKind, 0);
  EXPECT_DOUBLE_EQ(r.CM2, 1000.0);
  EXPECT_DOUBLE_EQ(r.UB, 26000.0);
  EXPECT_DOUBLE_EQ(r.PU, 25000.0);
  EXPECT_EQ(r.Result, 2);  // we paid more than the invoice was worth
  EXPECT_DOUBLE_EQ(r.Loss, 1000.0);

  TBankDocumentHeader foreign{};
  foreign.CIZIMENA = 1;
  foreign.KURZMENY = 24.0;
  ComputeExchangeRateDifference(r, foreign, l);
  EXPECT_EQ(r.SourceKind, 1);
  EXPECT_DOUBLE_EQ(r.C3, 24000.0);
  EXPECT_EQ(r.Result, 1);

  l.KURZMENY2 = 0;  // a zero rate: nothing, not an error
  ComputeExchangeRateDifference(r, home, l);
  EXPECT_EQ(r.Result, 0);
  EXPECT_DOUBLE_EQ(r.K1, 0.0);
}

TEST_F(ExchangeDifferencesTest, ARateOnABoundOfTheToleranceIsAsked) {
  struct TCase {
    double k2;
    bool inside;
  };
  for (const TCase& c : {TCase{24.5, false}, TCase{25.5, false}, TCase{24.50000001, true}, TCase{25.49999999, true},
                         TCase{25.0, true}, TCase{30.0, false}})
    EXPECT_EQ(RateWithinTolerance(25.0, c.k2, 2.0), c.inside) << c.k2;
  EXPECT_TRUE(RateWithinTolerance(0.0, 99.0, 2.0));

  int asked = 0;
  THookScope<bool(std::string_view)> ask(QuestionHook, [&](std::string_view) {
    ++asked;
    return true;  // adjust
  });
  TExchangeDifferenceRecord r;
  r.SourceKind = 0;
  r.K1 = 25;
  r.CM1 = r.CM2 = 1000;
  r.K2 = 25.5;
  r.K3 = 25.5;
  r.CM3 = 1000;
  r.UB = 25500;
  ComputeExchangeDifferenceCore(r);
  EXPECT_EQ(CheckExchangeDifferenceForSave(r, 2.0), escAdjust);
  EXPECT_EQ(asked, 1);
  EXPECT_DOUBLE_EQ(r.K2, 0.0);
  EXPECT_TRUE(r.SeparatelyValued);
  // Kind 2 skips the tolerance test and the size check of the difference.
  r.SourceKind = 2;
  r.K2 = 30;
  r.CM2 = 1000;
  r.K3 = 30;
  r.UB = 0;
  ComputeExchangeDifferenceCore(r);
  EXPECT_EQ(CheckExchangeDifferenceForSave(r, 2.0), escAccepted);
  EXPECT_EQ(asked, 1);
}

TEST_F(ExchangeDifferencesTest, TheSaveCheckStopsAtTheFirstFailingStep) {
  // Both questions of the tolerance answered "keep".
  THookScope<bool(std::string_view)> keep(QuestionHook, [](std::string_view) { return false; });
  THookScope<bool(std::string_view)> keepWarned(WarningQuestionHook, [](std::string_view) { return false; });
  auto record = [] {
    TExchangeDifferenceRecord r;
    r.K1 = 25;
    r.K2 = 25;
    r.CM2 = 100;
    r.K3 = 25;
    r.CM3 = 100;
    r.UB = 2500;
    return r;
  };
  TExchangeDifferenceRecord r = record();
  ComputeExchangeDifferenceCore(r);
  EXPECT_EQ(CheckExchangeDifferenceForSave(r, 5), escAccepted);
  r = record();
  ComputeExchangeDifferenceCore(r);
  r.UB = 2501.01;  // the booked payment differs from its valuation by more than 1.00
  EXPECT_EQ(CheckExchangeDifferenceForSave(r, 5), escTooLargeValuationDifference);
  r = record();
  r.K2 = 0;
  EXPECT_EQ(CheckExchangeDifferenceForSave(r, 5), escZeroRate);
  r = record();
  r.CM2 = 0;
  ComputeExchangeDifferenceCore(r);
  EXPECT_EQ(CheckExchangeDifferenceForSave(r, 5), escZeroAmount);
  int field = -1;
  EXPECT_EQ(ExchangeSaveCheckMessage(escZeroAmount, r, field),
            std::string("Hodnota pro ocenění úhrady faktury nesmí být nulová."_kam));
  EXPECT_EQ(field, 4);
  // The difference above the payment: K1 far from K2 kept by the user.
  r = record();
  r.K1 = 80;
  r.K2 = 25;
  ComputeExchangeDifferenceCore(r);
  EXPECT_EQ(CheckExchangeDifferenceForSave(r, 5), escDifferenceOverPayment);
}

TEST_F(ExchangeDifferencesTest, ConvertByExchangeRateRoundsHalfUpToHundredths) {
  EXPECT_DOUBLE_EQ(ConvertByExchangeRate(0.5, 0.01), 0.01);
  EXPECT_DOUBLE_EQ(ConvertByExchangeRate(1234.56, 25.12345678), 31016.41);
  EXPECT_DOUBLE_EQ(ConvertByExchangeRate(-10.0, 2.5005), -25.01);
}

}  // namespace
}  // namespace orb::bank::test
