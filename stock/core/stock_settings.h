// The stock module's operating settings of the station's installation
// record, as the dialog "Zásoby - nastavení provozu" edits them: a working
// copy taken from the record and written back on OK, and the check of an
// item-number mask.
#pragma once
#include <cstdint>
#include <string>

#include "records/shell/install_record.h"

namespace orb::stock {

struct TStockSettings {
  // Automatic issues of the trade documents and their movement kinds.
  bool DodacimListem = false, VystavenouFakturou = false, OdpisProdejnou = false, OdpisObjednavkou = false;
  std::string aDP_Dodl, aDP_Fakt, aDP_Prod, aDP_Obje;  // 2 characters each
  bool ZakazOpravyDZ = false;
  uint8_t InsStanice = 0;
  uint8_t ItemNameWidth = 35;  // 10 .. 35
  std::string MaskaSklPol;     // at most 20
  uint8_t XLenSklPol = 15, LenMaskSklPol = 15;
  uint8_t InsTypRadkuProhlZasob = 1;
  bool AutUpravCeny = false;
  double SaleMarkup = 16;
  bool DoplnitZPrava = false;
  char FillChar = '0';
  bool PocatecniStav = false;
  bool InsTestMinMarze = false;
  double InsMinMarze = 15;
  bool InsTestMaxMarze = false;
  double MaxMargin = 100;
  uint8_t InsTypMarze = 1;
  bool InsFiltrSklad = false, InsOpakovatPJ = false, MinimumStockWatch = false;
};

// The settings of the record. The name width, the default sale mark-up, the
// maximum margin and the minimum-stock watch have no names in the record:
// they are its bytes 1002, 1654 (real), 1717 (real) and 1773.
TStockSettings StockSettingsOf(const shell::TInstallationRecord& r);
// Writes the settings into the record and derives the item length from the
// mask.
void StoreStockSettings(const TStockSettings& s, shell::TInstallationRecord& r);

// An item-number mask as the dialog takes it: trimmed, its item length and
// mask length derived. A length outside 6 .. 15 gives the warning
// "Délka skladové položky je mimo povolený rozsah od <6> do <15> míst !"
// and false.
bool CheckStockItemMask(std::string& mask, uint8_t& itemLength, uint8_t& maskLength);

}  // namespace orb::stock
