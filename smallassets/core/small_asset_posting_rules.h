// The posting rules of the small assets ("Zaúčtování pohybu drobného
// majetku") while a command has them open: the file, the rules that apply
// to a movement kind and a small-asset kind, a new rule's defaults, the save
// check, the account as the lists show it and the list's row.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "recfile/record_file.h"
#include "records/smallassets/small_asset_movements.h"
#include "smallassets/core/small_asset_tables.h"

namespace orb::smallassets {

// The looked-up names of the rule on screen (at most 37 characters each).
struct TSmallAssetRuleNames {
  std::string MovementKind, KindFrom, KindTo, AccountMD, AccountDAL, Amount;
};

TSmallAssetTable<TSmallAssetPostingRule>& SmallAssetPostingRules();
TSmallAssetRuleNames& SmallAssetRuleNames();

void SetupSmallAssetPostingRuleFile(recfile::PRecordFile& file);
// Nothing when open; a file that cannot be opened ends the program. A
// yearly file left empty offers the previous year's rules.
bool OpenSmallAssetPostingRules();
void CloseSmallAssetPostingRules();

// Each rule of the DP whose kind range holds the kind, in the order of
// key 1 (kind from, kind to, order); the file's current record is the rule
// handed over. True when at least one matched.
bool ForEachMatchingPostingRule(std::string_view dp, std::string_view kind,
                                const std::function<void(const TSmallAssetPostingRule&)>& proc);

// A new rule: zero, kinds " 0" .. " 9", amount 0, order 1.
void NewSmallAssetPostingRuleDefaults(TSmallAssetPostingRule& r);
// The save check: empty when the rule may be stored, else the message and
// the field.
std::string ValidateSmallAssetPostingRule(const TSmallAssetPostingRule& r, int& field);
// "999999" (the account of the card's kind) as "ÚčetDM", others unchanged.
std::string PostingAccountText(std::string_view account);
std::string SmallAssetPostingRuleRow(const TSmallAssetPostingRule& r);
std::string SmallAssetPostingRuleHeading();

}  // namespace orb::smallassets
