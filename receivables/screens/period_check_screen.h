// The dialogs of the check of the accounting books: its settings and the
// range of months, then the check (period_check.h).
#pragma once

namespace orb::receivables {

// The dialog "Kontroly účetních knih" over the settings; true when the
// user chose "Provést kontrolu".
bool EditBookCheckSettings();
// "Kontrola za období": from the saldokonto browse the check of the current
// period at once; otherwise the settings and the months first.
void PeriodCheckOfBooks();

}  // namespace orb::receivables
