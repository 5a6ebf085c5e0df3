// The default forms of the VAT returns a unit starts with: the screen
// forms SCR_PDPH.F01 / SCR_DPH2.F01, the settings forms SCR^PDPH.F01 /
// SCR^DPH2.F01, the print forms PRN-PDPH.F01 / PRN-DPH2.F01 and PRIZ_DPH.FRM
// of the return on form files. The user
// may edit them; a form already in the folder is never replaced.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace orb::vat {

std::vector<std::string> DefaultVatReturnFormNames();
// The text of one of them (lines ending in CR LF), empty for another name.
std::string DefaultVatReturnFormText(std::string_view name);
// Writes the missing ones into the folder (a program path); the count
// written.
int WriteDefaultVatReturnForms(std::string_view folder);

}  // namespace orb::vat
