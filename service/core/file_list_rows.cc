#include "service/core/file_list_rows.h"

#include <algorithm>
#include <tuple>

#include "common/number_text.h"
#include "platform/file.h"
#include "records/shell/paths.h"

namespace orb::service {

namespace {

// The first line of a file, at most 80 characters.
int FirstLine(const std::string& name, std::string& line) {
  line.clear();
  platform::TFileHandle h = platform::InvalidFileHandle;
  if (const platform::TDosError e = platform::OpenFile(name, true, true, h); e != platform::deNone) return int(e);
  char buf[82];
  size_t done = 0;
  const platform::TDosError e = platform::ReadAt(h, 0, buf, sizeof buf, done);
  platform::CloseFile(h);
  if (e != platform::deNone) return int(e);
  line.assign(buf, done);
  const size_t end = line.find_first_of("\r\n\x1a");
  if (end != std::string::npos) line.resize(end);
  if (line.size() > 80) line.resize(80);
  return 0;
}

}  // namespace

bool FileListRowOfLine(std::string_view firstLine, TFileListRow& row) {
  row = TFileListRow{};
  const std::string line(firstLine.substr(0, 80));
  if (line.rfind("! ", 0) == 0 || line.rfind("* ", 0) == 0) {
    row.marked = line[0] == '!';
    row.description = common::TrimText(line.substr(2));
    return true;
  }
  if (line.size() >= 3 && common::KamUpCaseText(line.substr(0, 3)) == "REM") {
    row.batch = true;
    row.description = common::TrimText(line.size() > 4 ? line.substr(4) : std::string());
    return true;
  }
  return false;
}

int ReadFileListRows(std::string_view mask, std::vector<TFileListRow>& rows, std::string& failedName) {
  rows.clear();
  failedName.clear();
  int result = 0;
  for (const std::string& name : shell::FilesOfMask(mask)) {
    std::string line;
    if (const int err = FirstLine(name, line); err != 0) {
      failedName = name;
      result = err;
      break;
    }
    TFileListRow row;
    if (!FileListRowOfLine(line, row)) continue;
    row.fileName = name;
    rows.push_back(std::move(row));
  }
  std::stable_sort(rows.begin(), rows.end(), [](const TFileListRow& a, const TFileListRow& b) {
    return std::tie(a.description, a.fileName) < std::tie(b.description, b.fileName);
  });
  return result;
}

}  // namespace orb::service
