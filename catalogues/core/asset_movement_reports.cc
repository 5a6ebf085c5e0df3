/*
 * Describes the movement record to the report generator as a list of columns and runs the report
 * over it. One static record is the shared state: the generator reads each movement into it, and
 * the column texts, name look-ups and sums take their values from its bytes at fixed offsets. A
 * run begins the catalogue, resets the generator, registers the columns, fills the job and starts
 * the generator, then frees both in turn. The catalogue has to stay open during the run, because
 * the reset callback changes its bounds.
 */
#include "catalogues/core/asset_movement_reports.h"

#include <cstring>
#include <functional>
#include <vector>

#include "assets/core/asset_code_lists.h"
#include "assets/core/asset_files.h"
#include "assets/core/asset_movement_kinds.h"
#include "base/kamenicky.h"
#include "catalogues/core/asset_columns.h"
#include "catalogues/core/asset_name_lookups.h"
#include "catalogues/core/column_kinds.h"
#include "codelists/core/dimension_texts.h"
#include "partners/core/suppliers.h"
#include "print/core/report_gen.h"
#include "records/assets/asset_code_lists.h"

namespace orb::catalogues {

namespace {

// The generator's job and the catalogue hold the address of this record, and the look-up functions
// read it when they are called. It therefore has to be static, and a look-up gives the name for
// whichever movement was read last.
assets::TAssetMovement gRecord{};

uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(&gRecord); }

// A text field of the movement record by its offset and width.
TFieldRef At(uint16_t offset, uint8_t width = 0) { return TFieldRef{rkHeader, offset, width}; }
std::string Field(uint16_t offset, uint8_t width) { return FieldText(Bytes(), At(offset, width)); }

std::string Padded(std::string text, size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

// Cuts as well as pads, so the result is exactly width characters long: at width 2, "5" becomes "5
// " and "123" becomes "12".
std::string PadRight(std::string_view text, int width) {
  return Padded(std::string(text.substr(0, size_t(width))), size_t(width));
}

// A looked-up name: its first `shown` characters show (padded); the
// condition, sort and group keys take the whole name; the bounds are
// `width` wide.
TColumnSpec Name(uint8_t field, std::string_view heading, std::string_view description, uint8_t width, uint8_t shown,
                 std::function<std::string()> lookup) {
  // The value comes from the look-up, so offset 0 names no field here; the reference is there for
  // its width alone, which sizes the bounds.
  TColumnSpec c = MakeColumn(kcText, field, heading, description, At(0, width));
  c.text = std::move(lookup);
  c.showLength = shown;
  return c;
}

// Text fields compared padded with blanks on the right.
TColumnSpec PaddedCode(TColumnSpec c) {
  // The width is copied into the function, since c is a local parameter and is gone by the time a
  // bound is normalised. Without the padding a typed "5" would differ from a stored "5 ".
  c.normaliser = [w = c.at.width](std::string_view t) { return PadRight(t, w); };
  return c;
}

// The level indexes the dimension texts directly, so it must lie within that list. The added blank
// separates the heading from the next column.
std::string Dimension(int level) { return codelists::GetDimensionTexts()[size_t(level)].ShortHeading.str() + " "; }
std::string Caption(int level) { return codelists::GetDimensionTexts()[size_t(level)].Caption.str(); }

// Offsets of the movement record's fields the columns read.
enum : uint16_t {
  // The offsets have to follow the layout of TAssetMovement byte for byte, as nothing here checks
  // them. A text takes one byte more than its width: oInventory at 355 with 8 characters is
  // followed by oSkp at 355 + 9 = 364. A date takes 4 bytes (459 to 463) and an amount 6 (467 to
  // 473). A changed record layout means changing these numbers as well.
  oPeriod = 5,
  oClosing = 11,
  oKind = 15,
  oDocument = 18,
  oInventory = 355,
  oSkp = 364,
  oName = 373,
  oLocation = 409,
  oYear = 416,
  oSerial = 421,
  oWorker = 436,
  oSupplier = 443,
  oAcquired = 459,
  oInUse = 463,
  oAccountingPrice = 467,
  oTaxPrice = 473,
  oAcquisition = 479,
  oImprovement = 488,
  oTotalTax = 498,
  oTotalAccounting = 504,
  oDisposal = 510,
  oDisposalReason = 514,
  oOutput = 517,
  oAccountingType = 523,
  oAccountingInterrupted = 524,
  oPlan = 525,
  oAccountingYears = 529,
  oAccountingStart = 530,
  oAccountingMonthly = 536,
  oTaxType = 542,
  oTaxInterrupted = 543,
  oTaxYears = 544,
  oTaxStart = 545,
  oTaxMonthly = 551,
  oCostCentre = 557,
  oPerformance = 570,
  oMachine = 575,
  oOrder = 580,
  oPlot = 585,
  oLastAcquisition = 591,
  oLastDepreciation = 595,
  oLastPosting = 599,
  oDepreciations = 603,
  oPriceChange = 609,
  oAccountingStopped = 621,
  oTaxStopped = 622,
  oStateAccount = 623,
  oDepreciationAccount = 630,
  oStateCorrection = 637,
  oDepreciationCorrection = 644,
  oCzcc = 651,
  oOs = 658,
  oGroupPrefix = 661,
  oUpdateOrder = 675,
  oEntered = 689,
  oInvoice = 759,
};

// Field numbers run from 1 to 63 without a gap, which registration in field order relies on. The
// last argument of an amount is its 1-based place in kSumOffsets; a new amount needs an entry
// there and a larger kAssetMovementSums. Headings with accented letters carry the _kam suffix.
std::vector<TColumnSpec> Columns() {
  std::vector<TColumnSpec> c;
  c.push_back(MakeColumn(kcPeriod, 1, "OBDOBÍ "_kam, "Účetní období"_kam, At(oPeriod, 5)));
  c.push_back(AssetDate(2, "UZÁVĚRKA "_kam, "Datum uzávěrky"_kam, oClosing));
  c.push_back(AssetCode(3, "DP ", "Druh pohybu", oKind, 2));
  c.push_back(Name(4, "NÁZEV DRUHU POHYBU   "_kam, "Název druhu pohybu"_kam, 20, 20,
                   [] { return assets::AssetMovementKindName(Field(oKind, 2)); }));
  c.push_back(AssetCode(5, "DOKLAD ", "Číslo dokladu"_kam, oDocument, 6));
  c.push_back(AssetDate(6, "POŘÍZENÍ "_kam, "Datum pořízení dokladu"_kam, oEntered));
  c.push_back(AssetCode(7, "FAKTURA    ", "Číslo faktury"_kam, oInvoice, 10));
  c.push_back(AssetCode(8, "INVČÍSLO "_kam, "Inventární číslo majetku"_kam, oInventory, 8));
  c.push_back(MakeColumn(kcText, 9, "NÁZEV MAJETKU                       "_kam, "Název majetku"_kam, At(oName, 35)));
  {
    TColumnSpec skp = AssetCode(10, "S K P    ", "Zařazení majetku do SKP"_kam, oSkp, 6);
    // Formats the digits for display only; the column itself still refers to the six stored
    // characters.
    skp.shownAs = [](std::string_view t) { return assets::FormatSkpCode(t); };
    c.push_back(skp);
  }
  // The name depends on three fields of the record, not on the SKP code alone. It is padded to the
  // 25 characters of its bounds, while 30 are shown.
  c.push_back(Name(11, "NÁZEV SKP                      "_kam, "Název SKP"_kam, 25, 30, [] {
    return Padded(assets::ClassificationName(Field(oSkp, 6), Field(oCzcc, 6), Field(oOs, 2), 1), 25);
  }));
  c.push_back(PaddedCode(AssetCode(12, "OS  ", "Odpisová skupina"_kam, oOs, 2, " ")));
  // Groups are looked up by prefix and group joined, so the same group under another prefix can
  // have another name.
  c.push_back(Name(13, "NÁZEV ODPISOVÉ SKUPINY    "_kam, "Název odpisové skupiny"_kam, 20, 25, [] {
    return Padded(assets::TaxDepreciationGroupName(Field(oGroupPrefix, 2) + Field(oOs, 2)), 20);
  }));
  c.push_back(AssetCode(14, "  UMÍS "_kam, "Umístění majetku"_kam, oLocation, 6));
  c.push_back(Name(15, "NÁZEV UMÍSTĚNÍ                 "_kam, "Název umístění"_kam, 30, 30,
                   [] { return Padded(assets::AssetLocationName(Field(oLocation, 6)), 30); }));
  c.push_back(AssetCode(16, "ROK  ", "Rok výroby majetku"_kam, oYear, 4));
  c.push_back(MakeColumn(kcText, 17, "VÝROBNÍ ČÍSLO  "_kam, "Výrobní číslo majetku"_kam, At(oSerial, 14)));
  c.push_back(AssetCode(18, "ODP.MÍSTO "_kam, "Odpovědný pracovník"_kam, oWorker, 6, "   "));
  c.push_back(Name(19, "NÁZEV ODPOVĚD.MÍSTA  "_kam, "Název odpovědnostního místa"_kam, 20, 20,
                   [] { return Padded(CatalogueWorkerNameHook(Field(oWorker, 6)), 20); }));
  c.push_back(AssetCode(20, "VÝROB. "_kam, "Výrobce nebo dodavatel"_kam, oSupplier, 6));
  // The supplier name is cut to 25 characters but padded only to 20, the width of the bounds. A
  // name of 30 characters gives 25, one of 22 stays 22, and one of 12 is filled up to 20.
  c.push_back(Name(21, "NÁZEV VÝROBCE                  "_kam, "Název výrobce"_kam, 20, 30, [] {
    std::string name = partners::GetSupplierName(Field(oSupplier, 6));
    if (name.size() > 25) name.resize(25);
    return Padded(name, 20);
  }));
  c.push_back(AssetDate(22, "POŘÍZENÍ "_kam, "Datum pořízení"_kam, oAcquired));
  c.push_back(AssetDate(23, "ZAŘAZENÍ "_kam, "Datum zařazení do používání"_kam, oInUse));
  c.push_back(AssetAmount(24, " ÚČ.POŘIZ.CENA "_kam, "Úč.pořizovací cena majetku"_kam, oAccountingPrice, 1));
  c.push_back(AssetAmount(25, "DAŇ.POŘIZ.CENA "_kam, "Daň.pořizovací cena majetku"_kam, oTaxPrice, 2));
  c.push_back(AssetCode(26, "NABYTÍ "_kam, "Způsob nabytí"_kam, oAcquisition, 2, "    "));
  c.push_back(Name(27, "NÁZEV ZPŮSOBU NABYTÍ "_kam, "Název nabytí"_kam, 20, 20,
                   [] { return Padded(assets::AcquisitionMethodName(Field(oAcquisition, 2)), 20); }));
  c.push_back(AssetDate(28, "ZHODNOC. ", "Datum tech.zhodnocení"_kam, oImprovement));
  c.push_back(AssetAmount(29, "  ZMĚNA P.CENY "_kam, "Změna pořizovací ceny"_kam, oPriceChange, 3));
  c.push_back(AssetAmount(30, "  CELK.ÚČ.CENA "_kam, "Celková účetní cena"_kam, oTotalAccounting, 4));
  c.push_back(AssetAmount(31, " CELK.DAŇ.CENA "_kam, "Celková daňová cena"_kam, oTotalTax, 5));
  c.push_back(AssetDate(32, "DAT.VYŘ. "_kam, "Datum vyřazení"_kam, oDisposal));
  c.push_back(AssetCode(33, "DŮV.VYŘ. "_kam, "Důvod vyřazení"_kam, oDisposalReason, 2, "      "));
  c.push_back(Name(34, "NÁZEV DŮVODU VYŘAZENÍ     "_kam, "Název vyřazení"_kam, 20, 25,
                   [] { return Padded(assets::DisposalReasonName(Field(oDisposalReason, 2)), 20); }));
  c.push_back(AssetAmount(35, " VÝSTUPNÍ CENA "_kam, "Výstupní cena"_kam, oOutput, 6));
  // The two numbers after the offset are the stored size in bytes and the printed width. The size
  // must match the record: 1 here, but 2 for the count of depreciations and 4 for the update
  // order.
  c.push_back(AssetNumber(36, "DT ", "Typ daňového odpisu"_kam, oTaxType, 1, 2, "999"));
  c.push_back(AssetNumber(37, "POČ.ODP. "_kam, "Počet odpisů"_kam, oDepreciations, 2, 8, "99999"));
  c.push_back(AssetFlag(38, "D.PŘER "_kam, "Přerušení daňových odpisů"_kam, oTaxInterrupted, "     "));
  c.push_back(AssetNumber(39, "D.ROKY ", "Roky daň.odpisů"_kam, oTaxYears, 1, 6, "999"));
  c.push_back(AssetAmount(40, " PLÁN.DAŇ.ODP. "_kam, "Plánovaný měsíční daňový odpis"_kam, oTaxMonthly, 7));
  c.push_back(AssetAmount(41, " DAŇ.ODPIS KPR "_kam, "Daňové odpisy k počátku roku"_kam, oTaxStart, 8));
  c.push_back(AssetNumber(42, "ÚT "_kam, "Typ účetního odpisu"_kam, oAccountingType, 1, 2, "999"));
  c.push_back(AssetFlag(43, "Ú.PŘER "_kam, "Přerušení účetních odpisů"_kam, oAccountingInterrupted, "     "));
  c.push_back(AssetNumber(44, "Ú.ROKY "_kam, "Roky účt.odpisů"_kam, oAccountingYears, 1, 6, "999"));
  c.push_back(AssetCode(45, "HARM ", "Číselník odpisového plánu"_kam, oPlan, 3, " "));
  c.push_back(AssetAmount(46, " PLÁN.ÚČT.ODP. "_kam, "Plánovaný měsíční účetní odpis"_kam, oAccountingMonthly, 9));
  c.push_back(AssetAmount(47, " ÚČT.ODPIS KPR "_kam, "Účetní odpisy k počátku roku"_kam, oAccountingStart, 10));
  // This column joins two dimension levels in its description, level 1 and level 3, but takes its
  // heading from level 3 and its value from the cost centre field.
  c.push_back(AssetCode(48, Dimension(3), codelists::CapitalizeFirst(Caption(1)) + " a " + Caption(3), oCostCentre, 5));
  c.push_back(AssetCode(49, Dimension(4), Caption(4), oPerformance, 4));
  // Level 6 comes before level 5 here, so the level cannot be worked out from the field number.
  c.push_back(AssetCode(50, Dimension(6), Caption(6), oMachine, 4));
  c.push_back(AssetCode(51, Dimension(5), Caption(5), oOrder, 4));
  c.push_back(AssetCode(52, Dimension(7), Caption(7), oPlot, 5));
  c.push_back(AssetDate(53, "POSL.POŘ "_kam, "Datum posl.pořízení"_kam, oLastAcquisition));
  c.push_back(AssetDate(54, "POSL.ODP ", "Datum posl.výpočtu odpisů"_kam, oLastDepreciation));
  c.push_back(AssetDate(55, "POSL.ÚČT "_kam, "Datum posl.zaúčtování"_kam, oLastPosting));
  c.push_back(AssetNumber(56, "DOKL. ", "Pořadí dokladů aktualizace"_kam, oUpdateOrder, 4, 5, "#########"));
  c.push_back(AssetFlag(57, "D.ZAST ", "Zastavení daňových odpisů"_kam, oTaxStopped, "     "));
  c.push_back(AssetFlag(58, "Ú.ZAST "_kam, "Zastavení účetních odpisů"_kam, oAccountingStopped, "     "));
  c.push_back(PaddedCode(AssetCode(59, "CZ-CC  ", "Zařazení majetku do CZCC"_kam, oCzcc, 6)));
  // The accounts compare as stored.
  auto account = [&c](uint8_t field, std::string_view heading, std::string_view description, uint16_t offset) {
    // The builder's result is changed before it is added, because push_back stores a copy and a
    // later change to a would not reach the list.
    TColumnSpec a = AssetCode(field, heading, description, offset, 6);
    a.normalise = false;
    c.push_back(a);
  };
  account(60, "  STAV ", "Účet stavu"_kam, oStateAccount);
  account(61, "K.STAV ", "Účet korekce stavu"_kam, oStateCorrection);
  account(62, "Ú.OPRA "_kam, "Účet oprávek"_kam, oDepreciationAccount);
  account(63, "ÚKOPRA "_kam, "Účet korekce oprávek"_kam, oDepreciationCorrection);
  return c;
}

// The ten sums of the group records in their order.
constexpr uint16_t kSumOffsets[kAssetMovementSums] = {
    oAccountingPrice, oTaxPrice,   oPriceChange, oTotalAccounting,   oTotalTax,
    oOutput,          oTaxMonthly, oTaxStart,    oAccountingMonthly, oAccountingStart};

// Supplies one record's contribution to the group sums. Place i holds the sum that the columns
// number i + 1, so the accounting price, sum 1, goes to s[0] and the accounting depreciation at
// the start of the year, sum 10, to s[9].
void RecordSums(std::vector<double>& s) {
  s.assign(kAssetMovementSums, 0.0);
  for (int i = 0; i < kAssetMovementSums; ++i) {
    TReal48 r;
    // The six bytes are copied out rather than read through a cast pointer, since offsets such as
    // 467 are not aligned for a number.
    std::memcpy(&r, Bytes() + kSumOffsets[i], sizeof r);
    s[size_t(i)] = r.ToDouble();
  }
}

}  // namespace

assets::TAssetMovement& AssetCatalogueMovement() { return gRecord; }

// Clears the record first so that nothing of an earlier run shows through. The date picture and
// the upper bound belong to the current catalogue, so they can be set only after BeginCatalogue
// has made it.
void BeginAssetMovementCatalogue() {
  gRecord = assets::TAssetMovement{};
  BeginCatalogue(Columns(), kAssetMovementSums, RecordSums, Bytes(), nullptr);
  TCatalogue& cat = *CurrentCatalogue();
  cat.datePicture = "dd.mm.rr";
  cat.amountUpperBound = kWholeAmountUpperBound;
}

void EndAssetMovementCatalogue() { EndCatalogue(); }

void RegisterAssetMovementColumns() { RegisterColumnsInFieldOrder(63); }

// The general reset has to come first, since it sets the bounds of the whole catalogue and would
// overwrite the lower bounds given here. The upper text bounds stay as that reset leaves them.
void ResetAssetMovementConditions() {
  ResetAssetBounds();
  TCatalogue& cat = *CurrentCatalogue();
  // The accounts run from six zeros; the CZ-CC code from the empty text.
  for (uint8_t f = 60; f <= 63; ++f) cat.bounds[f].textFrom = "000000";
  cat.bounds[59].textFrom.clear();
}

void NormaliseAssetMovementConditions() { NormaliseBounds(); }
void AccumulateAssetMovementGroup(uint8_t slot, std::string_view key) { AccumulateGroup(slot, key); }

void FillAssetMovementJob(recfile::TRecordFile* movements) {
  // Code 24 picks the data-set name from which the output file gets its own. The reset and
  // normalising functions go along as callbacks, so the generator decides when they run.
  FillAssetJob(kAssetMovementCommand, 24, movements, Bytes(), kAssetMovementSums, ResetAssetMovementConditions,
               NormaliseAssetMovementConditions);
}

// The order matters: registration needs the columns that Begin built, and the job is filled after
// the generator's own reset. The catalogue ends last, because the callbacks in the job use
// CurrentCatalogue for as long as the generator works. The caller keeps ownership of the movement
// file, which is neither opened nor closed here.
void RunAssetMovementReport(recfile::TRecordFile* movements) {
  BeginAssetMovementCatalogue();
  print::ResetReportGenerator();
  RegisterAssetMovementColumns();
  FillAssetMovementJob(movements);
  print::RunReportGenerator(kAssetMovementReportCode, " Pohyb majetku ");
  print::FreeReportGenerator();
  EndAssetMovementCatalogue();
}

}  // namespace orb::catalogues
