// orb_32: the accounting program. The end code comes from RunProgram; the
// process status is the code mod 256, and an end other than the normal ones
// (0, and 500 where a fresh start is wanted) writes the full code to
// standard error.
#include <cstdio>

#include "shell/startup.h"

int main(int argc, char** argv) {
  int code = orb::shell::RunProgram(argc, argv);
  if (code != 0 && code != 500) std::fprintf(stderr, "Orbanex: end code %d\n", code);
  std::fflush(nullptr);
  return code % 256;
}
