// The screens of the asset movement kinds (command 233) and of the asset
// posting rules (command 234): their browses, entry forms, the access
// screen of a kind's document fields, the pick lists of the movement and
// posting types, the prints and the entry-field check of a kind number.
#pragma once
#include <cstdint>
#include <string>

#include "records/assets/asset_movements.h"
#include "ui/entry/entry_screen.h"

namespace orb::assets {

// The procedures of both control records that draw or print (stored once at
// start-up).
void StoreAssetMovementKindProcs();

// List lines and headings of the kinds by order (1 by number, 2 by name).
std::string MovementKindLine(const TAssetMovementKind& k, int order);
std::string MovementKindHeading(int order);
// The line of a posting rule (browse and print) and its heading.
std::string PostingRuleLine(const TAssetPostingRule& r);
std::string PostingRuleHeading();

// The check-box text of an access flag: ticked for full access, empty for
// read only, "···" for display forbidden.
std::string FieldAccessText(uint8_t flag);

// The pick list " Typ pohybu " (the given type when left with Esc).
uint8_t PickAssetMovementType(uint8_t type);
// The pick list " Výběr " of the 26 posting types; true when one was chosen.
bool PickPostingType(uint8_t& type);
// The access screen of the current kind's flags.
void EditKindFieldAccess();

bool BrowseAssetMovementKinds(bool selectMode);
bool BrowseAssetPostingRules(bool selectMode);
// The rules of one movement kind, looked at only, from the rules of the SKP
// on (" Účtový předpis ").
bool BrowseKindPostingRules(std::string_view kind, std::string_view skp);
// The entry check of a document's kind number against MA_DRPO.
bool ValidateAssetMovementKind(ui::TEntryField& field, uint8_t& code, std::string& message);

// Commands 233 and 234: the table opened, browsed in plain mode and closed.
void AssetMovementKindsCommand();
void AssetPostingRulesCommand();

}  // namespace orb::assets
