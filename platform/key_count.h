// The count of the keys the console's key reader has given: a loop that
// runs by keys of its own (an import that saves document after document)
// tells from it whether the user pressed anything meanwhile.
#pragma once
#include <cstdint>

namespace orb::platform {

// How many keys ReadKeyWord has given since the program started (a key
// pushed back and read again counts once), and the last of them.
uint32_t KeysReadCount();
uint16_t LastKeyRead();

}  // namespace orb::platform
