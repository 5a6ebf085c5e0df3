// A payment order as stored: one row per payment the firm's bank is to make,
// in the file PRIKAZY (settled rows in the archive PRIKAZYA) or in the
// station's sort work file.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/le.h"
#include "base/pstring.h"
#include "base/real48.h"

namespace orb::bank {

inline constexpr uint16_t kPaymentOrderLength = 281;
inline constexpr int kPaymentOrderKeys = 13;

#pragma pack(push, 1)
struct TPaymentOrderRecord {
  uint8_t Link[4];         // 0: engine
  lei32 INTDOKLAD;         // 4: internal number
  uint8_t SOUBOR;          // 8: 0 typed in, 1 received, 2 issued invoice, 3 wages, 4 VAT, 5.. other
  uint8_t EXPORTDAT;       // 9
  TReal48 CASTKAN;         // 10: remaining ("Zbývá") or proposed
  TReal48 CASTKA;          // 16: to pay
  lei32 DATUHR;            // 22: paid; 0 unpaid
  lei32 DATSPLAT;          // 26: due date
  lei32 DATVYST;           // 30
  lei32 DATZPRAC;          // 34: printed or exported; 0 not processed
  TStr<6> DOKLAD;          // 38
  TStr<16> CISUCTUV;       // 45: payer account
  TStr<4> KODBANKYV;       // 62
  TStr<16> UCETBANKY;      // 67: recipient account
  TStr<4> KODBANKY;        // 84
  TStr<10> VARSYMB;        // 89
  TStr<4> KONSTSYMB;       // 100
  TStr<10> SPECSYMB;       // 105
  TStr<40> SUBJPLATBY;     // 116
  TStr<40> TEXTPLATBY;     // 157
  TStr<6> CISFAKT6;        // 198
  uint8_t Reserved205[4];  // 205
  TStr<6> SUAU;            // 209
  TStr<5> ZAVSTRED;        // 216
  TStr<4> VYKON;           // 222
  TStr<4> ZAKAZ;           // 227
  uint8_t Reserved232[6];  // 232
  TStr<4> STROJ;           // 238
  TStr<5> POZEM;           // 243
  TStr<6> OJ2;             // 249
  TReal48 CASTKAF;         // 256: amount of the source invoice
  lei32 ARCDATUM;          // 262
  lei32 ARCDOKLAD;         // 266: archive batch; 0 never archived
  TStr<10> CISFAKT;        // 270
};
#pragma pack(pop)
static_assert(sizeof(TPaymentOrderRecord) == kPaymentOrderLength);
static_assert(offsetof(TPaymentOrderRecord, DOKLAD) == 38);
static_assert(offsetof(TPaymentOrderRecord, CISUCTUV) == 45);
static_assert(offsetof(TPaymentOrderRecord, KODBANKY) == 84);
static_assert(offsetof(TPaymentOrderRecord, SUBJPLATBY) == 116);
static_assert(offsetof(TPaymentOrderRecord, CISFAKT6) == 198);
static_assert(offsetof(TPaymentOrderRecord, SUAU) == 209);
static_assert(offsetof(TPaymentOrderRecord, STROJ) == 238);
static_assert(offsetof(TPaymentOrderRecord, CASTKAF) == 256);
static_assert(offsetof(TPaymentOrderRecord, ARCDOKLAD) == 266);
static_assert(offsetof(TPaymentOrderRecord, CISFAKT) == 270);

}  // namespace orb::bank
