/*
 * Builds the stock-movement report: every column is described by a spec, and its value comes from
 * the current document header, the current line or the stock item that the line names.
 * RunStockMovementReport opens the catalogue, registers the columns, fills the report job and
 * starts the generator, which then asks each column for its texts, conditions and sums by request
 * code. The generator reads headers and lines straight into the shared gBuffers, and the value
 * functions compute from whatever record lies there at that moment. Item columns go through
 * LoadStockMovementLineContext, which keeps the last item looked up. BeginStockMovementCatalogue
 * has to come before registration, resetting of conditions or filling of the job.
 */
#include "catalogues/core/stock_movement_reports.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "catalogues/core/column_kinds.h"
#include "catalogues/core/remembered_texts.h"
#include "catalogues/core/stock_report_values.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/core/material_groups.h"
#include "codelists/core/units.h"
#include "codelists/core/warehouses.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "partners/core/suppliers.h"
#include "print/core/report_cond.h"
#include "print/core/report_gen.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/stock/item_numbers.h"
#include "stock/core/item_number_texts.h"

namespace orb::catalogues {

namespace {

using stock::TStockItem;
using stock::TStockMovementHeader;
using stock::TStockMovementLine;

// The records that the report job points into, together with the lookup state derived from them.
// The items file belongs to the caller and may be null, in which case the item columns answer as
// for a missing item.
struct TBuffers {
  TStockMovementHeader header{};
  TStockMovementLine line{};
  recfile::TRecordFile* items = nullptr;
  // The item of the line last looked up, by its warehouse and number.
  TStockItem item{};
  // Warehouse and item number of the last lookup, joined by a separator byte. A real key therefore
  // is never empty, and clearing this string forces the next lookup to run.
  std::string itemKey;
  // Result of the last lookup. A miss is kept as well, so a line without an item does not search
  // the file again for each of its columns.
  bool itemFound = false;
  // The texts of the name columns for the sum lines of a sums-only report.
  TRememberedText remembered[kStockMovementColumnCount + 1];
};
// There is one set for the whole program, so only one movement catalogue can be open at a time.
// The object is reassigned in place and never moves, which keeps the addresses given to the job
// valid.
TBuffers gBuffers;

const TStockMovementHeader& H() { return gBuffers.header; }
const TStockMovementLine& L() { return gBuffers.line; }

// Each picture is one character narrower than the headings it stands under, which end in a blank:
// this one takes 14 characters below a heading of 15. Changing a picture means changing those
// headings too.
constexpr std::string_view kAmountPicture = "###########.##";
constexpr std::string_view kWeightPicture = "#######.####";
constexpr std::string_view kWeightTotalPicture = "##########.####";

// Field numbers (= slots) of the columns with answers of their own.
enum : uint8_t {
  fPeriod = 1,
  fDocument = 3,
  fInvoice = 4,
  fSupplier = 5,
  fDelivery = 20,
  fUpdateType = 21,
  fWarehouseName = 25,
  fCentre = 26,
  fGroupCode = 27,
  fGroupName = 28,
  fGroupAccount = 29,
  fAccountName = 30,
  fItemNumber = 31,
  fItemName = 38,
  fNote = 41,
  fRack = 44,
  fQuantity = 45,
  fPrice = 46,
  fTransferItem = 58,
  fEvidence = 64,
  fTransferDocument = 65,
  // The next six numbers, 67 to 72, are the prefixes of one to six characters. Their length is
  // computed as the distance from this number, so they have to stay directly behind it.
  fKind = 66,
  fUnitName = 82,
  // ResetStockMovementConditions loops from this number to fMarginPercent to allow negative
  // bounds, so 83 to 85 have to remain margin columns.
  fMarginPerUnit = 83,
  fMarginPercent = 85,
};

// The item field in its width, or the missing item's question marks.
std::string ItemText(std::string_view (*field)(const TStockItem&), size_t width) {
  // Question marks fill the whole width, so a missing item can be told from an item whose field is
  // blank.
  if (!LoadStockMovementLineContext()) return std::string(width, '?');
  return FitText(field(gBuffers.item), width);
}

std::string MaterialGroupName() {
  if (!LoadStockMovementLineContext()) return std::string(25, '?');
  return FitText(codelists::GetMaterialGroupName(gBuffers.item.MATSKUP.view()), 25);
}

std::string GroupAccount() {
  if (!LoadStockMovementLineContext()) return std::string(6, '?');
  // The name is not used here. The call is made for its lookup, which brings the group into
  // MaterialGroupList().Record; without it the next line would read the account of whichever group
  // was looked up before.
  codelists::GetMaterialGroupName(gBuffers.item.MATSKUP.view());
  return FitText(codelists::MaterialGroupList().Record.SuAu.view(), 6);
}

std::string GroupAccountName() {
  if (!LoadStockMovementLineContext()) return std::string(25, '?');
  // GroupAccount answers a text padded to six characters, so the padding is trimmed before the
  // chart of accounts is searched. The check above keeps its question marks from being looked up
  // as an account.
  const std::string account = GroupAccount();
  return FitText(codelists::GetAccountName(common::TrimText(account)), 25);
}

// The warehouse of the line's item: its name cut to the column's 20.
std::string WarehouseName() {
  if (!LoadStockMovementLineContext()) return std::string(20, '?');
  return FitText(codelists::GetWarehouseName(gBuffers.item.SKLAD.view()), 20);
}

std::string WarehouseCentre() {
  if (!LoadStockMovementLineContext()) return "?????";
  return StockWarehouseCentreText(gBuffers.item.SKLAD.view());
}

std::string UnitName() {
  if (!LoadStockMovementLineContext()) return std::string(10, '?');
  return FitText(codelists::GetUnitName(gBuffers.item.CISMERJED.view()), 10);
}

// Takes the first n characters of the item's kind; with 15 it serves the full kind column, and
// with 1 to 6 the prefix columns. For a kind "ABCD", n = 3 gives "ABC".
std::string ItemKindPrefix(size_t n) {
  if (!LoadStockMovementLineContext()) return std::string(n, '?');
  return FitText(gBuffers.item.CISDRUHX.view(), n);
}

// The supplier's field in its width when the supplier has a name.
std::string SupplierField(std::string_view (*field)(const partners::TSupplierRecord&), size_t width) {
  // This test also does the lookup: the name function asks for the supplier of the current header,
  // and only then is SupplierFile().Record read below. The order must stay, or the fields could
  // come from another document's supplier.
  if (common::TrimText(StockMovementSupplierNameValue()).empty()) return std::string(width, ' ');
  return FitText(field(partners::SupplierFile().Record), width);
}

double ItemReal(TReal48 TStockItem::*field) {
  // A missing item counts as 0, so it adds nothing to weight, volume or package sums. Callers that
  // divide by the result have to test for zero.
  return LoadStockMovementLineContext() ? double(gBuffers.item.*field) : 0.0;
}

// These turn a record field into its byte offset and text width, so a column can be read from the
// raw buffer. Dates, amounts and the byte field pass width 0, since their kind and not a width
// says how they are read.
#define HDR(f, w) \
  TFieldRef { rkHeader, uint16_t(offsetof(TStockMovementHeader, f)), w }
#define LIN(f, w) \
  TFieldRef { rkLine, uint16_t(offsetof(TStockMovementLine, f)), w }

TColumnSpec Col(TColumnKind kind, uint8_t field, std::string_view heading, std::string_view description,
                TFieldRef at = {}) {
  return MakeColumn(kind, field, heading, description, at);
}

// A column with no place in either record: its place stays empty and the function is called for
// the value. The sum number must match the position of the same figure in StockMovementRecordSums.
TColumnSpec Computed(TColumnKind kind, uint8_t field, std::string_view heading, std::string_view description,
                     double (*value)(), uint8_t sum, std::string_view picture = kAmountPicture) {
  TColumnSpec c = StockNumberColumn(kind, field, heading, description, {}, sum, picture);
  c.computed = value;
  return c;
}

// A text made from another record (the item, a code list, the supplier):
// its bounds are a pair of its own in the width.
std::string QuantityPicture() { return common::QuantityPictureWidth(14); }

// A quantity shows in the quantity picture of the stock settings; its
// condition fields keep the amounts' two decimals.
TColumnSpec QuantityColumn(uint8_t field, std::string_view heading, std::string_view description, TFieldRef at,
                           uint8_t sum) {
  TColumnSpec c = StockNumberColumn(kcAmount, field, heading, description, at, sum, QuantityPicture());
  // The shown picture follows the settings while the condition picture is fixed, so the bounds of
  // a quantity keep their form whatever number of decimals the settings choose.
  c.conditionPicture = std::string(kAmountPicture);
  return c;
}

std::string NormalItemNumber(std::string_view t) { return stock::NormalizeStockItemNumber(t); }

std::vector<TColumnSpec> StockMovementColumns() {
  // Columns are added in ascending field number, 1 to 85, and the rest of the code finds a
  // column's spec and bounds by that number. A new column has to keep the sequence unbroken.
  std::vector<TColumnSpec> c;
  auto digits = [&](uint8_t field, std::string_view heading, std::string_view description, TFieldRef at) {
    c.push_back(Col(kcDigits, field, heading, description, at));
  };
  auto text = [&](uint8_t field, std::string_view heading, std::string_view description, TFieldRef at) {
    c.push_back(Col(kcText, field, heading, description, at));
  };
  // Header numbers: edited as texts, compared right-aligned.
  auto number = [&](uint8_t field, std::string_view heading, std::string_view description, TFieldRef at) {
    TColumnSpec n = Col(kcText, field, heading, description, at);
    const int width = at.width;
    // Bounds and record values must be aligned alike, because texts compare from the left:
    // unaligned, "9" would sort after "10". The width is captured by value, as the normaliser
    // outlives this function.
    n.normaliser = [width](std::string_view t) { return common::RightAlignNumber(t, width); };
    c.push_back(n);
  };
  // The accessor and the width are captured by value because the closure is stored in the column
  // and called long after this function has returned.
  auto supplier = [&](uint8_t field, std::string_view heading, std::string_view description, uint8_t width,
                      std::string_view (*f)(const partners::TSupplierRecord&)) {
    c.push_back(StockMadeTextColumn(kcText, field, heading, description, width,
                                    [f, width] { return SupplierField(f, width); }));
  };
  using S = partners::TSupplierRecord;
  c.push_back(Col(kcPeriod, fPeriod, "OBDOBÍ "_kam, "Období pohybu [MM-RR]"_kam, HDR(OBDOBI, 5)));
  c.push_back(Col(kcDate, 2, "DATUM-UZ "_kam, "Datum uzávěrky"_kam, HDR(DATUZA, 0)));
  number(fDocument, "DOKLAD "_kam, "Číslo účetního dokladu"_kam, HDR(DOKLAD, 6));
  number(fInvoice, "   FAKTURA "_kam, "Číslo faktury"_kam, HDR(FAKTURA, 10));
  digits(fSupplier, "DODAVA "_kam, "Číslo dodavatele"_kam, HDR(PARTNER, 6));
  c.push_back(StockMadeTextColumn(kcText, 6, "NÁZEV DODAVATELE 1        "_kam, "Název dodavatele 1"_kam, 25,
                                  StockMovementSupplierNameValue));
  supplier(7, "NÁZEV DODAVATELE 2        "_kam, "Název dodavatele 2"_kam, 25,
           [](const S& s) { return s.NazDoda2.view(); });
  supplier(8, "ULICE                     "_kam, "Ulice dodavatele "_kam, 25,
           [](const S& s) { return s.Adresa1.view(); });
  supplier(9, "OBEC                      "_kam, "Obec dodavatele "_kam, 25,
           [](const S& s) { return s.Adresa2.view(); });
  supplier(10, "PSČ   "_kam, "PSČ"_kam, 5, [](const S& s) { return s.Psc.view(); });
  supplier(11, " IČ      "_kam, " IČ"_kam, 8, [](const S& s) { return s.IcoDoda.view(); });
  supplier(12, " DAŇ.IDENT.ČÍSLO "_kam, "Daňové identifikační číslo "_kam, 16,
           [](const S& s) { return s.DicDoda.view(); });
  supplier(13, "OBLAST "_kam, "Kód území dodavatele - OBLAST"_kam, 5, [](const S& s) { return s.Oblast.view(); });
  supplier(14, "STATUTÁRNÍ ZÁSTUPCE FIRMY "_kam, "Jméno statuárního zástupce"_kam, 25,
           [](const S& s) { return s.SZastupce.view(); });
  supplier(15, "TEL.STATUT.ZÁST "_kam, "Telef. statuárního zástupce"_kam, 15,
           [](const S& s) { return s.STelefon.view(); });
  supplier(16, "ČÍSLO TELEFAXUs "_kam, "Telefax"_kam, 15, [](const S& s) { return s.SFax.view(); });
  supplier(17, "OBCHODNÍ ZÁSTUPCE FIRMY   "_kam, "Jméno obchodního zástupce"_kam, 25,
           [](const S& s) { return s.OZastupce.view(); });
  supplier(18, "TEL.OBCHOD.ZÁST "_kam, "Telef. obchodního zástupce"_kam, 15,
           [](const S& s) { return s.OTelefon.view(); });
  supplier(19, "ČÍSLO TELEFAXUo "_kam, "Telefax"_kam, 15, [](const S& s) { return s.OFax.view(); });
  text(fDelivery, "DODÁVKA ČÍSLO   "_kam, "Číslo dodávky, dodlistu"_kam, HDR(DODAVKA, 15));
  {
    // The update type has no condition field and forms no groups.
    TColumnSpec type = Col(kcByte, fUpdateType, "TYP "_kam, "Typ aktualizace karty skladu"_kam, LIN(TYPPOHYBU, 0));
    // Three places hold the whole range of a byte, 0 to 255.
    type.numberWidth = 3;
    type.condition = false;
    type.groupKey = false;
    c.push_back(type);
  }
  digits(22, "DP "_kam, "Druh pohybu"_kam, LIN(CISDRPOH, 2));
  c.push_back(Col(kcDate, 23, "DATUM-PH "_kam, "Datum pohybu"_kam, LIN(DATPOHYB, 0)));
  digits(24, "SKLAD "_kam, "Číslo skladu"_kam, LIN(SKLAD, 5));
  c.push_back(
      StockMadeTextColumn(kcText, fWarehouseName, "NÁZEV SKLADU        "_kam, "Název skladu"_kam, 20, WarehouseName));
  c.push_back(StockMadeTextColumn(kcDigits, fCentre, codelists::GetCostCentreShortHeading(),
                                  codelists::GetCostCentreCaption(), 5, WarehouseCentre));
  c.push_back(StockMadeTextColumn(kcDigits, fGroupCode, "MS "_kam, "Kód materiálové skupiny"_kam, 2,
                                  [] { return ItemText([](const TStockItem& i) { return i.MATSKUP.view(); }, 2); }));
  c.push_back(StockMadeTextColumn(kcText, fGroupName, "MATERIÁLOVÁ SKUPINA       "_kam, "Název materiálové skupiny"_kam,
                                  25, MaterialGroupName));
  c.push_back(
      StockMadeTextColumn(kcText, fGroupAccount, "SUAUms "_kam, "Účet materiálové skupiny"_kam, 6, GroupAccount));
  c.push_back(StockMadeTextColumn(kcText, fAccountName, "NÁZEV SUAU                "_kam,
                                  "Název účtu materiálové skupiny"_kam, 25, GroupAccountName));
  {
    TColumnSpec item =
        Col(kcText, fItemNumber, stock::StockItemNumberHeader() + " ", "Číslo skladové položky"_kam, LIN(SKLPOL, 15));
    // Bounds pass through the same normalisation that the item lookup uses, while shownAs changes
    // only the printed form. Comparison therefore does not depend on how the number is displayed.
    item.normaliser = NormalItemNumber;
    item.shownAs = [](std::string_view t) { return stock::StockItemNumberText(t); };
    c.push_back(item);
  }
  // Fields 32 to 37 are the first one to six characters of the item number: n = 3 gives field 34
  // with the heading "xxx ". They come from the line itself, so they work even when the item is
  // missing.
  for (size_t n = 1; n <= 6; ++n)
    c.push_back(StockMadeTextColumn(kcText, uint8_t(31 + n), std::string(n, 'x') + " ", ItemNumberPrefixDescription(n),
                                    uint8_t(n), [n] { return FitText(L().SKLPOL.view(), n); }));
  auto itemText = [&](uint8_t field, std::string_view heading, std::string_view description, uint8_t width,
                      std::string_view (*f)(const TStockItem&), TColumnKind kind = kcText) {
    c.push_back(
        StockMadeTextColumn(kind, field, heading, description, width, [f, width] { return ItemText(f, width); }));
  };
  itemText(fItemName, "NÁZEV SKLADOVÉ POLOŽKY              "_kam, "Název skladové položky 35 zn."_kam, 35,
           [](const TStockItem& i) { return i.NAZEVPOL.view(); });
  itemText(39, "NÁZEV POLOŽKY        "_kam, "Zkrácený název položky 20 zn."_kam, 20,
           [](const TStockItem& i) { return i.NAZEVPOL.view(); });
  itemText(40, "     INDEX "_kam, "Index "_kam, 10, [](const TStockItem& i) { return i.INDEX.view(); });
  itemText(fNote, "POZNÁMKA                            "_kam, "Poznámka"_kam, 35,
           [](const TStockItem& i) { return i.POZNAMKA.view(); });
  itemText(42, "POZNÁMKA             "_kam, "Zkrácená poznámka k materiálu"_kam, 20,
           [](const TStockItem& i) { return i.POZNAMKA.view(); });
  itemText(
      43, "INVENT.ČÍSLO "_kam, "Inventární číslo "_kam, 12, [](const TStockItem& i) { return i.INVENTCISL.view(); },
      kcDigits);
  itemText(fRack, " UMÍSTĚNÍ "_kam, "Umístění - regál "_kam, 8, [](const TStockItem& i) { return i.UMISTENI.view(); });
  c.push_back(QuantityColumn(fQuantity, "      MNOŽSTVÍ "_kam, "Množství celkem"_kam, LIN(MNOZS, 0), 1));
  {
    // A sum line's unit price is the group's total value over its quantity.
    TColumnSpec price =
        StockNumberColumn(kcAverage, fPrice, "       CENA/MJ "_kam, "Cena za jednotku"_kam, LIN(CENA, 0), 2);
    // Averaging the lines' prices would ignore their quantities. With 10 pieces costing 250 in
    // total and 30 pieces costing 630, the sum line shows 880 / 40 = 22. A group whose quantities
    // add up to zero answers 0 instead of dividing.
    price.sumValue = [](uint8_t slot) {
      const double quantity = GroupSum(slot, 21).ToDouble();
      return common::IsZeroReal(quantity) ? 0.0 : GroupSum(slot, 22).ToDouble() / quantity;
    };
    c.push_back(price);
  }
  c.push_back(
      StockNumberColumn(kcAmount, 47, "       HODNOTA "_kam, "Hodnota  =  Množství * Cena"_kam, LIN(HODNOTA, 0), 3));
  c.push_back(
      StockNumberColumn(kcAmount, 48, "  VEDL.NÁKLADY "_kam, "Vedlejší náklady pro položku"_kam, LIN(VEDLNAKL, 0), 4));
  c.push_back(Computed(kcAmount, 49, "  CELK.HODNOTA "_kam, "Celk. hodnota "_kam, StockMovementTotalCostValue, 5));
  // The rate is taken from the item record and not from the line, so a line whose item cannot be
  // found answers 0 here, not question marks.
  c.push_back(Computed(
      kcAverage, 50, "% DPH "_kam, "Sazba DPH [%]"_kam, [] { return ItemReal(&TStockItem::SAZBADPH); }, 6, "#####"));
  digits(51, codelists::GetCostCentreShortHeading(), codelists::GetCostCentreCaption(), LIN(CISZAVSTRE, 5));
  digits(52, codelists::GetPerformanceShortCaption(), codelists::GetPerformanceCaption(), LIN(CISVYKON, 4));
  digits(53, codelists::GetMachineShortCaption(), codelists::GetMachineCaption(), LIN(CISSTROJ, 4));
  digits(54, codelists::GetOrderShortCaption(), codelists::GetOrderCaption(), LIN(CISZAKAZ, 4));
  digits(55, codelists::GetPlotShortCaption(), codelists::GetPlotCaption(), LIN(CISPOZEM, 5));
  digits(56, codelists::GetOj2ShortCaption(), codelists::GetOj2Caption(), LIN(OJ2, 6));
  digits(57, "SKL.P "_kam, "Číslo skladu - převod"_kam, LIN(NSKLAD, 5));
  {
    TColumnSpec transfer =
        Col(kcText, fTransferItem, "ČÍSLO POLOŽKY P "_kam, "Číslo položky - převod"_kam, LIN(NSKLPOL, 15));
    // The target item number of a transfer is normalised for comparison like the line's own
    // number, but it has no shownAs, so it is not converted by StockItemNumberText.
    transfer.normaliser = NormalItemNumber;
    c.push_back(transfer);
  }
  c.push_back(StockNumberColumn(kcAverage, 59, " STARÁ CENA/MJ "_kam, "Stará cena průměrná"_kam, LIN(OLDCENA, 0), 7));
  c.push_back(QuantityColumn(60, "STARÉ MNOŽSTVÍ "_kam, "Staré množství"_kam, LIN(OLDMNOZS, 0), 8));
  c.push_back(StockNumberColumn(kcAmount, 61, " STARÁ HODNOTA "_kam, "Stará hodnota"_kam, LIN(OLDHODNOTA, 0), 9));
  c.push_back(Col(kcDate, 62, "ST.DAT.P "_kam, "Staré datum pohybu"_kam, LIN(OLDDATPOHY, 0)));
  {
    TColumnSpec count = Col(kcCount, 63, "POČET "_kam, "Počet položek v součtu"_kam);
    // The count has no field in either record, so there is nothing a condition could compare.
    count.condition = false;
    c.push_back(count);
  }
  number(fEvidence, "EV.DOK "_kam, "Číslo evidenčního dokladu"_kam, HDR(EV_DOKLAD, 6));
  number(fTransferDocument, "PR.DOK "_kam, "Číslo dokladu převodu"_kam, HDR(DOKLADPREV, 6));
  {
    // The item kind and its prefixes compare in upper case (their own test);
    // their bounds stay as entered.
    TColumnSpec kind = StockMadeTextColumn(kcText, fKind, "DRUH POLOŽKY    "_kam, "Druh položky"_kam, 15,
                                           [] { return ItemKindPrefix(15); });
    kind.normalise = false;
    c.push_back(kind);
    // Here n is both the distance from fKind and the prefix length: n = 2 gives field 68 holding
    // two characters. StockMovementColumn relies on the same relation when it tests the bounds.
    for (size_t n = 1; n <= 6; ++n) {
      TColumnSpec p = StockMadeTextColumn(kcText, uint8_t(fKind + n), ItemKindPrefixHeading(n),
                                          ItemKindPrefixDescription(n), uint8_t(n), [n] { return ItemKindPrefix(n); });
      p.normalise = false;
      c.push_back(p);
    }
  }
  c.push_back(
      Computed(kcAmount, 73, "    HMOTNOST "_kam, "Hmotnost"_kam, StockMovementItemWeightValue, 10, kWeightPicture));
  c.push_back(Computed(kcAmount, 74, "HMOTNOST*MNOŽST "_kam, "Hmotnost * množství"_kam, StockMovementWeightTotalValue,
                       11, kWeightTotalPicture));
  c.push_back(
      Computed(kcAmount, 75, "       OBJEM "_kam, "Objem"_kam, StockMovementItemVolumeValue, 12, kWeightPicture));
  c.push_back(Computed(kcAmount, 76, " OBJEM x MNOŽST "_kam, "Objem * množství"_kam, StockMovementVolumeTotalValue, 13,
                       kWeightTotalPicture));
  c.push_back(
      StockNumberColumn(kcAmount, 77, "PRODEJ.CENA/MJ "_kam, "Prodejní cena za jednotku"_kam, LIN(REALIZCENA, 0), 14));
  c.push_back(
      Computed(kcAmount, 78, "PRODEJ.HODNOTA "_kam, "Prodejní hodnota za množství"_kam, StockMovementSaleValue, 15));
  c.push_back(Computed(kcAmount, 79, "MNOŽSTVÍ/OBALY "_kam, "Možství / balení"_kam, StockMovementPackagesValue, 16));
  c.push_back(
      Computed(kcAmount, 80, "MNOŽSTVÍ*OBALY "_kam, "Možství * balení"_kam, StockMovementPackagingTotalValue, 17));
  itemText(
      81, "MJ "_kam, "Kód měrné jednotky"_kam, 2, [](const TStockItem& i) { return i.CISMERJED.view(); }, kcDigits);
  c.push_back(StockMadeTextColumn(kcText, fUnitName, "NÁZEV M.J. "_kam, "Název měrné jednotky"_kam, 10, UnitName));
  c.push_back(Computed(kcAverage, fMarginPerUnit, " MARŽE ZA JEDN "_kam, "Obchodní marže / MJ"_kam,
                       StockMovementMarginPerUnitValue, 18));
  // Sum 20 is used here and sum 19 by the percentage that follows, so these two columns do not run
  // in step with their sum numbers.
  c.push_back(
      Computed(kcAmount, 84, "  MARŽE CELKEM "_kam, "Obchodní marže celkem"_kam, StockMovementMarginTotalValue, 20));
  c.push_back(Computed(kcAverage, fMarginPercent, "     [%] MARŽE "_kam, "Obchodní marže v [%] "_kam,
                       StockMovementMarginPercentValue, 19));
  return c;
}

#undef HDR
#undef LIN

// The current line's figures in the order of the group record's sums.
void StockMovementRecordSums(std::vector<double>& s) {
  const TStockMovementLine& l = L();
  // Position in this list, counted from 1, is the sum number given to the columns above: HODNOTA
  // is third and belongs to sum 3. Inserting or moving a figure shifts all those after it and
  // would put them under the wrong columns. The last two, 21 and 22, repeat the quantity and the
  // total cost; no column shows them, they serve the unit price of the sum lines.
  s = {l.MNOZS,
       l.CENA,
       l.HODNOTA,
       l.VEDLNAKL,
       StockMovementTotalCostValue(),
       ItemReal(&TStockItem::SAZBADPH),
       l.OLDCENA,
       l.OLDMNOZS,
       l.OLDHODNOTA,
       StockMovementItemWeightValue(),
       StockMovementWeightTotalValue(),
       StockMovementItemVolumeValue(),
       StockMovementVolumeTotalValue(),
       l.REALIZCENA,
       StockMovementSaleValue(),
       StockMovementPackagesValue(),
       StockMovementPackagingTotalValue(),
       StockMovementMarginPerUnitValue(),
       StockMovementMarginPercentValue(),
       StockMovementMarginTotalValue(),
       l.MNOZS,
       StockMovementTotalCostValue()};
}

uint8_t* HeaderBytes() { return reinterpret_cast<uint8_t*>(&gBuffers.header); }
uint8_t* LineBytes() { return reinterpret_cast<uint8_t*>(&gBuffers.line); }

// A field named here also has to be in the list of RegisterStockMovementColumns, since only
// StockMovementColumn records and replays these texts.
bool IsRemembered(uint8_t field) {
  return field == fGroupName || field == fAccountName || field == fItemName || field == fNote || field == fUnitName;
}

// The answers that the plain column kinds do not give.
std::string StockMovementColumn(uint8_t field, uint8_t request) {
  // Needs an open catalogue. The bounds and the spec are both looked up by field number.
  TCatalogue& cat = *CurrentCatalogue();
  TColumnBounds& b = cat.bounds[field];
  const TColumnSpec& column = cat.columns[field];
  const uint8_t level = print::ReportGen().CurrentSumLevel;
  switch (request) {
    case print::crAddCondition:
      // The period and the item number use the generator's own range conditions. Returning at once
      // keeps AnswerColumn from handling the same request a second time.
      if (field == fPeriod) {
        print::AddPeriodRangeConditionAlt(b.textFrom, b.textTo);
        return {};
      }
      if (field == fItemNumber) {
        print::AddStockItemRangeCondition(b.textFrom, b.textTo);
        return {};
      }
      break;
    case print::crTestCondition:
      if (field >= fKind && field <= fKind + 6) {
        // The full kind compares 15 characters, a prefix column as many as its distance from
        // fKind: field 69 compares 3. The answer is "A" when the value lies within the bounds and
        // "N" when it does not.
        const size_t n = field == fKind ? 15 : size_t(field - fKind);
        return PrefixRangeTest(b.textFrom, column.text(), b.textTo, n) ? "A" : "N";
      }
      break;
    case print::crAccumulate:
      // The text has to be taken while the line is still in the buffer; by the time a sum line is
      // printed, another record may be there. The request then goes on to AnswerColumn like that
      // of any other column.
      if (IsRemembered(field)) gBuffers.remembered[field].Record(AnswerColumn(field, print::crText));
      // No column owns sums 21 and 22, so the price column adds quantity and total cost to them on
      // its turn. They are the divisor and the dividend of the unit price on the sum line.
      if (field == fPrice) {
        GroupSum(level, 21) = TReal48(GroupSum(level, 21).ToDouble() + double(L().MNOZS));
        GroupSum(level, 22) = TReal48(GroupSum(level, 22).ToDouble() + StockMovementTotalCostValue());
      }
      break;
    case print::crSumText:
      // Remembered texts appear only on group sum lines of a sums-only report. At level 0, or when
      // the lines themselves are printed, the column gives its ordinary answer.
      if (IsRemembered(field) && level != 0 && print::ReportGen().CurrentDefinition.TotalsOnly != 0) {
        const bool once = field == fItemName || field == fNote;
        std::string t = gBuffers.remembered[field].ForSumLine(once, 36);
        // The text is cut or padded to the width of the heading, so the columns to its right stay
        // aligned: the unit name fills 11 places, ten for the name and one blank.
        t.resize(column.heading.size(), ' ');
        return t;
      }
      // The rack location's fill is as wide as its value and blank.
      if (field == fRack && !(level != 0 && level == cat.fieldSlotMap[field]))
        return std::string(9, print::GetColumnFillChar()) + " ";
      break;
    default: break;
  }
  // Requests that were not answered above, including the accumulation just added to, get the
  // common answer of the column's kind.
  return AnswerColumn(field, request);
}

}  // namespace

// ---- Values --------------------------------------------------------------

bool LoadStockMovementLineContext() {
  TBuffers& b = gBuffers;
  const TStockMovementLine& l = b.line;
  // The separator keeps the two parts apart, so different pairs of warehouse and number cannot
  // join into the same key.
  const std::string key = l.SKLAD.str() + "\x01" + l.SKLPOL.str();
  if (key == b.itemKey) return b.itemFound;
  // The key is stored before the search, so a failure is remembered too. The item is cleared at
  // the same time, and no early return can leave the previous line's item behind.
  b.itemKey = key;
  b.item = TStockItem{};
  b.itemFound = false;
  // A line without an item number has no item: it shows what a missing
  // item shows, never the fields of an item looked up before.
  if (common::IsBlankOrZero(l.SKLPOL.view()) || b.items == nullptr) return false;
  // The item buffer is both the search key and the target of the read. Both key fields must first
  // be brought to their stored form, the warehouse right-aligned to 5 places, or an existing item
  // would not be found.
  b.item.SKLPOL = stock::NormalizeStockItemNumber(l.SKLPOL.view());
  b.item.SKLAD = common::RightAlignNumber(l.SKLAD.view(), 5);
  b.itemFound = recfile::ReadRecordByMainKey(b.items, reinterpret_cast<uint8_t*>(&b.item));
  if (!b.itemFound) {
    // A line without a matching item is an ordinary case, so the engine's status is reset and the
    // miss does not linger as an error for later file operations. The item is then cleared again
    // because the key fields filled above are still in it.
    recfile::ResetEngineStatus();
    b.item = TStockItem{};
  }
  return b.itemFound;
}

// The reference points into the shared buffer and its content changes with the next lookup. For a
// missing item it is a blank record, never null.
const TStockItem& StockMovementItem() {
  LoadStockMovementLineContext();
  return gBuffers.item;
}

double StockMovementTotalCostValue() { return double(L().HODNOTA) + double(L().VEDLNAKL); }

// The secondary costs are included: a value of 100 with 20 of secondary costs over 10 pieces gives
// 12 per unit. Zero quantity answers 0.
double StockMovementCostPerUnitValue() {
  const double quantity = L().MNOZS;
  return common::IsZeroReal(quantity) ? 0.0 : StockMovementTotalCostValue() / quantity;
}

// Without a sale price there is no margin, so the answer is 0 and not the cost as a loss. With a
// sale price of 15 and a unit cost of 12 it is 3, and StockMovementMarginTotalValue makes 30 of
// that for 10 pieces.
double StockMovementMarginPerUnitValue() {
  const double sale = L().REALIZCENA;
  return common::IsZeroReal(sale) ? 0.0 : sale - StockMovementCostPerUnitValue();
}

double StockMovementMarginTotalValue() { return StockMovementMarginPerUnitValue() * double(L().MNOZS); }

double StockMovementMarginPercentValue() {
  // The cost goes first and the sale price second; both are plain numbers, so the compiler would
  // not notice them swapped.
  return StockMarginPercent(StockMovementCostPerUnitValue(), double(L().REALIZCENA));
}

double StockMovementSaleValue() { return double(L().REALIZCENA) * double(L().MNOZS); }

double StockMovementItemWeightValue() { return ItemReal(&TStockItem::HMOTNOSTMJ); }
double StockMovementWeightTotalValue() { return StockMovementItemWeightValue() * double(L().MNOZS); }
double StockMovementItemVolumeValue() { return ItemReal(&TStockItem::OBJEMMJ); }
double StockMovementVolumeTotalValue() { return StockMovementItemVolumeValue() * double(L().MNOZS); }

double StockMovementPackagesValue() {
  const double package = ItemReal(&TStockItem::KUSUNABALI);
  // A package size of zero, which is also what a missing item gives, answers 0 and avoids the
  // division. For 25 pieces and a package of 10 the quotient is 2.5.
  return common::IsZeroAmount(package) ? 0.0 : HundredthsOf(double(L().MNOZS) / package);
}

double StockMovementPackagingTotalValue() {
  const double package = ItemReal(&TStockItem::KUSUNABALI);
  return common::IsZeroAmount(package) ? 0.0 : HundredthsOf(double(L().MNOZS) * package);
}

// SupplierField depends on this call to bring the header's supplier into the supplier file's
// record, so it is more than a source of the name.
std::string StockMovementSupplierNameValue() { return FitText(partners::GetSupplierName(H().PARTNER.view()), 25); }

// ---- The catalogue -----------------------------------------------------------

stock::TStockMovementHeader& StockCatalogueHeader() { return gBuffers.header; }
stock::TStockMovementLine& StockCatalogueLine() { return gBuffers.line; }

void BeginStockMovementCatalogue(recfile::TRecordFile* items) {
  // A fresh set drops the item, the key and the remembered texts of an earlier run. The items file
  // has to be set after it, or the assignment would wipe it out again.
  gBuffers = TBuffers{};
  gBuffers.items = items;
  // The column list is built anew on each start, so headings and pictures that depend on settings
  // take the values in force now.
  BeginCatalogue(StockMovementColumns(), kStockMovementSums, StockMovementRecordSums, HeaderBytes(), LineBytes());
  // This changes the catalogue that BeginCatalogue has just made current, so it cannot come
  // earlier. The margins use the same limit with a minus sign as their lower bound.
  CurrentCatalogue()->amountUpperBound = kWholeAmountUpperBound;
}

void EndStockMovementCatalogue() {
  EndCatalogue();
  // The file is only borrowed, so it is forgotten here and not closed.
  gBuffers.items = nullptr;
}

void RegisterStockMovementColumns() {
  // The common answers are registered for all fields first; the loop below then replaces some of
  // them. In the opposite order the special answers would be lost.
  RegisterColumnsInFieldOrder(kStockMovementColumnCount);
  auto& slots = print::ReportGen().Columns;
  // Each field that StockMovementColumn treats in its own way has to be listed here, otherwise its
  // branch there is never reached. The field is captured by value because the loop variable
  // changes.
  for (uint8_t field :
       std::initializer_list<uint8_t>{fPeriod, fItemNumber, fRack, fPrice, fGroupName, fAccountName, fItemName, fNote,
                                      fUnitName, fKind, uint8_t(fKind + 1), uint8_t(fKind + 2), uint8_t(fKind + 3),
                                      uint8_t(fKind + 4), uint8_t(fKind + 5), uint8_t(fKind + 6)})
    slots[field] = [field](uint8_t request) { return StockMovementColumn(field, request); };
}

void ResetStockMovementConditions() {
  TCatalogue& cat = *CurrentCatalogue();
  // The common bounds come first, as the steps below overwrite some of them with wider or
  // differently shaped limits.
  ResetBounds();
  for (uint8_t field : {fDocument, fInvoice, fEvidence, fTransferDocument}) {
    cat.bounds[field].textFrom = "0";
    // The upper bound is nines over the full width: 999999 for a document number of 6 places, ten
    // nines for an invoice. It is written into the header buffer as well, so the record itself
    // holds the extreme value.
    cat.bounds[field].textTo = std::string(cat.columns[field].at.width, '9');
    SetFieldText(HeaderBytes(), cat.columns[field].at, cat.bounds[field].textTo);
  }
  // The length comes from the item-number settings and not from the column's 15 places, so the
  // bound has as many digits as a real number.
  const std::string highestItem(size_t(stock::StockItemNumberLength()), '9');
  for (uint8_t field : {fItemNumber, fTransferItem}) {
    cat.bounds[field].textTo = highestItem;
    SetFieldText(LineBytes(), cat.columns[field].at, highestItem);
  }
  // Margins may be negative.
  for (uint8_t field = fMarginPerUnit; field <= fMarginPercent; ++field)
    cat.bounds[field].realFrom = TReal48(-kWholeAmountUpperBound);
  // The highest value a byte can hold, in keeping with the other extreme limits.
  gBuffers.line.TYPPOHYBU = 255;
  // The line buffer now holds limits and not a real line, so the kept lookup is dropped and the
  // next item column searches again. The remembered texts go too, so none carries over into the
  // next run.
  gBuffers.itemKey.clear();
  for (TRememberedText& r : gBuffers.remembered) r.Clear();
}

void NormaliseStockMovementConditions() { NormaliseBounds(); }

void FillStockMovementJob(recfile::TRecordFile* headers, recfile::TRecordFile* lines) {
  print::TReportJob& job = print::ReportJob();
  job.AccessActionNumber = kStockMovementCommand;
  job.OutputFileName = shell::GetListFolder() + "POH" + shell::GetPeriodListExt();
  job.MainFile = headers;
  // The job gets addresses inside gBuffers, not copies. What the generator reads there is at once
  // visible to all the columns.
  job.MainRecord = HeaderBytes();
  job.LineFile = lines;
  job.LineRecord = LineBytes();
  // A pointer, so the number of lines is taken from whichever header is in the buffer.
  job.LineCount = &gBuffers.header.POCETPOLOZ;
  job.LineCountWidth = 0;
  job.DocumentKeyProc = [] { return gBuffers.header.DOKLAD.str(); };
  // The lines are read by the key the documents' store gives them.
  job.LineKeyProc = [](int order) {
    return stock::AppendTwoDigitNumber(gBuffers.header.DOKLAD.view(), uint8_t(order));
  };
  job.LineKeyField = reinterpret_cast<uint8_t*>(&gBuffers.line.CISVETY);
  job.LineKeyCapacity = uint8_t(gBuffers.line.CISVETY.capacity());
  // The size of a group record grows with the number of sums, so it is computed from the same
  // constant that BeginCatalogue receives.
  job.AccumulatorSize = uint16_t(GroupRecordSize(kStockMovementSums));
  job.SetExtremeLimitsProc = ResetStockMovementConditions;
  job.PrepareRecordProc = NormaliseStockMovementConditions;
}

void RunStockMovementReport(recfile::TRecordFile* headers, recfile::TRecordFile* lines, recfile::TRecordFile* items) {
  // Headers and lines are both required, and without either nothing is opened or changed. The
  // items file may be null; the report then runs with the answers for missing items.
  if (headers == nullptr || lines == nullptr) return;
  BeginStockMovementCatalogue(items);
  print::ResetReportGenerator();
  // All slots are emptied before registration, so no column of another catalogue can answer under
  // a number that this one does not use.
  for (auto& slot : print::ReportGen().Columns) slot = nullptr;
  RegisterStockMovementColumns();
  FillStockMovementJob(headers, lines);
  print::RunReportGenerator(kStockMovementReportCode, " Pohyb zásob "_kam);
  // The generator is freed while the catalogue is still open, since its column slots and job refer
  // to the catalogue and its buffers.
  print::FreeReportGenerator();
  EndStockMovementCatalogue();
}

}  // namespace orb::catalogues
