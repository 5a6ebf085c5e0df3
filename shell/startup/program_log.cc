/*
 * Appends time-stamped lines to the station's log file. WriteProgramLogLine opens, writes and
 * closes the file for each line, so it keeps no descriptor between calls. The path comes through
 * ProgramLogNameHook, and screen symbols are replaced by plain characters on the way to the file.
 */
#include "shell/startup/program_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "shell/startup/command_line.h"
#include "shell/startup/folders.h"
#include "shell/startup/paths.h"
#include "ui/common/codepage.h"
#include "ui/common/dates.h"

namespace orb::shell {

THook<std::string()> ProgramLogNameHook([] { return std::string("PROGRAM.LOG"); });
// A replacement must set errno as open does, because OpenProgramLog chooses its next step by it.
THook<int(const std::string&, int, int)> ProgramLogOpenHook(
    [](const std::string& path, int flags, int mode) { return ::open(path.c_str(), flags, mode); });

namespace {

void WriteAll(int fd, const std::string& s) {
  size_t done = 0;
  while (done < s.size()) {
    // write may take only part of the data, so the loop goes on from the first byte not yet
    // written.
    ssize_t n = ::write(fd, s.data() + done, s.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a write error is not reported
    done += size_t(n);
  }
}

}  // namespace

std::string GetProgramLogName() {
  std::string name = "ORB.LOG";
  const std::string& st = StationSuffix();
  // Station 07 logs to ORB.L07, since the last two letters give way to the suffix; 00 keeps
  // ORB.LOG.
  if (st != "00") name.replace(name.size() - 2, 2, st);
  return GetWorkingFolder() + name;
}

std::string ScreenTextForFile(std::string_view text) {
  const bool latin2 = ui::CodePageSettings().screen == ui::cpLatin2;
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Where char is signed, codes above 127 are negative and would miss their cases without the
    // cast.
    switch (static_cast<unsigned char>(ch)) {
      case 16: out += '>'; break;
      case 17: out += '<'; break;
      case 127: out += '*'; break;
      case 176:
      case 177:
      case 178: out += ' '; break;
      case 181: out += ']'; break;
      case 198: out += '['; break;
      case 208: out += 'X'; break;
      case 251: out += '/'; break;
      default:
        // A Latin 2 screen gives its letters back in the program's code.
        out += latin2 ? ui::ConvertCodePage(std::string_view(&ch, 1), 4) : std::string(1, ch);
    }
  }
  return out;
}

std::string FormatLogLine(std::string_view text) {
  ui::TClockReading t = ui::SystemClockHook();
  char head[40];
  // Fields are padded with spaces, not zeros: 5 April 2007 at 8:03:09 gives " 5/ 4/2007  8: 3: 9
  // ".
  std::snprintf(head, sizeof head, "%2d/%2d/%4d %2d:%2d:%2d ", t.day, t.month, t.year, t.hours, t.minutes,
                t.seconds);
  return head + ScreenTextForFile(text) + "\r\n";
}

bool OpenProgramLog(TProgramLog& log) {
  log.fd = -1;
  std::string path = NativePath(ProgramLogNameHook());
  if (path.empty()) return false;
  for (int attempt = 0; attempt < 2; ++attempt) {
    int fd = ProgramLogOpenHook(path, O_WRONLY | O_APPEND | O_CLOEXEC, 0);
    if (fd >= 0) {
      log.fd = fd;
      return true;
    }
    if (errno != ENOENT) return false;  // exists but cannot be appended: leave it alone
    // O_EXCL lets just one station create the file and write the heading; one that loses the race
    // gets EEXIST and appends on the second attempt.
    fd = ProgramLogOpenHook(path, O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      WriteAll(fd, std::string("Datum      Čas      Akce"_kam) + "\r\n");
      log.fd = fd;
      return true;
    }
    if (errno != EEXIST) return false;  // another station created it meanwhile: append
  }
  return false;
}

void WriteLogLine(TProgramLog& log, std::string_view text) {
  if (log.fd < 0) return;
  WriteAll(log.fd, FormatLogLine(text));
}

void CloseProgramLog(TProgramLog& log) {
  if (log.fd >= 0) ::close(log.fd);
  // With -1 stored, a second close or a later WriteLogLine does nothing.
  log.fd = -1;
}

void WriteProgramLogLine(std::string_view text) {
  TProgramLog log;
  if (!OpenProgramLog(log)) return;
  WriteLogLine(log, text);
  CloseProgramLog(log);
}

void ShowAndLogMessage(std::string_view text) {
  WarningHook(text);
  WriteProgramLogLine(text);
}

}  // namespace orb::shell
