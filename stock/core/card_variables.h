// The vocabulary of the stock item's user entry forms (the card form
// "SCR_ZASK" and the group correction "SCR_ZAOK"): the 231 field variables
// (a number 1 .. 231 and a name), the 6 text variables, the description of
// each field variable, the record field behind a variable and its copy from
// one item to another, and the variables the group correction may not place.
#pragma once
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/string_hash.h"
#include "records/stock/stock_item.h"

namespace orb::stock {

inline constexpr int kStockCardFieldCount = 231;
inline constexpr int kStockCardTextCount = 6;
using TStockCardFieldSet = std::bitset<256>;

// The name of a field variable; empty outside 1 .. 231.
std::string_view StockCardFieldVariableName(int number);
// The name of a text variable 0 .. 5 (T_PRIRUS, T_UBYTEK, T_DATZPR, T_DAT_OD,
// T_DAT_DO, Y); empty otherwise.
std::string_view StockCardTextVariableName(int number);

// Set the table up (232 buckets, upper-case keys, one-byte values) and add
// every field variable with its number; false at the first failure.
bool RegisterStockCardFieldVariables(common::TStringHashTable& table);
// The same for the six text variables (6 buckets).
bool RegisterStockCardTextVariables(common::TStringHashTable& table);

// The description of a field variable (at most 94 characters), the field's
// hint on the card; "Neznámá položka!" for a number without one.
std::string StockCardVariableDescription(int number);

// How the record field behind a variable is stored.
enum TStockCardFieldKind : uint8_t {
  sfNone,  // no record field (a derived value or an action)
  sfText,  // TStr<N>, size N + 1
  sfReal,  // TReal48
  sfLong,  // int32
  sfWord,  // int16
  sfByte,  // a number in one byte
  sfFlag,  // a check box in one byte
  sfDate,  // int32 day number
  sfTime,  // int32 time of day
  sfChar,  // one character
};
struct TStockCardFieldPlace {
  TStockCardFieldKind kind = sfNone;
  uint16_t offset = 0;
  uint16_t size = 0;
};
// The record field a card field number shows and edits; sfNone for the
// derived values, the actions and the numbers without a field.
TStockCardFieldPlace StockCardRecordField(int number);

// Copies the record field behind the variable from source to target, the
// whole stored field (texts with their maximum length); numbers without a
// copyable field change nothing.
void CopyStockItemField(int number, const TStockItem& source, TStockItem& target);
// Whether CopyStockItemField copies anything for the number.
bool IsCopyableStockCardField(int number);

// The group correction of one item: the fields of every placed number
// (0 .. 232) copied from the edited pattern; when any was copied the item is
// brought to its stored form and true answered (the caller stores it).
bool ApplyStockGroupCorrection(const TStockItem& pattern, const TStockCardFieldSet& placed, TStockItem& target);

// The field variables the group-correction form may not place: 0 .. 3, 5,
// 6, 8 .. 13, 15 .. 21, 23, 24, 26, 54, 55, 130 .. 133, 158 .. 187,
// 189 .. 212 and 232.
void SetGroupCorrectionForbiddenFields(TStockCardFieldSet& set);

}  // namespace orb::stock
