// The dialog "Banka - nastavení provozu" over the bank settings of
// bank_settings.h.
#pragma once

namespace orb::bank {

// The dialog; true when it was confirmed (and the register written).
bool BankOperationSettingsDialog();

}  // namespace orb::bank
