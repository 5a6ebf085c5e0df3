// The two runs of the Intrastat menu: "1. Zpracování" (the goods movements
// of the period made from the stock documents and their invoices, the
// protocol shown in the viewer) and "3. Export pro IDES (CSV)" (INTRAS.CSV
// for the customs, the box "Hotovo" or the protocol at the end), each after
// the dialog that chooses its directions.
#pragma once

#include "vat/core/ides_export.h"
#include "vat/core/intrastat_processing.h"

namespace orb::vat {

// What the runs take from the code lists and the movement file's set-up.
TIntrastatCodeServices IntrastatCodeServices();
TIdesServices IdesServices();

void RunIntrastatProcessing();
void RunIdesExport();

}  // namespace orb::vat
