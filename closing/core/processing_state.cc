/*
 * Keeps the small files in a period's folder that tell how its processing ended, and builds the
 * rows of a table of periods from them. The two Set functions write or delete a file of the
 * current period, while ProcessingStateRowText switches to the period of its row and reads that
 * period's files back. State is carried by a file's existence and time stamp, so the table stores
 * nothing itself.
 */
#include "closing/core/processing_state.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>

#include "base/kamenicky.h"
#include "platform/file.h"
#include "records/shell/folders.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/periods.h"
#include "common/document_services.h"

namespace orb::closing {
namespace {

using shell::TPeriodScope;

std::string CurrentPeriod() { return common::PeriodSettings.ucetniObdobi; }
int FirstYear() { return common::PeriodYear2(CurrentPeriod()) - 10; }

const std::string& Placeholder() {
  static const std::string t("  ·  ·      ·  ·  "_kam);
  return t;
}

bool ReportFlagError(const std::string& name, int ioResult) {
  if (ioResult == 0) return true;
  common::SmallDialogSources().reportFileError("Příznak chyby zpracování"_kam, name, ioResult);
  return false;
}

}  // namespace

// Takes at most 256 bytes, so a longer line is cut there. A file that exists but is empty gives
// true with an empty line, which lets callers use this as a test for existence.
bool ReadFirstLine(std::string_view dosName, std::string& line) {
  platform::TFileHandle h = -1;
  if (platform::OpenFile(dosName, true, true, h) != 0) return false;
  char buf[256];
  size_t done = 0;
  platform::ReadAt(h, 0, buf, sizeof buf, done);
  platform::CloseFile(h);
  line.assign(buf, done);
  // 0x1A is the DOS end-of-file mark, so it ends the text just as a line end does.
  const size_t end = line.find_first_of("\r\n\x1a");
  if (end != std::string::npos) line.resize(end);
  return true;
}

bool SetProcessingErrorFlag(bool clear) {
  const std::string name = shell::GetPeriodErrorsName();
  if (clear) {
    platform::DeleteFile(name);
    return true;
  }
  std::string text =
      common::DateToText("dd.mm.rr", common::WorkingDate()) + "  " + common::CurrentTimeText("hh:mm:ss") + "\r\n";
  text += CurrentPeriod() + "\r\n\r\n";
  text += std::string("Tento soubor signalizuje chybně zpracované období."_kam) + "\r\n";
  shell::EnsurePeriodDataFolder();
  return ReportFlagError(name, platform::ReplaceFileContents(name, text));
}

std::string ProcessedStampName() {
  return shell::GetPeriodDataFolder() + "\\ZPR_" + shell::GetPeriodFileSuffix() + ".TXT";
}

bool SetProcessedStamp(bool clear) {
  const std::string name = ProcessedStampName();
  if (clear) {
    platform::DeleteFile(name);
    return true;
  }
  const std::string text = common::DateToText("dd.mm.rr", common::WorkingDate()) + "  " +
                           common::CurrentTimeText("hh:mm:ss") + "\r\n" + CurrentPeriod() + "\r\n";
  shell::EnsurePeriodDataFolder();
  return platform::ReplaceFileContents(name, text) == 0;
}

bool GetFileModificationTime(std::string_view dosName, std::tm& tm, int& ioResult) {
  std::string path;
  ioResult = platform::ResolveDosName(dosName, path);
  struct stat st {};
  // 2 is the DOS code for "file not found".
  if (ioResult == 0 && ::stat(path.c_str(), &st) != 0) ioResult = 2;
  if (ioResult != 0) return false;
  const time_t t = st.st_mtime;
  localtime_r(&t, &tm);
  return true;
}

std::string GetFileDateTimeText(std::string_view dosName, int& ioResult) {
  std::tm tm{};
  if (!GetFileModificationTime(dosName, tm, ioResult)) return {};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%02d  %02d:%02d:%02d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year % 100,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

int ProcessingStateFirstYear() { return FirstYear(); }

std::string ProcessingStatePeriod(int row) {
  const int year = FirstYear() + (row - 1) / 14;
  const int month = (row - 1) % 14 + 1;
  char buf[8];
  // FirstYear may be negative: with current year 05 it is -5, and -5 % 100 + 100 gives 95.
  std::snprintf(buf, sizeof buf, "%02d-%02d", month, ((year % 100) + 100) % 100);
  return buf;
}

// The inverse of ProcessingStatePeriod: the current year lies 10 years into the table, so month 3
// is row 10 * 14 + 3 = 143, and (143 - 1) / 14 = 10 and (143 - 1) % 14 + 1 = 3 lead back.
int ProcessingStateInitialRow() {
  return (common::PeriodYear2(CurrentPeriod()) - FirstYear()) * 14 + common::PeriodMonth(CurrentPeriod());
}

std::string ProcessingStateRowText(int row, bool& errors) {
  const std::string period = ProcessingStatePeriod(row);
  // The file-name functions below take no period, so this scope must stand until the last of them
  // has been called.
  TPeriodScope scope(period);
  errors = false;
  std::string closing;
  if (ReadFirstLine(shell::GetPeriodClosingProtocolName(), closing)) {
    if (closing.size() > 50) closing.resize(50);
  } else {
    closing = Placeholder();
  }
  int io = 0;
  std::string processed = GetFileDateTimeText(shell::GetPeriodLinkFileDataName(), io);
  std::string status;
  if (!processed.empty()) {
    std::string dropped;
    // The error flag wins over the processed stamp. Both are looked at only when the linking file
    // has a time, so otherwise errors stays false.
    errors = ReadFirstLine(shell::GetPeriodErrorsName(), dropped);
    if (errors) status = " Chyby ";
    else if (ReadFirstLine(ProcessedStampName(), dropped)) status = " [OK]  ";
  } else {
    processed = Placeholder();
  }
  return " \x01 " + common::PeriodWithCentury(period) + "  " + processed + " \x01" + std::string("│"_kam) + "\x01 " +
         closing + status;
}

}  // namespace orb::closing
