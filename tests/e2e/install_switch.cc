// install_switch: turns one switch (a BOOL setting, by its logged name) of
// the installation record of an accounting unit on or off, for end-to-end
// tests that need a setting other than a fresh installation's (the
// mikrosaldo, say). The program's own start-up loads the record, so the
// saved one is complete, with its byte sum.
//   install_switch <folder> <name> <0|1>
#include <cstdio>
#include <cstring>

#include "e2e/headless_program.h"
#include "records/shell/install_record.h"
#include "records/shell/install_vars.h"

int main(int argc, char** argv) {
  using namespace orb;
  if (argc != 4 || (std::strcmp(argv[3], "0") != 0 && std::strcmp(argv[3], "1") != 0)) {
    std::fprintf(stderr, "usage: install_switch <folder> <name> <0|1>\n");
    return 2;
  }
  const shell::TInstallVariable* found = nullptr;
  for (const shell::TInstallVariable& v : shell::InstallVariables())
    if (v.kind == shell::ikBool && std::strcmp(v.name, argv[2]) == 0) found = &v;
  if (found == nullptr) {
    std::fprintf(stderr, "install_switch: no switch %s\n", argv[2]);
    return 2;
  }
  const uint16_t offset = found->offset;
  const uint8_t value = argv[3][0] == '1' ? 1 : 0;
  const int code = testing::RunProgramHeadlessInUnit(argv[1], [offset, value] {
    reinterpret_cast<uint8_t*>(&shell::InstallationRecord())[offset] = value;
    shell::SaveInstallationRecord();
  });
  if (code != 0) std::fprintf(stderr, "install_switch: the program ended with %d\n", code);
  return code == 0 ? 0 : 1;
}
