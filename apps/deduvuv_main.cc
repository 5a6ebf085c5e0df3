// The station tool of a branch station: stamps the station number into the
// stock files of the current folder (see deduvuv/station_tool.h).
#include "deduvuv/station_tool.h"

int main() { return orb::deduvuv::StationToolMain(orb::deduvuv::ProcessConsole()); }
