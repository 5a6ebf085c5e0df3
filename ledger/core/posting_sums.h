// The sums of the ledger's posting: a group's MD and DAL summed record by
// record with the rounding to hundredths at each step (AddRounded), and the
// same sums held as whole hundredths where that is provably the same.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/real48.h"
#include "common/amounts.h"

namespace orb::ledger {

// All six bytes zero, tested without a call.
inline bool AllBytesZero(const TReal48& x) {
  uint32_t low = 0;
  uint16_t high = 0;
  std::memcpy(&low, x.b.data(), 4);
  std::memcpy(&high, x.b.data() + 4, 2);
  return (low | high) == 0;
}
// A sum of six zero bytes plus a zero stays those six bytes: most records
// carry one side only and no quantities, and their adds are left out.
inline bool StaysZero(const TReal48& sum, const TReal48& x) { return x.IsZero() && AllBytesZero(sum); }
// sum := sum + x, rounded to hundredths when the rounding is on.
void AddRounded(TReal48& sum, const TReal48& x);

// The rounded sum of a group's MD or DAL held in memory as whole hundredths
// for as long as that gives the bytes AddRounded gives, converted once at
// the end; otherwise the sum itself, added to by AddRounded.
//
// Why the two agree: a step of AddRounded with the rounding on turns
// s = R(N) = TReal48(N / 100.0) and an amount x within 0.0000501 of n / 100
// into RoundToHundredths(double(s) + double(x)) read into a TReal48. For
// |N|, |n|, |N + n| <= 2^38 the 40-bit mantissa, rounded to the nearest,
// puts s within |N| / 100 x 2^-40 <= 0.0025 of N / 100 (the double N / 100.0
// before it adds 2^-53 of that), so the double sum v lies within 0.00256 of
// (N + n) / 100 and below 2^35, where the rounding works on whole numbers.
// It writes |v| with four decimals, exactly and half up: within 26 of
// 100 |N + n|. It then cuts the fourth decimal and rounds half up at the
// third, which takes every four decimals from 100 |N + n| - 50 to
// 100 |N + n| + 49 to exactly |N + n| hundredths: (N + n) / 100.0 with
// N + n's sign, or a zero of either sign, which reads into the stored zero
// as 0.0 does. So the step gives R(N + n). A first amount held as it was
// stored (the group's start) may stand for N the same way, nearer still. An
// amount of zero (exponent byte 0) reads as 0 and leaves R(N) as it is, with
// or without the rounding; any other amount, one not at hundredths, a sum
// past 2^38 or the rounding off go back to the sum R(N) and AddRounded from
// there.
struct TCentsSum {
  int64_t cents = 0;
  bool exact = false;  // the sum is R(cents); else the TReal48 itself
};

inline constexpr double kCentsLimit = 274877906944.0;  // 2^38 hundredths

// The amount as whole hundredths n, where it lies within 0.0000501 of
// n / 100 and |n| <= 2^38. The nearest whole number to 100 |x| comes from a
// half added and the fraction cut: within 0.005 of a whole number, below
// 2^38, the sum cannot round across one; anywhere else the amount is
// refused whichever whole number is taken.
inline bool AtHundredths(const TReal48& x, int64_t& n) {
  const double v = x.ToDouble() * 100.0;
  if (!(std::fabs(v) <= kCentsLimit)) return false;
  const int64_t r = int64_t(v < 0 ? v - 0.5 : v + 0.5);
  if (std::fabs(v - double(r)) > 0.005) return false;
  n = r;
  return true;
}
inline bool WithinCentsLimit(int64_t cents) { return cents >= -int64_t(kCentsLimit) && cents <= int64_t(kCentsLimit); }

// The last amount AtHundredths answered for, by its six bytes, and the
// answer: the amounts of a run of adds often come twice in a row (a linking
// record's mirror carries its amount on the other side).
struct TAmountMemo {
  uint64_t bytes = 0;  // 0: none held (an amount asked about has a non-zero exponent byte)
  bool at = false;
  int64_t n = 0;
};
// AtHundredths of an amount whose exponent byte is not zero, answered from
// the memo when it holds the same amount.
inline bool AtHundredths(const TReal48& x, int64_t& n, TAmountMemo& memo) {
  uint32_t low = 0;
  uint16_t high = 0;
  std::memcpy(&low, x.b.data(), 4);
  std::memcpy(&high, x.b.data() + 4, 2);
  const uint64_t bytes = uint64_t(low) | uint64_t(high) << 32;
  if (bytes != memo.bytes) {
    memo.bytes = bytes;
    memo.at = AtHundredths(x, memo.n);
  }
  n = memo.n;
  return memo.at;
}

// AddRoundedCents where the sum is not held whole or the amount does not
// keep it so.
void AddRoundedCentsRest(TReal48& sum, TCentsSum& c, const TReal48& x);
// AddRounded(sum, x) with the sum held as TCentsSum says; c starts as
// {0, false} beside a sum that holds the group's first amount. A sum held
// whole takes a zero or an amount at hundredths here. With a memo, the
// amount's test is asked of it.
inline void AddRoundedCents(TReal48& sum, TCentsSum& c, const TReal48& x, TAmountMemo* memo = nullptr) {
  if (c.exact) {
    if (x.IsZero()) return;
    int64_t n = 0;
    if (common::AmountSettings.normalizaceDat && (memo != nullptr ? AtHundredths(x, n, *memo) : AtHundredths(x, n)) &&
        WithinCentsLimit(c.cents + n)) {
      c.cents += n;
      return;
    }
  }
  AddRoundedCentsRest(sum, c, x);
}
// The sum AddRounded would have left.
TReal48 SettledSum(const TReal48& sum, const TCentsSum& c);

}  // namespace orb::ledger
