// The one door through which outside programs run: archivers, scripts, the
// user's batch files and commands, the user's shell.
//
// A command text is never handed to a command interpreter: it is split into
// words and run as an argument vector (ui/kit/programs.h), so nothing in a
// file name can change what runs. Around the program the screen and cursor
// are saved and put back cell for cell and the current folder is made
// current again; a program that could not be started is reported on the
// last screen row (the user presses a key) and then in a warning box.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orb::exchange {

// While off, the screen is not cleared before the program runs (callers
// whose wait box must stay visible switch it off around their call).
extern bool ClearScreenForCommand;

// Runs one command (cut to 127 characters) and returns when it has ended;
// a failed start is shown, not returned. An empty command starts the user's
// shell ($SHELL, else /bin/sh) for the user to type commands until "exit".
// The second argument is kept for the callers' sake and not used.
void RunExternalCommand(std::string_view commandLine, int reserved = 0);
// The usual entry for callers.
void RunCommandLine(std::string_view commandLine);
// The user's shell.
void RunDosShell();
// Runs a file as a program of its own (a batch file of the data folder, a
// batch file of a file list), followed by the arguments; nothing reads its
// lines.
void RunFileAsProgram(std::string_view file, std::string_view arguments = {});
// The file's full Linux path as one word of a command text (quoted).
std::string ProgramPathWord(std::string_view file);

// The start result of the last call (0: the program was started).
int LastCommandResult();
// The warning shown for a start result other than 0 (Kamenický, "~" breaks).
std::string CommandFailureText(std::string_view commandLine, int result);

}  // namespace orb::exchange
