// The worker names the asset catalogues show: the worker list is read by
// the partner module's screens, whose look-up the catalogues' start-up
// stores here. Without it a name is blank, as for a number that is not in
// the list.
#pragma once
#include <string>
#include <string_view>

#include "base/hooks.h"

namespace orb::catalogues {

extern THook<std::string(std::string_view number)> CatalogueWorkerNameHook;

// The text cut to n characters (0: kept whole), its trailing blanks
// dropped, then padded with blanks to width (a longer text stays whole).
std::string PaddedName(std::string text, size_t cut, size_t width);

}  // namespace orb::catalogues
