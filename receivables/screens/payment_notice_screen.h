// The conditions dialog of the notice of payments to natural persons and
// its command (304).
#pragma once
#include "receivables/core/payment_notice.h"

namespace orb::receivables {

// The dialog "Oznámení"; true when "Tisk" confirmed it.
bool EditPaymentNoticeConditions();

// Command 304: the dialog, then the notice.
void PrintPaymentReportingDuty();

}  // namespace orb::receivables
