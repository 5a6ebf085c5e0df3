// The chart of accounts ("Účtová osnova"): every account of the unit, six
// characters (the synthetic part and the analytic part), kept in UCET (UC
// and the year's two digits while yearly account lists apply; PREDPISY in
// the tax-records mode). Modules read it for account names, check typed
// accounts against it (limited to one account kind where a form asks) and
// browse it; a companion chart holds the names in the document language.
// The chart is exchanged as fixed-column text, as UCET.DBF and as SQL.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/pstring.h"

namespace orb::codelists {

#pragma pack(push, 1)
struct TAccountRecord {
  uint8_t Link[4];   // 0
  uint8_t Reserved;  // 4
  TStr<6> SuAu;      // 5: normalised, "0" on the right
  TStr<120> Name;    // 12: blank-padded to 120
};
#pragma pack(pop)
static_assert(sizeof(TAccountRecord) == 133);
static_assert(offsetof(TAccountRecord, SuAu) == 5);
static_assert(offsetof(TAccountRecord, Name) == 12);

inline constexpr uint16_t kAccountRecordLength = 133;
inline constexpr uint16_t kChartAccessCommand = 425;

void NormalizeAccountRecord(TAccountRecord& r);
bool ConvertAccountRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
void BuildAccountKey(std::string& result, const uint8_t* record, int keyNumber);

}  // namespace orb::codelists
