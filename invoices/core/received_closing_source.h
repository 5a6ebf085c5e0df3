// What the period processing reads of the received invoices: the source of
// the external-accounting closing and the layout of the archive merge,
// stored into its hooks at start-up.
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

// The text the DAXO import gives the saldokonto entry of an open item: the
// received invoice's text and supplier ("text, supplier", cut to 50) when
// the invoice of that number belongs to the account; empty otherwise.
std::string ReceivedInvoiceText(std::string_view account, std::string_view invoice);

}  // namespace orb::invoices
