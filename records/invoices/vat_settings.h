// The VAT settings record DPH_NAST ("Nastavení DPH"): for each country and
// each date from which a legal change applies, the reduced and the basic
// rate, the rounding of a computed VAT amount and the eight VAT accounts;
// its key and the conversion of a record stored with another length.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/pstring.h"
#include "base/real48.h"
#include "recfile/record_file.h"

namespace orb::invoices {

#pragma pack(push, 1)
struct TVatSettingsRecord {
  uint8_t Link[4];            // 0: the engine's (zero in a live record)
  TStr<2> Country;            // 4: upper case
  int32_t ValidFrom;          // 7: day number
  TReal48 ReducedRate;        // 11: percent ("SS%")
  TReal48 BasicRate;          // 17: percent ("ZS%")
  uint8_t RoundingOn;         // 23: rounding of the computed VAT
  uint8_t RoundingUnit;       // 24: 0 hundredths, 1 tenths, 15 halves, 2 units
  uint8_t RoundingDirection;  // 25: 0 up, 1 half up, 2 down
  TStr<6> InputReduced;       // 26: domestic input, reduced rate
  TStr<6> InputBasic;         // 33: domestic input, basic rate
  TStr<6> ImportReduced;      // 40: input VAT of imports, reduced rate
  TStr<6> ImportBasic;        // 47: input VAT of imports, basic rate
  TStr<6> BuyerReduced;       // 54: tax declared by the buyer, reduced rate
  TStr<6> BuyerBasic;         // 61: tax declared by the buyer, basic rate
  TStr<6> OutputReduced;      // 68: domestic output, reduced rate
  TStr<6> OutputBasic;        // 75: domestic output, basic rate
};
#pragma pack(pop)
static_assert(sizeof(TVatSettingsRecord) == 82);
static_assert(offsetof(TVatSettingsRecord, Country) == 4);
static_assert(offsetof(TVatSettingsRecord, ValidFrom) == 7);
static_assert(offsetof(TVatSettingsRecord, ReducedRate) == 11);
static_assert(offsetof(TVatSettingsRecord, BasicRate) == 17);
static_assert(offsetof(TVatSettingsRecord, RoundingOn) == 23);
static_assert(offsetof(TVatSettingsRecord, RoundingUnit) == 24);
static_assert(offsetof(TVatSettingsRecord, RoundingDirection) == 25);
static_assert(offsetof(TVatSettingsRecord, InputReduced) == 26);
static_assert(offsetof(TVatSettingsRecord, InputBasic) == 33);
static_assert(offsetof(TVatSettingsRecord, ImportReduced) == 40);
static_assert(offsetof(TVatSettingsRecord, ImportBasic) == 47);
static_assert(offsetof(TVatSettingsRecord, BuyerReduced) == 54);
static_assert(offsetof(TVatSettingsRecord, BuyerBasic) == 61);
static_assert(offsetof(TVatSettingsRecord, OutputReduced) == 68);
static_assert(offsetof(TVatSettingsRecord, OutputBasic) == 75);

inline constexpr uint16_t kVatSettingsRecordLength = 82;
inline constexpr char kVatSettingsFileName[] = "DPH_NAST";

// The key: country (2) + LongKey of the valid-from date (4).
void BuildVatSettingsKey(std::string& result, const uint8_t* record, int keyNumber);
void DescribeVatSettingsKeys(recfile::TKeyDescriptors& keys);
// A stored record of another length over 82 zero bytes (at most 82 copied).
bool ConvertVatSettingsRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);

}  // namespace orb::invoices
