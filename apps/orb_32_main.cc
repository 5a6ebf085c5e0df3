// orb_32: the accounting program. The end code comes from RunProgram; the
// process status is the code mod 256, and a code other than 0 is written to
// standard error in full.
#include <cstdio>

#include "shell/startup.h"

int main(int argc, char** argv) {
  int code = orb::shell::RunProgram(argc, argv);
  if (code != 0) std::fprintf(stderr, "Orbanex: end code %d\n", code);
  std::fflush(nullptr);
  return code % 256;
}
