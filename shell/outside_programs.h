// Outside programs (the archiver, batch files, the installer, a screen
// saver) are started with posix_spawn and an argument vector: no command
// line is ever built from data and no shell parses one. A program named
// without a folder is looked up along the absolute folders of PATH first and
// only then in the outside-programs folder of the working folder ("\!_EXE");
// the shared working folder itself and relative PATH entries are never
// searched, so a file dropped into the data folder cannot stand in for a
// system program.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"

namespace orb::shell {

// The folder searched after PATH; the start-up points it at
// GetProgramExtFolder. The default gives no folder.
extern THook<std::string()> OutsideProgramsFolderHook;

// The full Linux path of a program, or empty when it is not found. A name
// with a folder part is taken as it is (when it exists and may be run).
std::string FindProgramOnPath(std::string_view program);

// Starts argv[0] (looked up as above) with the argument vector and, when
// wait is on, waits for its end. Returns the program's end code, -1 when it
// could not be started, 128 + signal when a signal ended it.
int RunOutsideProgram(const std::vector<std::string>& argv, bool wait = true);

}  // namespace orb::shell
