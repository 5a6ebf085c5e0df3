// stock_fixture: prepares an accounting unit for the end-to-end tests of the
// stock movements: warehouse 1, the movement kinds 10 (receipt, "Příjem")
// and 50 (issue, "Výdej") with the access flags of a new kind of their type,
// and stock item 1 of warehouse 1 ("Hřebíky"), with an opening quantity and
// value when they are given. It runs the program's own
// start-up headless in the unit (a single station), so the records go into the
// files of the unit's current period as the program names them.
//   stock_fixture <unit folder> [<quantity> <value>]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/program_modules.h"
#include "base/kamenicky.h"
#include "codelists/core/movement_kinds.h"
#include "codelists/core/warehouses.h"
#include "platform/console.h"
#include "platform/console_headless.h"
#include "recfile/record_ops.h"
#include "records/shell/plain_console.h"
#include "records/shell/services.h"
#include "records/stock/stock_item.h"
#include "shell/main/main_loop.h"
#include "shell/startup/startup.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"

namespace {

using namespace orb;

bool added = true;
double openingQuantity = 0, openingValue = 0;

void Add(recfile::TRecordFile* file, const void* record) {
  if (!recfile::AddRecordWithKeys(file, static_cast<const uint8_t*>(record))) added = false;
}

void AddKind(std::string_view number, std::string_view name, uint8_t type) {
  codelists::TMovementKindRecord k{};
  k.CisDrPoh = number;
  k.NazDrPoh = name;
  k.TypPohybu = type;
  codelists::SetDefaultFieldAccess(k, type);
  // The receipt's total follows its lines (no invoice total to match).
  codelists::MovementKindFlag(k, codelists::mkHFaktura) = 0;
  codelists::NormalizeMovementKindRecord(k);
  Add(codelists::MovementKindList().File, &k);
}

void AddRecords() {
  codelists::OpenWarehouses();
  codelists::TWarehouseRecord w{};
  w.CisSklad = "1";
  w.NazSklad = "Hlavní sklad"_kam;
  w.CisStred = "0";
  codelists::NormalizeWarehouseRecord(w);
  Add(codelists::WarehouseList().File, &w);
  codelists::CloseWarehouses();
  codelists::OpenMovementKinds();
  AddKind("10", "Příjem"_kam, 1);
  AddKind("50", "Výdej"_kam, 2);
  codelists::CloseMovementKinds();
  stock::OpenStockItemFile();
  stock::TStockItem item{};
  item.SKLAD = "1";
  item.SKLPOL = "1";
  item.NAZEVPOL = "Hřebíky"_kam;
  if (openingQuantity != 0) {
    item.POCMNOZS = openingQuantity;
    item.POCHODNOTA = openingValue;
    item.POCCENA = openingValue / openingQuantity;
    item.AKTUMNOZS = openingQuantity;
    item.AKTUHODNOT = openingValue;
    item.AKTUCENA = openingValue / openingQuantity;
  }
  stock::NormalizeStockItemRecord(item);
  Add(stock::StockItems().File, &item);
  stock::CloseStockItemFile();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: stock_fixture <unit folder> [<quantity> <value>]\n");
    return 2;
  }
  if (argc == 4) {
    openingQuantity = std::atof(argv[2]);
    openingValue = std::atof(argv[3]);
  }
  platform::THeadlessConsole console;
  platform::InitConsole(&console, 80, 25);
  ui::InitScreenKit();
  ui::InitColorSchemes();
  shell::PlainWriteHook.Set([](uint8_t, std::string_view) {});
  shell::PlainLineEndHook.Set([] {});
  shell::PlainReadKeyHook.Set([] { return uint16_t(0x1C0D); });
  apps::RegisterProgramModules(true);
  shell::AddModuleInit(shell::isMainScreen, "fixture", [] { shell::MainLoopHook.Set(AddRecords); });
  std::vector<std::string> args = {"orb_32", std::string("/B=") + argv[1]};
  std::vector<char*> av;
  for (auto& a : args) av.push_back(a.data());
  const int code = shell::RunProgram(int(av.size()), av.data());
  platform::ResetConsole();
  if (code != 0) std::fprintf(stderr, "stock_fixture: the program ended with %d\n", code);
  return code == 0 && added ? 0 : 1;
}
