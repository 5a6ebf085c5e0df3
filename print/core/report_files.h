// Small helpers of the report generator's files: a folder with its
// separator, whole text files and their lines.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace orb::print {

// The folder with a trailing separator ("" stays "").
std::string FolderWithSeparator(std::string_view folder);
// Reads a whole file; false when it could not be opened or read.
bool ReadWholeTextFile(std::string_view name, std::string& text);
// Creates (rewrites) a text file with the text; false after the report.
bool WriteWholeTextFile(std::string_view name, std::string_view text);
// The lines of a text (CR LF or LF ends).
std::vector<std::string> TextLines(std::string_view text);
}  // namespace orb::print
