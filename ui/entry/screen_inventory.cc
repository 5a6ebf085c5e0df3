/*
 * Holds the shared recorder hooks, both empty until somebody sets them.
 */
#include "ui/entry/screen_inventory.h"

namespace orb::ui {

TScreenInventoryHooks ScreenInventory;

}  // namespace orb::ui
