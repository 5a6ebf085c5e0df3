// The on-line update of the Intrastat code lists: the lists the service
// prepares for the working date are downloaded as INTRAS.ZIP into the
// work-file folder, unpacked there, and each list replaced by its text
// import, unattended. A refused date, an archive that cannot be unpacked
// or one that lacks the text file of a list leaves every list as it was.
#pragma once
#include <cstdint>
#include <string>

#include "common/dates.h"

namespace orb::internet {

// "ws_intras.php?DATUM=" and the date as "RRRRmmdd".
std::string IntrastatQuery(common::TDayNumber date);
void UpdateIntrastatCodeListsOnline();
// The first list text file the archive does not hold (names compared
// case-blind), empty when it holds every one.
std::string MissingIntrastatListFile(const std::string& archive);

}  // namespace orb::internet
