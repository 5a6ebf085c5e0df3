// The plots (dimension level 7), kept in POZEMKY (POZEMK + the year's two
// digits while yearly company code lists apply): each plot belongs to a
// cost centre and lists up to 20 performances carried out on it. The
// performance fields of its form limit their pick list to the plot's cost
// centre. Exchanged as POZEMEK.DBF.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "recfile/record_file.h"
#include "base/pstring.h"

namespace orb::codelists {

inline constexpr int kPlotPerformanceSlots = 20;
#pragma pack(push, 1)
struct TPlotRecord {
  uint8_t Link[4];                       // 0
  uint8_t Reserved;                      // 4
  TStr<5> CisPozem;                      // 5: right-aligned, "0" last when empty
  TStr<20> NazPozem;                     // 11: blank-padded
  TStr<5> CisStred;                      // 32: cost centre
  TStr<4> Vykon[kPlotPerformanceSlots];  // 38 + 5 (i - 1): "   0" when empty
};
#pragma pack(pop)
static_assert(sizeof(TPlotRecord) == 138);
static_assert(offsetof(TPlotRecord, CisPozem) == 5);
static_assert(offsetof(TPlotRecord, NazPozem) == 11);
static_assert(offsetof(TPlotRecord, CisStred) == 32);
static_assert(offsetof(TPlotRecord, Vykon) == 38);

inline constexpr uint16_t kPlotRecordLength = 138;
inline constexpr uint16_t kPlotAccessCommand = 436;
inline constexpr uint8_t kPlotFileCode = 104;

void NormalizePlotRecord(TPlotRecord& r);
bool ConvertPlotRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
void DescribePlotKeys(recfile::TKeyDescriptors& keys);
void BuildPlotKey(std::string& result, const uint8_t* record, int keyNumber);

}  // namespace orb::codelists
