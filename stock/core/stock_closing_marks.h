// The closing marks of the stock movement headers that the period closing
// and commands 173 and 174 set and clear.
#pragma once

#include "closing/core/closing_marks.h"

namespace orb::stock {

// Every header whose period lies in the range gets DATUZA := the date; each
// rewritten header counts.
void MarkStockMovementHeaders(closing::TClosingMarksWork& w);
// Every header gets the export date; a header whose date changes (set: it
// was 0, clear: it was not) counts.
void SetStockMovementExportDates(closing::TClosingMarksWork& w, bool set);

}  // namespace orb::stock
