// The small-asset module's start-up: its routines stored into the
// program-wide hooks (the configuration check of the start-up, the menu
// state, the period of the menu's marks, the year folder of its linking
// files, the command entries of what is built).
#pragma once

namespace orb::smallassets {

void InitSmallAssets();
// Registered with the shell's module initialisations (apps/program_modules.cc).
void RegisterSmallAssetsModule();

}  // namespace orb::smallassets
