// The window " Stav zpracování ": the table of processing_state.h as a pick
// list, Enter shows the protocol of the period chosen.
#pragma once
#include "closing/core/processing_state.h"

namespace orb::closing {

// Command 392.
void ShowProcessingState();

}  // namespace orb::closing
