// The dialog "Nastavení DPH" of command 613: the switches of the VAT
// kept in the installation record (the quarterly tax period, the document
// numbers and the zero-rate analysis in the VAT reports, the restriction of
// subject types by country, and the unit's VAT-payer switch that every
// module reads) and the button "Účtování a sazby" to the list of VAT
// settings by date.
#pragma once
#include <string>

namespace orb::vat {

// The hint of a field of the dialog (0..4 the switches), cut to 96.
std::string VatSettingsDialogHint(int field);
// True when the dialog was confirmed; the installation files are then
// saved. The switches change the installation record at once; leaving by
// cancel puts them back as they were.
bool EditVatSettingsDialog();

}  // namespace orb::vat
