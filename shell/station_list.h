// The station list: the rows, headers, frame count and filter of the browse
// list over the station file, and its wait for a change. The list window
// itself runs in the shared browse loop, which is not built yet: BrowseStations
// logs that the list was not shown.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/station_file.h"

namespace orb::shell {

// Row of a station in key order 1 or 6 (by number) or 2 (by name).
std::string StationRowText(const TStationRecord& r, int key);
std::string StationListHeader(int key);
// " Vybráno : " + count + " věta"/"věty"/"vět ".
std::string MarkedStationsText(int32_t count);
// The text anywhere in the record's 390 bytes.
bool StationRowsFilter(const TStationRecord& r, std::string_view filter, bool ignoreCase);
// Waits a polling interval (false at once when a key is waiting), then true
// when the station list changed.
bool WaitForStationListChange();
// Command 779 and Ctrl+F12.
void BrowseStations();

}  // namespace orb::shell
