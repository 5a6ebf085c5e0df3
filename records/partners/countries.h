// The country list CIS_ZEME: two-letter code, statistical number, Czech
// and English names, currency, EU membership and the distance-selling
// limit; its fill with the EU member states from a built-in table, the
// import of CIS_ZEME.TXT, the lookups, the list with its card and the
// entry-field checks other modules take by address.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/pstring.h"
#include "base/real48.h"

namespace orb::partners {

#pragma pack(push, 1)
struct TCountryRecord {
  uint8_t Link[4];   // 0
  uint8_t Reserved;  // 4
  TStr<3> Cislo;     // 5: three digits, leading zeros
  TStr<30> Nazev1;   // 9: Czech name
  TStr<3> Mena;      // 40: currency, upper case
  TStr<2> Kod;       // 44: two letters; "0 " or "00" when none
  uint8_t Eu;        // 47
  TReal48 Limit;     // 48: EUR
  TStr<30> Nazev2;   // 54: English name
};
#pragma pack(pop)
static_assert(sizeof(TCountryRecord) == 85);
static_assert(offsetof(TCountryRecord, Cislo) == 5);
static_assert(offsetof(TCountryRecord, Nazev1) == 9);
static_assert(offsetof(TCountryRecord, Mena) == 40);
static_assert(offsetof(TCountryRecord, Kod) == 44);
static_assert(offsetof(TCountryRecord, Eu) == 47);
static_assert(offsetof(TCountryRecord, Limit) == 48);
static_assert(offsetof(TCountryRecord, Nazev2) == 54);

inline constexpr uint16_t kCountryRecordLength = 85;
inline constexpr uint8_t kCountryFileCode = 94;
inline constexpr uint16_t kCountryAccessCommand = 417;
inline constexpr int kEuCountryRows = 25;

}  // namespace orb::partners
