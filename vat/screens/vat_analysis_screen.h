// Commands 293 and 294: the dialog of the VAT analyses and the run of the
// input-tax and output-tax lists.
#pragma once
#include "vat/core/vat_analysis.h"

namespace orb::vat {

// The dialog "Daň na vstupu" / "Daň na výstupu" over the options; true when
// confirmed.
bool RunVatAnalysisDialog(TVatListKind kind, TVatAnalysisOptions& o);
// The commands: the dialog, the options stored back, the run.
void ReportReceivedInvoiceVat();
void ReportIssuedInvoiceVat();

}  // namespace orb::vat
