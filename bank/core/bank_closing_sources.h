// What the period processing reads of the bank documents: the statements of
// the current period as a source of the external-accounting closing and
// their closing marks. Stored into the closing's hooks at start-up.
#pragma once

#include "closing/core/closing_marks.h"

namespace orb::bank {

void InstallBankClosingSources();

// The closing marks of the current period's statements (stored by the
// start-up into the closing's hook): every header gets the closing date and
// flag.
void MarkBankDocuments(closing::TClosingMarksWork& w);

}  // namespace orb::bank
