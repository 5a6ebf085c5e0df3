// The posting's sums held as whole hundredths against the step-by-step
// rounded sums they stand for: every step of random sequences of amounts
// (at hundredths and not, stored rounded and a last place beside, zeros and
// zero-exponent patterns, sums that cancel out, pass the limit of whole
// hundredths (2^38) or
// run with the rounding switched off) must leave the bytes the old sum
// leaves.
#include "ledger/core/posting_sums.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "common/amounts.h"

namespace orb::ledger::test {
namespace {

// The old sum, record by record, as the posting always summed.
void OldAddRounded(TReal48& sum, const TReal48& x) {
  uint8_t any = 0;
  for (uint8_t b : sum.b) any |= b;
  if (x.IsZero() && any == 0) return;
  double v = sum.ToDouble() + x.ToDouble();
  common::RoundToHundredthsIfOn(v);
  sum = TReal48::FromDouble(v);
}

// A TReal48 one place of the mantissa beside x.
TReal48 Beside(TReal48 x, int by) {
  uint64_t m = 0;
  for (int i = 0; i < 5; ++i) m |= uint64_t(x.b[size_t(1 + i)]) << (8 * i);
  const uint64_t sign = m & (uint64_t(1) << 39);
  m &= (uint64_t(1) << 39) - 1;
  m = (m + uint64_t(int64_t(by))) & ((uint64_t(1) << 39) - 1);
  m |= sign;
  for (int i = 0; i < 5; ++i) x.b[size_t(1 + i)] = uint8_t(m >> (8 * i));
  return x;
}

TReal48 Amount(std::mt19937_64& rng) {
  // Amounts far below the limit are stored at hundredths; about the limit
  // most are not.
  const int64_t big = int64_t(kCentsLimit), mid = int64_t(1) << 34;
  auto cents = [&]() -> int64_t {
    switch (rng() % 4) {
      case 0: return int64_t(rng() % 2000) - 1000;
      case 1: return int64_t(rng() % 200000000) - 100000000;
      case 2: return int64_t(rng() % uint64_t(mid / 3)) - mid / 6;
      default: {  // about the limit, or about the old one of 2^34
        const int64_t about = rng() % 2 == 0 ? big : mid;
        return int64_t(rng() % uint64_t(2 * about + 2000)) - about - 1000;
      }
    }
  };
  const int64_t n = cents();
  switch (rng() % 12) {
    case 0: return TReal48{};
    case 1: {
      TReal48 z{};  // an exponent byte of 0 under other bytes: reads as 0
      z.b[3] = uint8_t(rng());
      z.b[5] = uint8_t(rng() | 0x80);
      return z;
    }
    case 2: return Beside(TReal48::FromDouble(double(n) / 100.0), int(rng() % 5) - 2);
    case 3: return TReal48::FromDouble(double(n) / 100.0 + 0.005);
    case 4: return TReal48::FromDouble(double(n) / 100.0 + double(int64_t(rng() % 2001) - 1000) * 1e-7);
    case 5: return TReal48::FromDouble(std::ldexp(double(rng() % 1000000), int(rng() % 60) - 30));
    default: return TReal48::FromDouble(double(n) / 100.0);
  }
}

TEST(PostingSums, HundredthsHeldWholeGiveTheBytesOfTheRoundedSumAtEveryStep) {
  std::mt19937_64 rng(20261230);
  const bool rounding = common::AmountSettings.normalizaceDat;
  int exactSteps = 0, steps = 0;
  for (int sequence = 0; sequence < 40000; ++sequence) {
    // Mostly on; some sequences off, some switching on the way.
    const int mode = int(rng() % 10);
    common::AmountSettings.normalizaceDat = mode != 0;
    std::vector<TReal48> amounts(1 + rng() % 40);
    for (TReal48& x : amounts) x = Amount(rng);
    // Some sums that come back to zero and go on from there.
    if (rng() % 4 == 0 && amounts.size() > 2) {
      amounts[1] = TReal48::FromDouble(-amounts[0].ToDouble());
      if (rng() % 2 == 0) amounts.insert(amounts.begin() + 2, TReal48{});
    }
    TReal48 old = amounts[0], sum = amounts[0];
    TCentsSum c;
    for (size_t i = 1; i < amounts.size(); ++i) {
      if (mode == 1) common::AmountSettings.normalizaceDat = rng() % 3 != 0;
      OldAddRounded(old, amounts[i]);
      AddRoundedCents(sum, c, amounts[i]);
      ++steps;
      exactSteps += c.exact ? 1 : 0;
      ASSERT_EQ(SettledSum(sum, c), old) << "sequence " << sequence << " step " << i << " amount "
                                         << amounts[i].ToDouble() << " sum " << old.ToDouble();
    }
  }
  common::AmountSettings.normalizaceDat = rounding;
  // Both ways were taken often.
  EXPECT_GT(exactSteps, steps / 5);
  EXPECT_LT(exactSteps, steps * 3 / 4);
}

// An amount's test answered from the memo (the one before, as a mirror
// brings it again) gives every step the bytes and the state of the test
// itself: amounts of every kind, each often twice in a row and sometimes
// after a change of the rounding switch, one memo across all the sums.
TEST(PostingSums, AnAmountTestAnsweredFromTheMemoGivesTheSumsOfTheTestItself) {
  std::mt19937_64 rng(11);
  const bool rounding = common::AmountSettings.normalizaceDat;
  TAmountMemo memo;
  int hits = 0;
  for (int sequence = 0; sequence < 3000; ++sequence) {
    std::vector<TReal48> amounts;
    for (size_t n = 1 + rng() % 40; amounts.size() < n;) {
      amounts.push_back(Amount(rng));
      if (rng() % 2 == 0) amounts.push_back(amounts.back());
    }
    TReal48 plain = amounts[0], memoed = amounts[0];
    TCentsSum p, m;
    for (size_t i = 1; i < amounts.size(); ++i) {
      common::AmountSettings.normalizaceDat = rng() % 8 != 0;
      hits += amounts[i] == amounts[i - 1] ? 1 : 0;
      AddRoundedCents(plain, p, amounts[i]);
      AddRoundedCents(memoed, m, amounts[i], &memo);
      ASSERT_EQ(memoed, plain) << "sequence " << sequence << " step " << i;
      ASSERT_EQ(m.exact, p.exact) << "sequence " << sequence << " step " << i;
      if (p.exact) {
        ASSERT_EQ(m.cents, p.cents) << "sequence " << sequence << " step " << i;
      }
      ASSERT_EQ(SettledSum(memoed, m), SettledSum(plain, p));
    }
  }
  common::AmountSettings.normalizaceDat = rounding;
  EXPECT_GT(hits, 10000);
}

// The sums the posting meets most: whole records rounded to hundredths, one
// side of each, long runs into one group, with the limit of 2^38 hundredths
// crossed on the way out and back.
TEST(PostingSums, LongRunsOfRoundedAmountsAcrossTheLimitStayTheRoundedSum) {
  std::mt19937_64 rng(7);
  const int64_t limit = int64_t(kCentsLimit);
  struct TCase {
    int64_t start, step;
    int count;
  };
  const TCase cases[] = {
      {1, 99999999, 300},                        // the bench's amounts, up to 999,999.99
      {int64_t(1) << 34, 99999999, 20000},       // an account of a year's volume in one month
      {limit - 1000000000000, 99999999, 30000},  // from past the limit below zero to past it above
      {limit - 50000, 1, 100000},                // up to the limit and past it
      {-(limit - 3), -1, 10},                    // past it below zero
      {limit, -limit / 1000, 2500},              // from the limit down across zero
      {5, -5, 3},                                // back to zero at once
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.start);
    TReal48 old = TReal48::FromDouble(double(k.start) / 100.0), sum = old;
    TCentsSum c;
    for (int i = 0; i < k.count; ++i) {
      const int64_t n = k.step == 99999999 ? int64_t(1 + rng() % 99999999) : k.step;
      const TReal48 x = TReal48::FromDouble(double(n) / 100.0);
      OldAddRounded(old, x);
      AddRoundedCents(sum, c, x);
      ASSERT_EQ(SettledSum(sum, c), old) << "step " << i;
    }
  }
}

// The amount in whole hundredths, the nearest whole number taken as a half
// added and cut, against the nearest whole number of the rounding mode:
// amounts at hundredths, a tiny step beside them, about the 0.005 that
// still counts, halves, past the limit of 2^38 and tiny or huge exponents.
TEST(PostingSums, HundredthsAreTakenAsTheNearestWholeNumberGivesThem) {
  auto reference = [](const TReal48& x, int64_t& n) {
    const double v = x.ToDouble() * 100.0;
    if (!(std::fabs(v) <= kCentsLimit)) return false;
    const double r = std::nearbyint(v);
    if (std::fabs(v - r) > 0.005) return false;
    n = int64_t(r);
    return true;
  };
  std::mt19937_64 rng(11);
  std::vector<TReal48> amounts;
  const double cents[] = {0,
                          1,
                          -1,
                          49,
                          50,
                          51,
                          99,
                          12345678,
                          -98765432,
                          17179869184.0,
                          -17179869184.0,
                          kCentsLimit,
                          -kCentsLimit,
                          kCentsLimit - 1,
                          kCentsLimit + 1};
  const double offsets[] = {0, 0.00004, -0.00004, 0.0000499, 0.00005, -0.00005, 0.0000501, 0.005, -0.005, 0.0049};
  for (const double c : cents)
    for (const double o : offsets)
      for (const int beside : {-2, -1, 0, 1, 2}) amounts.push_back(Beside(TReal48::FromDouble(c / 100 + o), beside));
  for (int i = 0; i < 200000; ++i) amounts.push_back(Amount(rng));
  for (int i = 0; i < 2000; ++i) {
    TReal48 x;
    for (uint8_t& b : x.b) b = uint8_t(rng());
    amounts.push_back(x);
  }
  int taken = 0;
  for (const TReal48& x : amounts) {
    int64_t fast = -7, slow = -7;
    const bool a = AtHundredths(x, fast), b = reference(x, slow);
    ASSERT_EQ(a, b) << x.ToDouble();
    ASSERT_EQ(fast, slow) << x.ToDouble();
    taken += a ? 1 : 0;
  }
  EXPECT_GT(taken, int(amounts.size()) / 3);
  EXPECT_LT(taken, int(amounts.size()));
}

}  // namespace
}  // namespace orb::ledger::test
