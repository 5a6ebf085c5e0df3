// The stock cards browser "Karty skladových položek" (command 127): the
// stock items as the list "Stav zásob" shows them in the upper window and
// the movements that updated the current item in the window " Doklady
// pohybu " below, with the read-only item card (F5), all the item's
// movements browsed with each line's form (F6) and the print of the cards
// (F9). It only reads: new, edit, copy and delete do nothing.
#pragma once
#include "recfile/record_file.h"

namespace orb::stock {

// Runs over the open stock item file (the movement files open beside it)
// until Esc.
void StockCardsBrowser(recfile::TRecordFile* items);

}  // namespace orb::stock
