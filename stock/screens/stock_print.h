// The print of stock documents through the form SK_POHYB (F9 of the
// movement documents list) with the program's own reports of the form's
// print type, and of stock cards through the form SK_KARTY.
#pragma once
#include "recfile/record_file.h"

namespace orb::stock {

void PrintStockDocuments(recfile::TRecordFile* headers);
void PrintStockCards(recfile::TRecordFile* items);

}  // namespace orb::stock
