// The end of the input (end of file on the terminal's input) for the waits
// that give the key word 0 for it.
#pragma once
#include <cstdint>
#include <functional>

namespace orb::platform {

// The key word 0 for a wait that meets an ended input (no key will come):
// the screens waiting for a key end on it, one after the other, back to the
// menu, which ends the program. A wait that is asked again and again after
// that (a loop that asks whatever it is answered) would spin for ever: once
// the waits have given it more often than the screens' way back takes, the
// hook runs (the program ends as on a request to end). None by default.
constexpr uint32_t kEndedInputReads = 200;
uint16_t EndedInputKey();
void SetInputEndedHook(std::function<void()> hook);

}  // namespace orb::platform
