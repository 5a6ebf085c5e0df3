// The selection of the issued invoices not yet posted in the list over
// their header file: the pass shows the key it reads beside its progress.
#pragma once
#include <cstdint>

#include "recfile/record_file.h"

namespace orb::trade {

// Marks in the header file's selection every invoice without the posted
// mark; the count marked.
int32_t SelectUnpostedIssuedInvoices(recfile::TRecordFile* header);

}  // namespace orb::trade
