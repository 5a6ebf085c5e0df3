// The Intrastat code lists: the Intrastat units of measure (CIS_MERJ, a
// three-letter code and a description) and the regions (CIS_NUTS, a
// two-digit code and a name). Their content comes from the text files
// CIS_MERJ.TXT and CIS_NUTS.TXT, loaded by each list's F12 procedure or,
// unattended, by the on-line update of the code lists.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/pstring.h"

namespace orb::codelists {

#pragma pack(push, 1)
struct TIntrastatUnitRecord {
  uint8_t Link[4];   // 0
  uint8_t Reserved;  // 4
  TStr<3> Kod;       // 5: blank-padded to 3
  TStr<50> Nazev;    // 9: blank-padded to 50
};
struct TRegionRecord {
  uint8_t Link[4];   // 0
  uint8_t Reserved;  // 4
  TStr<2> Kod;       // 5: right-aligned digits
  TStr<40> Nazev;    // 8: blank-padded to 40
};
#pragma pack(pop)
static_assert(sizeof(TIntrastatUnitRecord) == 60);
static_assert(offsetof(TIntrastatUnitRecord, Kod) == 5);
static_assert(offsetof(TIntrastatUnitRecord, Nazev) == 9);
static_assert(sizeof(TRegionRecord) == 49);
static_assert(offsetof(TRegionRecord, Kod) == 5);
static_assert(offsetof(TRegionRecord, Nazev) == 8);

inline constexpr uint16_t kIntrastatUnitRecordLength = 60;
inline constexpr uint16_t kRegionRecordLength = 49;
// The menu commands of the Intrastat code-list submenu, also the lists'
// access commands.
inline constexpr uint16_t kRegionListCommand = 942;
inline constexpr uint16_t kIntrastatUnitListCommand = 943;

// On only while the on-line update of the code lists runs its imports:
// the text imports (these lists' and the partners' countries) then read
// the work-file folder in the Windows code page and ask nothing.
inline bool UnattendedCodeListImport = false;

}  // namespace orb::codelists
