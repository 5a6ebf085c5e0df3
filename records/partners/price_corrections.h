// The customer price corrections CENIKSML: one 114-byte record per
// customer and item, stock item, store, price group or everything, with
// five unique indexes; the customer's price computed from a correction, the
// lookup a document line takes its surcharges from, the texts documents
// print, the list with its form and the dBASE exchange through CENIKSML.DBF.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/pstring.h"
#include "base/real48.h"

namespace orb::partners {

#pragma pack(push, 1)
struct TPriceCorrectionRecord {
  uint8_t Link[4];      // 0
  TStr<6> CisOdber;     // 4: customer
  TStr<6> CisPol;       // 11: price-list item
  TReal48 CKorekce;     // 18: correction in Kč
  TStr<5> Sklad;        // 24: store
  TStr<15> SklPol;      // 30: stock item
  TReal48 Prirazka;     // 46: correction in per cent
  TStr<20> AliasSklPo;  // 52
  uint8_t UpravCenu;    // 73: the correction changes the price
  TStr<35> Poznamka;    // 74
  int32_t CenSkZas;     // 110: price group, 0 none
};
#pragma pack(pop)
static_assert(sizeof(TPriceCorrectionRecord) == 114);
static_assert(offsetof(TPriceCorrectionRecord, CisPol) == 11);
static_assert(offsetof(TPriceCorrectionRecord, CKorekce) == 18);
static_assert(offsetof(TPriceCorrectionRecord, Sklad) == 24);
static_assert(offsetof(TPriceCorrectionRecord, SklPol) == 30);
static_assert(offsetof(TPriceCorrectionRecord, Prirazka) == 46);
static_assert(offsetof(TPriceCorrectionRecord, AliasSklPo) == 52);
static_assert(offsetof(TPriceCorrectionRecord, UpravCenu) == 73);
static_assert(offsetof(TPriceCorrectionRecord, Poznamka) == 74);
static_assert(offsetof(TPriceCorrectionRecord, CenSkZas) == 110);

inline constexpr uint16_t kPriceCorrectionRecordLength = 114;
inline constexpr uint16_t kPriceCorrectionKeyCount = 5;
inline constexpr uint16_t kPriceCorrectionAccessCommand = 419;
// Records shorter than this predate "Upravit cenu".
inline constexpr uint16_t kPriceCorrectionLengthBeforeChangeFlag = 74;

}  // namespace orb::partners
