// The payments of issued invoices carried between stations as stored in the
// small record file UHRAD_OF: every paid invoice's number, variable symbol,
// total, paid amount and date of payment.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/le.h"
#include "base/pstring.h"
#include "base/real48.h"

namespace orb::bank {

inline constexpr uint16_t kPaymentRecordLength = 43;

#pragma pack(push, 1)
struct TPaymentRecord {
  uint8_t Link[4];   // 0: engine
  uint8_t Unused;    // 4: 0
  TStr<10> CISLOFA;  // 5: invoice number
  TStr<10> VARSYMB;  // 16: variable symbol
  TReal48 FAKTKCS;   // 27: invoiced amount
  TReal48 UHRADKCS;  // 33: paid amount
  lei32 DATUHRAD;    // 39: date of payment
};
#pragma pack(pop)
static_assert(sizeof(TPaymentRecord) == kPaymentRecordLength);
static_assert(offsetof(TPaymentRecord, CISLOFA) == 5);
static_assert(offsetof(TPaymentRecord, VARSYMB) == 16);
static_assert(offsetof(TPaymentRecord, FAKTKCS) == 27);
static_assert(offsetof(TPaymentRecord, UHRADKCS) == 33);
static_assert(offsetof(TPaymentRecord, DATUHRAD) == 39);

}  // namespace orb::bank
