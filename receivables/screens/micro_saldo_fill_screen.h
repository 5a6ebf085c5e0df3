// The menu commands "Aktualizace mikrosalda" and "Kontrola mikrosalda" with
// their dialog, over the runs of micro_saldo_fill.h.
#pragma once
#include "receivables/core/micro_saldo_fill.h"

namespace orb::receivables {

// The dialog "Naplnění mikrosalda" / "Kontrola úhrad faktur"; both keys are
// written back also when it is cancelled. True when confirmed.
bool EditMicroSaldoFillSettings(TMicroSaldoFillSettings& s);

// Menu commands 401 and 402 (the mikrosaldo file open).
bool FillMicroSaldo();
void CheckMicroSaldo();

}  // namespace orb::receivables
