// The demo accounting unit of "make run": a folder holding what a fresh
// installation writes into a new unit before its first start, the user
// record (ORB.$NS) with the unit's name. Everything else (the installation
// record, the desktop file, the log) the program writes itself at its first
// start and end.
#pragma once
#include <string>
#include <string_view>

namespace orb::shell {

// Makes the folder when missing and, when it holds no user record yet,
// writes one named unitName. False with a reason when the folder cannot be
// made or used. With a station number (1..50) the station gets its own
// user record too, a copy of the unit's, so that it can join the unit. The
// current folder is the unit's folder afterwards.
bool PrepareDemoUnit(const std::string& folder, std::string_view unitName, std::string* why, int station = 0);

}  // namespace orb::shell
