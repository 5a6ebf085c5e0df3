/*
 * Describes two reports over small-asset records, movements and cards, as lists of column
 * specifications that the shared catalogue code registers with the report generator. A Begin
 * function clears the one static buffer, builds the columns over it and makes the catalogue
 * current; the generator then reads records into that buffer, and the columns, name lookups and
 * sums read them from there. Because the two record types share the buffer, one catalogue has to
 * end before the other begins. A launcher's order is begin, reset the generator, register the
 * columns, fill the job, run, free, end.
 */
#include "catalogues/core/small_asset_reports.h"

#include <cstddef>
#include <string>
#include <vector>

#include "assets/core/asset_code_lists.h"
#include "base/kamenicky.h"
#include "catalogues/core/asset_name_lookups.h"
#include "catalogues/core/column_kinds.h"
#include "codelists/core/dimension_texts.h"
#include "common/number_text.h"
#include "print/core/report_gen.h"
#include "records/shell/folders.h"
#include "smallassets/core/small_asset_files.h"
#include "smallassets/core/small_asset_tables.h"

namespace orb::catalogues {

// Gives the name for a worker code. The default returns an empty string, so until the hook is
// replaced the name column shows 25 blanks. The columns call the hook when a text is asked for, so
// a replacement set after the catalogue began still takes effect.
THook<std::string(std::string_view)> CatalogueWorkerNameHook([](std::string_view) { return std::string(); });

// Cuts first, then strips trailing blanks, then pads. With width 4, "AB   " is stripped to "AB"
// and padded to "AB  "; without the strip it would stay five characters long. A cut of 0 means no
// cut, and then a name longer than the width keeps its full length.
std::string PaddedName(std::string text, size_t cut, size_t width) {
  if (cut > 0 && text.size() > cut) text.resize(cut);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

namespace {

using smallassets::TSmallAssetCard;
using smallassets::TSmallAssetMovement;

// The record the generator reads into: a movement or a card (one catalogue
// runs at a time).
union TBuffer {
  // Both members start at offset 0 of the union, so an offset taken within either record type is
  // also the offset within the buffer. MOV and CRD rely on this.
  TSmallAssetMovement movement;
  TSmallAssetCard card;
};
// The column lambdas refer to this object directly. It is cleared by assignment and never replaced
// by another object, so those references hold across catalogues.
TBuffer gBuffer{};

// The picture takes 14 characters and the amount headings 15, which leaves one blank between
// neighbouring columns.
constexpr std::string_view kAmountPicture = "###########.##";

// The cost-centre column: its heading is the short heading of the cost
// centre's level, its description names the plant and the cost centre.
constexpr int kPlantLevel = 1;
// Indexes the dimension texts together with kPlantLevel. The heading and description are read
// while the column list is built, so a change of these texts shows at the next Begin call.
constexpr int kCostCentreLevel = 3;

std::string CostCentreHeading() { return codelists::GetDimensionTexts()[kCostCentreLevel].ShortHeading.str() + " "; }
std::string CostCentreDescription() {
  const codelists::TDimensionTexts& t = codelists::GetDimensionTexts();
  return codelists::CapitalizeFirst(t[kPlantLevel].Caption.view()) + " a " + t[kCostCentreLevel].Caption.str();
}

// In most calls the fill is the field width plus one, as 3 for a two-character code. The prefixed
// columns with ssPrefixKey count the prefix as well: three blanks, two characters and one more
// give 6.
TColumnSpec Text(TColumnKind kind, uint8_t field, std::string_view heading, std::string_view description, TFieldRef at,
                 uint8_t fill = 0, std::string_view prefix = {}) {
  TColumnSpec c = MakeColumn(kind, field, heading, description, at);
  c.fill = fill;
  c.prefix = std::string(prefix);
  return c;
}

// A name looked up for the code of the current record: shown padded (cut
// to `cut` characters where the column shows a part), tested against its
// own bounds of `width`, and the padded name is its sort and group key.
TColumnSpec Name(uint8_t field, std::string_view heading, std::string_view description, uint8_t width,
                 std::function<std::string()> lookup, size_t cut = 0) {
  // The column has no record field of its own: offset 0 is a placeholder, the width sets the size
  // of its bounds, and the text comes from the lookup.
  TColumnSpec c = MakeColumn(kcText, field, heading, description, TFieldRef{rkHeader, 0, width});
  // The lookup is moved into the lambda and runs at the time of the request, so it sees the record
  // that is in the buffer then.
  c.text = [lookup = std::move(lookup), cut, width] { return PaddedName(lookup(), cut, width); };
  c.widen = true;
  // The larger of the heading length and the width plus one: width 25 gives 26 under a
  // 20-character heading and 30 under a 30-character one.
  c.fill = uint8_t(heading.size() < size_t(width) + 1 ? width + 1 : heading.size());
  return c;
}

// The sum number is the place, counted from 1, of this amount in the vector that MovementSums or
// CardSums fills. A wrong number would print another column's total.
TColumnSpec Amount(uint8_t field, std::string_view heading, std::string_view description, TFieldRef at, uint8_t sum) {
  TColumnSpec c = MakeColumn(kcAmount, field, heading, description, at);
  c.picture = std::string(kAmountPicture);
  c.sum = sum;
  return c;
}

// No picture is set here; the Begin functions give the whole catalogue its date picture.
TColumnSpec Date(uint8_t field, std::string_view heading, std::string_view description, TFieldRef at) {
  TColumnSpec c = MakeColumn(kcDate, field, heading, description, at);
  c.sumStyle = ssPlain;
  return c;
}

// A width is given for text fields. Amounts and dates pass 0, as their size does not come from a
// text length.
#define MOV(f, w) \
  TFieldRef { rkHeader, uint16_t(offsetof(TSmallAssetMovement, f)), w }
#define CRD(f, w) \
  TFieldRef { rkHeader, uint16_t(offsetof(TSmallAssetCard, f)), w }

// Field numbers run from 1 to 26 without a gap, and RegisterSmallAssetMovementColumns passes that
// count, so a new column needs both changed. The lambdas capture m by reference; it is bound to
// the static buffer and stays valid after this function returns.
std::vector<TColumnSpec> MovementColumns() {
  const TSmallAssetMovement& m = gBuffer.movement;
  std::vector<TColumnSpec> c;
  {
    TColumnSpec period = MakeColumn(kcPeriod, 1, "OBDOBÍ "_kam, "Účetní období"_kam, MOV(POOBDOBI, 5));
    period.periodYearFirst = true;
    c.push_back(period);
  }
  c.push_back(Date(2, "UZÁVĚRKA "_kam, "Datum uzávěrky"_kam, MOV(PODATUZA, 0)));
  c.push_back(Text(kcDigits, 3, "DP ", "Druh pohybu", MOV(PODDRPO, 2), 3));
  c.push_back(Name(4, "NÁZEV DRUHU POHYBU            "_kam, "Název druhu pohybu"_kam, 30,
                   [&m] { return smallassets::SmallAssetMovementKindName(m.PODDRPO.view()); }));
  c.push_back(Text(kcDigits, 5, "DOKLAD ", "Číslo dokladu"_kam, MOV(PODOKLAD, 6), 7));
  c.push_back(Date(6, "POŘÍZENÍ "_kam, "Datum pořízení dokladu"_kam, MOV(PODATUMPO, 0)));
  c.push_back(Text(kcDigits, 7, "DRUH ", "Druh DKP", MOV(DMDRUH, 2), 3, " "));
  c.push_back(Name(8, "NÁZEV TYPU DKP       "_kam, "Název typu DKP"_kam, 20,
                   [&m] { return assets::SmallAssetKindName(m.DMDRUH.view()); }));
  c.push_back(Text(kcDigits, 9, "INVČÍSLO "_kam, "Inventární číslo DKP"_kam, MOV(DMINVCIS, 8), 9));
  {
    // The whole name is tested, sorted and grouped; 35 characters show.
    TColumnSpec name =
        MakeColumn(kcText, 10, "NÁZEV  D K P                        "_kam, "Název DKP"_kam, TFieldRef{rkHeader, 0, 35});
    // The text is taken whole from the record, without the cut or padding of PaddedName.
    name.text = [&m] { return m.DMNAZEV.str(); };
    name.showLength = 35;
    c.push_back(name);
  }
  c.push_back(Text(kcDigits, 11, "SKL.POLOŽKA     "_kam, "Číslo skladové položky"_kam, MOV(DMSKLPOL, 15), 16));
  c.push_back(Text(kcDigits, 12, "UMÍS1 "_kam, "Umístění DKP 1"_kam, MOV(DMUMISTEN1, 2), 3, "   "));
  c.push_back(Name(13, "NÁZEV UMÍSTĚNÍ 1          "_kam, "Název umístění 1"_kam, 25,
                   [&m] { return assets::Location1Name(m.DMUMISTEN1.view()); }));
  c.push_back(Text(kcDigits, 14, "UMÍS2 "_kam, "Umístění DKP 2"_kam, MOV(DMUMISTEN2, 3), 4, "  "));
  c.push_back(Name(15, "NÁZEV UMÍSTĚNÍ 2          "_kam, "Název umístění 2"_kam, 25,
                   [&m] { return assets::Location2Name(m.DMUMISTEN2.view()); }));
  c.push_back(Text(kcDigits, 16, " UMÍS3 "_kam, "Umístění DKP 3"_kam, MOV(DMUMISTEN3, 6), 7));
  c.push_back(Name(17, "NÁZEV UMÍSTĚNÍ 3          "_kam, "Název umístění 3"_kam, 25,
                   [&m] { return smallassets::Location3Name(m.DMUMISTEN3.view()); }));
  c.push_back(Text(kcDigits, 18, " OSOBA ", "Odpovědná osoba"_kam, MOV(DMODPOSOBA, 6), 7));
  c.push_back(Name(19, "NÁZEV ODPOVĚDNÉ OSOBY     "_kam, "Název odpovědné osoby"_kam, 25,
                   [&m] { return CatalogueWorkerNameHook(m.DMODPOSOBA.view()); }));
  // The three amounts take the sums 1, 2 and 3, in the order in which MovementSums lists them.
  c.push_back(Amount(20, "      MNOŽSTVÍ "_kam, "Množství"_kam, MOV(DMMNOZSTVI, 0), 1));
  c.push_back(Amount(21, " CENA ZA JEDN. ", "Cena za jednotku množství"_kam, MOV(DMJEDNCENA, 0), 2));
  c.push_back(Amount(22, "   CENA CELKEM ", "Celková cena"_kam, MOV(DMCELKCENA, 0), 3));
  c.push_back(Date(23, "ZAŘAZENÍ "_kam, "Datum zařazení"_kam, MOV(DMDZARAZEN, 0)));
  c.push_back(Text(kcDigits, 24, CostCentreHeading(), CostCentreDescription(), MOV(DMSTREDISK, 5), 6));
  c.push_back(Date(25, "   ZMĚNA "_kam, "Datum posledního změny"_kam, MOV(DMDZMENY, 0)));
  c.push_back(Date(26, "VYŘAZENÍ "_kam, "Datum vyřazení"_kam, MOV(DMDVYRAZEN, 0)));
  return c;
}

// Works like MovementColumns but over the card record, with the fields numbered 1 to 20. The same
// kind of value can have another number here than in the movement report: the inventory number is
// field 3 here and field 9 there.
std::vector<TColumnSpec> StateColumns() {
  const TSmallAssetCard& k = gBuffer.card;
  std::vector<TColumnSpec> c;
  {
    TColumnSpec kind = Text(kcDigits, 1, "TYP ", "Typ DKP", CRD(DMDRUH, 2), 4, " ");
    // This column and the first two location codes use ssPrefixKey. Their fills of 4, 6 and 6
    // equal prefix plus code width plus one: 1+2+1, 3+2+1 and 2+3+1.
    kind.sumStyle = ssPrefixKey;
    c.push_back(kind);
  }
  // The cut of 20 equals the width, so a longer type name is shortened here. The movement report
  // passes no cut for the same name.
  c.push_back(Name(
      2, "NÁZEV TYPU DKP       "_kam, "Název typu DKP"_kam, 20,
      [&k] { return assets::SmallAssetKindName(k.DMDRUH.view()); }, 20));
  c.push_back(Text(kcDigits, 3, "INVČÍSLO "_kam, "Inventární číslo DKP"_kam, CRD(DMINVCIS, 8), 9));
  {
    // Unlike the movement report, this column refers to the record field itself, with 55
    // characters, of which 30 show.
    TColumnSpec name = MakeColumn(kcText, 4, "NÁZEV  D K P                   "_kam, "Název DKP"_kam, CRD(DMNAZEV, 55));
    name.showLength = 30;
    c.push_back(name);
  }
  c.push_back(Text(kcDigits, 5, "SKL.POLOŽKA     "_kam, "Číslo skladové položky"_kam, CRD(DMSKLPOL, 15), 16));
  {
    TColumnSpec loc = Text(kcDigits, 6, "UMÍS1 "_kam, "Umístění DKP 1"_kam, CRD(DMUMISTEN1, 2), 6, "   ");
    loc.sumStyle = ssPrefixKey;
    c.push_back(loc);
  }
  c.push_back(Name(
      7, "NÁZEV UMÍSTĚNÍ 1          "_kam, "Název umístění 1"_kam, 25,
      [&k] { return assets::Location1Name(k.DMUMISTEN1.view()); }, 25));
  {
    TColumnSpec loc = Text(kcDigits, 8, "UMÍS2 "_kam, "Umístění DKP 2"_kam, CRD(DMUMISTEN2, 3), 6, "  ");
    loc.sumStyle = ssPrefixKey;
    c.push_back(loc);
  }
  c.push_back(Name(9, "NÁZEV UMÍSTĚNÍ 2          "_kam, "Název umístění 2"_kam, 25,
                   [&k] { return assets::Location2Name(k.DMUMISTEN2.view()); }));
  c.push_back(Text(kcDigits, 10, " UMÍS3 "_kam, "Umístění DKP 3"_kam, CRD(DMUMISTEN3, 6), 7));
  c.push_back(Name(
      11, "NÁZEV UMÍSTĚNÍ 3          "_kam, "Název umístění 3"_kam, 25,
      [&k] { return smallassets::Location3Name(k.DMUMISTEN3.view()); }, 25));
  c.push_back(Text(kcDigits, 12, " OSOBA ", "Odpovědná osoba"_kam, CRD(DMODPMISTO, 6), 7));
  // DMODPMISTO supplies the code shown as the responsible person, and the same code goes to the
  // worker name hook.
  c.push_back(Name(13, "NÁZEV ODPOVĚDNÉ OSOBY     "_kam, "Název odpovědné osoby"_kam, 25,
                   [&k] { return CatalogueWorkerNameHook(k.DMODPMISTO.view()); }));
  c.push_back(Amount(14, "      MNOŽSTVÍ "_kam, "Množství"_kam, CRD(DMMNOZSTVI, 0), 1));
  c.push_back(Amount(15, " CENA ZA JEDN. ", "Cena za jednotku množství"_kam, CRD(DMJEDNCENA, 0), 2));
  c.push_back(Amount(16, "   CENA CELKEM ", "Celková cena"_kam, CRD(DMCELKCENA, 0), 3));
  c.push_back(Date(17, "ZAŘAZENÍ "_kam, "Datum zařazení"_kam, CRD(DMDZARAZEN, 0)));
  c.push_back(Text(kcDigits, 18, CostCentreHeading(), CostCentreDescription(), CRD(DMSTREDISK, 5), 6));
  c.push_back(Date(19, "   ZMĚNA "_kam, "Datum posledního změny"_kam, CRD(DMDZMENY, 0)));
  c.push_back(Date(20, "VYŘAZENÍ "_kam, "Datum vyřazení"_kam, CRD(DMDVYRAZEN, 0)));
  return c;
}

// The order quantity, unit price, total price is fixed by the sum numbers of the Amount columns,
// and the count by kSmallAssetSums. The assignment replaces whatever the vector held before.
void MovementSums(std::vector<double>& s) {
  const TSmallAssetMovement& m = gBuffer.movement;
  s = {m.DMMNOZSTVI.ToDouble(), m.DMJEDNCENA.ToDouble(), m.DMCELKCENA.ToDouble()};
}
void CardSums(std::vector<double>& s) {
  const TSmallAssetCard& k = gBuffer.card;
  s = {k.DMMNOZSTVI.ToDouble(), k.DMJEDNCENA.ToDouble(), k.DMCELKCENA.ToDouble()};
}

#undef MOV
#undef CRD

// Sets up the shared job for either report. The file code serves only to choose the output file
// name; the line file and line record are cleared because these reports read a single file. The
// group record size follows from the three sums, so it must change together with kSmallAssetSums.
void FillJob(uint16_t command, int fileCode, recfile::TRecordFile* file) {
  print::TReportJob& job = print::ReportJob();
  job.AccessActionNumber = command;
  job.OutputFileName = shell::GetListFolder() + smallassets::SmallAssetFileName(fileCode) + shell::GetPeriodListExt();
  job.MainFile = file;
  // The generator reads each record straight into the buffer that the columns refer to. Any other
  // address would leave the columns showing the cleared record.
  job.MainRecord = reinterpret_cast<uint8_t*>(&gBuffer);
  job.LineFile = nullptr;
  job.LineRecord = nullptr;
  job.AccumulatorSize = uint16_t(GroupRecordSize(kSmallAssetSums));
  job.SetExtremeLimitsProc = ResetSmallAssetConditions;
  job.PrepareRecordProc = NormaliseSmallAssetConditions;
}

}  // namespace

smallassets::TSmallAssetMovement& SmallAssetCatalogueMovement() { return gBuffer.movement; }
smallassets::TSmallAssetCard& SmallAssetCatalogueCard() { return gBuffer.card; }

// The buffer is cleared before the columns are built over it, and the date picture is set after
// BeginCatalogue because CurrentCatalogue refers to the catalogue just begun.
void BeginSmallAssetMovementCatalogue() {
  gBuffer = TBuffer{};
  BeginCatalogue(MovementColumns(), kSmallAssetSums, MovementSums, reinterpret_cast<uint8_t*>(&gBuffer), nullptr);
  CurrentCatalogue()->datePicture = "dd.mm.rr";
}

void BeginSmallAssetStateCatalogue() {
  gBuffer = TBuffer{};
  BeginCatalogue(StateColumns(), kSmallAssetSums, CardSums, reinterpret_cast<uint8_t*>(&gBuffer), nullptr);
  TCatalogue& cat = *CurrentCatalogue();
  cat.datePicture = "dd.mm.rr";
  // Set for the state report alone; the movement report keeps the bound the catalogue starts with.
  cat.amountUpperBound = kWholeAmountUpperBound;
}

void EndSmallAssetCatalogue() { EndCatalogue(); }

// The counts 26 and 20 are the last field numbers of MovementColumns and StateColumns, so they
// have to follow when a column is added or removed.
void RegisterSmallAssetMovementColumns() { RegisterColumnsInFieldOrder(26); }
void RegisterSmallAssetStateColumns() { RegisterColumnsInFieldOrder(20); }

void ResetSmallAssetConditions() { ResetBounds(); }
void NormaliseSmallAssetConditions() { NormaliseBounds(); }
void AccumulateSmallAssetGroup(uint8_t slot, std::string_view key) { AccumulateGroup(slot, key); }

// The data-set names of the two catalogues among the small-asset files.
constexpr int kStateDataSetCode = 17;
// These two codes reach SmallAssetFileName through FillJob. They are separate from the report
// codes 28 and 27 and the commands 258 and 257.
constexpr int kMovementDataSetCode = 18;

void FillSmallAssetMovementJob(recfile::TRecordFile* movements) {
  FillJob(kSmallAssetMovementCommand, kMovementDataSetCode, movements);
}
void FillSmallAssetStateJob(recfile::TRecordFile* cards) { FillJob(kSmallAssetStateCommand, kStateDataSetCode, cards); }

// The catalogue must be current before its columns are registered and must stay so through the
// run, since the conditions and group steps work on the current catalogue. It is therefore ended
// last, after the generator has been freed.
void RunSmallAssetMovementReport(recfile::TRecordFile* movements) {
  BeginSmallAssetMovementCatalogue();
  print::ResetReportGenerator();
  RegisterSmallAssetMovementColumns();
  FillSmallAssetMovementJob(movements);
  print::RunReportGenerator(kSmallAssetMovementReportCode, " Pohyb DKP ");
  print::FreeReportGenerator();
  EndSmallAssetCatalogue();
}

// Same order of steps as the movement launcher, with the card columns, job and report code. Mixing
// steps of the two would read one record type through the offsets of the other.
void RunSmallAssetStateReport(recfile::TRecordFile* cards) {
  BeginSmallAssetStateCatalogue();
  print::ResetReportGenerator();
  RegisterSmallAssetStateColumns();
  FillSmallAssetStateJob(cards);
  print::RunReportGenerator(kSmallAssetStateReportCode, " Stav DKP ");
  print::FreeReportGenerator();
  EndSmallAssetCatalogue();
}

}  // namespace orb::catalogues
