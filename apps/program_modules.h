// The modules of the accounting program orb_32 and their initialisations,
// in one place for the program's main routine and for the tests that run
// the real start-up (RunProgram) headless.
#pragma once

namespace orb::apps {

// Registers every module initialisation of the program with the start-up
// (shell::AddModuleInit). screen: a console to draw on is set up (a
// terminal, or the headless console of a test); without one the program
// runs on the plain start screen only and the main loop stays the shell's
// plain stand-in.
void RegisterProgramModules(bool screen);

}  // namespace orb::apps
