// The start-up of the VAT reporting: the VAT closing's tests of a period
// stored in the period checks, the VAT-return settings steps of the
// dispatcher, the dialog "Nastavení DPH" of command 613 and the button of
// the received supplies that opens it, and the list of VAT returns of
// command 291 with the choice of its generation.
#pragma once

namespace orb::vat {

void InitVatModule();
// Registers InitVatModule with the program's start-up (modules stage).
void RegisterVatModule();

}  // namespace orb::vat
