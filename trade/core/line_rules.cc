/*
 * Computes the contents of document lines and the texts of their checks. The two fill functions
 * copy an item into a line, and they share the surcharge, price-correction and supply-code steps.
 * A sale price is derived from the base price already in the line, so JEDNCENA has to be set
 * before the surcharges or a correction are applied. The checks return their message, empty when
 * there is nothing to report, and leave showing it to the caller; only the stock-item fill raises
 * a warning itself. The last functions work on the whole line buffer, with line numbers counted
 * from 1.
 */
#include "trade/core/line_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/units.h"
#include "codelists/core/price_groups.h"
#include "partners/core/price_corrections.h"
#include "records/shell/global_settings.h"
#include "records/stock/posting_rules.h"
#include "records/stock/stock_measures.h"
#include "trade/core/stock_services.h"
#include "common/amount_pictures.h"
#include "common/codepage.h"
#include "common/number_text.h"
#include "invoices/core/document_currency.h"
#include "records/shell/install_record.h"
#include "trade/core/header_rules.h"
#include "trade/core/record_helpers.h"
#include "trade/core/document_store.h"

namespace orb::trade {

namespace {

using invoices::TDocumentLine;
constexpr int kLines = invoices::kMaxDocumentLines;

// Rounds halves away from zero on both sides: with no decimals 2.5 gives 3 and -2.5 gives -3.
// Negative values are mirrored because floor alone would turn -2.5 into -2.
double RoundTo(double x, int places) {
  const double f = std::pow(10.0, places);
  return (x < 0 ? -std::floor(-x * f + 0.5) : std::floor(x * f + 0.5)) / f;
}

std::string Trimmed(std::string_view picture, double value) {
  return common::TrimText(common::FormatRealByPicture(picture, picture, value));
}

// "#####.##" trimmed: two decimals after a full stop.
std::string Percent(double value) {
  char text[32];
  // Rounded before printing because printf may take an exact tie to the even digit: 0.125 comes
  // out as 0.13 here.
  std::snprintf(text, sizeof text, "%.2f", RoundTo(value, 2));
  return text;
}

// "##.###.###,##" trimmed: thousands after full stops, two decimals after a
// comma.
std::string CzechAmount(double value) {
  // Works in whole hundredths so that the carry reaches the integer part: 1234567.5 becomes
  // 123456750 and prints as 1.234.567,50.
  const long long cents = std::llround(std::fabs(value) * 100);
  std::string whole = std::to_string(cents / 100);
  for (int i = int(whole.size()) - 3; i > 0; i -= 3) whole.insert(size_t(i), ".");
  char decimals[4];
  std::snprintf(decimals, sizeof decimals, "%02lld", cents % 100);
  // The minus is dropped when the value rounds to zero, so -0.004 prints as 0,00.
  return (value < 0 && cents != 0 ? "-" : "") + whole + "," + decimals;
}

std::string Quantity(double q) { return Trimmed(common::QuantityPrintPicture(10), q); }

// Converts a price by the document's rate: 500 at a rate of 25 gives 20. A rate of practically
// zero means no conversion, which also avoids the division by zero.
double PerRate(double value, double rate) { return std::fabs(rate) >= 0.00001 ? value / rate : value; }

// Shared body of both margin checks; `minimum` selects the direction of the comparison and the
// wording. Both texts stay empty when the check passes.
TMarginCheck MarginCheck(const TDocumentLine& l, double limit, bool minimum) {
  TMarginCheck c;
  const double purchase = l.NAKUPCEN;
  // Lines with zero or negative quantity are not checked, and without a purchase price there is no
  // base for a percentage.
  if (double(l.FAKTMNOZ) <= 0 || std::fabs(purchase) < 0.005) return c;
  const double margin = invoices::ComputeMarginPercent(l.UPRJCENA, purchase);
  // A margin exactly at the limit passes in both directions.
  if (minimum ? !(margin < limit) : !(margin > limit)) return c;
  const std::string title = minimum ? std::string("Překročeno nastavení minimální marže"_kam)
                                    : std::string("Překročeno nastavení maximální marže"_kam);
  const std::string marginLine = std::string("Vypočtená marže : "_kam) + "\x01" + Percent(margin) + "\x01" + "%~";
  // The warning also names the price that would just meet the limit: a purchase price of 200 with
  // a limit of 15 % gives 230,00.
  c.Warning = BoxedLineHook(title) +
              (minimum ? std::string("Minimální marže : "_kam) : std::string("Maximální marže : "_kam)) + "\x01" +
              Percent(limit) + "\x01" + "%~" + marginLine + "\x02" +
              (minimum ? std::string("Cena včetně minimální marže : ["_kam)
                       : std::string("Cena včetně maximální marže : ["_kam)) +
              "\x01" + CzechAmount(purchase * (1 + limit / 100)) + "\x01" + "]~" + "\x02";
  c.Question = BoxedLineHook(title) + marginLine + "\x02" +
               (minimum ? std::string("Chcete skutečně prodat pod cenou?"_kam)
                        : std::string("Chcete skutečně prodat tak draze?"_kam)) +
               "\x02";
  return c;
}

}  // namespace

std::string UnitName(std::string_view code) {
  if (!codelists::IsUnitListOpen() || common::IsBlankOrZero(code)) return "";
  return common::TrimText(codelists::GetUnitName(code)).substr(0, 4);
}

// For type 1 a second rate of zero counts as not given: rates 21 and 12 give 12, while 21 and 0
// give 21.
double ItemVatRateForDocument(uint8_t vatType, const TStockItem& item) {
  return vatType == 1 && std::fabs(double(item.SAZBA2DPH)) >= 0.005 ? double(item.SAZBA2DPH) : double(item.SAZBADPH);
}

// With a coefficient of 12 and 30 secondary units the result is 2.5 when VMJNASOHMJ is 1,
// otherwise 360.
double QuantityFromSecondaryUnit(const TDocumentLine& l) {
  const double k = l.VMJKOEF;
  if (std::fabs(k) < 0.00001) return 0;
  const double q = l.VMJNASOHMJ == 1 ? double(l.VMJMNOZS) / k : double(l.VMJMNOZS) * k;
  return RoundTo(q, 4);
}

// Inverse of QuantityFromSecondaryUnit, so the two must keep opposite operations for the same
// VMJNASOHMJ. Rounding to four places makes the round trip inexact: 10 divided by 3 gives 3.3333,
// which comes back as 9.9999.
double SecondaryFromQuantity(const TDocumentLine& l) {
  const double k = l.VMJKOEF;
  if (std::fabs(k) < 0.00001) return 0;
  return RoundTo(l.VMJNASOHMJ == 1 ? double(l.FAKTMNOZ) * k : double(l.FAKTMNOZ) / k, 4);
}

namespace {
std::string QuantityValue(double v) { return "\x01" + Quantity(v) + "\x01"; }
// The title and the store, item and stock lines of the quantity checks.
std::string StockCheckLines(const TStockItem& item) {
  return BoxedLineHook(common::TrimText(item.NAZEVPOL.view())) + std::string("    Sklad : "_kam) + "\x01" +
         common::TrimText(item.SKLAD.view()) + "\x01~" + std::string("  Položka : "_kam) + "\x01" +
         common::TrimText(item.SKLPOL.view()) + "\x01~~" + std::string("     Stav : "_kam) +
         QuantityValue(item.AKTUMNOZS) + "~";
}
}  // namespace

std::string MinimumStockWarning(const TStockItem& item, double quantity) {
  const double stock = item.AKTUMNOZS, minimum = item.MINIMUM;
  // With 100 in stock and a minimum of 20, taking 80 passes and 81 warns. The tolerance of 0.001
  // absorbs floating-point noise, and an item without a positive minimum is not checked.
  if (!(minimum > 0) || !(quantity - (stock - minimum) > 0.001)) return "";
  return StockCheckLines(item) + std::string("  Minimum : "_kam) + QuantityValue(minimum) + "~" +
         std::string("Požadavek : "_kam) + QuantityValue(quantity) + "~~\x03" +
         std::string("Zůstatek na položce bude menší než minimální zásoba."_kam) + "\x03";
}

// Only builds the text; whether the issue really exceeds the free quantity is for the caller to
// decide beforehand.
std::string ReservationQuestion(const TStockItem& item, double reserved, double free) {
  return StockCheckLines(item) + std::string("Rezervace : "_kam) + QuantityValue(reserved) + "~" +
         std::string("    Volné : "_kam) + QuantityValue(free) + "~~\x02" +
         std::string("Chcete rezervaci ignorovat?"_kam) + "\x02";
}

TMarginCheck MinimumMarginCheck(const TDocumentLine& l, double minimumPercent) {
  return MarginCheck(l, minimumPercent, true);
}
TMarginCheck MaximumMarginCheck(const TDocumentLine& l, double maximumPercent) {
  return MarginCheck(l, maximumPercent, false);
}

// Writes both surcharges and the sale price together so that they stay consistent. JEDNCENA must
// already hold the base price; a base of 200 with 10 % and 5 Kč gives 225.00.
void SetLineSurcharges(TDocumentLine& l, double percent, double amount) {
  l.OPRIRAZKA = percent;
  l.KCPRIRAZKY = amount;
  l.UPRJCENA = RoundTo(partners::CustomerPrice(double(l.JEDNCENA), percent, amount), 2);
}

// The search uses the CISLOPOL, SKLAD and SKLPOLOZ already in the line, so they must be filled
// before the call. FillLineFromStockItem calls this before it assigns SKLAD and does not set the
// other two, so its caller has to supply them. When no correction applies, the line is left
// unchanged.
bool LookUpCustomerPriceCorrection(TDocumentLine& l, const TTradeDocumentHeader& h, int32_t stockPriceGroup) {
  partners::TDocumentLinePrice price;
  price.customer = h.CISLODBE.str();
  price.item = l.CISLOPOL.str();
  price.store = l.SKLAD.str();
  price.stockItem = NormalizeStockItemNumber(l.SKLPOLOZ.view());
  price.stockPriceGroup = stockPriceGroup;
  if (!partners::ApplyPriceCorrection(price)) return false;
  SetLineSurcharges(l, price.surchargePercent, price.surchargeAmount);
  return true;
}

bool ApplyPriceGroupDiscount(TDocumentLine& l, const codelists::PPriceGroupTable& table, int stockGroup,
                             int customerGroup) {
  double correction = 0;
  // A missing table is treated like a missing pair: the line keeps its prices and the result is
  // false.
  if (!table || !codelists::GetPriceGroupCorrection(table, stockGroup, customerGroup, correction)) return false;
  // The group's percentage replaces the surcharges the line had, including the fixed amount, which
  // becomes 0.
  SetLineSurcharges(l, correction, 0);
  return true;
}

bool PriceGroupsInUse() { return shell::GlobalSwitch("CenoveSkupiny", "CenSkZapnuto"); }

void LoadTradePriceGroups(codelists::PPriceGroupTable& table) {
  const std::string& name = shell::GlobalSettings().CenSkSoubor;
  codelists::LoadPriceGroups(name.empty() ? std::string("CEN_SKUP.INI") : name, table);
}

// Overwrites the line's dimensions only when the group was found. A negative search result ends
// silently, while zero means the group does not exist and yields the warning text.
std::string ApplySalesPostingGroup(TDocumentLine& l, std::string_view group) {
  if (common::IsBlankOrZero(group)) return "";
  stock::TStockSalesPostingGroup g{};
  const int found = stock::FindStockSalesPostingGroup(group, g);
  if (found < 0) return "";
  if (found == 0)
    return std::string("Nenalezen typ zaúčtování pro prodej zásob ["_kam) + common::TrimText(group) + "] !";
  l.ZAKAZKA = g.CISZAKAZ.view();
  l.STROJ = g.CISSTROJ.view();
  l.VYKON = g.CISVYKON.view();
  l.POZSTAJ = g.CISPOZEM.view();
  // The centre is the one field that a blank value in the group does not overwrite; the others are
  // copied even when blank.
  if (!common::IsBlankOrZero(g.CISSTRED.view())) l.ZAVSTRED = g.CISSTRED.view();
  l.SUAU = g.SUAU.view();
  l.JAKOST = g.JAKOST.view();
  l.ODBCESTA = g.ODBYTCESTA.view();
  return "";
}

std::string ReservationLimitWarning(TDocumentLine& l, const TStockItem& item, double freeQuantity) {
  // The limit is the smaller of the two quantities: with 10 reserved, 4 free and 7 on the line,
  // the reservation drops to 4.
  const double limit = std::min(freeQuantity, double(l.FAKTMNOZ));
  if (!(double(l.REZERVACE) > limit)) return "";
  const std::string text =
      BoxedLineHook(common::TrimText(item.NAZEVPOL.view())) + std::string("               Sklad : ") + "\x01" +
      common::TrimText(item.SKLAD.view()) + "\x01~" + std::string("    Skladová položka : "_kam) + "\x01" +
      common::TrimText(item.SKLPOL.view()) + "\x01~~" + std::string("Rezervované množství : "_kam) +
      QuantityValue(l.REZERVACE) + "~" + std::string("      Volné množství : "_kam) + QuantityValue(limit) + "~~\x02" +
      std::string("Rezervované množství bylo upraveno."_kam) + "\x02";
  // Assigned only after the text is built, because the text quotes the original reservation.
  l.REZERVACE = limit;
  return text;
}

// Exactly one of four price sources is chosen, in this order: the VAT document type, module code
// 29, a price level, and finally the card's base price with its surcharges. A new document of
// module code 19 then replaces the chosen prices with AKTUCENA.
void FillLineFromStockItem(TDocumentLine& l, const TStockItem& item, const TTradeDocumentHeader& h, uint8_t moduleCode,
                           bool newDocument, double q, bool euMode) {
  const double rate = h.KURZ;
  const bool corrections = shell::InstallationRecord().PovinySlevy != 0;
  if (moduleCode == 19 && newDocument) {
    // The passed quantity is discarded here; the order quantity in packages is preferred, and the
    // plain one is used when that is zero.
    q = stock::StockQuantityToOrderInPackages(item);
    if (std::fabs(q) < 0.00001) q = stock::StockQuantityToOrder(item);
  }
  l.SOUCTOVASL = 0;
  l.MATERIAL = 1;
  l.FAKTMNOZ = q;
  l.NAKUPCEN = PerRate(item.AKTUCENA, rate);
  {
    std::string text(item.POPISPOLOZ.view());
    // Brings the description to exactly 76 characters, padding a short one with spaces and cutting
    // a long one.
    text.resize(76, ' ');
    l.DOPLUDAJ = text;
  }
  l.SPOTRDAN = item.SAZBASPD;
  l.JEDCENADPH = item.CENA_S_DPH;
  l.EAN13 = item.EAN13.view();
  l.VMJKOEF = item.VMJKOEF;
  l.VMJNASOHMJ = item.VMJNASOHMJ;
  l.NESOUCTMNO = item.NESOUCTMNO;
  l.PRIZNAK = MapSupplyCode(h, item.PRIZNAKPLN, euMode);
  // Levels count from 1 while the array starts at 0. A level outside 1 to 10, or one with no
  // price, falls back to the card's sale price, so level 0 is valid input.
  const auto levelPrice = [&item](int level) {
    double p = level >= 1 && level <= 10 ? double(item.CENA[level - 1]) : 0.0;
    if (p == 0) p = item.UPRJEDCENA;
    return p;
  };
  bool pricedByGroup = false;
  if (h.TYPDOKLDPH == 1) {
    l.JEDNCENA = item.JEDNCENA;
    l.OPRIRAZKA = item.ODBYTOVAPR;
    l.KCPRIRAZKY = item.KCPRIRAZKY;
    l.UPRJCENA = item.UPRJEDCENA;
  } else if (moduleCode == 29) {
    l.JEDNCENA = item.AKTUCENA;
    l.UPRJCENA = item.AKTUCENA;
    l.OPRIRAZKA = 0.0;
    l.KCPRIRAZKY = 0.0;
  } else if (h.CISLCENIKU != 0 || shell::InstallationRecord().InsBerVypocitCenu != 0) {
    const double p = levelPrice(h.CISLCENIKU);
    l.JEDNCENA = p;
    l.UPRJCENA = p;
    l.OPRIRAZKA = 0.0;
    l.KCPRIRAZKY = 0.0;
    // A customer correction applies to the card's base price.
    if (corrections && partners::IsPriceCorrectionFileOpen()) {
      // The lookup computes from JEDNCENA, so the base price has to be put in first. If no
      // correction applies, the saved copy brings the level price back.
      const TDocumentLine kept = l;
      l.JEDNCENA = item.JEDNCENA;
      if (!LookUpCustomerPriceCorrection(l, h, item.CENSKUPZAS)) l = kept;
    }
  } else {
    l.OPRIRAZKA = item.ODBYTOVAPR;
    l.JEDNCENA = PerRate(item.JEDNCENA, rate);
    l.KCPRIRAZKY = PerRate(item.KCPRIRAZKY, rate);
    l.UPRJCENA = PerRate(item.UPRJEDCENA, rate);
    // Group discount first, customer correction second: a correction that applies overwrites the
    // group's surcharges, and one that does not leaves them standing.
    if (PriceGroupsInUse()) {
      codelists::PPriceGroupTable groups;
      LoadTradePriceGroups(groups);
      pricedByGroup = ApplyPriceGroupDiscount(l, groups, item.CENSKUPZAS, h.CENSKUPODB);
    }
    if (corrections) LookUpCustomerPriceCorrection(l, h, item.CENSKUPZAS);
  }
  if (moduleCode == 19 && newDocument) {
    l.JEDNCENA = item.AKTUCENA;
    l.UPRJCENA = item.AKTUCENA;
    l.OPRIRAZKA = 0.0;
    l.KCPRIRAZKY = 0.0;
  }
  // A line priced by its group is marked even when the item itself is not, and the mark stays if a
  // customer correction later replaced the group's percentage.
  l.ZAKAZSLEVY = item.ZAKAZSLEVY != 0 || pricedByGroup ? 1 : 0;
  l.SKLAD = item.SKLAD.view();
  l.MATSKUP = item.MATSKUP.view();
  l.SKUPINA = item.SKUPINA;
  l.TEXRADKU = item.NAZEVPOL.view().substr(0, 35);
  // The rate of the document's VAT type: a sale the item's first rate, an
  // installation its second when it has one.
  l.PROCDANE = ItemVatRateForDocument(h.TYP_DPH, item);
  l.JKPOV = item.CELNISAZEB.view();
  l.KOD_ZEMEP = item.KOD_ZEME_P.view();
  const std::string unit = UnitName(item.CISMERJED.view());
  // An empty name, from a closed list or a blank code, leaves the unit the line already had; the
  // secondary unit below follows the same rule.
  if (!unit.empty()) l.JEDNOTKA = unit;
  const std::string secondary = UnitName(item.CISVMJ.view());
  if (!secondary.empty()) l.VMJTEXT = secondary;
  const std::string missingGroup = ApplySalesPostingGroup(l, item.UCTSKUP.view());
  // An unknown posting group is only reported: the line stays filled and keeps its previous
  // dimensions and account.
  if (!missingGroup.empty()) WarningHook(missingGroup);
}

// Marks the line as not being stock material, with store "0" and MATERIAL 0. The item number,
// store and stock item are written first because the price correction further down searches by
// them.
void FillLineFromPriceListItem(TDocumentLine& l, const partners::TPriceListRecord& item, const TTradeDocumentHeader& h,
                               bool euMode) {
  l.CISLOPOL = item.CisCenik.view();
  l.SKLAD = "0";
  l.SKLPOLOZ = item.SklPolozka.view();
  l.MATERIAL = 0;
  l.PRIZNAK = MapSupplyCode(h, item.PriznakPln, euMode);
  l.ZAKAZSLEVY = item.ZakazSlevy;
  l.SOUCTOVASL = item.SouctovaSl;
  l.TEXRADKU = item.NazCenik.view();
  l.JEDNOTKA = item.Jednotka.view();
  l.JKPOV = item.CelniSazeb.view();
  // A blank specification keeps the additional text already in the line.
  if (!common::TrimText(item.Specifikac.view()).empty()) l.DOPLUDAJ = item.Specifikac.view();
  l.PROCDANE = item.ProcentoDa;
  l.OPRIRAZKA = item.OdbytovaPr;
  l.KCPRIRAZKY = item.KcPrirazky;
  l.JEDNCENA = item.JednCena;
  l.SPOTRDAN = item.SpotrebniD;
  l.NAKUPCEN = item.NakupniCen;
  // The sale price from the base price and the surcharges (the arithmetic
  // takes the adjusted price of a line as it stands).
  SetLineSurcharges(l, item.OdbytovaPr, item.KcPrirazky);
  // There is no stock card here, so the lookup gets 0 as the stock price group. A correction that
  // applies replaces the surcharges just set.
  if (shell::InstallationRecord().PovinySlevy != 0) LookUpCustomerPriceCorrection(l, h, 0);
  l.ZAKAZKA = item.CisZakaz.view();
  l.STROJ = item.CisStroj.view();
  l.VYKON = item.CisVykon.view();
  l.POZSTAJ = item.CisPozem.view();
  l.ZAVSTRED = item.CisStred.view();
  l.JAKOST = item.Jakost.view();
  l.ODBCESTA = item.OdbytCesta.view();
  l.SUAU = item.UcetTrzeb.view();
}

// A missing buffer or a number outside the range is ignored.
void ClearTradeDocumentLine(TDocumentLine* lines, int n) {
  if (lines == nullptr || n < 1 || n > kLines) return;
  // The record is zeroed bytewise, so TDocumentLine must remain plain data without members that
  // own memory. The recompute then derives the line's values from the empty state.
  std::memset(static_cast<void*>(&lines[n - 1]), 0, sizeof(TDocumentLine));
  RecomputeTradeDocumentLine(lines[n - 1]);
}

bool InsertTradeDocumentLine(TDocumentLine* lines, int n) {
  if (lines == nullptr || n < 1 || n > kLines) return false;
  int last = 0;
  // Searches from the end for the last line that LineIsValid accepts with 0; `last` stays 0 when
  // there is none.
  for (int i = kLines; i >= 1 && last == 0; --i)
    if (LineIsValid(lines[i - 1]) == 0) last = i;
  // With the last position occupied, the shift would push a complete line out of the buffer, so
  // nothing is changed.
  if (last > kLines - 1) return false;
  // Runs from the end down so that each line is copied before it is overwritten: inserting at 3
  // with 5 as the last moves 5 to 6, 4 to 5 and 3 to 4. When n lies beyond the last line, nothing
  // moves and line n is just cleared.
  for (int k = last; k >= n; --k) lines[k] = lines[k - 1];
  ClearTradeDocumentLine(lines, n);
  return true;
}

// Builds one text key per line, sorts copies of the lines by it and writes them back, so the
// buffer is not touched until the order is known.
void SortTradeDocumentLines(TDocumentLine* lines) {
  if (lines == nullptr) return;
  struct TItem {
    std::string Key;
    TDocumentLine Line;
  };
  std::vector<TItem> items;
  items.reserve(kLines);
  const int itemLength = StockItemNumberLength();
  for (int i = 0; i < kLines; ++i) {
    const TDocumentLine& l = lines[i];
    std::string key;
    if (common::IsBlankOrZero(l.CISLOPOL.view()) && common::IsBlankOrZero(l.SKLAD.view()) &&
        common::IsBlankOrZero(l.SKLPOLOZ.view()))
      key.assign(size_t(itemLength + 11), '9');
    else key = l.CISLOPOL.str() + l.SKLAD.str() + l.SKLPOLOZ.str();
    const std::string text = common::TrimText(l.TEXRADKU.view());
    // Strings compare bytes as unsigned, so the filler of 254 sorts after ordinary letters and
    // puts blank texts last within their item.
    key += text.empty() ? std::string(35, char(254)) : common::MakeSortKey(l.TEXRADKU.view());
    items.push_back({key, l});
  }
  // A stable sort keeps lines with equal keys in the order they were entered.
  std::stable_sort(items.begin(), items.end(), [](const TItem& a, const TItem& b) { return a.Key < b.Key; });
  for (int i = 0; i < kLines; ++i) lines[i] = items[size_t(i)].Line;
}

}  // namespace orb::trade
