// The list "Objednávky" of order-form pads issued to workers with its entry
// window " Objednávka ", and the module's registration of the register.
#pragma once
#include <string>

#include "recfile/record_file.h"
#include "trade/core/order_form_blocks.h"

namespace orb::trade {

// Rows and headings of the two orders (1 by the first number, 2 by name).
std::string OrderFormBlockRow(const TOrderFormBlockRecord& r, int order);
std::string OrderFormBlockHeading(int order);

bool BrowseOrderFormBlocks(recfile::TRecordFile* file, bool selectMode);

// The command entry, the file set "OB" and the received-invoice form's
// look-up of a number's worker.
void InstallOrderFormBlocks();

}  // namespace orb::trade
