// The period processing's place in the program: at start-up the table
// "Stav zpracování" is registered with the dispatcher as the entry of its
// menu command.
#pragma once
#include <string_view>

namespace orb::closing {

// One line of the monthly processing's protocol, which is the open report
// output while the run writes it; with no output open the line goes to the
// program log. The start-up stores it in ProcessingProtocolLineHook.
void WriteProcessingProtocolLine(std::string_view line);

void InitClosingModule();
// Registers InitClosingModule with the program's start-up (modules stage).
void RegisterClosingModule();

}  // namespace orb::closing
