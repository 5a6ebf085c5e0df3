// What the received invoices add to their tables: a browse's procedures and
// the change of a supplier's IČ in its invoices. The records, their keys,
// normalisation, conversion and the opening and closing of the tables are
// in records/invoices/received_invoice_files.h.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "recfile/record_file.h"
#include "records/invoices/received_invoice_files.h"

namespace orb::invoices {

// The text search of the header table: the browse's search text in any of
// the header's names, numbers, symbols, accounts and bank data.
bool MatchReceivedInvoiceText(const uint8_t* record);
// What a browse of the tables adds to their set-up (records/invoices): the
// program's list colours, the text search and the delete of a whole invoice
// (its lines and mikrosaldo entries with the header); nothing for a header
// that has them already.
void AddReceivedInvoiceBrowseProcedures(recfile::TRecordFile* header, recfile::TRecordFile* lines);

}  // namespace orb::invoices
