#include "ledger/core/posting_sums.h"

#include <cmath>

#include "common/amounts.h"

namespace orb::ledger {

void AddRounded(TReal48& sum, const TReal48& x) {
  if (StaysZero(sum, x)) return;
  double v = double(sum) + double(x);
  common::RoundToHundredthsIfOn(v);
  sum = v;
}

namespace {

constexpr double kCentsLimit = 17179869184.0;  // 2^34 hundredths

// The amount as whole hundredths n, where it lies within 0.0000501 of
// n / 100 and |n| <= 2^34.
bool AtHundredths(const TReal48& x, int64_t& n) {
  const double v = x.ToDouble() * 100.0;
  if (!(std::fabs(v) <= kCentsLimit)) return false;
  const double r = std::nearbyint(v);
  if (std::fabs(v - r) > 0.005) return false;
  n = int64_t(r);
  return true;
}

bool Within(int64_t cents) { return cents >= -int64_t(kCentsLimit) && cents <= int64_t(kCentsLimit); }

TReal48 CentsValue(int64_t cents) { return TReal48::FromDouble(double(cents) / 100.0); }

}  // namespace

void AddRoundedCents(TReal48& sum, TCentsSum& c, const TReal48& x) {
  if (c.exact) {
    if (x.IsZero()) return;
    int64_t n = 0;
    if (common::AmountSettings.normalizaceDat && AtHundredths(x, n) && Within(c.cents + n)) {
      c.cents += n;
      return;
    }
    sum = CentsValue(c.cents);
    c.exact = false;
  } else if (!StaysZero(sum, x) && common::AmountSettings.normalizaceDat) {
    int64_t a = 0, n = 0;
    if (AtHundredths(sum, a) && AtHundredths(x, n) && Within(a + n)) {
      c.cents = a + n;
      c.exact = true;
      return;
    }
  }
  AddRounded(sum, x);
}

TReal48 SettledSum(const TReal48& sum, const TCentsSum& c) { return c.exact ? CentsValue(c.cents) : sum; }

}  // namespace orb::ledger
