// The parts of the full menu tree, each a run of entries in pre-order that
// FullMenuTree joins behind the pull-down "Vstupy" (menus_full.cc).
#pragma once
#include <span>

#include "shell/main/menu_tree.h"

namespace orb::shell {

// "Výstupy", "Číselníky" and "Servis" (menus_full_outputs.cc).
std::span<const TMenuEntry> OutputsCodeListsServiceEntries();
// "Nastavení", "Různé" and "Program" (menus_full_settings.cc).
std::span<const TMenuEntry> SettingsMiscProgramEntries();

}  // namespace orb::shell
