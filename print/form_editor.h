// Pieces of the form text editor: the font control bytes (entered with
// Ctrl+P and a letter) turned into printer-code tags when the edited text is
// printed, and the choice of the variables file for the F3 pick list.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orb::print {

// Which font attributes are on; each control byte toggles its attribute and
// the state holds through the whole print.
struct TFontCodeState {
  std::array<bool, 32> on{};
};

// Replaces every font control byte of the line by its tag ("^28" for bold
// on, "^29" off …); byte 12 (new page) stays as it is.
std::string ConvertFontControlBytes(std::string_view line, TFontCodeState& state);

// The variables file of a form when no form list names one: in the form's
// folder "U$$$$A$$.VAR", "VY$RO$KA.VAR", "VY#RO#KA.VAR" or the form's own
// name with the extension "VAR".
std::string DefaultVariablesFileName(std::string_view formFile);

}  // namespace orb::print
