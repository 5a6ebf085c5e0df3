// register_value: writes one value of the global register of an accounting
// unit, for end-to-end tests that need a setting other than the default of
// a fresh installation (record protection, say).
//   register_value <folder> <section> <key> <value>
#include <unistd.h>

#include <cstdio>

#include "codelists/core/global_register.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_file.h"

int main(int argc, char** argv) {
  using namespace orb;
  if (argc != 5 || chdir(argv[1]) != 0) {
    std::fprintf(stderr, "usage: register_value <folder> <section> <key> <value>\n");
    return 2;
  }
  if (recfile::EngineInit(0, 16) < 8) return 1;
  recfile::PRecordFile file = nullptr;
  codelists::SetupGlobalRegisterFile(file, codelists::GetGlobalRegisterFileName());
  const bool opened = recfile::OpenRecordFile(file);
  if (opened) {
    codelists::WriteGlobalRegisterValue(file, argv[2], argv[3], argv[4]);
    recfile::CloseRecordFile(file);
  }
  recfile::DisposeRecordFile(file);
  recfile::EngineDone();
  return opened ? 0 : 1;
}
