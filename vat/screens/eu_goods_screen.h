// Command 296: the menu "Pohyb zboží tuzemsko <-> EU" with the lists of
// acquisitions and deliveries and the EC sales list of the quarter.
#pragma once
#include <string>

#include "vat/core/eu_goods.h"

namespace orb::vat {

void EuGoodsMovementMenu();
// Items 1 and 2: the dialog, the choices written back, the list.
void RunEuGoodsList(TEuGoodsKind kind);
// The dialog "Pořízení zboží" / "Dodání zboží"; true when confirmed.
bool RunEuGoodsDialog(TEuGoodsKind kind, std::string& from, std::string& to, TEuGoodsOptions& o);
// Item 3: the form chosen from PRN-DPHS and printed.
void RunEcSalesList();

}  // namespace orb::vat
