// The global register F_GLOBAL: the installation's settings store in the
// program folder, shared by every accounting unit and station of one
// installation. Entries are addressed by section and key (letter case does
// not matter), each with a value of up to 100 characters, a description
// and a type byte. A reader asks for an entry with its default and its
// description (WriteGlobalRegisterEntry): a missing entry is created on the
// spot, so the register documents itself and can be browsed like a code
// list. An empty register fills itself once from F_GLOBAL.INI beside it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/pstring.h"

namespace orb::codelists {

#pragma pack(push, 1)
struct TGlobalRegisterRecord {
  uint8_t Link[4];    // 0: record-file link word
  uint8_t Typ;        // 4: 0 ordinary, 1 marked by its owner
  TStr<30> Sekce;     // 5
  TStr<35> Klic;      // 36
  TStr<100> Hodnota;  // 72: trimmed, blanks behind
  TStr<100> Popis;    // 173
};
#pragma pack(pop)
static_assert(sizeof(TGlobalRegisterRecord) == 274);
static_assert(offsetof(TGlobalRegisterRecord, Sekce) == 5);
static_assert(offsetof(TGlobalRegisterRecord, Klic) == 36);
static_assert(offsetof(TGlobalRegisterRecord, Hodnota) == 72);
static_assert(offsetof(TGlobalRegisterRecord, Popis) == 173);

inline constexpr uint16_t kGlobalRegisterRecordLength = 274;

}  // namespace orb::codelists
