// The screen kit's part of the screen inventory (ui/entry/screen_inventory.h):
// while a recorder is set, each menu the kit runs is handed to it before it
// is drawn (the recorder may put the cursor on an item with
// SetMenuPosition), and each pick list when its window stands and before
// its first key, again when either ends. Unset, as in the program, nothing
// is recorded and nothing changes.
#pragma once
#include <functional>

#include "ui/kit/kit_menu.h"
#include "ui/kit/kit_pick.h"

namespace orb::ui {

struct TKitInventoryHooks {
  std::function<void(TMenu& menu, bool opened)> menu;
  std::function<void(const TPickList& list, bool opened)> pick;
};
extern TKitInventoryHooks KitInventory;

}  // namespace orb::ui
