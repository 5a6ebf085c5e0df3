// stock_fixture: prepares an accounting unit for the end-to-end tests of the
// stock movements (the records of tests/apps/stock_unit_records.h). It runs
// the program's own start-up headless in the unit (a single station), so the
// records go into the files of the unit's current period as the program
// names them.
//   stock_fixture <unit folder> [<quantity> <value>]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/program_modules.h"
#include "apps/stock_unit_records.h"
#include "platform/console.h"
#include "platform/console_headless.h"
#include "records/shell/plain_console.h"
#include "records/shell/services.h"
#include "shell/startup/startup.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"

namespace {

bool added = false;
double openingQuantity = 0, openingValue = 0;

}  // namespace

int main(int argc, char** argv) {
  using namespace orb;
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
  shell::AddModuleInit(shell::isMainScreen, "fixture", [] {
    shell::MainLoopHook.Set([] { added = testing::AddStockUnitRecords(openingQuantity, openingValue); });
  });
  std::vector<std::string> args = {"orb_32", std::string("/B=") + argv[1]};
  std::vector<char*> av;
  for (auto& a : args) av.push_back(a.data());
  const int code = shell::RunProgram(int(av.size()), av.data());
  platform::ResetConsole();
  if (code != 0) std::fprintf(stderr, "stock_fixture: the program ended with %d\n", code);
  return code == 0 && added ? 0 : 1;
}
