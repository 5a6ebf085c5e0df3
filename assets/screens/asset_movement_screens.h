// The movement documents of the year (command 192, "Doklady pohybu
// majetku"): their list in five orders with search and marks, and the entry
// form " Doklad pohybu majetku " below it, laid out like the asset card. The
// kind decides the movement type and which fields may change; the inventory
// number loads the card; saving runs the save checks, makes sure a posting
// rule exists and has the document applied to its card before the form
// stores it.
#pragma once
#include <cstdint>
#include <string>

#include "assets/screens/asset_form_fields.h"
#include "records/assets/asset_movements.h"
#include "ui/entry/entry_screen.h"

namespace orb::assets {

// Command 192: the tables opened, the list run and the tables closed; a
// card state no longer marked up to date on return is recalculated.
void AssetMovementsCommand();
// The list over the open movement table.
bool BrowseAssetMovements(bool selectMode);

// Whether field n (0 .. 66) of the entry form is protected for the kind of
// the document (a kind missing from the table protects nothing but what is
// shown only).
bool MovementFieldProtected(int field, const TAssetMovementKind* kind, const TAssetMovement& m);
void ApplyKindProtection(ui::TEntryScreen& screen, TAssetMovement& m);

// The fields 46 to 56 of the entry form (the six dimensions, the location,
// the responsible worker, the manufacturer or supplier, the year and the
// serial number of manufacture), each with its check when f carries checks.
void AddMovementCostFields(TAssetFormFields& f);

// The key-hint line at the inventory number (keys in the key colour).
std::string MovementInventoryKeyHints();

// The list line of a document in order 1 .. 5 and the heading of the order.
std::string AssetMovementLine(const TAssetMovement& m, int order);
std::string AssetMovementHeading(int order);

}  // namespace orb::assets
