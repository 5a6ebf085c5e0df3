// The installer: `setup /EXT=source /PROGRAM=folder /DATA=folder` unpacks the
// archives that source's SETUP.INF lists (see setup/install_run.h).
#include <string>
#include <vector>

#include "setup/install_run.h"

int main(int argc, char** argv) {
  std::vector<std::string> params(argv + 1, argv + argc);
  return orb::setup::RunSetup(params, orb::setup::ProcessSetupConsole());
}
