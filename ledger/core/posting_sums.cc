/*
 * Adds amounts to a running sum, held either as a TReal48 or as whole hundredths, and moves it
 * between the two forms.
 */
#include "ledger/core/posting_sums.h"

#include "common/amounts.h"

namespace orb::ledger {

void AddRounded(TReal48& sum, const TReal48& x) {
  if (StaysZero(sum, x)) return;
  double v = double(sum) + double(x);
  common::RoundToHundredthsIfOn(v);
  sum = v;
}

namespace {

TReal48 CentsValue(int64_t cents) { return TReal48::FromDouble(double(cents) / 100.0); }

}  // namespace

void AddRoundedCentsRest(TReal48& sum, TCentsSum& c, const TReal48& x) {
  if (c.exact) {
    // While exact is set, sum is out of date, so it is rebuilt from the cents (12345 gives 123.45)
    // before AddRounded uses it.
    sum = CentsValue(c.cents);
    c.exact = false;
  } else if (!StaysZero(sum, x) && common::AmountSettings.normalizaceDat) {
    int64_t a = 0, n = 0;
    // A sum of 1.10 and an amount of 2.25 give 110 + 225 = 335 cents; from here SettledSum has to
    // be asked for the value.
    if (AtHundredths(sum, a) && AtHundredths(x, n) && WithinCentsLimit(a + n)) {
      c.cents = a + n;
      c.exact = true;
      return;
    }
  }
  AddRounded(sum, x);
}

TReal48 SettledSum(const TReal48& sum, const TCentsSum& c) { return c.exact ? CentsValue(c.cents) : sum; }

}  // namespace orb::ledger
