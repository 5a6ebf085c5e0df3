// The dialog of the two dates of taxable supply (DUZP) of a trade document.
#pragma once
#include "records/trade/document_header.h"

namespace orb::invoices {

// The dialog "Datum uskutečnění - DUZP" of the two DUZP dates of a trade
// document: the DUZP printed on it (editable) and the DUZP that selects its
// VAT rates (read-only). True when confirmed; the printed DUZP is then kept.
bool AskTaxableSupplyDate(trade::TTradeDocumentHeader& header);

}  // namespace orb::invoices
