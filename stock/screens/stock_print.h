// The print of stock documents through the form SK_POHYB (F9 of the
// movement documents list) with the program's own reports of the form's
// print type, and of stock cards through the form SK_KARTY.
#pragma once
#include <memory>

#include "print/core/form_interp.h"
#include "recfile/record_file.h"

namespace orb::stock {

void PrintStockDocuments(recfile::TRecordFile* headers);
void PrintStockCards(recfile::TRecordFile* items);

// The card print as the form interpreter meets it: the card reader, the
// form's parameters, the leaving out of card lines by the movement-kind
// filter and the card variables (PrintStockCards runs it).
std::unique_ptr<print::IPrintModule> MakeStockCardPrint(recfile::TRecordFile* items);

}  // namespace orb::stock
