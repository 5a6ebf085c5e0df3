// The stored movement documents of the small-asset register ("Doklady pohybu
// drobného majetku", DM_POH<RR>, 350 bytes, 7 keys) with the card's new and
// old state, their normaliser, the card test of a document, and the posting
// rules "Zaúčtování pohybu drobného majetku" (DM_UCTO / DM_UC<RR>, 30 bytes,
// 2 keys).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/pstring.h"
#include "base/real48.h"
#include "recfile/record_file.h"
#include "records/smallassets/small_asset_records.h"

namespace orb::smallassets {

// ---- The movement document -------------------------------------------------------------

#pragma pack(push, 1)
struct TSmallAssetMovement {
  uint8_t Link[4];          // 0: record-file engine
  uint8_t Version;          // 4: 5
  TStr<5> POOBDOBI;         // 5: period "MM-RR"
  int32_t PODATUZA;         // 11: closing date, 0 while open
  TStr<2> PODDRPO;          // 15: movement kind (DP)
  TStr<6> PODOKLAD;         // 18: document number
  int32_t PODATUMPO;        // 25: document date
  TStr<10> POFAKTURA;       // 29: invoice number
  uint8_t POTYPPOHYB;       // 40: movement type 1..8
  TStr<2> DMDRUH;           // 41: kind (new state)
  TStr<8> DMINVCIS;         // 44: inventory number
  TStr<55> DMNAZEV;         // 53: name
  TStr<15> DMSKLPOL;        // 109: stock item
  TStr<2> DMUMISTEN1;       // 125: location 1
  TStr<3> DMUMISTEN2;       // 128: location 2
  TStr<6> DMUMISTEN3;       // 132: location 3
  TStr<6> DMODPOSOBA;       // 139: responsible person
  TStr<5> DMSTREDISK;       // 146: plant and cost centre
  TReal48 DMMNOZSTVI;       // 152: quantity
  TReal48 DMJEDNCENA;       // 158: unit price
  TReal48 DMCELKCENA;       // 164: total price
  int32_t DMDZARAZEN;       // 170: date of classification
  int32_t DMDZMENY;         // 174: date of the last change
  int32_t DMDVYRAZEN;       // 178: date of disposal
  TReal48 DMSMNOZSTV;       // 182: old quantity
  TReal48 DMSJEDNCEN;       // 188: old unit price
  TReal48 DMSCELKCEN;       // 194: old total price
  TStr<2> DMSDRUH;          // 200: old kind
  TStr<8> DMSINVCIS;        // 203: old inventory number
  TStr<2> DMSUMISTEN1;      // 212: old location 1
  TStr<3> DMSUMISTEN2;      // 215: old location 2
  TStr<6> DMSUMISTEN3;      // 219: old location 3
  TStr<6> DMSODPOSOB;       // 226: old responsible person
  TStr<5> DMSSTREDIS;       // 233: old plant and cost centre
  TStr<15> DMSSKLPOL;       // 239: old stock item
  int32_t TargetCard;       // 255: internal number of the target card ("ČK.NOVE")
  int32_t SourceCard;       // 259: internal number of the source card ("ČK.STARE")
  uint8_t Reserved263[16];  // 263: zero
  int32_t DMPORADIAK;       // 279: order of update (the target card's counter after it)
  int32_t DMSPORADIA;       // 283: old order (the counter before it)
  uint8_t POSTANICE;        // 287: station
  uint8_t Reserved288[6];   // 288: zero
  TStr<55> OldName;         // 294: old name
};
#pragma pack(pop)
static_assert(sizeof(TSmallAssetMovement) == 350);
static_assert(offsetof(TSmallAssetMovement, PODATUZA) == 11 && offsetof(TSmallAssetMovement, PODDRPO) == 15);
static_assert(offsetof(TSmallAssetMovement, PODOKLAD) == 18 && offsetof(TSmallAssetMovement, PODATUMPO) == 25);
static_assert(offsetof(TSmallAssetMovement, POFAKTURA) == 29 && offsetof(TSmallAssetMovement, POTYPPOHYB) == 40);
static_assert(offsetof(TSmallAssetMovement, DMDRUH) == 41 && offsetof(TSmallAssetMovement, DMINVCIS) == 44);
static_assert(offsetof(TSmallAssetMovement, DMNAZEV) == 53 && offsetof(TSmallAssetMovement, DMSKLPOL) == 109);
static_assert(offsetof(TSmallAssetMovement, DMUMISTEN1) == 125 && offsetof(TSmallAssetMovement, DMUMISTEN3) == 132);
static_assert(offsetof(TSmallAssetMovement, DMODPOSOBA) == 139 && offsetof(TSmallAssetMovement, DMSTREDISK) == 146);
static_assert(offsetof(TSmallAssetMovement, DMMNOZSTVI) == 152 && offsetof(TSmallAssetMovement, DMJEDNCENA) == 158);
static_assert(offsetof(TSmallAssetMovement, DMCELKCENA) == 164 && offsetof(TSmallAssetMovement, DMDZARAZEN) == 170);
static_assert(offsetof(TSmallAssetMovement, DMDVYRAZEN) == 178 && offsetof(TSmallAssetMovement, DMSMNOZSTV) == 182);
static_assert(offsetof(TSmallAssetMovement, DMSDRUH) == 200 && offsetof(TSmallAssetMovement, DMSINVCIS) == 203);
static_assert(offsetof(TSmallAssetMovement, DMSUMISTEN1) == 212 && offsetof(TSmallAssetMovement, DMSUMISTEN3) == 219);
static_assert(offsetof(TSmallAssetMovement, DMSODPOSOB) == 226 && offsetof(TSmallAssetMovement, DMSSTREDIS) == 233);
static_assert(offsetof(TSmallAssetMovement, DMSSKLPOL) == 239 && offsetof(TSmallAssetMovement, TargetCard) == 255);
static_assert(offsetof(TSmallAssetMovement, SourceCard) == 259 && offsetof(TSmallAssetMovement, DMPORADIAK) == 279);
static_assert(offsetof(TSmallAssetMovement, DMSPORADIA) == 283 && offsetof(TSmallAssetMovement, POSTANICE) == 287);
static_assert(offsetof(TSmallAssetMovement, OldName) == 294);

inline constexpr uint16_t kSmallAssetMovementLength = 350;
inline constexpr uint16_t kSmallAssetMovementKeyCount = 7;
inline constexpr uint8_t kSmallAssetMovementVersion = 5;
inline constexpr uint16_t kSmallAssetMovementAccess = 249;

// Keys 1 .. 6 (key 7 is the movement report's work index: empty here).
void BuildSmallAssetMovementKey(std::string& result, const uint8_t* record, int keyNumber);
void DescribeSmallAssetMovementKeys(recfile::TKeyDescriptors& keys);
// The codes right-aligned (an empty one "0"), the stock item filled with
// "0" to 15, the name padded to 55.
void NormaliseSmallAssetMovement(TSmallAssetMovement& m);
// Whether the card is the one the document's new state describes: kind,
// inventory number, stock item, name, locations, person and cost centre
// equal as texts.
bool MovementMatchesCard(const TSmallAssetCard& card, const TSmallAssetMovement& m);
// The older layouts of a document, as this system reads them:
//  - versions 0 and 1, 291 bytes: the invoice 6 characters at 29 and every
//    later field of version 2 four bytes lower (type at 36 ... station at
//    283); the last two bytes unused;
//  - version 2, 293 bytes: today's layout up to 292, without the two card
//    numbers (bytes 255..262 unused);
//  - versions 3 and 4, 294 bytes: today's layout without the old name.
inline constexpr uint16_t kSmallAssetMovementLength1 = 291;
inline constexpr uint16_t kSmallAssetMovementLength2 = 293;
inline constexpr uint16_t kSmallAssetMovementLength4 = 294;
// What the conversion asks of the card file (open beside the documents):
// the internal number of the card the document's new state finds, with its
// name, and that of the card its old state names; 0 when none (also while
// unset).
struct TSmallAssetMovementConversionContext {
  int32_t (*targetCard)(const TSmallAssetMovement& m, std::string& name) = nullptr;
  int32_t (*sourceCard)(const TSmallAssetMovement& m) = nullptr;
};
TSmallAssetMovementConversionContext& SmallAssetMovementConversionContext();
// The file's conversion, step by step up to version 5: version 0 loses its
// three old-state amounts; version 1 gets the 10-character invoice (four
// leading blanks), type 1 for 0, the first day of its period for an empty
// date, "0" for a blank cost centre and its stock item for a blank old one;
// version 2 gets its two card numbers; versions 3 and 4 the name of the
// card the new state finds as the old name; a version-5 record is copied.
// All are normalised. Deleted slots are refused; a record of an unknown
// version is copied as it is.
bool ConvertSmallAssetMovement(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
// The access flag n (1 .. 23, in their stored order) of a movement kind.
inline uint8_t KindAccessFlag(const TSmallAssetMovementKind& k, int n) { return k.Access[n - 1]; }

// ---- Posting rules ---------------------------------------------------------------------------

#pragma pack(push, 1)
struct TSmallAssetPostingRule {
  uint8_t Link[4];     // 0
  uint8_t Zero4;       // 4
  TStr<2> DP;          // 5: movement kind, right-aligned with blanks
  TStr<2> KindFrom;    // 8
  TStr<2> KindTo;      // 11
  TStr<6> AccountMD;   // 14: left-padded to 6; "999999" the account of the card's kind
  TStr<6> AccountDAL;  // 21
  uint8_t Amount;      // 28: TSmallAssetPostingAmount
  uint8_t Order;       // 29: 1 .. 99
};
#pragma pack(pop)
static_assert(sizeof(TSmallAssetPostingRule) == 30);
static_assert(offsetof(TSmallAssetPostingRule, KindFrom) == 8 && offsetof(TSmallAssetPostingRule, KindTo) == 11);
static_assert(offsetof(TSmallAssetPostingRule, AccountMD) == 14 && offsetof(TSmallAssetPostingRule, AccountDAL) == 21);
static_assert(offsetof(TSmallAssetPostingRule, Amount) == 28 && offsetof(TSmallAssetPostingRule, Order) == 29);

inline constexpr uint16_t kSmallAssetPostingRuleLength = 30;
inline constexpr uint16_t kSmallAssetPostingRuleAccess = 278;

void BuildSmallAssetPostingRuleKey(std::string& result, const uint8_t* record, int keyNumber);
void DescribeSmallAssetPostingRuleKeys(recfile::TKeyDescriptors& keys);
// DP and kinds right-aligned with blanks in 2, the accounts left-padded to 6.
void NormaliseSmallAssetPostingRule(TSmallAssetPostingRule& r);

}  // namespace orb::smallassets
