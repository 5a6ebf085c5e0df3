// The installer's entry screen: the drives (fixed here), the program, data
// and installation folders, the builds and the fourteen components, with a
// note for each field. F10 asks whether to start, F5 changes how the
// letters with diacritics are shown, Esc leaves the installer.
#pragma once
#include <string>
#include <string_view>

#include "setup/install_choices.h"

namespace orb::setup {

// The two note lines of a field (0 to 21), Kamenický.
std::string_view FieldNoteLine(int field, int line);
// Runs the screen on the choices; true when the start was confirmed (the
// question names the source folder of the state).
bool EditInstallChoices(const TInstallState& state, TInstallChoices& s);

}  // namespace orb::setup
