// orb_demo: prepares the demo accounting unit of "make run" in a folder.
//   orb_demo <folder>
// The folder gets what a fresh installation writes into a new unit (the
// user record, the global register and the default print forms); a folder that already holds a unit is left as it is.
#include <cstdio>

#include "base/kamenicky.h"
#include "codelists/global_register.h"
#include "shell/startup/demo_unit.h"

int main(int argc, char** argv) {
  using namespace orb;
  if (argc != 2) {
    std::fprintf(stderr, "usage: orb_demo <folder>\n");
    return 2;
  }
  std::string why;
  if (!orb::shell::PrepareDemoUnit(argv[1], "Ukázková účetní jednotka"_kam, &why)) {
    std::fprintf(stderr, "orb_demo: %s\n", why.c_str());
    return 1;
  }
  if (!codelists::PrepareInstalledRegister()) {
    std::fprintf(stderr, "orb_demo: the global register could not be written\n");
    return 1;
  }
  return 0;
}
