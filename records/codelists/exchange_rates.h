// The eight exchange-rate lists of the program folder: 0 the main list
// KURZLIST, 1..5 one per document type (bound by the Typ_Kurzu settings),
// 6 the balance-sheet days KURZLI_X and 7 Intrastat KURZLI_I. Each holds
// dated rates per currency; the lookup gives the rate that applies on a
// date, the conversion applies the euro conversion of legacy currencies and
// the balance-day revaluation, and the period closing stamps lock dates into
// the balance-day rates.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/pstring.h"
#include "base/real48.h"

namespace orb::codelists {

#pragma pack(push, 1)
struct TExchangeRateRecord {
  uint8_t Link[4];  // 0
  int32_t Datum;    // 4: the day from which the rate is valid
  TStr<3> Kod;      // 8: upper case, blank-padded; "---" in a balance-day marker
  TReal48 Kurz;     // 12: home-currency units per unit of the currency
  int32_t Stop;     // 18: lock date; 0 = not locked
};
#pragma pack(pop)
static_assert(sizeof(TExchangeRateRecord) == 22);
static_assert(offsetof(TExchangeRateRecord, Datum) == 4);
static_assert(offsetof(TExchangeRateRecord, Kod) == 8);
static_assert(offsetof(TExchangeRateRecord, Kurz) == 12);
static_assert(offsetof(TExchangeRateRecord, Stop) == 18);

inline constexpr uint16_t kExchangeRateRecordLength = 22;
inline constexpr uint16_t kExchangeRateAccessCommand = 416;
inline constexpr int16_t kViewOnlyAccessCommand = -3;

}  // namespace orb::codelists
