// The received invoices as a source of the external-accounting closing of
// the period processing, stored into its hook at start-up.
#pragma once

namespace orb::invoices {

void InstallReceivedClosingSource();

}  // namespace orb::invoices
