// The form files of a folder: the DOS wild-card match of a file name and the
// sorted list of the ordinary files a pattern matches, which the form chooser
// lists and the automatic posting walks.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace orb::print {

// DOS wild-card match ("*", "?"), case-insensitive.
bool MatchFileMask(std::string_view name, std::string_view pattern);
// The ordinary files of the folder matching the pattern (names of at most
// 12 characters), sorted.
std::vector<std::string> MatchingFormFileNames(std::string_view folder, std::string_view pattern);

}  // namespace orb::print
