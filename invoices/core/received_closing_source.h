// What the period processing reads of the received invoices: the source of
// the external-accounting closing, stored at start-up.
#pragma once

#include <string>
#include <string_view>

#include "closing/core/closing_marks.h"

namespace orb::invoices {

void InstallReceivedClosingSource();

// The closing marks of the received invoices (stored by the start-up into
// the closing's hook): every header whose period lies in the work block's
// range gets its closing date and flag.
void MarkReceivedInvoices(closing::TClosingMarksWork& w);

}  // namespace orb::invoices
