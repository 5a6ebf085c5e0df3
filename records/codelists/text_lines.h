// Attached text lines ("textové řádky"): free text of a document, a stock
// item or a customer kept as numbered lines in a record file of its own,
// moved for editing to and from a plain text work file; the same file keeps
// the document history, one line per recorded event.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/pstring.h"

namespace orb::codelists {

#pragma pack(push, 1)
struct TTextLineRecord {
  uint8_t Link[4];  // 0
  uint8_t TxtKlic;  // 4: 1 a text key, 0 a number
  uint8_t Druh;     // 5: 0 text line, 1 history entry
  uint8_t Typ;      // 6: the owner's text type
  TStr<20> Klic;    // 7: the owner key
  uint16_t Poradi;  // 28: line number from 1
  TStr<150> Text;   // 30: the bytes after the text are zero
};

// A history entry as the owner module hands it over.
struct THistoryEntry {
  int32_t Date = 0;  // day number
  int32_t Time = 0;  // seconds since midnight
  int32_t Number = 0;
  uint8_t Small1 = 0, Small2 = 0, Small3 = 0;
  TStr<124> Text;
};
#pragma pack(pop)
static_assert(sizeof(TTextLineRecord) == 181);
static_assert(offsetof(TTextLineRecord, Klic) == 7);
static_assert(offsetof(TTextLineRecord, Poradi) == 28);
static_assert(offsetof(TTextLineRecord, Text) == 30);
using TTextLine = TTextLineRecord;

inline constexpr uint16_t kTextLineRecordLength = 181;

}  // namespace orb::codelists
