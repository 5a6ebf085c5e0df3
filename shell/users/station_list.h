// The station list: the browse list over the station file that shows who
// works in the program and what each station does (its rows, headers, the
// marked count on the frame, the text filter, the sort menu, the detail
// window " Stanice " and the print), the wait for another station's change
// that makes it redraw, and the message dialogs sent from it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/users/station_file.h"

namespace orb::shell {

// Row of a station in key order 1 or 6 (by number) or 2 (by name).
std::string StationRowText(const TStationRecord& r, int key);
std::string StationListHeader(int key);
// " Vybráno : " + count + " věta"/"věty"/"vět ".
std::string MarkedStationsText(int32_t count);
// The text anywhere in the record's 390 bytes.
bool StationRowsFilter(const TStationRecord& r, std::string_view filter, bool ignoreCase);
// Waits a polling interval at a time (false at once when a key is waiting
// or the input has ended) until another station changed the station list:
// then true.
bool WaitForStationListChange();
// The key the list is given when another station changed it (the
// browser's redraw key, Ctrl+X).
inline constexpr uint16_t kStationListRedrawKey = 0x0018;
// The list in mode 0 (command 779, Ctrl+F12) or 1 (stations still working,
// from AskStationsToQuit). The station file stays open while it runs.
// Answers 1 when the list ended normally, 0 when it did not run.
int StationBrowser(int mode);
// Command 779 and Ctrl+F12: in a network, StationBrowser(0).
void BrowseStations();
// Ctrl+F9: a message to every other logged-in station.
void MessageToAllStations();
// The list's action "Odeslat zprávu . .": a message to the marked stations
// (or the one under the cursor when none is marked).
void MessageToMarkedStations();
// Registers BrowseStations with the dispatcher and the list of the second
// mode with the station services.
void RegisterStationListEntries();

}  // namespace orb::shell
