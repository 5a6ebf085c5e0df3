// The card view "Karta drobného majetku" (command 250): the cards with the
// movement documents of the current card in the window " Doklady pohybů "
// beneath them, F6 browsing them all; and the print of the marked cards, or
// the current one, on the card form DM_KARTY with the card's documents as
// its item lines.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "records/smallassets/small_asset_movements.h"

namespace orb::smallassets {

// A document line of the window (78 characters before any widening).
std::string SmallAssetMovementLineText(const TSmallAssetMovement& m);
// The window's heading line.
std::string CardMovementHeading();

// The view over the open cards, movement kinds, movements and code lists;
// 1 after Esc, 0 after a choice.
int SmallAssetCardView(bool selectMode, int rows);

// The card-form variable of the card in the card buffer: line 0 or -1 the
// card alone, line k its k-th document read first. False when line k's
// document is missing (the text is then empty).
bool ResolveSmallAssetCardVariable(std::string_view name, std::string_view picture, int32_t line, std::string& value);
// The print runs over the marked cards; with none marked the current card
// is marked for it and the selection emptied again afterwards.
void WithCurrentCardMarked(const std::function<void()>& print);
// F9 of the view: the marked cards, or the current one when none is
// marked (unmarked again afterwards), printed on DM_KARTY.
void PrintSmallAssetCards();

}  // namespace orb::smallassets
