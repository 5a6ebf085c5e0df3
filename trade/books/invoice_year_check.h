// The yearly check of the issued invoices (or the delivery notes) of the
// current accounting year against their lines and the VAT rates valid at
// each document's date: missing lines, lines at a rate that is neither the
// reduced nor the basic one, totals that do not agree with the lines and
// the VAT, and VAT amounts missing beside filled bases. The missing VAT
// amounts are completed in the file; everything else goes to the period's
// error protocol for the user to correct.
#pragma once
#include <cstdint>

#include "recfile/record_file.h"
#include "trade/core/document_header.h"

namespace orb::trade {

// The check on the current pair (CurrentTradeFiles). True when it ran to
// the end without a finding.
bool CheckInvoicesOfYear();
// The issued-invoice pair (file codes 69, 70) or the delivery-note pair
// (83, 84) opened as the current pair around the check.
bool CheckIssuedInvoicesOfYear();
bool CheckDeliveryNotesOfYear();

// The line part of the check on the working image h: the sum without VAT
// and the bases rebuilt from lines 1 ... POCRADK (the bases are kept for a
// document of TYPFAKT 2), a missing line and a line at a wrong rate written
// to the open protocol output with errors set. The rates are those selected
// last (SelectVatRatesForDate).
void CheckInvoiceLines(recfile::TRecordFile* lines, TTradeDocumentHeader& h, bool& errors);

}  // namespace orb::trade
