/*
 * Turns the variable names of stock print forms into text, for two printouts: a stock document
 * with its lines and a stock card with its movements. A read function loads the header or the item
 * into the shared state; the document or card resolver then loads the line it is asked for and
 * passes the name along a chain of smaller resolvers until one knows it. Running sums live in the
 * same state and grow as a side effect of resolving certain variables, so a total is complete once
 * the variables feeding it have been resolved for the lines before it.
 */
#include "stock/reports/print_variables.h"

#include <algorithm>
#include <cctype>

#include "base/kamenicky.h"
#include "records/codelists/account_set_expr.h"
#include "codelists/core/material_groups.h"
#include "codelists/core/movement_kinds.h"
#include "codelists/core/units.h"
#include "codelists/core/warehouses.h"
#include "records/codelists/normalisers.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/user_record.h"
#include "partners/core/suppliers.h"
#include "stock/core/movement_engine.h"
#include "trade/core/small_services.h"

namespace orb::stock {

namespace {

// The single print state. The resolvers take line, item and header from here and the sums build up
// here between calls, so two printouts cannot be interleaved.
TStockPrintState g_state;

// Without a picture the text passes through unchanged, neither padded nor cut.
std::string T(std::string_view picture, std::string_view text) {
  return picture.empty() ? std::string(text) : common::FormatByTextPicture(picture, text);
}
std::string N(std::string_view picture, double v) { return common::FormatRealByPicture(picture, "##.###.###,&&", v); }
std::string Q(std::string_view picture, double v) {
  return common::FormatRealByPicture(picture, common::QuantityPrintPicture(13), v);
}
std::string D(std::string_view picture, int32_t date) {
  return common::DateToTextDefault(picture, common::ShortDatePicture(), date);
}
std::string P(double v) { return common::FormatNumberPicture("####,##%", v); }
std::string W(double v) { return common::FormatNumberPicture("#######.####", v); }
std::string Head(std::string_view text, size_t n) { return std::string(text.substr(0, std::min(n, text.size()))); }

// (HODNOTA + VEDLNAKL) / MNOZS of the line; 0 for a line without quantity.
double UnitCost(const TStockMovementLine& l) {
  // The quantity is tested first because it is the divisor. A value of 100 with side costs of 20
  // over 8 units gives 15 per unit.
  const double q = l.MNOZS;
  return common::IsZeroReal(q) ? 0 : (double(l.HODNOTA) + double(l.VEDLNAKL)) / q;
}

// While no item is loaded, question marks in the given width keep the column filled and hide
// whatever s.Item still holds. The result is a copy, so a temporary may be passed as value.
std::string ItemText(const TStockPrintState& s, std::string_view value, size_t width) {
  return s.ItemFound ? std::string(value) : std::string(width, '?');
}

}  // namespace

// Hands out the live state, not a copy: what a caller sets here, the next resolved variable sees.
TStockPrintState& StockPrintState() { return g_state; }
// Also drops the kind filter, which otherwise stays in force from one card to the next.
void ResetStockPrintState() { g_state = TStockPrintState{}; }

// Every resolver follows this contract: true with text set when it knows the name, false with text
// untouched when it does not, so that the caller can try the next one.
bool ResolveFirmVariable(std::string_view name, std::string_view picture, std::string& text) {
  const shell::TUserRecord& u = shell::UserRecord();
  if (name == "@ICODODAV") text = T(picture, u.Ico.view());
  else if (name == "@DICDODAV") text = T(picture, u.Dic.view());
  else if (name == "@NAZDODA1") text = T(picture, u.Nazev1.view());
  else if (name == "@NAZDODA2") text = T(picture, u.Nazev2.view());
  else if (name == "@PSCD") text = T(picture, u.Psc.view());
  else if (name == "@OBECDODA") text = T(picture, u.Obec.view());
  else return false;
  return true;
}

// Answers from the loaded line, and from the item for names and descriptions. Code fields set with
// str() ignore the picture. The document chain asks this resolver before the item and computed
// ones, so for shared names such as @SKLD, @CENA or @SUMHODN the version here wins there.
bool ResolveMovementLineVariable(std::string_view name, std::string_view picture, std::string& text) {
  TStockPrintState& s = g_state;
  const TStockMovementLine& l = s.Line;
  const TStockItem& i = s.Item;
  if (name == "@SKLD") text = T(picture, l.SKLAD.view());
  else if (name == "@NAZSKLD") text = T(picture, Head(codelists::GetWarehouseName(l.SKLAD.view()), 20));
  else if (name == "@SKLPOL") text = T(picture, l.SKLPOL.view());
  else if (name == "@MNOZS") {
    // Resolving the variable is what feeds the total behind @CMNOZ: lines of 3 and 4 make it 7.
    // Each request adds, so the total depends on the form asking for @MNOZS.
    s.Sums.Quantity += double(l.MNOZS);
    text = Q(picture, l.MNOZS);
  } else if (name == "@CENA") text = N(picture, l.CENA);
  else if (name == "@HODN") text = N(picture, l.HODNOTA);
  else if (name == "@VEDLNAKL") text = N(picture, l.VEDLNAKL);
  else if (name == "@SUMHODN") text = N(picture, double(l.HODNOTA) + double(l.VEDLNAKL));
  else if (name == "@NAZPOL") text = T(picture, ItemText(s, i.NAZEVPOL.view(), 35));
  else if (name == "@ZKRNAZPOL") text = T(picture, ItemText(s, Head(i.NAZEVPOL.view(), 20), 20));
  else if (name == "@STR") text = l.CISZAVSTRE.str();
  else if (name == "@VYK") text = l.CISVYKON.str();
  else if (name == "@POZ") text = l.CISPOZEM.str();
  else if (name == "@ZAK") text = l.CISZAKAZ.str();
  else if (name == "@STJ") text = l.CISSTROJ.str();
  else if (name == "@OJ2") text = l.OJ2.str();
  else if (name == "@MJN") text = T(picture, ItemText(s, codelists::GetUnitName(i.CISMERJED.view()), 10));
  else if (name == "@Q") text = T(picture, s.ItemFound ? i.MATSKUP.str() : std::string("??"));
  else if (name == "@MS") text = T(picture, ItemText(s, codelists::GetMaterialGroupName(i.MATSKUP.view()), 25));
  else if (name == "@POZN") text = T(picture, ItemText(s, i.POZNAMKA.view(), 35));
  else if (name == "@ZKRPOZN") text = T(picture, ItemText(s, Head(i.POZNAMKA.view(), 20), 20));
  else if (name == "@INVCIS") text = T(picture, ItemText(s, i.INVENTCISL.view(), 10));
  else if (name == "@DPH") text = N(picture, i.SAZBADPH);
  else if (name == "@PSKLD") text = T(picture, l.NSKLAD.view());
  else if (name == "@PSKLPOL") text = T(picture, l.NSKLPOL.view());
  else if (name == "@NAZPSKLD") text = T(picture, codelists::GetWarehouseName(l.NSKLAD.view()));
  else return false;
  return true;
}

// Mostly plain header fields, but @SUMPRIJ and @SUMVYD print the sums gathered by @PRIJEM and
// @VYDEJ, and the weight and volume variables need the item to be loaded.
bool ResolveMovementHeaderVariable(std::string_view name, std::string_view picture, std::string& text) {
  TStockPrintState& s = g_state;
  const TStockMovementHeader& h = s.Header;
  if (name == "@OBDO") text = T(picture, h.OBDOBI.view());
  else if (name == "@X") text = h.CISDRPOH.str();
  else if (name == "@POHNAZ") text = T(picture, Head(codelists::GetMovementKindName(h.CISDRPOH.view()), 20));
  else if (name == "@DOKLA") text = h.DOKLAD.str();
  else if (name == "@DATPOH") text = D(picture, h.DATPOHYB);
  else if (name == "@CISFA") {
    // The invoice number is treated as ten characters, of which the last n are printed. With n =
    // 8, two leading blanks let the eight remaining characters through; if anything stands in
    // those two places, eight asterisks are printed instead of a shortened number.
    const size_t n = std::clamp<size_t>(shell::GlobalSettings().Delka_FaVs, 6, 10);
    std::string f = h.FAKTURA.str();
    f.resize(10, ' ');
    const std::string before = f.substr(0, 10 - n);
    text = T(picture, common::TrimText(before).empty() ? f.substr(10 - n) : std::string(n, '*'));
  } else if (name == "@PARTN") text = h.PARTNER.str();
  else if (name == "@DODAVKA") text = T(picture, h.DODAVKA.view());
  else if (name == "@SUMCENA") text = N(picture, h.SUMCENA);
  else if (name == "@SUMNAKL") text = N(picture, h.SUMVEDLNAK);
  else if (name == "@POHNAZX") text = T(picture, codelists::GetMovementKindName(h.CISDRPOH.view()));
  else if (name == "@CSKLD") text = common::FormatIntegerByPicture(picture, "#####", h.SKLAD);
  else if (name == "@NAZCSKLD") text = T(picture, codelists::GetWarehouseName(std::to_string(int32_t{h.SKLAD})));
  else if (name == "@EVDOK") text = h.EV_DOKLAD.str();
  else if (name == "@PRDOK") text = h.DOKLADPREV.str();
  else if (name == "@SUMPRIJ") text = Q(picture, s.Sums.Received);
  else if (name == "@SUMVYD") text = Q(picture, s.Sums.Issued);
  else if (name == "@HMOTNOSTMJ") text = W(s.Item.HMOTNOSTMJ);
  else if (name == "@HMOTNOSTCE") text = W(double(s.Item.HMOTNOSTMJ) * double(s.Line.MNOZS));
  else if (name == "@OBJEMMJ") text = W(s.Item.OBJEMMJ);
  else if (name == "@OBJEMCE") text = W(double(s.Item.OBJEMMJ) * double(s.Item.AKTUMNOZS));
  else return false;
  return true;
}

bool ResolveItemSupplierVariable(std::string_view name, std::string_view picture, std::string& text) {
  // Names, widths and, further down, values are parallel lists joined by position; a new variable
  // has to go into the same place in all three.
  static constexpr std::string_view kNames[] = {"@NAZEVDOD", "@TYPD", "@ULICE", "@OBEC",
                                                "@PSC",      "@ICO",  "@DIC",   "@OBLA"};
  static constexpr size_t kWidths[] = {25, 25, 25, 25, 5, 8, 16, 5};
  const auto at = std::find(std::begin(kNames), std::end(kNames), name);
  if (at == std::end(kNames)) return false;
  const size_t field = size_t(at - std::begin(kNames));
  // The supplier by its IČ (the supplier file's key 4), read afresh.
  partners::TSupplierRecord r{};
  // Stays false when the item has no company number, the supplier file is not open, or the search
  // or the read fails. The variable is still answered then, with blanks.
  bool found = false;
  const std::string ico = common::TrimText(g_state.Item.ICO.view());
  recfile::TRecordFile* suppliers = partners::SupplierFile().File;
  if (!common::IsBlankOrZero(ico) && suppliers != nullptr && !recfile::IsRecordFileClosed(suppliers)) {
    int32_t number = 0;
    found = recfile::FindKeyExact(suppliers, codelists::NormalizeCompanyId(ico), number, 4) &&
            recfile::ReadRecordAt(suppliers, reinterpret_cast<uint8_t*>(&r), number);
    // Clears the engine status after the lookup, so that a supplier not found does not look like
    // an error to later file operations.
    recfile::ResetEngineStatus();
  }
  // Blanks in the width of the field stand in for a missing supplier and keep the columns aligned,
  // for instance 25 for @ULICE and 5 for @PSC.
  std::string value(kWidths[field], ' ');
  if (found) {
    const std::string_view values[] = {r.NazDoda1.view(), r.NazDoda2.view(), r.Adresa1.view(), r.Adresa2.view(),
                                       r.Psc.view(),      r.IcoDoda.view(),  r.DicDoda.view(), r.Oblast.view()};
    value = Head(values[field], kWidths[field]);
  }
  text = T(picture, value);
  return true;
}

bool ResolveStockItemVariable(std::string_view name, std::string_view picture, std::string& text) {
  const TStockItem& i = g_state.Item;
  const double package = i.KUSUNABALI;
  // Converts a quantity to packages: 120 units at 12 per package give 10. An item without a
  // package size gives 0 instead of a division by zero.
  auto perPackage = [package](double q) { return common::IsZeroReal(package) ? 0.0 : q / package; };
  if (name == "@SKLD") text = i.SKLAD.str();
  else if (name == "@NAZSKLD") text = T(picture, codelists::GetWarehouseName(i.SKLAD.view()));
  else if (name == "@Q") text = i.MATSKUP.str();
  else if (name == "@MS") text = T(picture, codelists::GetMaterialGroupName(i.MATSKUP.view()));
  else if (name == "@SKLPOL") text = T(picture, i.SKLPOL.view());
  else if (name == "@NAZPOL") text = T(picture, i.NAZEVPOL.view());
  else if (name == "@ZKRNAZPOL") text = Head(i.NAZEVPOL.view(), 20);
  else if (name == "@MJ") text = i.CISMERJED.str();
  else if (name == "@MJN") text = T(picture, codelists::GetUnitName(i.CISMERJED.view()));
  else if (name == "@AMNOZ") text = Q(picture, i.AKTUMNOZS);
  else if (name == "@ACENA") text = N(picture, i.AKTUCENA);
  else if (name == "@AHODN") text = N(picture, i.AKTUHODNOT);
  else if (name == "@OBALU") text = Q(picture, perPackage(i.AKTUMNOZS));
  else if (name == "@PMNOZ") text = Q(picture, i.POCMNOZS);
  else if (name == "@PCENA") text = N(picture, i.POCCENA);
  else if (name == "@PHODN") text = N(picture, i.POCHODNOTA);
  else if (name == "@POBALU") text = Q(picture, perPackage(i.POCMNOZS));
  else if (name == "@ZAKCENA") text = N(picture, i.JEDNCENA);
  else if (name == "@PRIRC") text = N(picture, i.ODBYTOVAPR);
  else if (name == "@PRIRK") text = N(picture, i.KCPRIRAZKY);
  else if (name == "@PRODCENA") text = N(picture, i.UPRJEDCENA);
  else if (name == "@DPH") text = common::FormatRealByPicture(picture, "###", i.SAZBADPH);
  else if (name == "@SAZEB") text = T(picture, i.CELNISAZEB.view());
  else if (name == "@INVCIS") text = T(picture, i.INVENTCISL.view());
  else if (name == "@UMIST") text = T(picture, i.UMISTENI.view());
  else if (name == "@OBAL") text = N(picture, package);
  else if (name == "@POSLPOH") text = D(picture, i.DATPOSLPOH);
  else if (name == "@INDEX") text = T(picture, i.INDEX.view());
  else if (name == "@POZN") text = T(picture, i.POZNAMKA.view());
  else if (name == "@ZKRPOZN") text = T(picture, Head(i.POZNAMKA.view(), 20));
  else if (name == "@CNASDPH") text = N(picture, i.CENA_S_DPH);
  else if (name == "@CAROVYKOD") text = T(picture, i.EAN13.view());
  else if (name == "@TYPDOK") {
    const std::string origin = MovementOriginText(g_state.Header.TYP_EXTDOK);
    text = origin.empty() ? std::string("Původní doklad"_kam) : "Doklad z " + origin;
  } else return false;
  return true;
}

// Works out values from the loaded line and keeps the running sums. The variables ending in X,
// from @PRHODX to @SKHODX, only print the sums, so a form has to place them after the lines that
// feed them.
bool ResolveMovementComputedVariable(std::string_view name, std::string_view picture, std::string& text) {
  TStockPrintState& s = g_state;
  const TStockMovementLine& l = s.Line;
  const double quantity = l.MNOZS, value = l.HODNOTA, side = l.VEDLNAKL, sale = l.REALIZCENA;
  const bool noQuantity = common::IsZeroReal(quantity);
  if (name == "@CMNOZ") text = Q(picture, s.Sums.Quantity);
  else if (name == "@CENA") text = N(picture, l.CENA);
  else if (name == "@HODN") text = N(picture, value);
  else if (name == "@VEDLNAKL") text = N(picture, side);
  else if (name == "@SUMHODN") {
    // Reached from the card chain; in the document chain the line resolver answers @SUMHODN first
    // and CostValue does not grow.
    s.Sums.CostValue += value + side;
    text = N(picture, value + side);
  } else if (name == "@STR") text = l.CISZAVSTRE.str();
  else if (name == "@VYK") text = l.CISVYKON.str();
  else if (name == "@POZ") text = l.CISPOZEM.str();
  else if (name == "@ZAK") text = l.CISZAKAZ.str();
  else if (name == "@STJ") text = l.CISSTROJ.str();
  else if (name == "@OJ2") text = l.OJ2.str();
  else if (name == "@PRIJEM") {
    // Type 1 counts as a receipt and, below, type 2 as an issue. A line of another type prints 0
    // in both columns and changes neither sum.
    const double q = l.TYPPOHYBU == 1 ? quantity : 0;
    s.Sums.Received += q;
    text = Q(picture, q);
  } else if (name == "@VYDEJ") {
    const double q = l.TYPPOHYBU == 2 ? quantity : 0;
    s.Sums.Issued += q;
    text = Q(picture, q);
  } else if (name == "@STAV") {
    // Stock after this movement, worked out on copies so that the loaded item and line stay as
    // read for the other variables. The copy takes over the line's values before the line is
    // applied to it; if applying fails, dots are printed.
    TStockItem copy = s.Item;
    TStockMovementLine line = l;
    CopyLineValuesToStockItem(copy, line);
    double q = 0;
    text = UpdateStockItem(copy, line, q) ? Q(picture, copy.AKTUMNOZS) : std::string("...");
  } else if (name == "@ICO") text = l.ICO.str();
  else if (name == "@SUBJEKT") text = trade::PartnerAddressLine(l.TYPPARTNER, l.CISPARTNER.view());
  else if (name == "@PRCENA") text = N(picture, sale);
  else if (name == "@PRHODN") {
    s.Sums.SaleValue += sale * quantity;
    text = N(picture, sale * quantity);
  } else if (name == "@HMARZE") {
    // Sale value less cost and side costs: 5 units sold at 12 with a value of 40 and side costs of
    // 5 leave 15.
    const double margin = sale * quantity - value - side;
    s.Sums.Margin += margin;
    text = N(picture, margin);
  } else if (name == "@PMARZE") text = P(noQuantity ? 0 : common::PercentOfChange(UnitCost(l), sale));
  else if (name == "@FDP") text = s.KindFilter;
  else if (name == "@PRHODX") text = N(picture, s.Sums.SaleValue);
  else if (name == "@HMARZX") text = N(picture, s.Sums.Margin);
  else if (name == "@PMARZX") text = P(common::PercentOfChange(s.Sums.CostValue, s.Sums.SaleValue));
  else if (name == "@SKHODX") text = N(picture, s.Sums.CostValue);
  else if (name == "@TED") text = T(picture, MovementOriginCode(s.Header.TYP_EXTDOK));
  else if (name == "@CISPA") text = T(picture, l.CISPARTNER.view());
  else if (name == "@PUCENA") text = N(picture, l.OLDCENA);
  else if (name == "@PZMENY") text = P(noQuantity ? 0 : common::PercentOfChange(l.OLDCENA, UnitCost(l)));
  else if (name == "@HZMENY") text = N(picture, noQuantity ? 0 : UnitCost(l) - double(l.OLDCENA));
  else if (name == "@CENASVN") text = N(picture, UnitCost(l));
  else return false;
  return true;
}

bool ReadStockDocumentForPrint(int32_t record, int32_t& lineCount) {
  // Cleared before the read, so each document starts its totals at zero, even when its header
  // cannot be read.
  g_state.Sums = TStockPrintSums{};
  lineCount = 0;
  if (MovementHeaders().File == nullptr ||
      !recfile::ReadRecordAt(MovementHeaders().File, reinterpret_cast<uint8_t*>(&g_state.Header), record)) {
    recfile::ResetEngineStatus();
    return false;
  }
  lineCount = g_state.Header.POCETPOLOZ;
  return true;
}

bool ReadStockCardForPrint(int32_t record, int32_t& lineCount) {
  lineCount = 0;
  if (StockItems().File == nullptr ||
      !recfile::ReadRecordAt(StockItems().File, reinterpret_cast<uint8_t*>(&g_state.Item), record)) {
    recfile::ResetEngineStatus();
    return false;
  }
  // Set by hand because the item is read directly here, not looked up through a line.
  g_state.ItemFound = true;
  lineCount = g_state.Item.POCETDOKL;
  return true;
}

// A number n from 1 up loads that line of the document, -2 clears the sums, and other values
// resolve against what is already loaded. The line and its item are read again on every such call.
bool ResolveStockDocumentVariable(std::string_view name, int32_t n, std::string_view picture, std::string& text) {
  TStockPrintState& s = g_state;
  text.clear();
  if (n == -2) s.Sums = TStockPrintSums{};
  if (n >= 1) {
    TStockMovementLine l{};
    l.CISVETY = AppendTwoDigitNumber(s.Header.DOKLAD.view(), uint8_t(std::min<int32_t>(n, 99)));
    int32_t number = 0;
    if (MovementLines().File == nullptr ||
        !recfile::ReadRecordByMainKeyRef(MovementLines().File, reinterpret_cast<uint8_t*>(&l), number)) {
      recfile::ResetEngineStatus();
      return false;
    }
    // Taken over only after a successful read, so a failed one leaves the previous line in place.
    s.Line = l;
    s.ItemFound = StockItems().File != nullptr && FindStockItemOfLine(StockItems().File, s.Item, s.Line, number);
    recfile::ResetEngineStatus();
    if (!s.ItemFound) return false;
  }
  // The chain stops at the first resolver that knows the name, so a summing variable adds once per
  // call. Changing the order changes which version answers a shared name.
  return ResolveFirmVariable(name, picture, text) || ResolveMovementLineVariable(name, picture, text) ||
         ResolveMovementHeaderVariable(name, picture, text) || ResolveItemSupplierVariable(name, picture, text) ||
         ResolveStockItemVariable(name, picture, text) || ResolveMovementComputedVariable(name, picture, text);
}

bool ResolveStockCardVariable(std::string_view name, int32_t n, std::string_view picture, std::string& text) {
  TStockPrintState& s = g_state;
  text.clear();
  // Calls with -1 carry instructions: a name starting with \x01 holds a key and value, and an
  // unknown key is accepted without effect. DRUHPOHYBU sets the filter only while it is empty, so
  // a filter set earlier takes precedence.
  if (n == -1) {
    if (!name.empty() && name[0] == '\x01') {
      std::string key, value;
      common::SplitKeyValue(name.substr(1), key, value);
      std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::toupper(c)); });
      if (common::TrimText(key) == "DRUHPOHYBU" && s.KindFilter.empty()) s.KindFilter = common::TrimText(value);
      return true;
    }
    // ReadStockCardForPrint leaves the sums alone, so they run on from card to card until this
    // instruction clears them.
    if (name == "NULUJ") s.Sums = TStockPrintSums{};
  }
  if (n >= 1) {
    int32_t number = 0;
    TStockMovementLine l{};
    // The card's n-th movement is found through key 2, built from the item and the position n, and
    // then read by its record number.
    if (MovementLines().File == nullptr ||
        !recfile::FindKeyExact(MovementLines().File, MovementOrderKey(s.Item, n), number, 2) ||
        !recfile::ReadRecordAt(MovementLines().File, reinterpret_cast<uint8_t*>(&l), number)) {
      recfile::ResetEngineStatus();
      return false;
    }
    s.Line = l;
    TStockMovementHeader h{};
    // The first six characters of the line's key are the document number, which leads to the
    // header.
    h.DOKLAD = l.CISVETY.view().substr(0, 6);
    const bool header = MovementHeaders().File != nullptr &&
                        recfile::ReadRecordByMainKeyRef(MovementHeaders().File, reinterpret_cast<uint8_t*>(&h), number);
    recfile::ResetEngineStatus();
    // A movement whose kind is outside the filter returns \x03 before any variable is resolved, so
    // it adds nothing to the sums. The test precedes the header check, so a filtered line is
    // reported this way even without a header.
    if (!s.KindFilter.empty() &&
        !codelists::AccountInSetExpression(common::TrimText(l.CISDRPOH.view()), s.KindFilter)) {
      text = "\x03";
      return true;
    }
    if (!header) return false;
    s.Header = h;
  }
  // The line resolver is left out here, so @SKLD, @NAZPOL and @DPH come from the item, while @CENA
  // and @SUMHODN come from the computed values.
  return ResolveFirmVariable(name, picture, text) || ResolveMovementComputedVariable(name, picture, text) ||
         ResolveMovementHeaderVariable(name, picture, text) || ResolveItemSupplierVariable(name, picture, text) ||
         ResolveStockItemVariable(name, picture, text);
}

}  // namespace orb::stock
