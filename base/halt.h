// Ending the program: Halt(N) runs the exit chain (the exit procedures of the
// units, last installed first), then ends the process with status N mod 256
// after writing the full code to standard error when it is not 0.
// In tests the end is replaced by throwing ProgramHalt{N}.
#pragma once
#include <functional>

namespace orb {

struct ProgramHalt {
  int code;
};

using TExitProc = std::function<void()>;

// Chains an exit procedure; the chain runs in reverse order of installation.
void AddExitProc(TExitProc proc);
// Runs and empties the chain (each procedure at most once).
void RunExitChain();

// The code passed to the running Halt, for exit procedures (0 in a normal end).
int HaltCode();

[[noreturn]] void Halt(int code);

// Tests: Halt throws ProgramHalt instead of ending the process.
void SetHaltThrows(bool throws);

}  // namespace orb
