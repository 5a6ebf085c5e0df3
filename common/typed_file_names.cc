/*
 * Checks that a typed name is a bare file name, without a path and not a DOS device name, and
 * warns the user when it is not. The test itself shows nothing, so it can also be used alone.
 */
#include "common/typed_file_names.h"

#include <cctype>
#include <string>

#include "base/kamenicky.h"
#include "base/program_hooks.h"

namespace orb::common {

bool IsPlainFileName(std::string_view name) {
  const size_t first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  // Blanks around the name are ignored for the test only; the caller's text is not changed.
  const std::string_view n = name.substr(first, name.find_last_not_of(' ') - first + 1);
  if (n.find_first_of("\\/:") != std::string_view::npos || n.find("..") != std::string_view::npos || n == ".")
    return false;
  // The part before the first point decides, so "nul.txt" is refused like "NUL".
  std::string stem(n.substr(0, n.find('.')));
  // toupper needs an unsigned value; Kamenický letters above 127 could be negative as char.
  for (char& c : stem) c = char(std::toupper(static_cast<unsigned char>(c)));
  static constexpr std::string_view kDevices[] = {"CON", "PRN", "AUX", "NUL", "CLOCK$"};
  for (std::string_view d : kDevices)
    if (stem == d) return false;
  // COM1 to COM9 and LPT1 to LPT9 are refused; COM0 and COM10 pass.
  return !(stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) && stem[3] >= '1' &&
           stem[3] <= '9');
}

bool AcceptTypedFileName(std::string_view title, std::string_view name) {
  if (IsPlainFileName(name)) return true;
  WarningHook(HighlightedLineHook(title) + std::string("Jméno souboru [\x01"_kam) + std::string(name) +
              std::string("\x01] není jméno souboru ve zvoleném adresáři."_kam));
  return false;
}

}  // namespace orb::common
