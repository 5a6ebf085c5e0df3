// orb_32: the accounting program. The end code comes from RunProgram; the
// process status is the code mod 256, and an end other than the normal ones
// (0, and 500 where a fresh start is wanted) writes the full code to
// standard error.
#include <cstdio>

#include "exchange/user_dbf.h"
#include "shell/install_record.h"
#include "shell/startup.h"

// The units of the program register their start-up routines here, by stage;
// RunProgram runs them in order before the environment set-up.
static void RegisterProgramUnits() {
  using namespace orb;
  shell::AddModuleInit(shell::isServices, "settings", shell::InstallSettingsServices);
  exchange::RegisterDbfExchangeModule();
}

int main(int argc, char** argv) {
  RegisterProgramUnits();
  int code = orb::shell::RunProgram(argc, argv);
  if (code != 0 && code != 500) std::fprintf(stderr, "Orbanex: end code %d\n", code);
  std::fflush(nullptr);
  return code % 256;
}
