// The dialogs of the external-accounting closing's commands, stored in the
// hooks of runs/external_closing.h.
#pragma once
#include "runs/external_closing.h"

namespace orb::closing {

// " Uzávěrka číslo : [n] ": the closing number, phase, batch and period.
bool AskExtraordinaryDialog(TExtraordinaryAnswers& a);
// " Vyhledej faktury ": the number of the closing to cancel.
bool AskCancelledNumberDialog(uint8_t& number);
// Stores the dialogs, the period question of the cancelling and the
// rebuild in its window.
void InstallExternalClosingDialogs();

}  // namespace orb::closing
