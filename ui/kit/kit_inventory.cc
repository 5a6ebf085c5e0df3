/*
 * Defines the shared hook object through which a recorder is handed menus and pick lists.
 */
#include "ui/kit/kit_inventory.h"

namespace orb::ui {

TKitInventoryHooks KitInventory;

}  // namespace orb::ui
