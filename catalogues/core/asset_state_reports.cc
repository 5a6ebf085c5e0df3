/*
 * Describes the asset card to the report generator and runs the report on the state of the assets.
 * The generator reads each card into one static buffer; columns then take stored fields from it by
 * offset, look up names and land parcels by its codes, or compute depreciation totals from it.
 * CardSums collects the same values for the group records, in the numbering the columns use. A run
 * begins the catalogue, registers the columns in slot order, fills the job and starts the
 * generator, and the catalogue ends only after the generator is freed.
 */
#include "catalogues/core/asset_state_reports.h"

#include <cstring>
#include <functional>
#include <vector>

#include "assets/core/asset_code_lists.h"
#include "base/kamenicky.h"
#include "catalogues/core/asset_columns.h"
#include "catalogues/core/asset_name_lookups.h"
#include "catalogues/core/column_kinds.h"
#include "codelists/core/dimension_texts.h"
#include "common/number_text.h"
#include "partners/core/suppliers.h"
#include "print/core/report_gen.h"
#include "records/assets/asset_code_lists.h"

namespace orb::catalogues {

namespace {

using assets::TAssetCard;

// The card the generator reads into. It is the catalogue's own, so that a
// run from the card register leaves the register's current card alone.
TAssetCard gCard{};

// The columns, the sums and the job all work on this one address, so a card read into it is seen
// by all three at once.
uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(&gCard); }

std::string Field(uint16_t offset, uint8_t width) { return FieldText(Bytes(), AssetField(offset, width)); }

// The parcel area shows whole numbers.
constexpr std::string_view kAreaPicture = "#############";

// Offsets of the card's fields the columns read.
enum : uint16_t {
  // The offsets mirror the layout of TAssetCard and have to change with it. A text takes one byte
  // more than its width, so the inventory number at 10 with 8 characters ends before oSkp at 10 +
  // 9 = 19. Dates take 4 bytes and amounts 6. The two monthly tables hold twelve amounts each, 72
  // bytes from 510 and from 654.
  oDisposed = 9,
  oInventory = 10,
  oSkp = 19,
  oOldGroup = 26,
  oName = 28,
  oLocation = 64,
  oYear = 71,
  oSerial = 76,
  oWorker = 91,
  oSupplier = 98,
  oAcquired = 114,
  oInUse = 118,
  oAccountingPrice = 122,
  oTaxPrice = 128,
  oAcquisition = 134,
  oUsePercentage = 137,
  oImprovement = 143,
  oIncrease = 147,
  oTotalTax = 153,
  oTotalAccounting = 159,
  oDisposal = 165,
  oDisposalReason = 169,
  oOutput = 172,
  oAccountingType = 178,
  oAccountingInterrupted = 179,
  oPlan = 180,
  oAccountingYears = 184,
  oAccountingStart = 185,
  oAccountingMonthly = 191,
  oTaxType = 197,
  oTaxInterrupted = 198,
  oTaxYears = 199,
  oTaxStart = 200,
  oTaxMonthly = 206,
  oCostCentre = 212,
  oPerformance = 225,
  oMachine = 230,
  oOrder = 235,
  oPlot = 240,
  oLastAcquisition = 246,
  oLastDepreciation = 250,
  oLastPosting = 254,
  oDepreciations = 258,
  oAccountingStopped = 276,
  oTaxStopped = 277,
  oStateAccount = 278,
  oDepreciationAccount = 285,
  oStateCorrection = 292,
  oDepreciationCorrection = 299,
  oCzcc = 306,
  oGroup = 313,
  oGroupPrefix = 316,
  oUpdateDocuments = 474,
  oMovementKind = 488,
  oDocument = 491,
  oAccountingMonths = 510,
  oTaxMonths = 654,
};

// The field numbers of the columns with bounds of their own.
enum : uint8_t {
  // The names serve both the column list and the reset of the bounds, so that the two cannot drift
  // apart on a number.
  fSkpName = 4,
  fGroupName = 6,
  fLocationName = 8,
  fManufacturerName = 13,
  fAcquisitionName = 17,
  fDisposalReasonName = 24,
  fDepreciationGroup = 5,
  fCzcc = 91,
  fDocument = 92,
  fMovementKind = 93,
  fParcelNumber = 88,
  fOwnerSheet = 89,
  fParcelArea = 90,
};

// The sums of the group records, 1-based, by the heading of their column.
enum : uint8_t {
  // Counting on from 1 gives sTaxMonth1 the value 12, and its twelve months fill 12 to 23. The
  // accounting block starts again at 24, its months fill 29 to 40, and the area is 41. The jumps
  // of 12 leave room for the months that AddMonths and CardSums number by adding 0 to 11.
  sAccountingPrice = 1,
  sTaxPrice,
  sIncrease,
  sTotalAccounting,
  sTotalTax,
  sOutput,
  sTaxMonthly,
  sTaxStart,
  sTaxThisYear,
  sTaxAccumulated,
  sTaxRemaining,
  sTaxMonth1,
  sAccountingMonthly = sTaxMonth1 + 12,
  sAccountingStart,
  sAccountingThisYear,
  sAccountingAccumulated,
  sAccountingRemaining,
  sAccountingMonth1,
  sArea = sAccountingMonth1 + 12,
};
// The last sum must equal the size of the sums vector. If a sum were added without raising
// kAssetStateSums, CardSums would write past the end of the vector; this stops the build instead.
static_assert(sArea == kAssetStateSums);

// Right-aligning lets numbers kept as text compare in numeric order, since a blank sorts before a
// digit: " 9" comes before "10", while "9" would come after it. A text already longer than width
// is returned whole.
std::string PadLeft(std::string text, size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// A digit text compared as stored (accounts, the document, the movement kind).
TColumnSpec StoredCode(uint8_t field, std::string_view heading, std::string_view description, uint16_t offset,
                       uint8_t width) {
  // With normalising off, a bound has to be written in the same form as the stored text, blanks or
  // zeros on the left included. The starting bounds in ResetAssetStateConditions are spelled out
  // in full for this reason.
  TColumnSpec c = AssetCode(field, heading, description, offset, width);
  c.normalise = false;
  return c;
}

TColumnSpec Text(uint8_t field, std::string_view heading, std::string_view description, uint16_t offset,
                 uint8_t width) {
  return MakeColumn(kcText, field, heading, description, AssetField(offset, width));
}

// A looked-up name of `width` characters: its condition bounds are its own.
TColumnSpec Name(uint8_t field, std::string_view heading, std::string_view description, uint8_t width,
                 std::function<std::string()> lookup) {
  // Offset 0 stands for no field; only the width of the reference counts, as the text comes from
  // the look-up.
  TColumnSpec c = MakeColumn(kcText, field, heading, description, AssetField(0, width));
  // The name is cut and padded to the same width, so it is always exactly as long as its bounds:
  // at width 20, a name of 26 characters loses 6 and one of 15 gains 5 blanks. The look-up is
  // moved into the function, which outlives this call, and runs against the card then in the
  // buffer.
  c.text = [lookup = std::move(lookup), width] { return PaddedName(lookup(), width, width); };
  return c;
}

// An amount with no field of its own in the card: value is called to work it out from the current
// card. The sum number still has to be filled separately by CardSums, with the same calculation,
// or the group totals would not match the column.
TColumnSpec Computed(uint8_t field, std::string_view heading, std::string_view description, uint8_t sum,
                     std::function<double()> value) {
  TColumnSpec c = MakeColumn(kcAmount, field, heading, description);
  c.picture = std::string(kAssetAmountPicture);
  c.sum = sum;
  c.computed = std::move(value);
  return c;
}

const codelists::TDimensionTexts& Dimensions() { return codelists::GetDimensionTexts(); }
std::string DimensionHeading(int level) { return Dimensions()[size_t(level)].ShortHeading.str() + " "; }
std::string DimensionCaption(int level) {
  // Capitalises the caption because it opens a column description; the stored captions may also be
  // used inside a phrase, as the second half of field 68 is.
  return codelists::CapitalizeFirst(Dimensions()[size_t(level)].Caption.view());
}

double Real(uint16_t offset) {
  TReal48 r;
  // Copying the bytes avoids reading a number through a pointer that may not be aligned for it;
  // the offset must be the start of a six-byte real.
  std::memcpy(&r, Bytes() + offset, sizeof r);
  return r.ToDouble();
}

// The inventory number doubles as the key under which a land parcel's number, owner sheet and area
// are found.
std::string Inventory() { return Field(oInventory, 8); }

// The month headings and names of the twelve monthly columns.
struct TMonth {
  std::string_view heading, name;
};
constexpr TMonth kMonths[12] = {
    {"LEDEN", "leden"},           {"ÚNOR"_kam, "únor"_kam},     {"BŘEZEN"_kam, "březen"_kam},   {"DUBEN", "duben"},
    {"KVĚTEN"_kam, "květen"_kam}, {"ČERVEN"_kam, "červen"_kam}, {"ČERVEC"_kam, "červenec"_kam}, {"SRPEN", "srpen"},
    {"ZÁŘÍ"_kam, "září"_kam},     {"ŘÍJEN"_kam, "říjen"_kam},   {"LISTOP.", "listopad"},        {"PROSIN.", "prosinec"},
};

// The twelve monthly columns of the accounting ("ÚČT.") or tax ("DAŇ.")
// depreciation: field numbers from firstField, sums from firstSum.
void AddMonths(std::vector<TColumnSpec>& c, bool accounting) {
  const std::string prefix(accounting ? "ÚČT.O."_kam : "DAŇ.O."_kam);
  const std::string description(accounting ? "Měsíční účt.odpis za "_kam : "Měsíční daň.odpis za "_kam);
  // The first field, sum and offset have to be switched together. The loop adds the month to each
  // of them, so each block must stay twelve consecutive numbers long.
  const uint8_t firstField = accounting ? 56 : 35;
  const uint8_t firstSum = accounting ? sAccountingMonth1 : sTaxMonth1;
  const uint16_t firstOffset = accounting ? oAccountingMonths : oTaxMonths;
  for (int m = 0; m < 12; ++m) {
    // Gives fifteen characters in all, the 14 of the amount picture and a separating blank.
    // "DAŇ.O." with "LEDEN" makes 11 characters, so three blanks go in front; with "LISTOP." it
    // makes 13 and gets one.
    const std::string heading = PadLeft(prefix + std::string(kMonths[m].heading), 14) + " ";
    // An amount is six bytes long, hence the step of 6. For March m is 2, so the accounting column
    // becomes field 58 and sum 31 at offset 510 + 12 = 522, and the tax column field 37 and sum 14
    // at 654 + 12 = 666.
    c.push_back(AssetAmount(uint8_t(firstField + m), heading, description + std::string(kMonths[m].name),
                            uint16_t(firstOffset + 6 * m), uint8_t(firstSum + m)));
  }
}

// The order of this list is not the order of the slots, which kSlotFields gives. Field numbers 18
// and 77 are not used, so they cannot be derived by counting entries. A new column needs a number
// of its own, a place in kSlotFields and, if it is an amount, a sum that CardSums fills.
std::vector<TColumnSpec> Columns() {
  std::vector<TColumnSpec> c;
  c.push_back(AssetFlag(0, "Z ", "Vyřazený majetek"_kam, oDisposed));
  c.push_back(AssetCode(1, "INVČÍSLO "_kam, "Inventární číslo majetku"_kam, oInventory, 8));
  c.push_back(Text(2, "NÁZEV MAJETKU                       "_kam, "Název majetku"_kam, oName, 35));
  {
    TColumnSpec skp = AssetCode(3, "S K P    ", "Zařazení majetku do SKP"_kam, oSkp, 6);
    skp.shownAs = [](std::string_view t) { return assets::FormatSkpCode(t); };
    c.push_back(skp);
  }
  // The look-up takes the SKP code, the CZ-CC code and the one-character group at offset 26, not
  // the two-character group that field 5 shows.
  c.push_back(Name(fSkpName, "NÁZEV SKP                 "_kam, "Název SKP"_kam, 25,
                   [] { return assets::ClassificationName(Field(oSkp, 6), Field(oCzcc, 6), Field(oOldGroup, 1), 1); }));
  {
    TColumnSpec group = AssetCode(fDepreciationGroup, "OS  ", "Odpisová skupina"_kam, oGroup, 2, " ");
    // Brings a bound to the two characters of the stored group with the blank on the right, so a
    // typed "5" becomes "5 ".
    group.normaliser = [](std::string_view t) { return PaddedName(std::string(t), 2, 2); };
    c.push_back(group);
  }
  c.push_back(Name(fGroupName, "NÁZEV OS             "_kam, "Název odpisové skupiny"_kam, 20,
                   [] { return assets::TaxDepreciationGroupName(Field(oGroupPrefix, 2) + Field(oGroup, 2)); }));
  c.push_back(AssetCode(7, "UMÍST. "_kam, "Umístění majetku"_kam, oLocation, 6));
  c.push_back(Name(fLocationName, "NÁZEV UMÍSTĚNÍ                 "_kam, "Název umístění"_kam, 30,
                   [] { return assets::AssetLocationName(Field(oLocation, 6)); }));
  c.push_back(AssetCode(9, "ROK  ", "Rok výroby majetku"_kam, oYear, 4));
  c.push_back(Text(10, "VÝROBNÍ ČÍSLO  "_kam, "Výrobní číslo majetku"_kam, oSerial, 14));
  c.push_back(AssetCode(11, "ODP.PRA ", "Odpovědný pracovník"_kam, oWorker, 6, " "));
  c.push_back(AssetCode(12, "VÝROBCE "_kam, "Výrobce nebo dodavatel"_kam, oSupplier, 6, " "));
  c.push_back(Name(fManufacturerName, "NÁZEV VÝROBCE        "_kam, "Název výrobce"_kam, 20,
                   [] { return partners::GetSupplierName(Field(oSupplier, 6)); }));
  c.push_back(AssetDate(14, "ZAŘAZENÍ "_kam, "Datum zařazení do používání"_kam, oInUse));
  c.push_back(
      AssetAmount(15, " ÚČ.POŘIZ.CENA "_kam, "Úč.pořizovací cena majetku"_kam, oAccountingPrice, sAccountingPrice));
  c.push_back(AssetCode(16, "NABYTÍ "_kam, "Způsob nabytí"_kam, oAcquisition, 2, "    "));
  c.push_back(Name(fAcquisitionName, "NÁZEV ZPŮSOBU NABYTÍ "_kam, "Název nabytí"_kam, 20,
                   [] { return assets::AcquisitionMethodName(Field(oAcquisition, 2)); }));
  c.push_back(AssetDate(19, "ZHODNOC. ", "Datum tech.zhodnocení"_kam, oImprovement));
  c.push_back(AssetAmount(20, "EVID.ZVÝŠ.CENY "_kam, "Evidované zvýšení poř.ceny"_kam, oIncrease, sIncrease));
  c.push_back(AssetAmount(21, "  CELK.ÚČ.CENA "_kam, "Celková účetní cena"_kam, oTotalAccounting, sTotalAccounting));
  c.push_back(AssetDate(22, "DAT.VYŘ. "_kam, "Datum vyřazení"_kam, oDisposal));
  c.push_back(AssetCode(23, "VYŘ. "_kam, "Důvod vyřazení"_kam, oDisposalReason, 2, "  "));
  c.push_back(Name(fDisposalReasonName, "NÁZEV DŮVODU VYŘAZEN."_kam, "Název vyřazení"_kam, 20,
                   [] { return assets::DisposalReasonName(Field(oDisposalReason, 2)); }));
  c.push_back(AssetAmount(25, " VÝSTUPNÍ CENA "_kam, "Výstupní cena"_kam, oOutput, sOutput));
  c.push_back(AssetNumber(26, "DT ", "Typ daňového odpisu"_kam, oTaxType, 1, 2, "999"));
  c.push_back(AssetNumber(27, "POČET "_kam, "Počet odpisů"_kam, oDepreciations, 2, 5, "99999"));
  c.push_back(AssetFlag(28, "D.PŘER "_kam, "Přerušení daňových odpisů"_kam, oTaxInterrupted, "     "));
  c.push_back(AssetNumber(29, "D.ROKY ", "Roky daň.odpisů"_kam, oTaxYears, 1, 6, "999"));
  c.push_back(AssetAmount(30, " PLÁN.DAŇ.ODP. "_kam, "Plánovaný měsíční daňový odpis"_kam, oTaxMonthly, sTaxMonthly));
  c.push_back(AssetAmount(31, " DAŇ.ODPIS KPR "_kam, "Daňové odpisy k počátku roku"_kam, oTaxStart, sTaxStart));
  // 'D' selects the tax figures here and in the next two columns, 'U' the accounting ones in
  // fields 53 to 55. The function takes no card, because it works on the one in the buffer.
  c.push_back(Computed(32, " DAŇ.ODPIS OPR "_kam, "Daňové odpisy od počátku roku"_kam, sTaxThisYear,
                       [] { return CardDepreciationThisYear('D'); }));
  c.push_back(Computed(33, " DAŇ.OPR.CELK. "_kam, "Daňové oprávky celkem"_kam, sTaxAccumulated,
                       [] { return CardAccumulatedDepreciation('D'); }));
  c.push_back(Computed(34, " DAŇ.ZŮST.CENA "_kam, "Daňová zůstatková cena"_kam, sTaxRemaining,
                       [] { return CardRemainingValue('D'); }));
  AddMonths(c, false);  // fields 35..46
  c.push_back(AssetNumber(47, "ÚT "_kam, "Typ účetního odpisu"_kam, oAccountingType, 1, 2, "999"));
  c.push_back(AssetFlag(48, "Ú.PŘER "_kam, "Přerušení účetních odpisů"_kam, oAccountingInterrupted, "     "));
  c.push_back(AssetNumber(49, "Ú.ROKY "_kam, "Roky účt.odpisů"_kam, oAccountingYears, 1, 6, "999"));
  c.push_back(AssetCode(50, "HARM ", "Číselník odpisového plánu"_kam, oPlan, 3, " "));
  c.push_back(AssetAmount(51, " PLÁN.ÚČT.ODP. "_kam, "Plánovaný měsíční účetní odpis"_kam, oAccountingMonthly,
                          sAccountingMonthly));
  c.push_back(
      AssetAmount(52, " ÚČT.ODPIS KPR "_kam, "Účetní odpisy k počátku roku"_kam, oAccountingStart, sAccountingStart));
  c.push_back(Computed(53, " ÚČT.ODPIS OPR "_kam, "Účetní odpisy od počátku roku"_kam, sAccountingThisYear,
                       [] { return CardDepreciationThisYear('U'); }));
  c.push_back(Computed(54, " ÚČT.OPR.CELK. "_kam, "Účetní oprávky celkem"_kam, sAccountingAccumulated,
                       [] { return CardAccumulatedDepreciation('U'); }));
  c.push_back(Computed(55, " ÚČT.ZŮST.CENA "_kam, "Účetní zůstatková cena"_kam, sAccountingRemaining,
                       [] { return CardRemainingValue('U'); }));
  AddMonths(c, true);  // fields 56..67
  // The description is made of two captions, level 1 capitalised and level 3 as stored, while the
  // heading and the value belong to level 3 alone. Below, field 70 takes level 6 and field 71
  // level 5.
  c.push_back(
      AssetCode(68, DimensionHeading(3), DimensionCaption(1) + " a " + Dimensions()[3].Caption.str(), oCostCentre, 5));
  c.push_back(AssetCode(69, DimensionHeading(4), DimensionCaption(4), oPerformance, 4));
  c.push_back(AssetCode(70, DimensionHeading(6), DimensionCaption(6), oMachine, 4));
  c.push_back(AssetCode(71, DimensionHeading(5), DimensionCaption(5), oOrder, 4));
  c.push_back(AssetCode(72, DimensionHeading(7), DimensionCaption(7), oPlot, 5));
  c.push_back(AssetDate(73, "POSL.POŘ "_kam, "Datum posl.pořízení"_kam, oLastAcquisition));
  c.push_back(AssetDate(74, "POSL.ODP ", "Datum posl.výpočtu odpisů"_kam, oLastDepreciation));
  c.push_back(AssetDate(75, "POSL.ÚČT "_kam, "Datum posl.zaúčtování"_kam, oLastPosting));
  c.push_back(AssetNumber(76, "DOKL. ", "Počet dokladů aktualizace"_kam, oUpdateDocuments, 4, 5, "#########"));
  c.push_back(Name(78, "NÁZEV ODPOV.MÍSTA    "_kam, "Název odpovědnostního místa"_kam, 20,
                   [] { return CatalogueWorkerNameHook(Field(oWorker, 6)); }));
  c.push_back(AssetDate(79, "POŘÍZENÍ "_kam, "Datum pořízení"_kam, oAcquired));
  c.push_back(AssetAmount(80, "DAŇ.POŘIZ.CENA "_kam, "Daň.pořizovací cena majetku"_kam, oTaxPrice, sTaxPrice));
  c.push_back(AssetAmount(81, " CELK.DAŇ.CENA "_kam, "Celková daňová cena"_kam, oTotalTax, sTotalTax));
  c.push_back(AssetFlag(82, "D.ZAST ", "Zastavení daňových odpisů"_kam, oTaxStopped, "     "));
  c.push_back(AssetFlag(83, "Ú.ZAST "_kam, "Zastavení účetních odpisů"_kam, oAccountingStopped, "     "));
  c.push_back(StoredCode(84, "  STAV ", "Účet stavu"_kam, oStateAccount, 6));
  c.push_back(StoredCode(85, "K.STAV ", "Účet korekce stavu"_kam, oStateCorrection, 6));
  c.push_back(StoredCode(86, "Ú.OPRA "_kam, "Účet oprávek"_kam, oDepreciationAccount, 6));
  c.push_back(StoredCode(87, "ÚKOPRA "_kam, "Účet korekce oprávek"_kam, oDepreciationCorrection, 6));
  {
    // The parcel's number "nnnnnn/nn/nn" (12 characters) after three blanks;
    // its bounds are trimmed and right-aligned in 12.
    TColumnSpec parcel = AssetCode(fParcelNumber, "  ČÍSLO POZEMKU "_kam, "Číslo pozemku"_kam, 0, 15, "   ");
    // The number is not stored in the card, so it is looked up by inventory number and offset 0 is
    // only a filler. The column's width of 15 is the three leading blanks plus the 12 characters
    // of the number.
    parcel.text = [] { return assets::LandParcelNumber(Inventory()); };
    // A bound may be typed with or without the leading blanks: both "   12/3" and "12/3" end up as
    // eight blanks followed by "12/3".
    parcel.normaliser = [](std::string_view t) { return PadLeft(common::TrimText(t), 12); };
    c.push_back(parcel);
    TColumnSpec sheet = AssetCode(fOwnerSheet, "    LV ", "List vlastníka"_kam, 0, 6);
    // Value and bounds are both right-aligned in 6, so sheet 45 compares as four blanks and "45"
    // on either side.
    sheet.text = [] { return PadLeft(assets::LandParcelOwnerSheet(Inventory()), 6); };
    sheet.normaliser = [](std::string_view t) { return PadLeft(common::TrimText(t), 6); };
    c.push_back(sheet);
    TColumnSpec area = Computed(fParcelArea, "       VÝMĚRA "_kam, "Výměra pozemku (ha)"_kam, sArea,
                                [] { return assets::LandParcelArea(Inventory()); });
    area.picture = std::string(kAreaPicture);
    // Conditions keep two decimals although the column prints none, so a limit such as 0.25 can
    // still be entered for an area that shows as a whole number.
    area.conditionPicture = std::string(kAssetAmountPicture);
    c.push_back(area);
  }
  c.push_back(AssetCode(fCzcc, "CZ-CC  ", "Zařazení majetku do CZCC"_kam, oCzcc, 6));
  c.push_back(StoredCode(fDocument, "DOKLAD ", "Doklad", oDocument, 6));
  c.push_back(StoredCode(fMovementKind, "DP ", "Druh pohybu", oMovementKind, 2));
  return c;
}

// The field numbers in slot order.
constexpr uint8_t kSlotFields[kAssetStateColumns] = {
    0,  1,  2,  3,  4,  5,  6,  79, 14, 15, 80, 16, 17, 19, 20, 21, 81, 22, 23, 24, 25, 47, 48,
    49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 26, 27, 28, 29,
    30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 68, 69, 70, 71, 72, 7,
    8,  9,  10, 11, 78, 12, 13, 73, 74, 75, 76, 83, 82, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93,
};

// The 41 sums of the current card in the group record's order.
void CardSums(std::vector<double>& s) {
  // Sizes the vector and clears it, so that put can write by index and nothing of the previous
  // card remains.
  s.assign(kAssetStateSums, 0.0);
  // Turns the 1-based sum number into an index, so sum 41 goes to s[40]. The number must lie
  // between 1 and kAssetStateSums, since the index is not checked.
  auto put = [&s](uint8_t sum, double v) { s[size_t(sum - 1)] = v; };
  put(sAccountingPrice, Real(oAccountingPrice));
  put(sTaxPrice, Real(oTaxPrice));
  put(sIncrease, Real(oIncrease));
  put(sTotalAccounting, Real(oTotalAccounting));
  put(sTotalTax, Real(oTotalTax));
  put(sOutput, Real(oOutput));
  put(sTaxMonthly, Real(oTaxMonthly));
  put(sTaxStart, Real(oTaxStart));
  // The computed sums call the same functions as the computed columns, which keeps a group's total
  // equal to the sum of its lines.
  put(sTaxThisYear, CardDepreciationThisYear('D'));
  put(sTaxAccumulated, CardAccumulatedDepreciation('D'));
  put(sTaxRemaining, CardRemainingValue('D'));
  put(sAccountingMonthly, Real(oAccountingMonthly));
  put(sAccountingStart, Real(oAccountingStart));
  put(sAccountingThisYear, CardDepreciationThisYear('U'));
  put(sAccountingAccumulated, CardAccumulatedDepreciation('U'));
  put(sAccountingRemaining, CardRemainingValue('U'));
  // One pass fills both monthly blocks, with the same step of six bytes as AddMonths. In the last
  // round m is 11, which gives sum 23 from offset 720 and sum 40 from offset 576.
  for (int m = 0; m < 12; ++m) {
    put(uint8_t(sTaxMonth1 + m), Real(uint16_t(oTaxMonths + 6 * m)));
    put(uint8_t(sAccountingMonth1 + m), Real(uint16_t(oAccountingMonths + 6 * m)));
  }
  put(sArea, assets::LandParcelArea(Inventory()));
}

}  // namespace

assets::TAssetCard& AssetCatalogueCard() { return gCard; }

// Depends on the current period's month as well as on the card, so the same card gives another
// result once the period changes.
double CardDepreciationThisYear(char kind) {
  return assets::AssetMonthlySum(gCard, assets::CurrentPeriodMonth(), false, kind);
}

// Adds this year's depreciation to what had accumulated by the start of the year: 30000 from
// earlier years and 5000 this year make 35000. Any kind other than 'D' takes the accounting field.
double CardAccumulatedDepreciation(char kind) {
  return CardDepreciationThisYear(kind) + (kind == 'D' ? gCard.MADOKPR : gCard.MAUOKPR).ToDouble();
}

// Subtracts the accumulated depreciation from the total price of the same kind: with a price of
// 100000 and 35000 written off, 65000 remains. The result is not held at zero, so it turns
// negative when more has been written off than the price.
double CardRemainingValue(char kind) {
  return (kind == 'D' ? gCard.MACELKDCEN : gCard.MACELKUCEN).ToDouble() - CardAccumulatedDepreciation(kind);
}

// The card is emptied before the catalogue starts, so values left by an earlier run cannot show.
// The date picture and the upper bound for amounts are set afterwards, because the current
// catalogue exists only once BeginCatalogue has run.
void BeginAssetStateCatalogue() {
  gCard = TAssetCard{};
  BeginCatalogue(Columns(), kAssetStateSums, CardSums, Bytes(), nullptr);
  TCatalogue& cat = *CurrentCatalogue();
  cat.datePicture = "dd.mm.rr";
  cat.amountUpperBound = kWholeAmountUpperBound;
}

void EndAssetStateCatalogue() { EndCatalogue(); }

void RegisterAssetStateColumns() {
  // Registers in the order of kSlotFields, so a slot number is not a field number: slot 7, counted
  // from 0, holds field 79. If the table had fewer entries than kAssetStateColumns, the language
  // would fill the rest with 0 and field 0 would be registered again.
  RegisterColumns(std::vector<uint8_t>(std::begin(kSlotFields), std::end(kSlotFields)));
}

void ResetAssetStateConditions() {
  // Has to run before the lines below, as it resets the bounds of the whole catalogue and would
  // undo the ones set for single fields.
  ResetAssetBounds();
  TCatalogue& cat = *CurrentCatalogue();
  for (uint8_t f = 84; f <= 87; ++f) cat.bounds[f].textFrom = "000000";
  cat.bounds[fCzcc].textFrom.clear();
  cat.bounds[fDepreciationGroup].textFrom = "00";
  // Written to the full width of 6, since this column is compared as stored. In byte order a blank
  // comes before a digit, so this bound lies below a right-aligned "    12" but above a text of
  // six blanks.
  cat.bounds[fDocument].textFrom = "     0";
  cat.bounds[fMovementKind].textFrom = " 0";
  // Fourteen blanks and the zero make the column's 15 characters. The column's normaliser reduces
  // that to a zero right-aligned in 12, the form in which parcel numbers are compared.
  cat.bounds[fParcelNumber].textFrom = std::string(14, ' ') + "0";
  cat.bounds[fOwnerSheet].textFrom = "     0";
  // The real that no column reads takes its upper bound with the others.
  gCard.MAPROCVYU = TReal48(kWholeAmountUpperBound);
}

void NormaliseAssetStateConditions() { NormaliseBounds(); }
void AccumulateAssetStateGroup(uint8_t slot, std::string_view key) { AccumulateGroup(slot, key); }

void FillAssetStateJob(recfile::TRecordFile* cards) {
  // Code 23 selects the data-set name used for the output file. The job gets the address of gCard,
  // so the generator reads straight into the buffer the columns look at.
  FillAssetJob(kAssetStateCommand, 23, cards, Bytes(), kAssetStateSums, ResetAssetStateConditions,
               NormaliseAssetStateConditions);
}

// Begin has to come before registration, which needs its columns, and the job is filled only after
// the generator's reset. While the generator runs, it may call back into the current catalogue, so
// EndAssetStateCatalogue stays last. The card file belongs to the caller and is left open.
void RunAssetStateReport(recfile::TRecordFile* cards) {
  BeginAssetStateCatalogue();
  print::ResetReportGenerator();
  RegisterAssetStateColumns();
  FillAssetStateJob(cards);
  print::RunReportGenerator(kAssetStateReportCode, " Stav majetku ");
  print::FreeReportGenerator();
  EndAssetStateCatalogue();
}

}  // namespace orb::catalogues
