// The program log: one plain-text file per station in the working folder
// (ORB.LOG, ORB.L05 on station 5), Kamenický text, lines ended by CR LF, a
// heading line "Datum      Čas      Akce" at the top of a new file, and each
// line "dd/mm/yyyy hh:mm:ss text" with day, month, hour, minute and second
// right-aligned in two places.
//
// A log that exists but cannot be appended to (read-only, locked, or a
// symbolic link in its place) is left alone: the line is lost, the old log is
// never written over, and the user is told once (a warning box) until the
// log is written again. Only a missing log is created.
#pragma once
#include <string>
#include <string_view>

#include "base/hooks.h"

namespace orb::shell {

// The name of the log; before the start-up points it at GetProgramLogName
// it gives "PROGRAM.LOG" in the current folder.
extern THook<std::string()> ProgramLogNameHook;
// Working folder + "ORB.LOG", its last two characters replaced by the
// station number unless that is "00".
std::string GetProgramLogName();

struct TProgramLog {
  int fd = -1;
  std::string name;  // as ProgramLogNameHook gave it
};

// Opens the log for appending; creates a missing one with its heading line.
bool OpenProgramLog(TProgramLog& log);
void WriteLogLine(TProgramLog& log, std::string_view text);
// Appends bytes as they are; a write that fails is reported as above.
void WriteLogText(TProgramLog& log, const std::string& bytes);
void CloseProgramLog(TProgramLog& log);
// Open, one line, close; a log that cannot be opened loses the line (and is
// reported as above).
void WriteProgramLogLine(std::string_view text);
// The warning box, then the line in the log.
void ShowAndLogMessage(std::string_view text);

// The line as it is written: date, time, the text as ScreenTextForFile makes
// it, CR LF.
std::string FormatLogLine(std::string_view text);
// A displayed text prepared for a file: 16 ">", 17 "<", 127 "*", 176-178 a
// blank, 181 "]", 198 "[", 208 "X", 251 "/"; every other byte is kept, or
// converted back from Latin 2 when the screen shows Latin 2.
std::string ScreenTextForFile(std::string_view text);

// Fault injection for tests: the open of the log file (path, open flags,
// mode) -> descriptor or -1 with errno. The default is open(2).
extern THook<int(const std::string& path, int flags, int mode)> ProgramLogOpenHook;

}  // namespace orb::shell
