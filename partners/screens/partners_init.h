// Start-up of the partner files: the table sets the dispatcher opens around
// the partner commands (CU customers, SU suppliers, CO countries, PC postal
// codes, WK workers, PT plants) and the entries of the commands built here.
#pragma once

namespace orb::partners {

void InitPartners();
// Adds InitPartners to the modules' start-up.
void RegisterPartnersModule();

}  // namespace orb::partners
