// The stored records of the asset movements: the movement kinds (MA_DRPO,
// 258 bytes) with their types and field access flags, the posting rules
// (MA_UCTO / MA_UC<yy>, 64 bytes) and the movement documents (MA_POH<yy>,
// 910 bytes) carrying the card's data block before and after the movement;
// their keys, normal forms and the conversions of older layouts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "base/real48.h"
#include "recfile/record_file.h"
#include "records/assets/asset_card.h"

namespace orb::assets {

// ---- Movement kinds (MA_DRPO) ----

enum TAssetMovementType : uint8_t {
  mtNone = 0,
  mtReceipt = 1,                // "Příjem"
  mtDisposal = 2,               // "Výdej"
  mtChange = 3,                 // "Změna"
  mtAddition = 4,               // "Dodat.zařazení"
  mtImprovement = 5,            // "Tech.zhodnocení"
  mtSplit = 6,                  // "Rozdělení karty"
  mtSeparation = 7,             // "Oddělení karty"
  mtSkpChange = 8,              // "Změna SKP"
  mtGenerated = 9,              // "Generovaný pohyb"
  mtReceiptCancel = 10,         // "Storno příjem"
  mtDisposalCancel = 11,        // "Storno výdej"
  mtImprovementCancel = 12,     // "Storno zhodnocení"
  mtImprovementActivation = 13  // "Aktivace zhodnocení"
};
inline constexpr uint8_t kLastMovementType = 13;

// One access flag per document field: 0 full access, 1 read only, 2 display
// forbidden (nothing stores it; shown and treated as read only).
enum TFieldAccess : uint8_t { faFull = 0, faReadOnly = 1, faHidden = 2 };

#pragma pack(push, 1)
struct TAssetMovementKind {
  uint8_t Link[4];        // 0
  uint8_t Version;        // 4: 6
  TStr<2> Number;         // 5: "01".."99", right-aligned (key 1)
  TStr<35> Name;          // 8
  uint8_t Type;           // 44: TAssetMovementType
  uint8_t Flags45[54];    // 45 .. 98: access flags of the head and card fields (64 reserved)
  TStr<2> PostAs;         // 99: "Účtovat jako DP", right-aligned
  uint8_t Flags102[10];   // 102 .. 111: further access flags
  uint8_t Reserved[146];  // 112
};
#pragma pack(pop)
static_assert(sizeof(TAssetMovementKind) == 258);
static_assert(offsetof(TAssetMovementKind, Name) == 8 && offsetof(TAssetMovementKind, Type) == 44);
static_assert(offsetof(TAssetMovementKind, Flags45) == 45 && offsetof(TAssetMovementKind, PostAs) == 99);
static_assert(offsetof(TAssetMovementKind, Flags102) == 102 && offsetof(TAssetMovementKind, Reserved) == 112);
inline constexpr uint16_t kMovementKindLength = 258;
inline constexpr uint8_t kMovementKindVersion = 6;
inline constexpr uint16_t kMovementKindCommand = 233;

// The access flags by their record offset (45 .. 98, 102 .. 111; any other
// offset reads 0 and writes nothing).
uint8_t KindFlag(const TAssetMovementKind& k, int offset);
void SetKindFlag(TAssetMovementKind& k, int offset, uint8_t value);
// Whether the field of the flag at the offset may be edited (only 1 is read
// only... and 2, which nothing stores, is treated as read only too).
inline bool KindFieldFull(const TAssetMovementKind& k, int offset) { return KindFlag(k, offset) == faFull; }

// The flag at the offset toggled between 0 and 1 (a stored 2 becomes 0) on
// the access screen, with the flags that follow it: "Inventární číslo" (52)
// every card flag, "S K P" (53) the group and CZ-CC, "Datum pořízení" (94)
// its date, prices and method, "Datum zvýšení" (65) the change amount,
// "Datum vyřazení" (67) the reason and price.
void ToggleKindFlag(TAssetMovementKind& k, int offset);

// The text of a type padded to 30 (blanks for any other value).
std::string AssetMovementTypeName(uint8_t type);
// The access flags set from the kind's type and number.
void SetDefaultFieldAccess(TAssetMovementKind& k);
// Number and posting kind right-aligned in 2, the name padded to 35, the
// flags of "DP" (47) and "Název pohybu" (48) 0 and 1.
void NormalizeAssetMovementKind(TAssetMovementKind& k);
// Key 1 the number, key 2 the sort key of the name.
void BuildMovementKindKey(std::string& result, const uint8_t* record, int keyNumber);
void DescribeMovementKindKeys(recfile::TKeyDescriptors& keys);
// Older layouts (versions 0..5) brought to version 6; a deleted slot is
// dropped.
bool ConvertAssetMovementKind(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);

// ---- Posting rules (MA_UCTO) ----

#pragma pack(push, 1)
struct TAssetPostingRule {
  uint8_t Link[4];       // 0
  uint8_t Version;       // 4: 1
  TStr<2> CISMDRPO;      // 5: movement kind, right-aligned
  TStr<6> CISSKPOD;      // 8: SKP from
  TStr<6> CISSKPDO;      // 15: SKP to
  TStr<6> SUAUMD;        // 22: debit account, right-aligned
  TStr<6> SUAUDAL;       // 29: credit account, right-aligned
  uint8_t TYPUCTOVAN;    // 36: posting type 0..25
  uint8_t PORADI;        // 37: order 1..99
  uint8_t TYPMAOD;       // 38: asset type from
  uint8_t TYPMADO;       // 39: asset type to
  uint8_t ZNMD;          // 40: debit sign, 0 "+", 1 "-"
  uint8_t ZNDAL;         // 41: credit sign
  uint8_t Reserved[22];  // 42
};
#pragma pack(pop)
static_assert(sizeof(TAssetPostingRule) == 64);
static_assert(offsetof(TAssetPostingRule, CISSKPOD) == 8 && offsetof(TAssetPostingRule, CISSKPDO) == 15);
static_assert(offsetof(TAssetPostingRule, SUAUMD) == 22 && offsetof(TAssetPostingRule, SUAUDAL) == 29);
static_assert(offsetof(TAssetPostingRule, TYPUCTOVAN) == 36 && offsetof(TAssetPostingRule, ZNDAL) == 41);
inline constexpr uint16_t kPostingRuleLength = 64;
inline constexpr uint8_t kPostingRuleVersion = 1;
inline constexpr uint16_t kPostingRuleCommand = 234;
inline constexpr uint8_t kLastPostingType = 25;

// The name of a posting type padded to 50 ("???" padded for any other).
std::string PostingTypeName(uint8_t type);
// Kind right-aligned in 2, SKP codes padded with blanks to 6, accounts
// right-aligned in 6 with blanks.
void NormalizeAssetPostingRule(TAssetPostingRule& r);
// Key 1 kind + type from + type to (digits) + SKP from + SKP to + ByteKey
// of the order (17); key 2 SKP from + kind (8); key 3 kind + SKP from + SKP
// to + ByteKey of the order (15).
void BuildPostingRuleKey(std::string& result, const uint8_t* record, int keyNumber);
void DescribePostingRuleKeys(recfile::TKeyDescriptors& keys);
// Version 0 becomes version 1 with both signs "+"; any other version reads
// as all zero; a deleted slot is dropped.
bool ConvertAssetPostingRule(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);

// ---- Movement documents (MA_POH<yy>) ----

using TCardBlock = uint8_t[kCardBlockLength];

#pragma pack(push, 1)
struct TAssetMovement {
  uint8_t Link[4];            // 0
  uint8_t Version;            // 4: 6
  TStr<5> Period;             // 5: "MM-RR"
  int32_t ClosingDate;        // 11: set by the closing that took the document over
  TStr<2> Kind;               // 15: movement kind, right-aligned
  TStr<6> Number;             // 18: document number, right-aligned
  uint8_t Reserved25[7];      // 25: version 2's invoice number
  uint8_t Type;               // 32: the kind's type
  TCardBlock Before;          // 33: the card before the movement
  TCardBlock After;           // 354: the card as the document sets it
  int32_t Sequence;           // 675: the card's document count after this one
  int32_t Previous;           // 679: the card's document count before it
  uint8_t Imported;           // 683: 1 in the opening document of an imported card
  uint8_t Station;            // 684: station number, handed to the card
  uint8_t Reserved685[4];     // 685
  int32_t Date;               // 689: document date
  TStr<8> SplitInventory[3];  // 693: inventory numbers of the split cards
  TReal48 SplitPrice[3];      // 720: their total prices
  TStr<6> SplitDocument[3];   // 738: their document numbers
  TStr<10> Invoice;           // 759: invoice number, right-aligned, "0" when none
  uint8_t Reserved770[140];   // 770
};
#pragma pack(pop)
static_assert(sizeof(TAssetMovement) == 910);
static_assert(offsetof(TAssetMovement, ClosingDate) == 11 && offsetof(TAssetMovement, Kind) == 15);
static_assert(offsetof(TAssetMovement, Number) == 18 && offsetof(TAssetMovement, Type) == 32);
static_assert(offsetof(TAssetMovement, Before) == 33 && offsetof(TAssetMovement, After) == 354);
static_assert(offsetof(TAssetMovement, Sequence) == 675 && offsetof(TAssetMovement, Previous) == 679);
static_assert(offsetof(TAssetMovement, Imported) == 683 && offsetof(TAssetMovement, Date) == 689);
static_assert(offsetof(TAssetMovement, SplitInventory) == 693 && offsetof(TAssetMovement, SplitPrice) == 720);
static_assert(offsetof(TAssetMovement, SplitDocument) == 738 && offsetof(TAssetMovement, Invoice) == 759);
inline constexpr uint16_t kAssetMovementLength = 910;
inline constexpr uint8_t kAssetMovementVersion = 6;
inline constexpr uint16_t kAssetMovementKeyCount = 6;
inline constexpr uint16_t kAssetMovementCommand = 192;

// A block as a card (the block at card offset 9, everything else zero) and
// back.
TAssetCard CardOfBlock(const TCardBlock& block);
void BlockOfCard(const TAssetCard& card, TCardBlock& block);
void CopyBlockIntoCard(const TCardBlock& block, TAssetCard& card);

// The document's numbers right-aligned and one block's fields cleaned, its
// empty accounts taken from the posting rules (AssetDefaultAccountHook).
void NormalizeAssetMovement(TAssetMovement& m, TCardBlock& block);
// The six dimension texts of the AFTER block set to "0".
void ZeroMovementDimensions(TAssetMovement& m);
// Key 1 .. 5 (key 6 and any other number give an empty text).
void BuildAssetMovementKey(std::string& result, const uint8_t* record, int keyNumber);
void DescribeAssetMovementKeys(recfile::TKeyDescriptors& keys);
// Versions 2 .. 5 brought up step by step to 6 and both blocks normalised;
// a version-6 record of another length copied into a zeroed 910-byte one; a
// deleted slot dropped. Versions 0 and 1 (no layout known) are kept as
// stored and counted.
bool ConvertAssetMovement(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
uint32_t& UnconvertedAssetMovements();

// The control record of the movement table under the name: "Doklady pohybu
// majetku", 6 keys, 910 bytes, rights of command 192.
void SetUpAssetMovementFile(recfile::PRecordFile& file, std::string_view name);

}  // namespace orb::assets
