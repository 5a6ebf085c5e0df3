/*
 * Copies the stock settings from the installation record into a working copy, writes them back,
 * and checks an item-number mask. Reading turns the record's numeric flags into booleans and
 * replaces an unusable name width or fill character with a default, so saving an untouched copy
 * can still change those record fields. The mask check works on its arguments alone, so a caller
 * has to run it before storing a new mask.
 */
#include "stock/core/stock_settings.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/number_text.h"
#include "records/stock/item_numbers.h"

namespace orb::stock {

TStockSettings StockSettingsOf(const shell::TInstallationRecord& r) {
  TStockSettings s;
  s.DodacimListem = r.DodacimListem != 0;
  s.VystavenouFakturou = r.VystavenouFakturou != 0;
  s.OdpisProdejnou = r.OdpisProdejnou != 0;
  s.OdpisObjednavkou = r.OdpisObjednavkou != 0;
  s.aDP_Dodl = r.aDP_Dodl.str();
  s.aDP_Fakt = r.aDP_Fakt.str();
  s.aDP_Prod = r.aDP_Prod.str();
  s.aDP_Obje = r.aDP_Obje.str();
  s.ZakazOpravyDZ = r.ZakazOpravyDZ != 0;
  s.InsStanice = r.InsStanice;
  // A width outside 10 to 35 falls back to 35: 9 and 36 both become 35, while 10 stays 10.
  s.ItemNameWidth = r.Stock1002 < 10 || r.Stock1002 > 35 ? 35 : r.Stock1002;
  s.MaskaSklPol = r.MaskaSklPol.str();
  s.XLenSklPol = r.XLenSklPol;
  s.LenMaskSklPol = r.LenMaskSklPol;
  s.InsTypRadkuProhlZasob = r.InsTypRadkuProhlZasob;
  s.AutUpravCeny = r.AutUpravCeny != 0;
  s.SaleMarkup = r.Stock1654;
  s.DoplnitZPrava = r.DoplnitZPrava != 0;
  // Only a space is kept; every other stored character reads as '0'.
  s.FillChar = r.StockItemFillChar == ' ' ? ' ' : '0';
  s.PocatecniStav = r.PocatecniStav != 0;
  s.InsTestMinMarze = r.InsTestMinMarze != 0;
  s.InsMinMarze = r.InsMinMarze;
  s.InsTestMaxMarze = r.InsTestMaxMarze != 0;
  s.MaxMargin = r.TradeLineLimit;
  s.InsTypMarze = r.InsTypMarze;
  s.InsFiltrSklad = r.InsFiltrSklad != 0;
  s.InsOpakovatPJ = r.InsOpakovatPJ != 0;
  s.MinimumStockWatch = r.Stock1773 != 0;
  return s;
}

void StoreStockSettings(const TStockSettings& s, shell::TInstallationRecord& r) {
  r.DodacimListem = s.DodacimListem;
  r.VystavenouFakturou = s.VystavenouFakturou;
  r.OdpisProdejnou = s.OdpisProdejnou;
  r.OdpisObjednavkou = s.OdpisObjednavkou;
  r.aDP_Dodl = s.aDP_Dodl;
  r.aDP_Fakt = s.aDP_Fakt;
  r.aDP_Prod = s.aDP_Prod;
  r.aDP_Obje = s.aDP_Obje;
  r.ZakazOpravyDZ = s.ZakazOpravyDZ;
  r.InsStanice = s.InsStanice;
  r.Stock1002 = s.ItemNameWidth;
  r.MaskaSklPol = s.MaskaSklPol;
  r.InsTypRadkuProhlZasob = s.InsTypRadkuProhlZasob;
  r.AutUpravCeny = s.AutUpravCeny;
  r.Stock1654 = s.SaleMarkup;
  r.DoplnitZPrava = s.DoplnitZPrava;
  r.StockItemFillChar = s.FillChar;
  r.PocatecniStav = s.PocatecniStav;
  r.InsTestMinMarze = s.InsTestMinMarze;
  r.InsMinMarze = s.InsMinMarze;
  r.InsTestMaxMarze = s.InsTestMaxMarze;
  r.TradeLineLimit = s.MaxMargin;
  r.InsTypMarze = s.InsTypMarze;
  r.InsFiltrSklad = s.InsFiltrSklad;
  r.InsOpakovatPJ = s.InsOpakovatPJ;
  r.Stock1773 = s.MinimumStockWatch;
  // Must stay after the mask assignment, because the item length is derived from the record's
  // mask. The working copy's own XLenSklPol and LenMaskSklPol are not written back.
  ApplyStockItemNumberMask(r);
}

// All three arguments are overwritten even when the result is false, so a caller that rejects the
// mask must keep the old values itself.
bool CheckStockItemMask(std::string& mask, uint8_t& itemLength, uint8_t& maskLength) {
  mask = common::TrimText(mask);
  const int length = MaskItemLength(mask);
  itemLength = uint8_t(length);
  maskLength = uint8_t(mask.size());
  // Both limits are accepted. The test uses the int length, not the value narrowed to a byte.
  if (length >= kMinItemLength && length <= kMaxItemLength) return true;
  WarningHook(BoxedLineHook("Skladová položka"_kam) +
              std::string("Délka skladové položky je mimo povolený rozsah od <6> do <15> míst !"_kam));
  return false;
}

}  // namespace orb::stock
