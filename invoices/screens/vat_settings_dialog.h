// The dialog "Nastavení DPH" of command 613: the switches of the VAT
// kept in the installation record (the quarterly tax period, the document
// numbers and the zero-rate analysis in the VAT reports, and the unit's
// VAT-payer switch that every module reads) and the button "Účtování a
// sazby" to the list of VAT settings by date.
#pragma once
#include <string>

namespace orb::invoices {

// The hint of a field of the dialog (0..3 the switches), cut to 96.
std::string VatSettingsDialogHint(int field);
// True when the dialog was confirmed; the installation files are then
// saved. The switches change the installation record at once.
bool EditVatSettingsDialog();

}  // namespace orb::invoices
