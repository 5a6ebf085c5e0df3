/*
 * Registers the processing-state table as a dispatcher entry and then sets up the closing unit,
 * both when start-up reaches its modules stage.
 */
#include "closing/closing_module.h"

#include "closing/period_closing.h"
#include "closing/processing_state.h"
#include "shell/main/dispatcher.h"
#include "shell/startup/startup.h"

namespace orb::closing {

void InitClosingModule() {
  shell::RegisterModuleEntry("ShowProcessingState", [](const shell::TCommandCall&) { ShowProcessingState(); });
  InitClosingUnit();
}

void RegisterClosingModule() { shell::AddModuleInit(shell::isModules, "period processing", InitClosingModule); }

}  // namespace orb::closing
