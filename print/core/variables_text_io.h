// Text files of the variables units (INI files of variables, table files):
// read as lines, written whole through a temporary file that is renamed over
// the old one, so a failed write never leaves half a file behind.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace orb::print {

// The text cut or padded with blanks to n characters.
std::string PadToWidth(std::string_view text, size_t n);
// The text without the characters of code 32 and below at its end.
std::string TrimTrailing(std::string_view text);
// The parts of a text between any of the separator characters (one part for
// a text without them, an empty text included).
std::vector<std::string> SplitAtAny(std::string_view text, std::string_view separators);

// A folder (empty for the current one; with or without a trailing "\" or
// "/") and a file name.
std::string JoinFolderAndName(std::string_view folder, std::string_view name);

// Reads the lines of a text file (line ends CR LF or LF, the rest after an
// end-of-file byte 1Ah ignored). Answers the DOS error, 0 when read.
int ReadTextFileLines(std::string_view dosName, std::vector<std::string>& lines);
// Writes the lines, each ended by CR LF, into a temporary file beside the
// target and renames it over the target. Answers the DOS error, 0 when the
// file was replaced; on an error the old file stays as it was.
int WriteTextFileLines(std::string_view dosName, const std::vector<std::string>& lines);

}  // namespace orb::print
