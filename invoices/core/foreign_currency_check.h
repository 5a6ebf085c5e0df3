// The service report "Kontrola výpočtu faktur v cizí měně": random
// foreign-currency invoices computed by the three methods of a
// foreign-currency invoice, and a recapitulation of how far their rounding
// and their totals in the two currencies drift apart. It changes no stored
// data.
#pragma once
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>

namespace orb::invoices {

// The report's own generator, seeded once; no state is shared with other
// code.
class TCheckRandom {
 public:
  explicit TCheckRandom(uint32_t seed) : gen_(seed) {}
  // low + a random number below high - low + 1; a high below low counts as low.
  int32_t RandomInRange(int32_t low, int32_t high);
  // RandomInRange(low, high) plus RandomInRange(fraction low, fraction high)
  // over the first power of ten above fraction high (0 when that is 0).
  double RandomAmount(int32_t low, int32_t high, int32_t fractionLow, int32_t fractionHigh);

 private:
  std::mt19937 gen_;
};

// count / total * 100 in "###.##%" and three blanks; eight blanks, "~" and
// a blank for a count of 0.
std::string PercentText(double total, double count);

inline constexpr int32_t kForeignCurrencyCheckCount = 1000000;

struct TForeignCurrencyCheckRun {
  std::function<void(std::string_view line)> Write;  // the report output
  int32_t Count = kForeignCurrencyCheckCount;
  uint32_t Seed = 0;  // 0: seeded from the clock
};
// Runs the simulation (Esc in the progress window stops it) and writes the
// recapitulation of the invoices computed; their number.
int32_t CheckForeignCurrencyInvoices(const TForeignCurrencyCheckRun& run);

}  // namespace orb::invoices
