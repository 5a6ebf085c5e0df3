// orb_print: the outside print program of the accounting program. It reads
// the command file named by its one argument (EXTPRINT.INI), prints the file
// through CUPS or lists the printers, and writes the answer file the command
// file names (EXTPRINT.OUT).
#include <cstdio>
#include <string>

#include "shell/settings/print_helper.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: orb_print <command file>\n");
    return 2;
  }
  return orb::shell::RunPrintHelper(argv[1]);
}
