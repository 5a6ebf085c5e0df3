// The rows of the file-list viewer: the files of a mask with a description
// taken from each file's first line. A first line "! <text>" gives a marked
// row and "* <text>" an unmarked one (text files, opened in the viewer);
// "REM <text>" in any case gives a batch-file row (run as a program); a
// file with any other first line is not listed.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace orb::service {

struct TFileListRow {
  bool marked = false;
  std::string description;  // at most 80 characters, trimmed
  std::string fileName;     // at most 79 characters
  bool batch = false;
};

// The row a first line gives; false for a file that is not listed.
bool FileListRowOfLine(std::string_view firstLine, TFileListRow& row);
// The rows of the mask (cut to 67), sorted by description and then file
// name. Answers the DOS error of a file that could not be read (failedName
// gets its name; the rows read so far stay), 0 when all were read.
int ReadFileListRows(std::string_view mask, std::vector<TFileListRow>& rows, std::string& failedName);

}  // namespace orb::service
