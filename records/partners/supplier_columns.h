// The suppliers as a data source of the report generator: the 26 columns
// of the supplier catalogue, their condition bounds and group records, and
// the supplier list's print command that runs the generator over them.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/pstring.h"

namespace orb::partners {

inline constexpr uint16_t kSupplierGroupRecordSize = 121;

// The group record of a column slot: three counters (the count column shows
// and raises the second), the group's key and its sort key.
#pragma pack(push, 1)
struct TSupplierGroupRecord {
  int32_t First;
  int32_t Second;
  int32_t Third;
  TStr<35> Key;
  TStr<68> SortKey;
};
#pragma pack(pop)
static_assert(sizeof(TSupplierGroupRecord) <= kSupplierGroupRecordSize);

}  // namespace orb::partners
