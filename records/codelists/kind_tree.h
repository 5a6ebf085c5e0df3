// The kind and category trees: four code lists whose codes form a
// hierarchy (every proper prefix of a code names an ancestor), sharing one
// record layout, one set of routines and one open slot chosen by
// CurrentTreeKind: 1 stock item kinds (SK_DRUHY), 2 goods categories of the
// web shop (SK_KATEG), 3 account kinds (DR_UCETX), 4 partner kinds
// (DR_PARTN). A node's level is the length of its code; index k (2..16)
// holds the nodes of at most k-1 characters, index 17 the hierarchy view
// (level 1 and every node whose hierarchy flag is set), 18 the description,
// 19 the web identifier.
//
// The host files whose records carry a kind code of a tree (stock items,
// customers) are reached through TreeHostHooks, which their modules store.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"

namespace orb::codelists {

#pragma pack(push, 1)
struct TKindTreeRecord {
  uint8_t Link[4];        // 0: the record file's link word, 0 for a live record
  uint8_t Hierarchy;      // 4: shown in the hierarchy view
  uint8_t Selected;       // 5
  TStr<15> Code;          // 6: NormalizeTreeCode
  TStr<100> Description;  // 22: blank-padded to 100
  uint8_t OnWeb;          // 123
  int32_t WebId;          // 124
  int32_t WebParentId;    // 128
  int32_t WebSortOrder;   // 132
  int32_t DateAdded;      // 136: day number
  int32_t TimeAdded;      // 140: seconds
  int32_t DateChanged;    // 144
  int32_t TimeChanged;    // 148
  TStr<20> Image;         // 152
  TStr<30> WebText[3];    // 173, 204, 235
};
#pragma pack(pop)
static_assert(sizeof(TKindTreeRecord) == 266);
static_assert(offsetof(TKindTreeRecord, Code) == 6);
static_assert(offsetof(TKindTreeRecord, Description) == 22);
static_assert(offsetof(TKindTreeRecord, OnWeb) == 123);
static_assert(offsetof(TKindTreeRecord, WebId) == 124);
static_assert(offsetof(TKindTreeRecord, DateChanged) == 144);
static_assert(offsetof(TKindTreeRecord, Image) == 152);
static_assert(offsetof(TKindTreeRecord, WebText) == 173);

inline constexpr uint16_t kKindTreeRecordLength = 266;
inline constexpr uint16_t kKindTreeOldRecordLength = 83;
inline constexpr int kKindTreeKeyCount = 19;
inline constexpr int kTreeCodeIndex = 1;
inline constexpr int kTreeAllNodesIndex = 16;  // every node, code order
inline constexpr int kTreeHierarchyIndex = 17;
inline constexpr int kTreeDescriptionIndex = 18;
inline constexpr int kTreeWebIdIndex = 19;
inline constexpr size_t kTreeCodeWidth = 15;

// The code of the tree's root node.
inline constexpr std::string_view kRootCode = "0";
// A node's code without its blanks, padded to the code width; the root's
// code when nothing is left.
std::string NormalizeTreeCode(std::string_view code);

enum : uint8_t { tkNone = 0, tkStockKinds = 1, tkCategories = 2, tkAccountKinds = 3, tkPartnerKinds = 4 };

}  // namespace orb::codelists
