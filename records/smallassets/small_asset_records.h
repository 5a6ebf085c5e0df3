// The stored records of the small-asset register (the files DM_* and DKP.INS
// of the small-asset folder): the configuration record of DKP.INS, the card
// of the state file "Stav drobného majetku" with its 11 keys, its stored form
// and the conversion of older layouts, the movement kinds "Druhy pohybu" with
// their access flags, and the location-3 list "Umístění 3".
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "base/real48.h"
#include "recfile/record_file.h"
#include "records/assets/asset_code_lists.h"

namespace orb::smallassets {

// ---- DKP.INS ---------------------------------------------------------------------

enum TSmallAssetYesNo : uint8_t { syYes = 0, syNo = 1 };

#pragma pack(push, 1)
struct TSmallAssetConfig {
  uint16_t Version;          // 0: 1000 when created, 1062 once read
  uint8_t EditThroughState;  // 2: "Pořizovat změny přes stav", TSmallAssetYesNo
  int16_t Period;            // 3: the small-asset period as PeriodNumber
  int16_t WorkStatePeriod;   // 5: the period the work state DM_POM<RR> was last rebuilt for
  uint8_t ClosingAccess;     // 7: "Povolit přístup k uzávěrce", TSmallAssetYesNo
  uint8_t Reserved[56];      // 8: zero
};
#pragma pack(pop)
static_assert(sizeof(TSmallAssetConfig) == 64);
static_assert(offsetof(TSmallAssetConfig, EditThroughState) == 2 && offsetof(TSmallAssetConfig, Period) == 3);
static_assert(offsetof(TSmallAssetConfig, WorkStatePeriod) == 5 && offsetof(TSmallAssetConfig, ClosingAccess) == 7);

inline constexpr uint16_t kSmallAssetConfigCreatedVersion = 1000;
inline constexpr uint16_t kSmallAssetConfigVersion = 1062;

// ---- The card ----------------------------------------------------------------------

#pragma pack(push, 1)
struct TSmallAssetCard {
  uint8_t Link[4];           // 0: record-file engine
  uint8_t Version;           // 4: 2 (0 and 1 older layouts)
  uint8_t Reserved5[4];      // 5: kept when converting
  TStr<2> DMDRUH;            // 9: kind, right-aligned
  TStr<8> DMINVCIS;          // 12: inventory number, right-aligned
  TStr<55> DMNAZEV;          // 21: name, padded to 55
  TStr<15> DMSKLPOL;         // 77: stock item, filled with "0" on the right to 15
  TStr<2> DMUMISTEN1;        // 93: location 1
  TStr<3> DMUMISTEN2;        // 96: location 2
  TStr<6> DMUMISTEN3;        // 100: location 3
  TStr<6> DMODPMISTO;        // 107: responsible person
  TReal48 DMMNOZSTVI;        // 114: quantity
  TReal48 DMJEDNCENA;        // 120: unit price
  TReal48 DMCELKCENA;        // 126: total price
  int32_t DMDZARAZEN;        // 132: date of classification
  TStr<5> DMSTREDISK;        // 136: cost centre
  int32_t DMDZMENY;          // 142: date of the last change
  int32_t DMDVYRAZEN;        // 146: date of disposal
  TStr<2> DMPOSLPOHY;        // 150: movement kind of the last document
  TStr<6> DMPOSLDOKL;        // 153: number of the last document
  TStr<10> DMFAKTURA;        // 160: invoice of the last document
  int32_t DMINTCIS;          // 171: internal number, unique
  uint8_t Reserved175[105];  // 175
  uint8_t DMSTANICE;         // 280: station
  int32_t DMPOCETDOK;        // 281: documents recorded on the card
  int16_t DMOBDOBIOD;        // 285: period from
  int16_t DMOBDOBIDO;        // 287: period to, 19999 while held
  uint8_t Reserved289[4];    // 289: kept when converting
  uint8_t Disposed;          // 293: 1 when the quantity is zero
};
#pragma pack(pop)
static_assert(sizeof(TSmallAssetCard) == 294);
static_assert(offsetof(TSmallAssetCard, DMDRUH) == 9 && offsetof(TSmallAssetCard, DMINVCIS) == 12);
static_assert(offsetof(TSmallAssetCard, DMNAZEV) == 21 && offsetof(TSmallAssetCard, DMSKLPOL) == 77);
static_assert(offsetof(TSmallAssetCard, DMUMISTEN1) == 93 && offsetof(TSmallAssetCard, DMUMISTEN2) == 96);
static_assert(offsetof(TSmallAssetCard, DMUMISTEN3) == 100 && offsetof(TSmallAssetCard, DMODPMISTO) == 107);
static_assert(offsetof(TSmallAssetCard, DMMNOZSTVI) == 114 && offsetof(TSmallAssetCard, DMJEDNCENA) == 120);
static_assert(offsetof(TSmallAssetCard, DMCELKCENA) == 126 && offsetof(TSmallAssetCard, DMDZARAZEN) == 132);
static_assert(offsetof(TSmallAssetCard, DMSTREDISK) == 136 && offsetof(TSmallAssetCard, DMDZMENY) == 142);
static_assert(offsetof(TSmallAssetCard, DMDVYRAZEN) == 146 && offsetof(TSmallAssetCard, DMPOSLPOHY) == 150);
static_assert(offsetof(TSmallAssetCard, DMPOSLDOKL) == 153 && offsetof(TSmallAssetCard, DMFAKTURA) == 160);
static_assert(offsetof(TSmallAssetCard, DMINTCIS) == 171 && offsetof(TSmallAssetCard, DMSTANICE) == 280);
static_assert(offsetof(TSmallAssetCard, DMPOCETDOK) == 281 && offsetof(TSmallAssetCard, DMOBDOBIOD) == 285);
static_assert(offsetof(TSmallAssetCard, DMOBDOBIDO) == 287 && offsetof(TSmallAssetCard, Disposed) == 293);

inline constexpr uint16_t kSmallAssetCardLength = 294;
inline constexpr uint16_t kSmallAssetCardVersion0Length = 292;
inline constexpr uint16_t kSmallAssetCardKeyCount = 11;
inline constexpr uint8_t kSmallAssetCardVersion = 2;
inline constexpr int16_t kSmallAssetHeldPeriod = 19999;
inline constexpr uint16_t kSmallAssetStateAccess = 248;

// Key 1 .. 10 of a card (key 11 is the reports' work index: empty here).
void BuildSmallAssetCardKey(std::string& result, const uint8_t* record, int keyNumber);
void DescribeSmallAssetCardKeys(recfile::TKeyDescriptors& keys);
// The codes right-aligned (an empty one "0"), the stock item trimmed and
// filled with "0" to 15, the name padded to 55.
void NormaliseSmallAssetCard(TSmallAssetCard& card);
// Total := quantity x unit price.
void ComputeSmallAssetCardTotal(TSmallAssetCard& card);

// What a conversion of a version-0 card needs from outside: whether the
// accounting period is the small-asset period (the old note then moves into
// the notes), the note's keeper, and the period (PeriodNumber) of a date.
struct TSmallAssetConversionContext {
  bool notesInPeriod = false;
  void (*keepNote)(std::string_view inventoryNumber, std::string_view note) = nullptr;
  int16_t (*periodOfDate)(int32_t date) = nullptr;
};
TSmallAssetConversionContext& SmallAssetConversionContext();
// The next internal number given to a version-1 card: 1 at the start of a
// run of the program, counting on from there.
int32_t& SmallAssetInternalNumberCounter();
// The card file's record conversion: version 0 (292 bytes) rebuilt field by
// field, version 1 given "0" as its invoice and the next internal number,
// version 2 copied; a deleted slot (first four bytes set) is not converted.
bool ConvertSmallAssetCard(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);

// What a posting rule posts (its byte at 28): 0 not posted, 1 the change of
// the total price, 2 the total price.
enum TSmallAssetPostingAmount : uint8_t { paNone = 0, paTotalChange = 1, paTotal = 2 };
// The text padded to 50; "???" for another value.
std::string SmallAssetPostingAmountText(uint8_t value);

// ---- Movement kinds ------------------------------------------------------------------

enum TSmallAssetMovementType : uint8_t {
  smNone = 0,
  smReceipt = 1,
  smIssue = 2,
  smChange = 3,
  smCancelledReceipt = 4,
  smCancelledIssue = 5,
  smGenerated = 6,
  smUnitPriceChange = 7,
  smTransfer = 8
};
enum TSmallAssetFieldAccess : uint8_t { faFull = 0, faReadOnly = 1, faHidden = 2 };

inline constexpr int kKindAccessFlagCount = 23;
inline constexpr size_t kKindAccessOffset = 45;

#pragma pack(push, 1)
struct TSmallAssetMovementKind {
  uint8_t Link[4];                       // 0
  uint8_t Zero4;                         // 4
  TStr<2> Code;                          // 5: right-aligned, 1..99
  TStr<35> Name;                         // 8: padded to 35
  uint8_t Type;                          // 44: TSmallAssetMovementType
  uint8_t Access[kKindAccessFlagCount];  // 45: one flag per document field (offset 45 + i)
  TStr<2> PostAs;                        // 68: "Účtovat jako", right-aligned
};
#pragma pack(pop)
static_assert(sizeof(TSmallAssetMovementKind) == 71);
static_assert(offsetof(TSmallAssetMovementKind, Name) == 8 && offsetof(TSmallAssetMovementKind, Type) == 44);
static_assert(offsetof(TSmallAssetMovementKind, Access) == 45 && offsetof(TSmallAssetMovementKind, PostAs) == 68);

inline constexpr uint16_t kMovementKindLength = 71;
inline constexpr uint16_t kMovementKindAccess = 277;

// The flag of a stored offset (45 .. 67) of the record.
inline uint8_t& KindFlag(TSmallAssetMovementKind& k, size_t offset) { return k.Access[offset - kKindAccessOffset]; }
// The stored offset of the flag on screen number 0 .. 22 of the access screen.
size_t KindAccessScreenOffset(int screenNumber);

// The type's text padded to 30; 30 blanks for any other value.
std::string SmallAssetMovementTypeText(uint8_t type);
// The access flags the type gives.
void DefaultKindAccess(TSmallAssetMovementKind& kind);
// Code and alias right-aligned, name padded to 35.
void NormaliseSmallAssetMovementKind(TSmallAssetMovementKind& kind);
void BuildSmallAssetMovementKindKey(std::string& result, const uint8_t* record, int keyNumber);
void DescribeSmallAssetMovementKindKeys(recfile::TKeyDescriptors& keys);

// ---- Location 3 ----------------------------------------------------------------------

// The code (6 digits) at 5, the name (30) at 12, 64 bytes; key 2 the sort
// name with duplicates, not in every record.
inline constexpr assets::TCodeListLayout kLocation3Layout{64, 6, 30, false};

#pragma pack(push, 1)
struct TLocationRecord {
  uint8_t Link[4];       // 0
  uint8_t Zero4;         // 4
  TStr<6> Code;          // 5: right-aligned, 1..999999
  TStr<30> Name;         // 12: padded to 30
  uint8_t Reserved[21];  // 43: zero
};
#pragma pack(pop)
static_assert(sizeof(TLocationRecord) == 64);
static_assert(offsetof(TLocationRecord, Name) == assets::CodeListNameOffset(kLocation3Layout));
inline constexpr uint16_t kLocation3Access = 281;

}  // namespace orb::smallassets
