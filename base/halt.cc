/*
 * Keeps one exit chain and end code for the whole process; Halt stores the code before the chain
 * runs, so exit procedures can read it.
 */
#include "base/halt.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace orb {
namespace {
struct HaltState {
  std::vector<TExitProc> chain;
  int code = 0;
  bool throws = false;
};
HaltState& State() {
  static HaltState s;
  return s;
}
}  // namespace

void AddExitProc(TExitProc proc) { State().chain.push_back(std::move(proc)); }

void RunExitChain() {
  auto& chain = State().chain;
  while (!chain.empty()) {
    TExitProc p = std::move(chain.back());
    // Removed before the call, so a procedure that itself calls Halt continues with the remaining
    // ones.
    chain.pop_back();
    if (p) p();
  }
}

int HaltCode() { return State().code; }

void SetHaltThrows(bool throws) { State().throws = throws; }

void Halt(int code) {
  State().code = code;
  RunExitChain();
  if (State().throws) throw ProgramHalt{code};
  if (code != 0) std::fprintf(stderr, "Orbanex: end code %d\n", code);
  std::fflush(nullptr);
  // Halt(259) prints 259 but ends with status 3.
  std::exit(code % 256);
}

}  // namespace orb
