// The account sets: 32 numbered, named account-set expressions that give
// accounts their roles (balance sheet, costs, revenues, saldokonto, cash,
// bank, customers, suppliers, VAT ...). They are kept in the file CI..KONT
// (one record a set); a set that is missing is created with its default
// definition, which follows the Czech chart of accounts in a variant for
// periods before 2002 and one from 2002. The definitions are held in the
// account-set text cache so that the account kinds do not read the file.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/le.h"
#include "base/pstring.h"

namespace orb::codelists {

inline constexpr int kAccountSetCount = 32;
#pragma pack(push, 1)
struct TAccountSetRecord {
  uint8_t Link[4];         // 0: record-file link word, 0 for a live record
  uint8_t Reserved;        // 4
  lei16 Number;            // 5: 1 ... 32
  TStr<50> Name;           // 7
  TStr<50> Definition[4];  // 58, 109, 160, 211
};
#pragma pack(pop)
static_assert(sizeof(TAccountSetRecord) == 262);
static_assert(offsetof(TAccountSetRecord, Number) == 5);
static_assert(offsetof(TAccountSetRecord, Name) == 7);
static_assert(offsetof(TAccountSetRecord, Definition) == 58);

}  // namespace orb::codelists
