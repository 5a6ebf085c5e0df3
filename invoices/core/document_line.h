// The set-up of a trade-document line file (the line record itself and its
// keys are in records/invoices/document_line.h).
#pragma once
#include <string_view>

#include "recfile/record_file.h"
#include "records/invoices/document_line.h"

namespace orb::invoices {

// The file-control record of one line file (name up to 79 characters).
void InitIssuedInvoiceLineFile(recfile::PRecordFile& file, std::string_view fileName);

}  // namespace orb::invoices
