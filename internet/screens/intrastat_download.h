// The on-line update of the Intrastat code lists: the lists the service
// prepares for the working date are downloaded as INTRAS.ZIP into the
// work-file folder, unpacked there, and each list replaced by its text
// import, unattended. A refused date or an archive that cannot be unpacked
// leaves every list as it was.
#pragma once
#include <cstdint>
#include <string>

#include "common/dates.h"

namespace orb::internet {

// "ws_intras.php?DATUM=" and the date as "RRRRmmdd".
std::string IntrastatQuery(common::TDayNumber date);
void UpdateIntrastatCodeListsOnline();

}  // namespace orb::internet
