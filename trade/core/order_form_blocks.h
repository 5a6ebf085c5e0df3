// The register "Objednávky" (CISOBJED): pads of printed order forms handed
// out to workers, each covering a range of order numbers, with the dates the
// pad was issued and returned. A received invoice's order number finds the
// worker of the pad it falls in. Exchanged as CISOBJED.DBF.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/le.h"
#include "base/pstring.h"
#include "recfile/record_file.h"
#include "records/partners/list_state.h"

namespace orb::trade {

#pragma pack(push, 1)
struct TOrderFormBlockRecord {
  uint8_t Link[4];         // 0: record-file link
  uint8_t OldNumbers[15];  // 4: earlier layout, "from" at 5 and "to" at 12 (string[6] each)
  TStr<6> CISPRAC;         // 19: worker number, right-aligned
  lei32 DATVYDANI;         // 26: day number the pad was issued
  lei32 DATVRACENI;        // 30: day number the pad was returned
  TStr<20> NAZPRAC;        // 34: worker name, padded to 20
  TStr<10> CISOBJED;       // 55: first order number, right-aligned
  TStr<10> CISOBJEDDO;     // 66: last order number, right-aligned
};
#pragma pack(pop)
static_assert(sizeof(TOrderFormBlockRecord) == 77);
static_assert(offsetof(TOrderFormBlockRecord, CISPRAC) == 19);
static_assert(offsetof(TOrderFormBlockRecord, DATVYDANI) == 26);
static_assert(offsetof(TOrderFormBlockRecord, NAZPRAC) == 34);
static_assert(offsetof(TOrderFormBlockRecord, CISOBJED) == 55);
static_assert(offsetof(TOrderFormBlockRecord, CISOBJEDDO) == 66);

inline constexpr uint8_t kOrderFormBlockFileCode = 97;
inline constexpr uint16_t kOrderFormBlockAccessCommand = 440;

using TOrderFormBlockState = partners::TListState<TOrderFormBlockRecord>;
// Record is the work record, Saved the old image while editing.
TOrderFormBlockState& OrderFormBlocks();

// An order number in its stored form: blanks and leading zeros dropped,
// right-aligned in 10.
std::string OrderNumberKey(std::string_view number);
// Both order numbers and the worker number right-aligned (10, 10, 6), the
// name padded to 20.
void NormalizeOrderFormBlock(TOrderFormBlockRecord& r);
void BuildOrderFormBlockKey(std::string& result, const uint8_t* record, int keyNumber);
void DescribeOrderFormBlockKeys(recfile::TKeyDescriptors& keys);
// A record of an older length: copied into a zeroed record, empty order
// numbers taken from the earlier strings, then normalised; deleted records
// are not converted.
bool ConvertOrderFormBlock(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
void SetupOrderFormBlockFile(recfile::PRecordFile& file);

// A file that cannot be opened ends the program with 501.
void OpenOrderFormBlockFile();
void CloseOrderFormBlockFile();
bool IsOrderFormBlockFileOpen();

// The pad an order number falls in: the first pad whose last number is not
// below it, when its first number is not above it. False when there is none
// (or the register is closed).
bool FindOrderFormBlock(std::string_view orderNumber, TOrderFormBlockRecord& block);

// CISOBJED.DBF.
void ExportOrderFormBlocksDbf(recfile::TRecordFile* file);
void ImportOrderFormBlocksDbf(recfile::TRecordFile* file);

}  // namespace orb::trade
