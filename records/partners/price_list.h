// The invoicing price list CENIKFA: one 276-byte record per item with its
// three indexes, the stored form every save passes through, the conversion
// of older records, the four prices computed from an item, the change of
// VAT rates over the whole file, the dBASE exchange through CENIK.DBF, the
// item check document editors attach to their item fields, and the hooks to
// the VAT settings and the stock services the list uses.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/pstring.h"
#include "base/real48.h"

namespace orb::partners {

#pragma pack(push, 1)
struct TPriceListRecord {
  uint8_t Link[4];       // 0
  TStr<6> CisCenik;      // 4: right-aligned item number; key 1
  TStr<35> NazCenik;     // 11
  TStr<15> SklPolozka;   // 47: linked stock item; key 3
  TStr<12> CelniSazeb;   // 63: ten digits, zero-padded
  TStr<4> Jednotka;      // 76
  TReal48 JednCena;      // 81: base price
  TReal48 OdbytovaPr;    // 87: surcharge %
  TReal48 ProcentoDa;    // 93: VAT rate
  TStr<76> Specifikac;   // 99
  TStr<4> CisZakaz;      // 176: order
  TStr<4> CisStroj;      // 181: machine
  TStr<4> CisVykon;      // 186: performance
  TStr<5> CisPozem;      // 191: plot
  TStr<5> CisStred;      // 197: cost centre
  TStr<2> Jakost;        // 203
  TStr<1> OdbytCesta;    // 206
  TStr<6> UcetTrzeb;     // 208: revenue account
  TReal48 KcPrirazky;    // 215: surcharge Kč
  TReal48 NakupniCen;    // 221
  uint8_t SouctovaSl;    // 227: a discount on the document total
  TStr<6> CisOj2;        // 228
  uint8_t Reserved[33];  // 235
  TReal48 SpotrebniD;    // 268: excise tax per unit
  uint8_t ZakazSlevy;    // 274
  uint8_t PriznakPln;    // 275: zero-VAT type
};
#pragma pack(pop)
static_assert(sizeof(TPriceListRecord) == 276);
static_assert(offsetof(TPriceListRecord, CisCenik) == 4);
static_assert(offsetof(TPriceListRecord, NazCenik) == 11);
static_assert(offsetof(TPriceListRecord, SklPolozka) == 47);
static_assert(offsetof(TPriceListRecord, CelniSazeb) == 63);
static_assert(offsetof(TPriceListRecord, Jednotka) == 76);
static_assert(offsetof(TPriceListRecord, JednCena) == 81);
static_assert(offsetof(TPriceListRecord, OdbytovaPr) == 87);
static_assert(offsetof(TPriceListRecord, ProcentoDa) == 93);
static_assert(offsetof(TPriceListRecord, Specifikac) == 99);
static_assert(offsetof(TPriceListRecord, CisZakaz) == 176);
static_assert(offsetof(TPriceListRecord, CisPozem) == 191);
static_assert(offsetof(TPriceListRecord, CisStred) == 197);
static_assert(offsetof(TPriceListRecord, Jakost) == 203);
static_assert(offsetof(TPriceListRecord, OdbytCesta) == 206);
static_assert(offsetof(TPriceListRecord, UcetTrzeb) == 208);
static_assert(offsetof(TPriceListRecord, KcPrirazky) == 215);
static_assert(offsetof(TPriceListRecord, NakupniCen) == 221);
static_assert(offsetof(TPriceListRecord, SouctovaSl) == 227);
static_assert(offsetof(TPriceListRecord, CisOj2) == 228);
static_assert(offsetof(TPriceListRecord, SpotrebniD) == 268);
static_assert(offsetof(TPriceListRecord, ZakazSlevy) == 274);
static_assert(offsetof(TPriceListRecord, PriznakPln) == 275);

inline constexpr uint16_t kPriceListRecordLength = 276;
inline constexpr uint16_t kPriceListKeyCount = 3;
inline constexpr uint8_t kPriceListFileCode = 99;
inline constexpr uint16_t kPriceListAccessCommand = 418;

}  // namespace orb::partners
