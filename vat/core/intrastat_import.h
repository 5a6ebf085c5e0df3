// The lines of the Intrastat code-list text files: fields separated by "|",
// at most 255 characters a line. A field cannot be empty: an empty field
// followed by a filled one would move the later field into its place (the
// name taken as the code, the description as the unit), so such a line is
// refused as a whole instead.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace orb::vat {

inline constexpr size_t kIntrastatImportLineLimit = 255;

struct TIntrastatImportLine {
  std::vector<std::string> fields;  // exactly the count asked for; missing ones empty
  bool shifted = false;             // an empty field stands before a filled one
};
// The line (its "\r" dropped, cut to 255) split at every "|".
TIntrastatImportLine SplitIntrastatImportLine(std::string_view line, size_t count);

// The box text of the refused lines of one import: their count and their
// line numbers (the first ten).
std::string RefusedImportLinesText(std::string_view fileName, const std::vector<int>& lineNumbers);

}  // namespace orb::vat
