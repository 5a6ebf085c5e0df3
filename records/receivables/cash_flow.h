// The row of the cash-flow work files CSHZ / CSHU in the cash-flow folder:
// one receipt or expense of money with the account, partner, document and
// texts it was booked from.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/pstring.h"
#include "base/real48.h"

namespace orb::receivables {

inline constexpr uint16_t kCashFlowRecordLength = 143;

#pragma pack(push, 1)
struct TCashFlowRecord {
  uint8_t Link[4];       // 0: record-file engine
  TReal48 Receipt;       // 4: "Příjem"
  TReal48 Expense;       // 10: "Výdej"
  int32_t PaymentDate;   // 16: day number
  TStr<5> Period;        // 20: "MM-RR" of the collection run
  TStr<6> SuAu;          // 26
  TStr<5> Area;          // 33: "Oblast" of the partner
  TStr<6> Dealer;        // 39
  TStr<8> Ico;           // 46
  TStr<6> Partner;       // 55
  TStr<6> Document;      // 62
  TStr<10> Invoice;      // 69
  TStr<20> HeaderText;   // 80
  TStr<20> LineText;     // 101
  TStr<20> PaymentText;  // 122
};
#pragma pack(pop)
static_assert(sizeof(TCashFlowRecord) == kCashFlowRecordLength);
static_assert(offsetof(TCashFlowRecord, Receipt) == 4);
static_assert(offsetof(TCashFlowRecord, Expense) == 10);
static_assert(offsetof(TCashFlowRecord, PaymentDate) == 16);
static_assert(offsetof(TCashFlowRecord, Period) == 20);
static_assert(offsetof(TCashFlowRecord, SuAu) == 26);
static_assert(offsetof(TCashFlowRecord, Area) == 33);
static_assert(offsetof(TCashFlowRecord, Dealer) == 39);
static_assert(offsetof(TCashFlowRecord, Ico) == 46);
static_assert(offsetof(TCashFlowRecord, Partner) == 55);
static_assert(offsetof(TCashFlowRecord, Document) == 62);
static_assert(offsetof(TCashFlowRecord, Invoice) == 69);
static_assert(offsetof(TCashFlowRecord, HeaderText) == 80);
static_assert(offsetof(TCashFlowRecord, LineText) == 101);
static_assert(offsetof(TCashFlowRecord, PaymentText) == 122);

}  // namespace orb::receivables
