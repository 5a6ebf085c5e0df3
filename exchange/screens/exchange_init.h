// The exchange's start-up step.
#pragma once

namespace orb::exchange {

// Registers the exchange's start-up step with the program shell (the
// engine's state, the exchange dialog, the UZIVATEL.DBF mirror and the
// calendar's exchange); the program's main routine calls it once before
// RunProgram.
void RegisterDbfExchangeModule();
// Stores the file utilities into the hooks of the lower floors: the
// file-error box, the mask test, the read-only attribute, the picker, the
// check of a removable target.
void InstallFileUtilities();
// Stores the door for outside programs: the batch files of the desk keys,
// the user's shell and EXEC.BAT.
void InstallOutsidePrograms();
// Stores the serial driver into the port interface and the customer display.
void InstallSerialPorts();

}  // namespace orb::exchange
