// Three small code lists of the partners: the workers (PRAC: number and
// name), the postal codes (PSC: code and town) and the plants (ZAVODY: the
// first level of the analytic dimensions, number and name). Each has its
// record and two keys, a list with a card and a print, the dBASE exchange
// (PRACOVNI.DBF, PSC.DBF, ZAVOD.DBF) and a lookup; the workers and the
// postal codes also an entry-field check other modules take by address.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/pstring.h"

namespace orb::partners {

#pragma pack(push, 1)
struct TWorkerRecord {
  uint8_t Link[4];   // 0
  uint8_t Reserved;  // 4
  TStr<6> Cislo;     // 5: right-aligned
  TStr<20> Nazev;    // 12: "Příjmení , jméno, titul"
};
struct TPostalCodeRecord {
  uint8_t Link[4];  // 0
  TStr<5> Psc;      // 4: five digits, leading zeros
  TStr<30> Obec;    // 10
};
struct TPlantRecord {
  uint8_t Link[4];  // 0
  TStr<2> Cislo;    // 4: right-aligned, "0" when empty
  TStr<30> Nazev;   // 7
};
#pragma pack(pop)
static_assert(sizeof(TWorkerRecord) == 33);
static_assert(offsetof(TWorkerRecord, Cislo) == 5);
static_assert(offsetof(TWorkerRecord, Nazev) == 12);
static_assert(sizeof(TPostalCodeRecord) == 41);
static_assert(offsetof(TPostalCodeRecord, Obec) == 10);
static_assert(sizeof(TPlantRecord) == 38);
static_assert(offsetof(TPlantRecord, Nazev) == 7);

inline constexpr uint8_t kWorkerFileCode = 96;
inline constexpr uint8_t kPlantFileCode = 102;
inline constexpr uint16_t kWorkerAccessCommand = 439;
inline constexpr uint16_t kPostalCodeAccessCommand = 413;
inline constexpr uint16_t kPlantAccessCommand = 432;

}  // namespace orb::partners
