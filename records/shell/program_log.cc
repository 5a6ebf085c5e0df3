#include "records/shell/program_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/shell/command_line.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/codepage.h"
#include "common/dates.h"
#include "platform/dos_error.h"
#include "recfile/error_texts.h"

namespace orb::shell {

THook<std::string()> ProgramLogNameHook([] { return std::string("PROGRAM.LOG"); });
THook<int(const std::string&, int, int)> ProgramLogOpenHook([](const std::string& path, int flags, int mode) {
  return ::open(path.c_str(), flags, mode);
});

namespace {

// The log that could not be written was reported: the name, so that one
// failing log shows one box, not one for every line it loses.
std::string gReportedLog;

// A log that cannot be opened or written is told to the user once (its
// lines, failed logins among them, would otherwise be lost unseen); the
// report comes back when the log was written meanwhile.
void ReportLogFailure(const std::string& name, int err) {
  if (gReportedLog == name) return;
  gReportedLog = name;
  const int dos = platform::DosErrorFromErrno(err);
  WarningHook(BoxedLineHook("Protokol programu"_kam) + std::string("Do protokolu nelze zapisovat : "_kam) + "\x01" +
              name + "\x01~" +
              (err == ELOOP ? std::string("Na místě souboru je symbolický odkaz."_kam)
                            : "Chyba : [" + std::to_string(dos) + "] " + recfile::DosErrorText(dos)));
}

bool WriteAll(int fd, const std::string& s) {
  size_t done = 0;
  while (done < s.size()) {
    ssize_t n = ::write(fd, s.data() + done, s.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

}  // namespace

std::string GetProgramLogName() {
  std::string name = "ORB.LOG";
  const std::string& st = StationSuffix();
  if (st != "00") name.replace(name.size() - 2, 2, st);
  return GetWorkingFolder() + name;
}

std::string ScreenTextForFile(std::string_view text) {
  const bool latin2 = common::CodePageSettings().screen == common::cpLatin2;
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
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
        out += latin2 ? common::ConvertCodePage(std::string_view(&ch, 1), 4) : std::string(1, ch);
    }
  }
  return out;
}

std::string FormatLogLine(std::string_view text) {
  common::TClockReading t = common::SystemClockHook();
  char head[40];
  std::snprintf(head, sizeof head, "%2d/%2d/%4d %2d:%2d:%2d ", t.day, t.month, t.year, t.hours, t.minutes, t.seconds);
  return head + ScreenTextForFile(text) + "\r\n";
}

bool OpenProgramLog(TProgramLog& log) {
  log.fd = -1;
  log.name = ProgramLogNameHook();
  std::string path = NativePath(log.name);
  if (path.empty()) return false;
  // Never through a symbolic link: a planted link would make the log lines
  // go into whatever file it points at.
  for (int attempt = 0; attempt < 2; ++attempt) {
    int fd = ProgramLogOpenHook(path, O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0);
    if (fd >= 0) {
      log.fd = fd;
      return true;
    }
    if (errno != ENOENT) {  // exists but cannot be appended: leave it alone
      ReportLogFailure(log.name, errno);
      return false;
    }
    fd = ProgramLogOpenHook(path, O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      log.fd = fd;
      WriteLogText(log, std::string("Datum      Čas      Akce"_kam) + "\r\n");
      return true;
    }
    if (errno != EEXIST) {
      ReportLogFailure(log.name, errno);
      return false;
    }
    // another station created it meanwhile: append
  }
  return false;
}

void WriteLogText(TProgramLog& log, const std::string& bytes) {
  if (log.fd < 0) return;
  if (WriteAll(log.fd, bytes)) {
    if (gReportedLog == log.name) gReportedLog.clear();
  } else {
    ReportLogFailure(log.name, errno);
  }
}

void WriteLogLine(TProgramLog& log, std::string_view text) { WriteLogText(log, FormatLogLine(text)); }

void CloseProgramLog(TProgramLog& log) {
  if (log.fd >= 0) ::close(log.fd);
  log.fd = -1;
}

namespace {

// The line last written to a log, and how often it came again since.
struct TRepeatedLine {
  std::string log, text;
  uint32_t again = 0;
};
TRepeatedLine& LastLogLine() {
  static TRepeatedLine last;
  return last;
}
constexpr uint32_t kRepeatCountEvery = 10000;

std::string RepeatCountLine(uint32_t again) {
  return std::string("Předchozí řádek se opakoval ještě "_kam) + std::to_string(again) + "x";
}

}  // namespace

void WriteProgramLogLine(std::string_view text) {
  // A failure met again and again (a loop over a damaged file, a retry)
  // is written once; the repeats are counted, and the count is written
  // before the next other line (and after every 10,000 repeats).
  TRepeatedLine& last = LastLogLine();
  const std::string name = ProgramLogNameHook();
  if (name == last.log && text == last.text) {
    if (++last.again < kRepeatCountEvery) return;
  }
  TProgramLog log;
  if (!OpenProgramLog(log)) return;
  if (last.again > 0 && name == last.log) WriteLogLine(log, RepeatCountLine(last.again));
  if (name != last.log || text != last.text) WriteLogLine(log, text);
  CloseProgramLog(log);
  last.log = name;
  last.text = std::string(text);
  last.again = 0;
}

void ShowAndLogMessage(std::string_view text) {
  WarningHook(text);
  WriteProgramLogLine(text);
}

}  // namespace orb::shell
