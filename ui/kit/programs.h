// Outside programs: a command, a command kept for the end of the program,
// a script of the script host, the dBASE viewer and the external screen
// saver.
//
// Every program is started with posix_spawn and an argument vector; no
// command interpreter ever parses a command line, so a file name with ";",
// "&", "$()" or quotes reaches the program as one argument and nothing
// else. A command given as text (a setting, the kept exit command) is split
// into words at blanks (double quotes keep blanks inside one word) and the
// first word is the program. A program named without a folder is looked up
// along the absolute folders of PATH, then in the outside-programs folder;
// never in the current or the data folder.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"
#include "platform/console.h"

namespace orb::ui {

// The folder searched after PATH (the shell's outside-programs folder).
// Default: none.
extern THook<std::string()> OutsideProgramFolderHook;
// Around a program: the screen and the keyboard, timer and mouse hooks are
// stopped before and installed again after. Defaults: nothing (a program
// without a screen); InstallOutsideProgramHooks sets the routines below.
extern THook<void()> BeforeOutsideProgramHook;
extern THook<void()> AfterOutsideProgramHook;
// Before a program: the real screen, its cursor, size and colour registers
// are saved; the tone queue's timer routine stops, the mouse pointer is
// hidden and its event handler taken off, the keyboard hooks are put back;
// then the terminal is handed to the program (platform HandOverConsole).
void BeforeOutsideProgram();
// After it: the terminal is taken back, the text mode in force is set again
// (when the screen was in it) and the colour registers loaded, the screen
// and cursor put back cell for cell and shown whole; the keyboard hooks,
// the mouse events (and the pointer, when it was shown) and the tone timer
// are installed again as they were before.
void AfterOutsideProgram();
// Writes a saved screen back into the real screen cell for cell (what fits
// when the size has changed meanwhile).
void PutBackScreen(const platform::TScreenBuffer& saved);
// Sets the two hooks to the routines above (the start-up of a program with
// a screen).
void InstallOutsideProgramHooks();
// The user picks a file by a mask (the service tools' PickFile). Default:
// nothing is picked (false).
extern THook<bool(std::string_view mask, std::string& name)> PickFileHook;
// The installation setting InsExterniStmivacFN. Default: empty.
extern THook<std::string()> ExternalScreenSaverSettingHook;

struct TProgramsState {
  std::vector<std::string> ExitCommand;  // run at the end of the program when not empty
  int LastExitCode = -1;                 // of the last program waited for; -1 none
  bool ExitProcLinked = false;
  std::string InputFile;  // while set, the standard input of the programs started (Linux path)
  // Written for the user once the device is handed over to the next program
  // started, before it runs (Kamenický); cleared when used.
  std::string HandOverNotice;
};
extern TProgramsState ProgramsState;
void ResetProgramsState();

// The words of a command text.
std::vector<std::string> SplitCommandWords(std::string_view command);
// The full Linux path of a program, or "" when it is not found or may not
// be run.
std::string FindProgram(std::string_view program);
// Starts argv[0] (looked up as above) with the vector and waits for its
// end. Answers the DOS error of the start: 0 started, 2 not found, another
// code from the system's error; the program's end code is in LastExitCode.
uint16_t RunProgram(const std::vector<std::string>& argv);
// Runs a command text. viaShell: in place of the command interpreter the
// words run directly, never through a shell; an empty command with
// viaShell starts the user's interactive shell with no arguments.
uint16_t RunViaShell(std::string_view command, bool viaShell);
// Keeps a command for the end of the program (the update of the program
// stores the installer's); the exit procedure runs it.
void SetExitCommand(std::vector<std::string> argv);
// Runs the kept exit command once (the exit procedure calls it).
void RunExitCommand();
// The script host with the script and "//Nologo"; false when the host was
// not found.
bool RunWindowsScript(std::string_view script);
// The dBASE viewer with a picked file; false when the viewer was not found,
// nothing was picked or the file does not exist.
bool ViewDbfFile(std::string_view mask);
// The external screen saver of the settings; false when none is set or it
// could not be started.
bool RunScreenSaver();

}  // namespace orb::ui
