// The runs of action files: "1. Akce" of the program menu (command 832)
// offers the forms folder's AKCE_ORB.F?? files and runs the chosen one again
// and again while it succeeds; "/A=<file>" on the command line runs one file
// in place of the main menu and its result code becomes the exit code. The
// operations the executor asks for run through the dispatcher's entries
// with their file sets open.
#pragma once
#include <string>
#include <string_view>

namespace orb::service {

// The menu run of the stem (cut to 8 and upper-cased); false after Esc in
// the chooser or a failed run.
bool RunActionFile(std::string_view stem);
// The repetition of a file set by "GPocetSekundCekani"; result false when a
// repeated run failed.
void RepeatActionFile(const std::string& name, bool& result);
// The command-line run; the run's result code.
int RunCommandLineActionFile(const std::string& file);

// Stores the main loop's batch mode, the batch export
// of the user record and the dispatcher entry RunActionFile.
void InstallActionRuns();

}  // namespace orb::service
