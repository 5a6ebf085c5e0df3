// The supplier file DODAVATE: one 404-byte record per supplier with its
// five indexes, the normalisation every save passes through, the conversion
// of records written by older versions, and the lookups other modules call
// (by number and DIČ).
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/pstring.h"

namespace orb::partners {

#pragma pack(push, 1)
struct TSupplierRecord {
  uint8_t Link[4];     // 0
  TStr<6> CisDoda;     // 4: right-aligned number; key 1
  TStr<6> SuAuDoda;    // 11
  TStr<8> IcoDoda;     // 18
  TStr<16> DicDoda;    // 27
  TStr<1> FormaUhr;    // 44: "P", "H", "I", "D"
  TStr<5> Oblast;      // 46
  uint8_t FyzOsoba;    // 52
  TStr<25> FinUrad;    // 53
  TStr<16> UcetBa;     // 79
  TStr<4> KodBanky;    // 96
  TStr<16> SpecSymb;   // 101
  TStr<25> NazDoda1;   // 118
  TStr<25> NazDoda2;   // 144
  TStr<25> Adresa1;    // 170
  TStr<5> Psc;         // 196
  TStr<25> Adresa2;    // 202
  TStr<25> SZastupce;  // 228
  TStr<15> STelefon;   // 254
  TStr<15> SFax;       // 270
  TStr<25> OZastupce;  // 286
  TStr<15> OTelefon;   // 312
  TStr<15> OFax;       // 328
  TStr<25> NazBanky;   // 344
  TStr<25> ObecBanky;  // 370
  TStr<2> Zeme;        // 396
  uint8_t Typ;         // 399
  TStr<3> KodFu;       // 400
};
#pragma pack(pop)
static_assert(sizeof(TSupplierRecord) == 404);
static_assert(offsetof(TSupplierRecord, SuAuDoda) == 11);
static_assert(offsetof(TSupplierRecord, IcoDoda) == 18);
static_assert(offsetof(TSupplierRecord, DicDoda) == 27);
static_assert(offsetof(TSupplierRecord, FormaUhr) == 44);
static_assert(offsetof(TSupplierRecord, UcetBa) == 79);
static_assert(offsetof(TSupplierRecord, KodBanky) == 96);
static_assert(offsetof(TSupplierRecord, SpecSymb) == 101);
static_assert(offsetof(TSupplierRecord, NazDoda1) == 118);
static_assert(offsetof(TSupplierRecord, Psc) == 196);
static_assert(offsetof(TSupplierRecord, Adresa2) == 202);
static_assert(offsetof(TSupplierRecord, NazBanky) == 344);
static_assert(offsetof(TSupplierRecord, Zeme) == 396);
static_assert(offsetof(TSupplierRecord, Typ) == 399);
static_assert(offsetof(TSupplierRecord, KodFu) == 400);

inline constexpr uint16_t kSupplierRecordLength = 404;
inline constexpr uint16_t kSupplierKeyCount = 5;
inline constexpr uint8_t kSupplierFileCode = 91;
inline constexpr uint16_t kSupplierAccessCommand = 411;
// Records of this length or shorter predate the country and subject type.
inline constexpr uint16_t kSupplierLengthBeforeCountry = 400;

}  // namespace orb::partners
