// What the period processing reads of the received invoices: the source of
// the external-accounting closing and the layout of the archive merge,
// stored into its hooks at start-up.
#pragma once

namespace orb::invoices {

void InstallReceivedClosingSource();

}  // namespace orb::invoices
