/*
 * Hooks the stock and Intrastat code lists into the program's dispatcher. At start-up
 * InitStockLists hands over plain function pointers, which the two helpers wrap in the callback
 * shapes the dispatcher takes. A list is reached later by its file set tag or its command name.
 */
#include "codelists/screens/stock_lists_module.h"

#include "codelists/screens/intrastat_lists.h"
#include "codelists/screens/material_groups_screens.h"
#include "codelists/screens/movement_kinds_screens.h"
#include "codelists/screens/units_screens.h"
#include "codelists/screens/warehouses_screens.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "shell/startup/startup.h"

namespace orb::codelists {

namespace {

// One list's file set: its open (which halts when the file cannot be
// opened), its close and its table.
void RegisterListSet(std::string_view tag, void (*open)(), void (*close)(), bool (*isOpen)(),
                     recfile::TRecordFile* (*table)()) {
  shell::RegisterFileSet(
      tag,
      [open, isOpen](const shell::TFileSetRef&) {
        // The open function returns nothing, so the result comes from asking the list afterwards
        // whether it is open.
        open();
        return isOpen();
      },
      [close](const shell::TFileSetRef&) { close(); });
  // The table goes in as a function and not as a pointer, so File is read when asked for and the
  // list need not be open at registration.
  shell::RegisterFileSetTable(tag, table);
}

void Entry(std::string_view name, void (*run)()) {
  shell::RegisterModuleEntry(name, [run](const shell::TCommandCall&) { run(); });
}

}  // namespace

void InitStockLists() {
  RegisterListSet("WH", OpenWarehouses, CloseWarehouses, IsWarehouseListOpen, [] { return WarehouseList().File; });
  RegisterListSet("MG", OpenMaterialGroups, CloseMaterialGroups, IsMaterialGroupListOpen,
                  [] { return MaterialGroupList().File; });
  RegisterListSet("UL", OpenUnitList, CloseUnitList, IsUnitListOpen, [] { return UnitList().File; });
  RegisterListSet("MK", OpenMovementKinds, CloseMovementKinds, IsMovementKindListOpen,
                  [] { return MovementKindList().File; });
  Entry("BrowseWarehouses", RunWarehouseListCommand);
  Entry("BrowseMaterialGroups", RunMaterialGroupListCommand);
  Entry("BrowseUnitList", RunUnitListCommand);
  Entry("BrowseMovementKinds", RunMovementKindListCommand);
  // The region and Intrastat unit commands get a menu entry here but no file set.
  Entry("BrowseRegionList", RunRegionListCommand);
  Entry("BrowseIntrastatUnits", RunIntrastatUnitListCommand);
}

void RegisterStockListsModule() { shell::AddModuleInit(shell::isModules, "stock code lists", InitStockLists); }

}  // namespace orb::codelists
