// The period processing's place in the program: at start-up the table
// "Stav zpracování" is registered with the dispatcher as the entry of its
// menu command.
#pragma once

namespace orb::closing {

void InitClosingModule();
// Registers InitClosingModule with the program's start-up (modules stage).
void RegisterClosingModule();

}  // namespace orb::closing
