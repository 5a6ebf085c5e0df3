// stock_fixture: prepares an accounting unit for the end-to-end tests of the
// stock movements (the records of tests/apps/stock_unit_records.h). It runs
// the program's own start-up headless in the unit (a single station), so the
// records go into the files of the unit's current period as the program
// names them.
//   stock_fixture <unit folder> [<quantity> <value>]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "apps/stock_unit_records.h"
#include "e2e/headless_program.h"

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
  const int code = testing::RunProgramHeadlessInUnit(
      argv[1], [] { added = testing::AddStockUnitRecords(openingQuantity, openingValue); });
  if (code != 0) std::fprintf(stderr, "stock_fixture: the program ended with %d\n", code);
  return code == 0 && added ? 0 : 1;
}
