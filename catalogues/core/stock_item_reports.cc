/*
 * Presents stock items as a report catalogue whose columns show stored fields, texts looked up in
 * code lists and figures computed from the item. The generator reads items into one static buffer,
 * and the columns, totals and conditions take the current item from it. Most requests go to the
 * shared column code, while eight columns pass through StockItemColumn first for their own
 * conditions, group keys or sum lines. The total numbers in the column list and the order of
 * StockItemTotals form one contract and must change together. The catalogue has to be begun before
 * its columns are registered, its conditions reset or its job run.
 */
#include "catalogues/core/stock_item_reports.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "catalogues/core/column_kinds.h"
#include "catalogues/core/remembered_texts.h"
#include "catalogues/core/stock_report_values.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/material_groups.h"
#include "codelists/core/units.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "print/core/report_cond.h"
#include "print/core/report_gen.h"
#include "records/shell/folders.h"
#include "records/stock/item_numbers.h"
#include "stock/core/item_number_texts.h"
#include "stock/core/sales_posting_groups.h"

namespace orb::catalogues {

namespace {

using stock::TStockItem;

// The remembered texts are indexed directly by field number, hence the extra element for the
// unused index 0. The entries of the material group name and the account name are the ones that
// get filled.
struct TBuffers {
  TStockItem item{};
  // The texts of the two name columns for the sum lines of a sums-only
  // report.
  TRememberedText remembered[kStockItemColumnCount + 1];
};
TBuffers gBuffers;

// Read access to the item now in the buffer. Column lambdas call it at request time, so they
// follow the generator from record to record.
const TStockItem& I() { return gBuffers.item; }

constexpr std::string_view kAmountPicture = "###########.##";
constexpr std::string_view kWeightPicture = "#######.####";
// The totals of weight and volume get three more whole digits than the unit values. The pictures
// take 12 and 15 characters under headings of 13 and 16, leaving one blank after the number.
constexpr std::string_view kWeightTotalPicture = "##########.####";
// Serves as the top of the range for the item class and the item kind. Where char is signed this
// value is negative, so comparisons have to go through uint8_t.
constexpr char kHighestCharacter = char(254);

// Names for the field numbers that code outside the column list refers to; they must equal the
// numbers given there. Two stretches matter as ranges: fSalesAccount to fSalesPlot is looped over
// in the reset, and the six numbers after fKind belong to the kind prefixes, so fCountry follows
// at 85.
enum : uint8_t {
  fCentre = 2,
  fGroupName = 4,
  fAccountName = 6,
  fItemNumber = 7,
  fSalesAccount = 35,
  fSalesPlot = 40,
  fFulfilment = 42,
  fRack = 45,
  fBelowMinimum = 66,
  fStockGroup = 67,
  fAboveMaximum = 71,
  fClass = 76,
  fKind = 78,
  fCountry = 85,
  fEan = 86,
  fPriceGroup = 88,
};

// Pads on the left with blanks: 42 at width 6 gives four blanks and "42". A longer number is
// returned whole, not cut.
std::string RightNumber(int64_t value, size_t width) {
  std::string t = std::to_string(value);
  if (t.size() < width) t.insert(0, width - t.size(), ' ');
  return t;
}

std::string MaterialGroupName() { return FitText(codelists::GetMaterialGroupName(I().MATSKUP.view()), 25); }

// The name lookup is called for its effect on the list's current record, and its result is
// dropped. Without it the account would come from whichever group was looked up last.
std::string GroupAccount() {
  MaterialGroupName();
  return FitText(codelists::MaterialGroupList().Record.SuAu.view(), 6);
}

// GroupAccount returns the account padded to six characters, so it is trimmed before it serves as
// a key for the name.
std::string GroupAccountName() { return FitText(codelists::GetAccountName(common::TrimText(GroupAccount())), 25); }

// A field of the item's sales posting group, padded to the width; "0"
// right-aligned when the group is missing or nameless.
std::string SalesGroupField(std::string_view (*field)(const stock::TStockSalesPostingGroup&), size_t width) {
  // The name lookup also leaves the found group in Search, so it has to run right before the field
  // is read. For a missing group at width 6 the result is five blanks and "0".
  if (common::TrimText(stock::GetStockSalesPostingGroupName(I().UCTSKUP.view())).empty())
    return std::string(width - 1, ' ') + "0";
  return FitText(field(stock::StockSalesGroups().Search), width);
}

// Offsets count from the start of the item, which is the address ItemBytes hands to the catalogue
// and the job. Numbers and dates pass width 0.
#define ITEM(f, w) \
  TFieldRef { rkHeader, uint16_t(offsetof(TStockItem, f)), w }

// A column without a record field: the value function is run on the current item whenever the
// number is asked for. The total number has the same meaning as for stored fields, a place counted
// from 1 in StockItemTotals.
TColumnSpec Computed(TColumnKind kind, uint8_t field, std::string_view heading, std::string_view description,
                     double (*value)(const TStockItem&), uint8_t total, std::string_view picture = kAmountPicture) {
  TColumnSpec c = StockNumberColumn(kind, field, heading, description, {}, total, picture);
  c.computed = [value] { return value(I()); };
  return c;
}

// Builds the columns in field order, 1 to 88 without a gap, as RegisterStockItemColumns registers
// them by that order. Headings taken from settings, such as that of the item number, are fixed at
// this moment and stay until the next Begin call.
std::vector<TColumnSpec> StockItemColumns() {
  std::vector<TColumnSpec> c;
  auto digits = [&](uint8_t field, std::string_view heading, std::string_view description, TFieldRef at) {
    c.push_back(MakeColumn(kcDigits, field, heading, description, at));
  };
  auto text = [&](uint8_t field, std::string_view heading, std::string_view description, TFieldRef at) {
    c.push_back(MakeColumn(kcText, field, heading, description, at));
  };
  digits(1, "SKLAD "_kam, "Číslo skladu"_kam, ITEM(SKLAD, 5));
  c.push_back(StockMadeTextColumn(kcDigits, fCentre, "STŘED "_kam, "Středisko skladu"_kam, 5,
                                  [] { return StockWarehouseCentreText(I().SKLAD.view()); }));
  digits(3, "MS "_kam, "Kód materiálové skupiny"_kam, ITEM(MATSKUP, 2));
  c.push_back(StockMadeTextColumn(kcText, fGroupName, "MATERIÁLOVÁ SKUPINA       "_kam, "Název materiálové skupiny"_kam,
                                  25, MaterialGroupName));
  c.push_back(StockMadeTextColumn(kcText, 5, "SUAUms "_kam, "Účet materiálové skupiny"_kam, 6, GroupAccount));
  c.push_back(StockMadeTextColumn(kcText, fAccountName, "NÁZEV SUAU                "_kam,
                                  "Název účtu materiálové skupiny"_kam, 25, GroupAccountName));
  {
    TColumnSpec item = MakeColumn(kcText, fItemNumber, stock::StockItemNumberHeader() + " ",
                                  "Číslo skladové položky"_kam, ITEM(SKLPOL, 15));
    // The item number has its own pair of conversions, one for normalising a text and one for
    // showing it, so its bounds and printed form follow the item number rules instead of plain
    // text handling.
    item.normaliser = [](std::string_view t) { return stock::NormalizeStockItemNumber(t); };
    item.shownAs = [](std::string_view t) { return stock::StockItemNumberText(t); };
    c.push_back(item);
  }
  // Six columns for the first one to six characters of the item number. For n = 3 this is field 10
  // with the heading "xxx ". The lambda copies n, as the loop variable is gone when the column is
  // printed.
  for (size_t n = 1; n <= 6; ++n)
    c.push_back(StockMadeTextColumn(kcText, uint8_t(7 + n), std::string(n, 'x') + " ", ItemNumberPrefixDescription(n),
                                    uint8_t(n), [n] { return FitText(I().SKLPOL.view(), n); }));
  text(14, "NÁZEV SKLADOVÉ POLOŽKY              "_kam, "Název skladové položky 35 zn."_kam, ITEM(NAZEVPOL, 35));
  c.push_back(StockMadeTextColumn(kcText, 15, "NÁZEV POLOŽKY        "_kam, "Zkrácený název položky 20 zn."_kam, 20,
                                  [] { return FitText(I().NAZEVPOL.view(), 20); }));
  digits(16, "MJ "_kam, "Kód měrné jednotky"_kam, ITEM(CISMERJED, 2));
  c.push_back(StockMadeTextColumn(kcText, 17, "NÁZEV M.J. "_kam, "Název měrné jednotky"_kam, 10,
                                  [] { return FitText(codelists::GetUnitName(I().CISMERJED.view()), 10); }));
  c.push_back(StockNumberColumn(kcAverage, 18, "MNOŽST. BALENÍ "_kam, "Počet měrných jednotek v obalu"_kam,
                                ITEM(KUSUNABALI, 0), 1));
  c.push_back(
      StockNumberColumn(kcAmount, 19, "  P.S.MNOŽSTVÍ "_kam, "Počáteční stav - množství"_kam, ITEM(POCMNOZS, 0), 2));
  c.push_back(
      Computed(kcAmount, 20, "P.S.MNOŽ.OBALY "_kam, "Počáteční stav - balení"_kam, StockItemOpeningPackages, 3));
  c.push_back(
      StockNumberColumn(kcAverage, 21, "      P.S.CENA "_kam, "Počáteční stav - cena"_kam, ITEM(POCCENA, 0), 4));
  c.push_back(
      StockNumberColumn(kcAmount, 22, "   P.S.HODNOTA "_kam, "Počáteční stav - hodnota"_kam, ITEM(POCHODNOTA, 0), 5));
  c.push_back(
      StockNumberColumn(kcAmount, 23, " AKTU.MNOŽSTVÍ "_kam, "Aktuální stav  - množství"_kam, ITEM(AKTUMNOZS, 0), 6));
  c.push_back(
      Computed(kcAmount, 24, "MNOŽSTVÍ/OBALY "_kam, "Aktuální stav - možst./balení"_kam, StockItemCurrentPackages, 7));
  // The total number jumps from 7 to 10 here; 8 and 9 belong to the fields 68 and 87 further down.
  // Totals follow the order of StockItemTotals, not that of the field numbers.
  c.push_back(
      StockNumberColumn(kcAverage, 25, " PRŮMĚRNÁ CENA "_kam, "Aktuální stav - cena"_kam, ITEM(AKTUCENA, 0), 10));
  c.push_back(
      StockNumberColumn(kcAmount, 26, "HODNOTA CELKEM "_kam, "Aktuální stav - hodnota"_kam, ITEM(AKTUHODNOT, 0), 11));
  c.push_back(
      StockNumberColumn(kcAverage, 27, "ZÁKL.PROD.CENA "_kam, "Základní prodejní cena"_kam, ITEM(JEDNCENA, 0), 12));
  c.push_back(
      StockNumberColumn(kcAverage, 28, "% PŘIR "_kam, "Přirážka v procentech"_kam, ITEM(ODBYTOVAPR, 0), 13, "###.##"));
  c.push_back(StockNumberColumn(kcAverage, 29, " PŘIRÁŽKA V KČ "_kam, "Přirážka v Kč"_kam, ITEM(KCPRIRAZKY, 0), 14));
  c.push_back(
      StockNumberColumn(kcAverage, 30, " PRODEJNÍ CENA "_kam, "Upravená prodejní cena"_kam, ITEM(UPRJEDCENA, 0), 15));
  c.push_back(Computed(kcAverage, 31, " OBCH.MARŽE/MJ "_kam, "Obchodní marže v Kč / MJ"_kam, StockItemUnitMargin, 16));
  c.push_back(
      Computed(kcAverage, 32, "%OBCH.MARŽE/MJ "_kam, "Obchodní marže v % / MJ "_kam, StockItemUnitMarginPercent, 17));
  c.push_back(Computed(kcAmount, 33, " OBCHOD. MARŽE "_kam, "Obchodní marže za položku"_kam, StockItemMarginTotal, 18));
  digits(34, "ÚČTOV. "_kam, "Číslo přepisu pro prodej"_kam, ITEM(UCTSKUP, 6));
  using G = stock::TStockSalesPostingGroup;
  // Makes a column from one field of the item's sales posting group. The lambda copies f and
  // width, which end with this call.
  auto sales = [&](uint8_t field, std::string_view heading, std::string_view description, uint8_t width,
                   std::string_view (*f)(const G&)) {
    c.push_back(StockMadeTextColumn(kcDigits, field, heading, description, width,
                                    [f, width] { return SalesGroupField(f, width); }));
  };
  sales(fSalesAccount, "SUAUpr "_kam, "Prodej zásob - SUAU"_kam, 6, [](const G& g) { return g.SUAU.view(); });
  sales(36, "pSTŘE "_kam, "Prodej zásob - středisko"_kam, 5, [](const G& g) { return g.CISSTRED.view(); });
  sales(37, "pVÝK "_kam, "Prodej zásob - výkon"_kam, 4, [](const G& g) { return g.CISVYKON.view(); });
  sales(38, "pSTJ "_kam, "Prodej zásob - stroj"_kam, 4, [](const G& g) { return g.CISSTROJ.view(); });
  sales(39, "pZAK "_kam, "Prodej zásob - zakázka"_kam, 4, [](const G& g) { return g.CISZAKAZ.view(); });
  sales(fSalesPlot, "pPOZE "_kam, "Prodej zásob - pozemek"_kam, 5, [](const G& g) { return g.CISPOZEM.view(); });
  c.push_back(StockNumberColumn(kcAverage, 41, "% DPH "_kam, "Sazba DPH [%]"_kam, ITEM(SAZBADPH, 0), 19, "#####"));
  {
    // Width 3 holds the full byte range 0 to 255 that the reset sets as bounds. The flag is shown
    // and tested but does not serve as a group key.
    TColumnSpec flag = MakeColumn(kcByte, fFulfilment, "PPL "_kam, "Příznak plnění"_kam, ITEM(PRIZNAKPLN, 0));
    flag.numberWidth = 3;
    flag.picture = "999";
    flag.groupKey = false;
    c.push_back(flag);
  }
  {
    TColumnSpec tariff = MakeColumn(kcDigits, 43, "C.SAZEBNÍK   "_kam, "Celní sazebník "_kam, ITEM(CELNISAZEB, 12));
    // A blank text and a zero are both passed on as "0", so they end in the same twelve-digit form
    // and compare as equal.
    tariff.normaliser = [](std::string_view t) {
      return common::ZeroPadNumber(common::IsBlankOrZero(t) ? std::string_view("0") : t, 12);
    };
    c.push_back(tariff);
  }
  digits(44, "INVENT.ČÍSLO "_kam, "Inventární číslo "_kam, ITEM(INVENTCISL, 12));
  {
    TColumnSpec rack = MakeColumn(kcText, fRack, "UMÍSTĚNÍ "_kam, "Umístění - regál "_kam, ITEM(UMISTENI, 8));
    // Rack texts are aligned right to the field's eight characters, so numbers of different length
    // line up by their last digit when compared.
    rack.normaliser = [](std::string_view t) { return common::RightAlignNumber(t, 8); };
    c.push_back(rack);
  }
  c.push_back(
      StockNumberColumn(kcAverage, 46, "KUSY REZERVACE "_kam, "Rezervace materiálu"_kam, ITEM(REZERVACE, 0), 20));
  c.push_back(StockNumberColumn(kcAverage, 47, " SPOTŘEBNÍ DAŇ "_kam, "Sazba spotřební daně v Kč/mj"_kam,
                                ITEM(SAZBASPD, 0), 21));
  c.push_back(StockNumberColumn(kcAverage, 48, "OBJEDNÁNO STAV "_kam, "Objednáno"_kam, ITEM(OBJE_DODAV, 0), 22));
  c.push_back(StockNumberColumn(kcAverage, 49, "MINIMÁLNÍ STAV "_kam, "Minimální stav"_kam, ITEM(MINIMUM, 0), 23));
  c.push_back(MakeColumn(kcDate, 50, "DAT.POHY "_kam, "Datum posledního pohybu"_kam, ITEM(DATPOSLPOH, 0)));
  text(51, "     INDEX "_kam, "Index"_kam, ITEM(INDEX, 10));
  text(52, "POZNÁMKA                            "_kam, "Poznámka"_kam, ITEM(POZNAMKA, 35));
  {
    // Counts the items in a sum, so it refers to no record field and offers no condition.
    TColumnSpec count = MakeColumn(kcCount, 53, "POČET "_kam, "Počet položek v součtu"_kam);
    count.condition = false;
    c.push_back(count);
  }
  c.push_back(Computed(kcAmount, 54, "      OBJEDNAT "_kam, "Objenat u výrobce"_kam, StockItemQuantityToOrder, 29));
  // The ten sale prices lie in one array, so the field, offset and total number all follow from n.
  // For n = 3 they are field 57, the third element and total 32; for n = 10, field 64 and total
  // 39, just before the price with VAT at 40.
  for (uint8_t n = 1; n <= 10; ++n) {
    char heading[20], level[4];
    std::snprintf(heading, sizeof heading, " PROD.CENA %02u. ", unsigned(n));
    std::snprintf(level, sizeof level, "%2u", unsigned(n));
    const TFieldRef at{rkHeader, uint16_t(offsetof(TStockItem, CENA) + (n - 1) * sizeof(TReal48)), 0};
    c.push_back(StockNumberColumn(kcAmount, uint8_t(54 + n), heading,
                                  std::string(level) + std::string(". Prodejní cena"_kam), at, uint8_t(29 + n)));
  }
  c.push_back(Computed(kcAverage, 65, "PROD.CENA sDPH "_kam, "Prodejní cena s DPH"_kam, StockItemSalePriceWithVat, 40));
  // "A" and "N" are more than display: the condition test in StockItemColumn compares this text
  // with "A", so a change of the letters has to be made there too.
  c.push_back(StockMadeTextColumn(kcText, fBelowMinimum, "P "_kam, "Podlimitní stav (Stav < Min)"_kam, 1,
                                  [] { return std::string(IsBelowMinimumStock(I()) ? "A" : "N"); }));
  {
    TColumnSpec group = MakeColumn(kcByte, fStockGroup, "SKUPINA "_kam, "Skupina zásob"_kam, ITEM(SKUPINA, 0));
    // The stock group is a four-byte number although it uses the byte column kind. Its bounds are
    // therefore longFrom and longTo, and six digits match the upper bound of 999999.
    group.numberSize = 4;
    group.numberWidth = 6;
    group.picture = "999999";
    c.push_back(group);
  }
  c.push_back(Computed(kcAmount, 68, "MNOŽSTVÍ*OBALY "_kam, "Aktuální stav - možst.*balení"_kam,
                       StockItemQuantityTimesPackage, 8));
  {
    // Prints thirty underscores for every item. As the text never differs, the column is kept out
    // of grouping and conditions.
    TColumnSpec notes = StockMadeTextColumn(kcName, 69, "DALšÍ úDAJE                    "_kam, "Další údaje"_kam, 30,
                                            [] { return std::string(30, '_'); });
    notes.groupKey = false;
    notes.condition = false;
    c.push_back(notes);
  }
  c.push_back(StockNumberColumn(kcAverage, 70, "MAXIMÁLNÍ STAV "_kam, "Maximální stav"_kam, ITEM(MAXIMUM, 0), 24));
  c.push_back(StockMadeTextColumn(kcText, fAboveMaximum, "N "_kam, "Nadlimitní stav (Stav > Max)"_kam, 1,
                                  [] { return std::string(IsAboveMaximumStock(I()) ? "A" : "N"); }));
  c.push_back(StockNumberColumn(kcAmount, 72, "HMOTNOST[MJ] "_kam, "Hmotnost [MJ]"_kam, ITEM(HMOTNOSTMJ, 0), 25,
                                kWeightPicture));
  c.push_back(Computed(kcAmount, 73, "HMOTNOST*MNOŽST "_kam, "Hmotnost * množství"_kam, StockItemTotalWeight, 27,
                       kWeightTotalPicture));
  c.push_back(
      StockNumberColumn(kcAmount, 74, "   OBJEM[MJ] "_kam, "Objem [MJ]"_kam, ITEM(OBJEMMJ, 0), 26, kWeightPicture));
  c.push_back(Computed(kcAmount, 75, " OBJEM*MNOŽSTVÍ "_kam, "Objem * množství"_kam, StockItemTotalVolume, 28,
                       kWeightTotalPicture));
  c.push_back(
      StockMadeTextColumn(kcText, fClass, "T "_kam, "Třída položky"_kam, 1, [] { return std::string(1, I().TRIDA); }));
  {
    // The IČ, the EAN and the country are compared as the item holds them.
    TColumnSpec ico = MakeColumn(kcDigits, 77, "IČ       "_kam, "IČ"_kam, ITEM(ICO, 8));
    ico.normalise = false;
    c.push_back(ico);
  }
  {
    TColumnSpec kind = MakeColumn(kcText, fKind, "DRUH POLOŽKY    "_kam, "Druh položky"_kam, ITEM(CISDRUHX, 15));
    // The kind is left as stored because its test in StockItemColumn compares it by prefix range.
    kind.normalise = false;
    c.push_back(kind);
  }
  // The counterpart of the item number prefixes for the item kind: n = 1 to 6 gives the fields 79
  // to 84.
  for (size_t n = 1; n <= 6; ++n)
    c.push_back(StockMadeTextColumn(kcText, uint8_t(fKind + n), ItemKindPrefixHeading(n), ItemKindPrefixDescription(n),
                                    uint8_t(n), [n] { return FitText(I().CISDRUHX.view(), n); }));
  {
    TColumnSpec country = MakeColumn(kcDigits, fCountry, "KZ "_kam, "Kód země původu"_kam, ITEM(KOD_ZEME_P, 2));
    country.normalise = false;
    c.push_back(country);
    TColumnSpec ean = MakeColumn(kcText, fEan, "EAN13         "_kam, "EAN13"_kam, ITEM(EAN13, 13));
    ean.normalise = false;
    c.push_back(ean);
  }
  c.push_back(
      Computed(kcAmount, 87, "  CELKEM S DPH "_kam, "Prodejní hodnota s DPH"_kam, StockItemSaleValueWithVat, 9));
  {
    TColumnSpec price = MakeColumn(kcByte, fPriceGroup, "CS "_kam, "Cenová skupina zásob"_kam, ITEM(CENSKUPZAS, 0));
    price.numberWidth = 2;
    price.picture = "99";
    c.push_back(price);
  }
  return c;
}

#undef ITEM

// The item's figures in the order of the group record's totals.
void StockItemTotals(std::vector<double>& s) {
  // The place in this list, counted from 1, is the total number used by the columns: KUSUNABALI is
  // 1 and StockItemQuantityToOrder is 29. An entry inserted in the middle would shift the totals
  // of all columns after it.
  const TStockItem& i = I();
  s = {i.KUSUNABALI,
       i.POCMNOZS,
       StockItemOpeningPackages(i),
       i.POCCENA,
       i.POCHODNOTA,
       i.AKTUMNOZS,
       StockItemCurrentPackages(i),
       StockItemQuantityTimesPackage(i),
       StockItemSaleValueWithVat(i),
       i.AKTUCENA,
       i.AKTUHODNOT,
       i.JEDNCENA,
       i.ODBYTOVAPR,
       i.KCPRIRAZKY,
       i.UPRJEDCENA,
       StockItemUnitMargin(i),
       StockItemUnitMarginPercent(i),
       StockItemMarginTotal(i),
       i.SAZBADPH,
       i.REZERVACE,
       i.SAZBASPD,
       i.OBJE_DODAV,
       i.MINIMUM,
       i.MAXIMUM,
       i.HMOTNOSTMJ,
       i.OBJEMMJ,
       StockItemTotalWeight(i),
       StockItemTotalVolume(i),
       StockItemQuantityToOrder(i)};
  // The prices take the totals 30 to 39 and the price with VAT then lands on 40. This holds as
  // long as CENA has the ten entries the column loop counts on.
  for (const TReal48& price : i.CENA) s.push_back(price);
  s.push_back(StockItemSalePriceWithVat(i));
}

uint8_t* ItemBytes() { return reinterpret_cast<uint8_t*>(&gBuffers.item); }

// The fill of a sum line outside the column's own group when it is shorter
// than the column: the fill characters, then blanks.
size_t ShortFill(uint8_t field) {
  // Both values are the heading length less its closing blank: 7 of the 8 characters of "SKUPINA "
  // and 1 of the 2 of "T ". A result of 0 means the column has no short fill of its own.
  switch (field) {
    case fStockGroup: return 7;
    case fClass: return 1;
    default: return 0;
  }
}

// Answers the requests in which the eight special columns differ. A case either returns its own
// answer or breaks out of the switch, and the shared AnswerColumn then does the work, so a new
// special case needs no copy of the common behaviour.
std::string StockItemColumn(uint8_t field, uint8_t request) {
  TCatalogue& cat = *CurrentCatalogue();
  TColumnBounds& b = cat.bounds[field];
  const TColumnSpec& column = cat.columns[field];
  const uint8_t level = print::ReportGen().CurrentSumLevel;
  const uint8_t slot = cat.fieldSlotMap[field];
  // The two limit columns are tested by a yes or no choice instead of a range.
  const bool flag = field == fBelowMinimum || field == fAboveMaximum;
  switch (request) {
    case print::crAddCondition:
      if (field == fItemNumber) {
        print::AddStockItemRangeCondition(b.textFrom, b.textTo);
        return {};
      }
      if (flag) {
        print::AddChoiceCondition(column.description, b.choice);
        return {};
      }
      if (field == fClass) {
        // The class bounds are kept as bytes but offered as characters. The references point to
        // the same two bytes that the condition test reads.
        print::AddCharRangeCondition(column.description, reinterpret_cast<char&>(b.byteFrom),
                                     reinterpret_cast<char&>(b.byteTo));
        return {};
      }
      break;
    case print::crTestCondition:
      // The choice says which side is wanted: with true an item showing "A" passes, with false one
      // showing "N" passes.
      if (flag) return (column.text() == "A") == b.choice ? "A" : "N";
      if (field == fClass) {
        // Compared as unsigned bytes, so class characters above 127 sort after the ASCII letters
        // and the upper bound of 254 works even where char is signed.
        const uint8_t v = uint8_t(I().TRIDA);
        return b.byteFrom <= v && v <= b.byteTo ? "A" : "N";
      }
      if (field == fKind) return PrefixRangeTest(b.textFrom, I().CISDRUHX.view(), b.textTo, 15) ? "A" : "N";
      break;
    case print::crGroupStep:
      // The stock group forms its groups by the number as shown.
      if (field == fStockGroup) {
        AccumulateGroup(slot, RightNumber(I().SKUPINA, 6));
        return {};
      }
      break;
    case print::crAccumulate:
      // Each call moves the current text to previous, so there must be one call per record. A
      // second call for the same record would push out the text that a group break needs.
      if (field == fGroupName || field == fAccountName)
        gBuffers.remembered[field].Record(AnswerColumn(field, print::crText));
      break;
    case print::crSumText: {
      // True on the sum line of this column's own group. Level 0 is excluded, otherwise a column
      // with slot 0 would match it.
      const bool own = level != 0 && level == slot;
      if ((field == fGroupName || field == fAccountName) && level != 0 &&
          print::ReportGen().CurrentDefinition.TotalsOnly != 0) {
        // With once false, ForSumLine returns the remembered text every time and does not use the
        // width, so 0 will do. The resize then fits the text to the heading length.
        std::string t = gBuffers.remembered[field].ForSumLine(false, 0);
        t.resize(column.heading.size(), ' ');
        return t;
      }
      if (!own && ShortFill(field) > 0) {
        // Fill characters first, then blanks up to the heading length: the stock group gets seven
        // fills and one blank.
        std::string t(ShortFill(field), print::GetColumnFillChar());
        t.resize(column.heading.size(), ' ');
        return t;
      }
      // On its own sum line the group shows its key followed by the mark character, cut to the
      // heading length so that the next column stays in place.
      if (own && field == fStockGroup)
        return (print::FormatColumnSum(GroupKeyOf(slot)) + print::GetColumnMarkChar()).substr(0, column.heading.size());
      break;
    }
    default: break;
  }
  return AnswerColumn(field, request);
}

}  // namespace

// ---- Values --------------------------------------------------------------

double StockItemOpeningPackages(const TStockItem& i) {
  // An item with no package size gives 0 instead of a division by zero. With 30 pieces in stock
  // and 12 to a package the result is 2.5.
  return common::IsZeroAmount(i.KUSUNABALI) ? 0.0 : HundredthsOf(double(i.POCMNOZS) / double(i.KUSUNABALI));
}
double StockItemCurrentPackages(const TStockItem& i) {
  return common::IsZeroAmount(i.KUSUNABALI) ? 0.0 : HundredthsOf(double(i.AKTUMNOZS) / double(i.KUSUNABALI));
}
double StockItemQuantityTimesPackage(const TStockItem& i) {
  // Multiplies where StockItemCurrentPackages divides: 30 with a package size of 12 gives 360. A
  // zero package size gives 0 here too.
  return common::IsZeroAmount(i.KUSUNABALI) ? 0.0 : HundredthsOf(double(i.AKTUMNOZS) * double(i.KUSUNABALI));
}
double StockItemSaleValueWithVat(const TStockItem& i) {
  // Uses the price with VAT stored in the item, not the one StockItemSalePriceWithVat computes, so
  // the two columns need not agree to the last digit.
  return HundredthsOf(double(i.CENA_S_DPH) * double(i.AKTUMNOZS));
}
double StockItemSalePriceWithVat(const TStockItem& i) {
  // With a zero rate the price is returned as stored, without passing through HundredthsOf.
  // Otherwise 100 at a rate of 21 becomes 100 * 1.21 = 121.
  if (common::IsZeroAmount(i.SAZBADPH)) return double(i.UPRJEDCENA);
  return HundredthsOf(double(i.UPRJEDCENA) * (double(i.SAZBADPH) / 100 + 1));
}
double StockItemQuantityToOrder(const TStockItem& i) {
  // MINIMUM 100, AKTUMNOZS 30, OBJE_ODBER 20 and OBJE_DODAV 40 give 100 - 30 + 20 - 40 = 50. With
  // AKTUMNOZS 180 the sum is -100, and the result is held at 0.
  const double q = double(i.MINIMUM) - double(i.AKTUMNOZS) + double(i.OBJE_ODBER) - double(i.OBJE_DODAV);
  return q < 0 ? 0.0 : q;
}
// Weight and volume are not passed through HundredthsOf; their pictures show four decimals.
double StockItemTotalWeight(const TStockItem& i) { return double(i.HMOTNOSTMJ) * double(i.AKTUMNOZS); }
double StockItemTotalVolume(const TStockItem& i) { return double(i.OBJEMMJ) * double(i.AKTUMNOZS); }
// Adjusted sale price less average price, for one unit. It goes negative when an item sells below
// its average price.
double StockItemUnitMargin(const TStockItem& i) { return double(i.UPRJEDCENA) - double(i.AKTUCENA); }
double StockItemUnitMarginPercent(const TStockItem& i) { return StockMarginPercent(i.AKTUCENA, i.UPRJEDCENA); }
// Works from the stock value instead of the unit margin: a price of 12, a quantity of 10 and a
// value of 100 give 120 - 100 = 20. It can differ from unit margin times quantity when the stored
// average price is rounded.
double StockItemMarginTotal(const TStockItem& i) {
  return double(i.UPRJEDCENA) * double(i.AKTUMNOZS) - double(i.AKTUHODNOT);
}
// A minimum of 0 or less counts as no limit. A quantity equal to the minimum is not below it, so 5
// against 5 gives false.
bool IsBelowMinimumStock(const TStockItem& i) {
  return double(i.MINIMUM) > 0 && double(i.AKTUMNOZS) < double(i.MINIMUM);
}
// Mirrors the minimum test: no positive maximum means no limit, and a quantity equal to the
// maximum is still within it.
bool IsAboveMaximumStock(const TStockItem& i) {
  return double(i.MAXIMUM) > 0 && double(i.AKTUMNOZS) > double(i.MAXIMUM);
}

// ---- The catalogue -----------------------------------------------------------

stock::TStockItem& StockItemCatalogueRecord() { return gBuffers.item; }

// The buffers are replaced first, which also drops remembered texts of an earlier run. The upper
// bound for amounts is set last, since it belongs to the catalogue BeginCatalogue has just made
// current.
void BeginStockItemCatalogue() {
  gBuffers = TBuffers{};
  BeginCatalogue(StockItemColumns(), kStockItemTotals, StockItemTotals, ItemBytes(), nullptr);
  CurrentCatalogue()->amountUpperBound = kWholeAmountUpperBound;
}

void EndStockItemCatalogue() { EndCatalogue(); }

// Registers the whole list in field order, which lets a field number serve as the index into
// Columns, and then puts StockItemColumn in place of eight entries. The replacement has to come
// second so that it stays in force.
void RegisterStockItemColumns() {
  RegisterColumnsInFieldOrder(kStockItemColumnCount);
  auto& slots = print::ReportGen().Columns;
  for (uint8_t field :
       {fGroupName, fAccountName, fItemNumber, fBelowMinimum, fStockGroup, fAboveMaximum, fClass, fKind})
    slots[field] = [field](uint8_t request) { return StockItemColumn(field, request); };
}

void ResetStockItemConditions() {
  TCatalogue& cat = *CurrentCatalogue();
  // The country and the EAN keep what the user typed (empty at the start).
  const TColumnBounds country = cat.bounds[fCountry], ean = cat.bounds[fEan];
  // Sets general bounds for the whole catalogue, so the saved pair is put back and the special
  // bounds are set after it. Placed earlier, they would be overwritten.
  ResetBounds();
  cat.bounds[fCountry] = country;
  cat.bounds[fEan] = ean;
  // Sets both bounds of a text column. When the column reads a record field, the upper bound is
  // also written into the item, so that the buffer agrees with the bound.
  auto setText = [&](uint8_t field, std::string from, std::string to) {
    cat.bounds[field].textFrom = std::move(from);
    cat.bounds[field].textTo = std::move(to);
    if (!cat.columns[field].text) SetFieldText(ItemBytes(), cat.columns[field].at, cat.bounds[field].textTo);
  };
  // The upper bound follows the configured item number length: a length of 8 gives eight letters
  // Z.
  setText(fItemNumber, "1", std::string(size_t(stock::StockItemNumberLength()), 'Z'));
  setText(fKind, "0", std::string(15, kHighestCharacter));
  setText(fRack, "0", std::string(8, '9'));
  // The lower bounds of the six sales posting columns are emptied. Their "0" for a missing group
  // is preceded by blanks, which sort below the digits.
  for (uint8_t field = fSalesAccount; field <= fSalesPlot; ++field) cat.bounds[field].textFrom.clear();
  cat.bounds[fCentre].textFrom.clear();
  cat.bounds[fFulfilment].byteFrom = 0;
  cat.bounds[fFulfilment].byteTo = 255;
  // The stock group's bounds are the long pair because its column reads a four-byte number;
  // setting the byte pair would not reach its test.
  cat.bounds[fStockGroup].longFrom = 0;
  cat.bounds[fStockGroup].longTo = 999999;
  cat.bounds[fPriceGroup].byteFrom = 0;
  cat.bounds[fPriceGroup].byteTo = 99;
  cat.bounds[fClass].byteFrom = uint8_t(' ');
  cat.bounds[fClass].byteTo = uint8_t(kHighestCharacter);
  // Starts both limit conditions on the "A" side, so choosing one of them selects the items
  // outside their limit.
  cat.bounds[fBelowMinimum].choice = true;
  cat.bounds[fAboveMaximum].choice = true;
  // These fields get the same upper bounds as the conditions above, by direct assignment because
  // setText handles text fields. A changed bound has to be changed here as well.
  gBuffers.item.TRIDA = kHighestCharacter;
  gBuffers.item.SKUPINA = 999999;
  gBuffers.item.CENSKUPZAS = 99;
  gBuffers.item.PRIZNAKPLN = 255;
  for (TRememberedText& r : gBuffers.remembered) r.Clear();
}

void NormalizeStockItemConditions() { NormaliseBounds(); }

// Connects the generator with this catalogue: items are read into the buffer the columns use,
// there is no line file, and the group record size follows from the number of totals. The reset
// and normalise functions passed here work on the current catalogue, so it must have begun before
// the generator calls them.
void FillStockItemJob(recfile::TRecordFile* items) {
  print::TReportJob& job = print::ReportJob();
  job.AccessActionNumber = kStockItemCommand;
  job.OutputFileName = shell::GetListFolder() + "MAT" + shell::GetPeriodListExt();
  job.MainFile = items;
  job.MainRecord = ItemBytes();
  job.LineFile = nullptr;
  job.AccumulatorSize = uint16_t(GroupRecordSize(kStockItemTotals));
  job.SetExtremeLimitsProc = ResetStockItemConditions;
  job.PrepareRecordProc = NormalizeStockItemConditions;
}

void RunStockItemReport(recfile::TRecordFile* items) {
  // Returns before anything has begun, so there is nothing to end or free on this path.
  if (items == nullptr) return;
  BeginStockItemCatalogue();
  print::ResetReportGenerator();
  // Clears handlers left in the column table, so that a number this catalogue does not use has
  // none. It must run before the registration, which it would otherwise undo.
  for (auto& slot : print::ReportGen().Columns) slot = nullptr;
  RegisterStockItemColumns();
  FillStockItemJob(items);
  print::RunReportGenerator(kStockItemReportCode, " Sklad "_kam);
  print::FreeReportGenerator();
  // Comes after the run and the freeing of the generator, because the column handlers dereference
  // the current catalogue.
  EndStockItemCatalogue();
}

}  // namespace orb::catalogues
