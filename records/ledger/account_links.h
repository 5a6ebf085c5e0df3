// The record of the account links ("Účtové vazby", the file UCET_VAZ of the
// program folder): to an account two further accounts and, for a cash or
// bank account kept in a foreign currency (type 0), its currency; types 1 to
// 3 the allowances for receivables. With its key lengths. The keys, normaliser, file set-up,
// list and form are in ledger/core/account_links.h.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/pstring.h"
#include "recfile/record_file.h"

namespace orb::ledger {

inline constexpr uint16_t kAccountLinkLength = 92;
inline constexpr uint16_t kAccountLinkAccessCommand = 425;

#pragma pack(push, 1)
struct TAccountLink {
  uint8_t Link[4];   // 0: record link of the engine
  uint8_t Reserved;  // 4: 0
  TStr<6> SUAU;      // 5: the account
  TStr<60> POPIS;    // 12: description, blank-padded
  TStr<3> KODMENY;   // 73: currency; "0" for types 1 to 3
  TStr<6> SUAU1;     // 77: controlling account
  TStr<6> SAUA2;     // 84: contra account
  uint8_t TYP_SUAU;  // 91: type 0..3
};
#pragma pack(pop)
static_assert(sizeof(TAccountLink) == kAccountLinkLength);
static_assert(offsetof(TAccountLink, SUAU) == 5);
static_assert(offsetof(TAccountLink, POPIS) == 12);
static_assert(offsetof(TAccountLink, KODMENY) == 73);
static_assert(offsetof(TAccountLink, SUAU1) == 77);
static_assert(offsetof(TAccountLink, SAUA2) == 84);
static_assert(offsetof(TAccountLink, TYP_SUAU) == 91);
void DescribeAccountLinkKeys(recfile::TKeyDescriptors& keys);

}  // namespace orb::ledger
