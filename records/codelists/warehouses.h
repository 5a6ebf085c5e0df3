// The warehouses ("Sklady", SK_SKLAD): a five-digit number, a name, the cost
// centre, the storekeeper and the two switches of the stock data exchange;
// the check of a store against the user's permitted warehouses; and the
// working indexes of the stores whose transfer notes may be imported.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "recfile/record_file.h"
#include "base/pstring.h"

namespace orb::codelists {

#pragma pack(push, 1)
struct TWarehouseRecord {
  uint8_t Link[4];    // 0
  TStr<5> CisSklad;   // 4: right-aligned digits
  TStr<25> NazSklad;  // 10: blank-padded to 25
  TStr<5> CisStred;   // 36: cost centre
  TStr<25> Skladnik;  // 42: storekeeper
  uint8_t ImportSkl;  // 68: transfer notes of this store may be imported
  uint8_t CentraSkl;  // 69: central store
};
#pragma pack(pop)
static_assert(sizeof(TWarehouseRecord) == 70);
static_assert(offsetof(TWarehouseRecord, NazSklad) == 10);
static_assert(offsetof(TWarehouseRecord, CisStred) == 36);
static_assert(offsetof(TWarehouseRecord, Skladnik) == 42);
static_assert(offsetof(TWarehouseRecord, ImportSkl) == 68);

inline constexpr uint16_t kWarehouseRecordLength = 70;
inline constexpr uint16_t kWarehouseAccessCommand = 156;
inline constexpr uint8_t kWarehouseFileCode = 37;

void NormalizeWarehouseRecord(TWarehouseRecord& r);
bool ConvertWarehouseRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
void DescribeWarehouseKeys(recfile::TKeyDescriptors& keys);
// Index 3 holds only the stores that allow importing; index 4 is filled by
// its callers alone.
void BuildWarehouseKey(std::string& result, const uint8_t* record, int keyNumber);

}  // namespace orb::codelists
