// The life of the program: module initialisations in their order, the
// start-up sequence SetUpEnvironment, the main loop, and the exit chain whose
// ExitHandler undoes what the start-up did from whatever point it reached.
//
// RunProgram is the process entry of the accounting program. It returns the
// end code (0 or 500 normal; 501, 503, 504, 600, 601, 603, 604, 605, 606, ...;
// 9 for any failed end in batch mode); apps/orb_32 exits with it mod 256.
// Every end passes through Halt, so the exit procedures run in the reverse
// order of their installation whether the program ends normally, in the
// start-up or deep inside a module.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/devices/serial_ports.h"

namespace orb::shell {

// Stages of the module initialisation order (by role).
enum TInitStage : uint8_t {
  isRunTime = 1,      // run time
  isPlatform = 2,     // platform helpers, the screen kit
  isRecordFiles = 3,  // the record-file layer and the common utilities
  isServices = 4,     // station module, serial driver, shell-out module, ...
  isModules = 5,      // the modules
  isMainScreen = 6,   // main screen, partner analysis, the exit module, ...
};

// A module's initialisation: clears its globals, stores its hooks, puts its
// exit procedure in the chain (AddExitProc). RunProgram runs them by stage,
// in the order of registration within a stage.
void AddModuleInit(TInitStage stage, std::string name, std::function<void()> init);
void ClearModuleInits();

// The start-up phase: 0 at the start, 1 once the shared hooks are installed,
// 3 once the settings are applied, 255 when the start-up is complete.
uint8_t StartUpPhase();

// Runs the initialisations, SetUpEnvironment and the main loop; returns the
// end code after the exit chain has run. Halt throws ProgramHalt from now on
// (RunProgram catches it).
int RunProgram(int argc, char** argv);
void SetUpEnvironment();

// The exit module: ChainExitHandler puts RunExitHandler in the exit chain.
void ChainExitHandler();
void ExitHandler();

// Set by the installation loader once the record is in memory.
void SetInstallationLoaded(bool loaded);
bool InstallationLoaded();
// Left by the action-file interpreter in batch mode.
void SetBatchResultCode(int code);
// The command line of a new-version installation to run at the end. This
// build does not install new versions from a diskette: a pending command is
// reported and not run.
void SetPendingSetupCommand(std::string_view command);

// The customer display the start-up opened (the start switch /T), null when
// none is open.
common::TSerialPort* CustomerDisplayPort();

// The program-wide state of the start-up and exit, back to load time.
void ResetStartupState();

}  // namespace orb::shell
