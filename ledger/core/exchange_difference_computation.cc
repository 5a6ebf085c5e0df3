/*
 * Values a payment's amounts at their rates, then books the rounded gap between the value received
 * or paid and PU as gain or loss.
 */
#include "ledger/core/exchange_difference_computation.h"

#include <cmath>

#include "common/amounts.h"

namespace orb::ledger {

double RoundedAmount(double x) {
  common::RoundToHundredths(x);
  return x;
}

double ConvertByExchangeRate(double amount, double rate) { return RoundedAmount(amount * rate); }

void ComputeExchangeDifferenceCore(TExchangeDifferenceComputation& r) {
  r.Gain = r.Loss = r.KR = 0;
  r.Result = 0;
  r.PU = ConvertByExchangeRate(r.K1, r.CM2);
  r.C1 = ConvertByExchangeRate(r.K1, r.CM1);
  r.C2 = ConvertByExchangeRate(r.K2, r.CM2);
  r.C3 = ConvertByExchangeRate(r.K3, r.CM3);
  // The fill stays in the caller's record, so source kind 0 then compares C3 too.
  if (common::IsZeroAmount(r.UB)) r.UB = r.C3;
  const double v = r.SourceKind == 0 ? r.UB : r.C3;
  if (common::IsZeroReal(r.K1)) return;
  // A difference below half a hundredth is none, before it is rounded.
  if (common::IsZeroAmount(v - r.PU)) return;
  const double d = RoundedAmount(v - r.PU);
  if (common::IsZeroAmount(d)) return;
  r.KR = std::fabs(d);
  // With PU 2500 and v 2530, side 0 gains 30 and side 1 loses 30.
  const bool gain = (v > r.PU) == (r.Side == 0);
  if (r.Side == 0 || r.Side == 1) {
    r.Result = gain ? 1 : 2;
    (gain ? r.Gain : r.Loss) = r.KR;
  }
}

}  // namespace orb::ledger
