/*
 * Prints two reports, one over the movement documents and one over the linking file, along the
 * same path: fix the type, open the output, sort, read in key order, filter by the ranges, print
 * lines and add up totals. Group totals rely on the sort, which brings equal keys together; the
 * last group is written after the loop. The page headers take no arguments and reach the
 * conditions through two file-level pointers, set before the output opens and cleared on each way
 * out. A failed sort or an interrupt sets the aborted flag, which is passed on when the report is
 * finished.
 */
#include "smallassets/core/small_asset_document_reports.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "base/progress.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/cost_centres_lists.h"
#include "codelists/core/dimension_texts.h"
#include "common/amount_pictures.h"
#include "common/date_text.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "ledger/core/link_files.h"
#include "print/core/report_output.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "smallassets/core/small_asset_files.h"
#include "smallassets/core/small_asset_movements.h"
#include "smallassets/core/small_asset_tables.h"

namespace orb::smallassets {

namespace {

constexpr std::string_view kMovementSection = "SestavaPohybuDKP";
constexpr std::string_view kMovementKey = "TypSestavyPohybDKP";
constexpr std::string_view kPostingSection = "SestavaZauctovaniDKP";
constexpr std::string_view kPostingKey = "TypSestavyZaucDKP";
// Indexed by the movement type, so the type must have gone through MovementType first. The line
// writers count their columns by hand and have to be changed together with these widths.
constexpr int kMovementWidth[3] = {110, 85, 128};

// Non-null during a run. It points to the caller's conditions, so it must not outlive the run.
TMovementReportConditions* gMovement = nullptr;
TPostingReportConditions* gPosting = nullptr;

std::string Period() { return shell::Naming().UcetniObdobi; }
std::string Trimmed(std::string_view s) { return common::TrimText(s); }
// Used for totals: the fill character runs from the label up to the amount, or is a blank where no
// leader is wanted.
std::string Fill(char fill, double v, int width = 13) { return FormatAmountWithFill(fill, v, width); }
std::string Pic(int width, double v) { return common::FormatNumberPicture(common::AmountPrintPictureWidth(width), v); }
// The name cut to n, trimmed, followed by a blank.
std::string NameCut(std::string_view name, size_t n) { return Trimmed(name.substr(0, std::min(n, name.size()))) + " "; }

// ---- The movement report ----------------------------------------------------------------

int MovementType(int8_t t) { return t < 0 || t > 2 ? 0 : t; }

// The cost centre's label comes from the dimension texts, asked for with 5, the width the detail
// lines give that column.
std::string MovementHeading(int type) {
  const std::string c5 = codelists::GetDimensionColumn(3, 5);
  switch (type) {
    case 0:
      return std::string(" Doklad  DP Faktura    Inv.číslo  Název                          "_kam) + c5 +
             std::string("   Množství    Cena/jedn.  Celková cena "_kam);
    case 1:
      return std::string("  DP  Název                               Množství     Cena/jedn.     Celková cena "_kam);
    default:
      return std::string("Doklad DP Druh Inv.číslo Název           "_kam) + c5 +
             std::string(" Odp.os Um1 Um2 Umíst3     Skl.položka  Karta"_kam) +
             std::string("    Množství  Cena/jedn. Celková cena"_kam);
  }
}

void MovementPageHeader() {
  if (gMovement == nullptr) return;
  const int type = MovementType(gMovement->type);
  WriteReportHeading("*** POHYB DROBNÉHO MAJETKU ***"_kam, SmallAssetMovementTypeName(type),
                     (type == 1 ? std::string("[") : std::string("z období ["_kam)) + Period() + "]",
                     kMovementWidth[type], MovementHeading(type), kMovementWidth[type], false);
}

// Writes the total of one movement kind: sums 0, 1 and 2 are quantity, unit price and total price,
// in the order the run adds them. In type 1 this is the report's main line, hence blanks in place
// of dashes. The texts before the amounts take 68, 37 and 90 columns for types 0, 1 and 2, for
// example 18 + 2 + 1 + 47 = 68, and the closing sum line starts its amounts at the same places.
void WriteMovementKindLine(int type, const TReportGroup& g) {
  const std::string code = Trimmed(g.key);
  const std::string name = SmallAssetMovementKindName(g.key);
  const double q = g.sums[0], u = g.sums[1], t = g.sums[2];
  std::string line;
  if (type == 0)
    line = std::string("-- Celkem za DP : "_kam) + PadRightWith(code, '-', 2) + " " +
           PadRightWith(NameCut(name, 40), '-', 47) + Fill('-', q) + " " + Fill('-', u) + " " + Fill('-', t);
  else if (type == 1)
    line = "  " + PadRightWith(code, ' ', 3) + " " + PadRightWith(NameCut(name, 30), ' ', 31) + Fill(' ', q) + "  " +
           Fill(' ', u) + "    " + Fill(' ', t);
  else
    line = std::string("-- Celkem za DP : "_kam) + PadRightWith(code, '-', 2) + " " +
           PadRightWith(NameCut(name, 40), '-', 69) + Fill('-', q) + " " + Fill('-', u, 11) + " " + Fill('-', t, 12);
  print::WriteReportLineEmphasized(line);
}

// The amounts stand under those of the kind totals: the label of 22, the period of 6 and the
// filler of 40 make 68 columns in type 0, and with a filler of 62 they make 90 in type 2. Type 1
// does not use this line.
void WriteMovementPeriodLine(int type, const TReportGroup& g) {
  const bool two = type == 2;
  print::WriteReportLineEmphasized(std::string("== Celkem za období : "_kam) +
                                   PadRightWith(Trimmed(g.key) + " ", '=', 6) + PadRightWith(" ", '=', two ? 62 : 40) +
                                   Fill('=', g.sums[0]) + " " + Fill('=', g.sums[1], two ? 11 : 13) + " " +
                                   Fill('=', g.sums[2], two ? 12 : 13));
  print::WriteReportLine("");
}

// Prints one document: a single line in type 0, and in type 2 a line that may be followed by a
// second one with the former values.
void WriteMovementLines(int type, const TSmallAssetMovement& m) {
  auto f = [](std::string_view s, int w) { return FitText(s, w); };
  if (type == 0) {
    print::WriteReportLine(" " + f(m.PODOKLAD.view(), 6) + "  " + f(m.PODDRPO.view(), 2) + "  " +
                           f(m.POFAKTURA.view(), 10) + " " + f(m.DMINVCIS.view(), 8) + "  " + f(m.DMNAZEV.view(), 30) +
                           " " + f(m.DMSTREDISK.view(), 5) + Pic(11, double(m.DMMNOZSTVI)) + " " +
                           Pic(13, double(m.DMJEDNCENA)) + " " + Pic(13, double(m.DMCELKCENA)));
    return;
  }
  // The document holds just the code of its kind; the kind's record tells what sort of movement it
  // is, and that decides the layout below.
  const uint8_t movementType = LoadSmallAssetMovementKind(m.PODDRPO.view());
  // These three have former values to show. The pair of lines is set off by a blank line above it.
  const bool twoLines = movementType == smChange || movementType == smUnitPriceChange || movementType == smTransfer;
  const std::string prices = "   " + common::FormatNumberPicture("######.##", double(m.DMJEDNCENA)) + " " +
                             common::FormatNumberPicture("#########.##", double(m.DMCELKCENA));
  if (twoLines) print::WriteReportLine("");
  print::WriteReportLine(f(m.PODOKLAD.view(), 6) + " " + f(m.PODDRPO.view(), 2) + "   " + f(m.DMDRUH.view(), 2) + "  " +
                         f(m.DMINVCIS.view(), 8) + " " + f(m.DMNAZEV.view(), 15) + " " + f(m.DMSTREDISK.view(), 5) +
                         " " + f(m.DMODPOSOBA.view(), 6) + "  " + f(m.DMUMISTEN1.view(), 2) + " " +
                         f(m.DMUMISTEN2.view(), 3) + " " + f(m.DMUMISTEN3.view(), 6) + " " + f(m.DMSKLPOL.view(), 15) +
                         " " + common::FormatIntegerPicture("######", m.TargetCard) + Pic(12, double(m.DMMNOZSTVI)) +
                         prices);
  if (!twoLines) return;
  // Marks a change or transfer whose source and target are the same card. A change of unit price
  // does not get the mark.
  const bool sameCard = (movementType == smChange || movementType == smTransfer) && m.SourceCard == m.TargetCard;
  // Column for column under the first line: the label takes 12 places, as document, kind and gaps
  // do above (6 + 1 + 2 + 3). The mark takes one place after the card number, so the quantity's
  // picture is 11 wide here and 12 above.
  print::WriteReportLine(std::string("  původní   "_kam) + PadRightWith(m.DMSDRUH.view(), ' ', 2) + "  " +
                         PadRightWith(m.DMSINVCIS.view(), ' ', 8) + " " + f(m.OldName.view(), 15) + " " +
                         f(m.DMSSTREDIS.view(), 5) + " " + f(m.DMSODPOSOB.view(), 6) + "  " +
                         f(m.DMSUMISTEN1.view(), 2) + " " + f(m.DMSUMISTEN2.view(), 3) + " " +
                         f(m.DMSUMISTEN3.view(), 6) + " " + f(m.DMSSKLPOL.view(), 15) + " " +
                         common::FormatIntegerPicture("######", m.SourceCard) + (sameCard ? "!" : " ") +
                         Pic(11, double(m.DMMNOZSTVI)) + prices);
}

// ---- The posting report ------------------------------------------------------------------

int PostingType(int8_t t) { return t < 0 || t > 2 ? 0 : t; }

std::string Field(const ledger::TLinkRecord& r, int n) { return ledger::GetLinkRecordField(r, n); }
// Kind 7 becomes " 7", the two-character form in which the range bounds and the kind names are
// looked up.
std::string KindNumber(uint8_t kind) { return common::RightAlignNumber(std::to_string(kind), 2); }

// Types 0 and 1 share the wide layout with the four dimension columns; the turnovers need accounts
// and amounts only, in 80 columns. The run repeats the same widths for its closing rule.
void PostingPageHeader() {
  if (gPosting == nullptr) return;
  const int type = PostingType(gPosting->type);
  const int width = type == 2 ? 80 : 110;
  std::string heading;
  if (type == 2) {
    heading = "  SuAuR  SuAuS" + std::string(40, ' ') + std::string("MÁ DÁTI           DAL"_kam);
  } else {
    heading =
        std::string(" DP Doklad     Faktura     Datum Inv.číslo  SuAuMD SuAuDAL    Částka MD    Částka DAL  "_kam);
    for (int level : {3, 4, 6, 7}) heading += codelists::GetDimensionColumn(level, 5) + (level == 7 ? "" : " ");
  }
  WriteReportHeading("*** ZAÚČTOVÁNÍ DROBNÉHO MAJETKU ***"_kam, SmallAssetPostingTypeName(type),
                     std::string("za období ["_kam) + Period() + "]", width, heading, width, true);
}

// Closes one debit account. In type 0 it follows the account's detail lines; in the turnovers the
// amounts come after 1 + 6 + 1 + 40 = 48 columns, as in the pair lines.
void WriteDebitAccountLine(int type, const TReportGroup& g) {
  const std::string name = codelists::GetAccountName(g.key);
  if (type == 0)
    print::WriteReportLineEmphasized("-- " + PadRightWith(NameCut(name, 36), '-', 40) + " " +
                                     PadRightWith(g.key, '-', 6) + " -------" + Fill('-', g.sums[0]) + " " +
                                     Fill('-', g.sums[1]) + " " + std::string(25, '-'));
  else
    print::WriteReportLineEmphasized("-" + PadRightWith(g.key, '-', 6) + " " +
                                     PadRightWith(NameCut(name, 37), '-', 40) + Fill('-', g.sums[0]) + " " +
                                     Fill('-', g.sums[1]) + " ----");
  print::WriteReportLine("");
}

// The key is the debit and the credit account joined, split again after 6 characters. On a shorter
// key substr(6) throws, so the group must have had a record; the run tests its count before the
// final call.
void WritePairLine(const TReportGroup& g) {
  print::WriteReportLine(" " + PadRightWith(g.key.substr(0, 6), ' ', 6) + " " + PadRightWith(g.key.substr(6), ' ', 6) +
                         " " + std::string(33, ' ') + Fill(' ', g.sums[0]) + " " + Fill(' ', g.sums[1]));
}

// The key is the kind's number as a single raw byte, not text: kind 12 arrives as the character
// with code 12 and is printed as "12". An empty key counts as kind 0.
void WritePostingKindLine(const TReportGroup& g) {
  const uint8_t kind = g.key.empty() ? 0 : uint8_t(g.key[0]);
  const std::string code = KindNumber(kind);
  print::WriteReportLineEmphasized("-" + PadRightWith(code, '-', 3) + " " +
                                   PadRightWith(NameCut(SmallAssetMovementKindName(code), 40), '-', 53) +
                                   Fill('-', g.sums[0]) + " " + Fill('-', g.sums[1]) + " " + std::string(25, '-'));
  print::WriteReportLine("");
}

// The inventory number is cut to 8 characters exactly as in the filter of the run, so what is
// printed is what was compared.
void WritePostingDetail(const ledger::TLinkRecord& r) {
  print::WriteReportLine(" " + KindNumber(r.POHYB) + " " + Field(r, 4) + "  " + Field(r, 17) + "  " +
                         common::DateToText("dd.mm.rr", r.DATUM) + "  " + Field(r, 14).substr(0, 8) + "  " +
                         Field(r, 1) + "  " + Field(r, 2) + Fill(' ', double(r.MD)) + " " + Fill(' ', double(r.DAL)) +
                         "  " + Field(r, 10) + "  " + Field(r, 8) + "  " + Field(r, 7) + " " + Field(r, 9));
}

}  // namespace

// A number outside 0 to 2 gets the name of type 0, by the same rule the run applies.
std::string SmallAssetMovementTypeName(int type) {
  switch (MovementType(int8_t(type))) {
    case 0: return std::string(" Kompletní výpis pohybu drobného majetku"_kam);
    case 1: return std::string(" Výpis za druh pohybu                   "_kam);
    default: return std::string(" Výpis převodů drobného majetku         "_kam);
  }
}

TMovementReportConditions NewMovementReportConditions() {
  TMovementReportConditions c;
  c.amountPicture = common::AmountPrintPictureWidth(13);
  c.type = ReadSmallAssetReportType(kMovementSection, kMovementKey);
  for (TReportRange* r :
       {&c.movementKind, &c.document, &c.kind, &c.inventory, &c.location1, &c.location2, &c.location3, &c.costCentre})
    ResetReportRange(*r);
  // Both bounds start at the current period, so an untouched dialog lists that period alone.
  // Moving the lower bound back widens the report.
  c.period.from = c.period.to = Period();
  return c;
}

void NormaliseMovementReportConditions(TMovementReportConditions& c) {
  for (TReportRange* r :
       {&c.movementKind, &c.document, &c.kind, &c.inventory, &c.location1, &c.location2, &c.location3, &c.costCentre})
    NormaliseReportRange(*r);
  // Whatever was entered as the upper bound is replaced, which keeps documents of later periods
  // out.
  c.period.to = Period();
}

// Works through the shared movement table: its record buffer and the position in the work index
// are changed, so a caller cannot count on either afterwards.
void RunSmallAssetMovementReport(TMovementReportConditions& c) {
  TSmallAssetTable<TSmallAssetMovement>& moves = SmallAssetMovements();
  const int type = MovementType(c.type);
  // Stored before anything can fail, so the choice is kept even when the output does not open. The
  // value stored is the normalised one.
  WriteSmallAssetReportType(kMovementSection, kMovementKey, int8_t(type));
  c.type = int8_t(type);
  moves.Record = TSmallAssetMovement{};
  c.aborted = false;
  const std::string output = SmallAssetFileName(11);
  // Has to be set before the output opens, because the page header passed there prints nothing
  // while the pointer is null.
  gMovement = &c;
  if (!OpenSmallAssetReportOutput(output, MovementPageHeader)) {
    gMovement = nullptr;
    return;
  }
  // The order is period, then kind, then document, which puts the records of a group next to each
  // other. Type 1 prints no documents and leaves them out of the key.
  const bool sorted =
      SortIntoWorkIndex(moves.File, kSmallAssetMovementWorkIndex, moves.Bytes(),
                        " Třídění pohybu drobného majetku "_kam, [type](const uint8_t* r) {
                          // The sort hands over raw record bytes, which must have the layout of
                          // this structure.
                          const auto& m = *reinterpret_cast<const TSmallAssetMovement*>(r);
                          return m.POOBDOBI.str() + m.PODDRPO.str() + (type == 1 ? "" : m.PODOKLAD.str());
                        });
  if (!sorted) {
    // Skips the listing and the sums, but the finishing call below still takes place and learns of
    // the failure.
    c.aborted = true;
  } else {
    const uint32_t total = uint32_t(recfile::UsedRecordCount(moves.File));
    progress::Open("Pohyb drobného majetku"_kam);
    TReportGroup kindGroup, periodGroup, sum;
    uint32_t done = 0;
    // Without this the reading would go on from wherever the index was last left, and not from its
    // first key.
    recfile::ClearKeyPosition(moves.File, kSmallAssetMovementWorkIndex);
    int32_t number = 0;
    std::string key;
    // With cost centres switched off the range is ignored, so its bounds cannot drop any document.
    const bool centreOn = codelists::CostCentresOn();
    while (!c.aborted && recfile::ReadNextByKey(moves.File, moves.Bytes(), kSmallAssetMovementWorkIndex, number, key)) {
      // A copy, so that the lines below do not depend on the table's shared buffer.
      const TSmallAssetMovement m = moves.Record;
      progress::Step(done, total);
      // All ranges must hold. A document that fails one is neither printed nor added to a total,
      // though it still counts in the progress.
      const bool meets =
          InReportRange(m.POOBDOBI.view(), c.period) && InReportRange(m.PODDRPO.view(), c.movementKind) &&
          InReportRange(m.PODOKLAD.view(), c.document) && InReportRange(m.DMDRUH.view(), c.kind) &&
          InReportRange(m.DMINVCIS.view(), c.inventory) && InReportRange(m.DMUMISTEN1.view(), c.location1) &&
          InReportRange(m.DMUMISTEN2.view(), c.location2) && InReportRange(m.DMUMISTEN3.view(), c.location3) &&
          (!centreOn || InReportRange(m.DMSTREDISK.view(), c.costCentre));
      if (meets) {
        const double values[3] = {double(m.DMMNOZSTVI), double(m.DMJEDNCENA), double(m.DMCELKCENA)};
        AddToGroup(sum, values, 3);
        // The group rules come before the detail line, so that the totals of a finished group
        // stand above the first document of the next. Kind comes before period for the same
        // reason: the last kind's total belongs above the period's total.
        ApplyGroupRule(kindGroup, m.PODDRPO.view(), values, 3,
                       [type](const TReportGroup& g) { WriteMovementKindLine(type, g); });
        if (type != 1) {
          ApplyGroupRule(periodGroup, m.POOBDOBI.view(), values, 3,
                         [type](const TReportGroup& g) { WriteMovementPeriodLine(type, g); });
          WriteMovementLines(type, m);
        }
      }
      // Asked after each record, including those filtered out, so a narrow range can be
      // interrupted too. The loop then ends, and the sums below cover what was read up to that
      // point.
      if (progress::AskInterruptOnKey()) c.aborted = true;
    }
    // No further key comes to close the last groups, so they are written here. There is no test of
    // the count: with no matching document the lines appear with an empty key.
    WriteMovementKindLine(type, kindGroup);
    if (type != 1) WriteMovementPeriodLine(type, periodGroup);
    print::WriteReportLineEmphasized(std::string(size_t(kMovementWidth[type]), '='));
    const std::string& p = c.amountPicture;
    // The label is 20 columns long; with 48, 17 or 70 blanks the sums begin after 68, 37 or 90
    // columns, under the totals above.
    std::string line("   Součet za sestavu"_kam);
    if (type == 0)
      line += std::string(48, ' ') + common::FormatNumberPicture(p, sum.sums[0]) + " " +
              common::FormatNumberPicture(p, sum.sums[1]) + " " + common::FormatNumberPicture(p, sum.sums[2]);
    else if (type == 1)
      line += std::string(17, ' ') + common::FormatNumberPicture(p, sum.sums[0]) + "  " +
              common::FormatNumberPicture(p, sum.sums[1]) + "    " + common::FormatNumberPicture(p, sum.sums[2]);
    else
      line += std::string(70, ' ') + Fill(' ', sum.sums[0]) + " " + Fill(' ', sum.sums[1], 11) + " " +
              Fill(' ', sum.sums[2], 12);
    print::WriteReportLineEmphasized(line);
    WriteConditionsListing({{"            Období od : "_kam, &c.period},
                            {"       Druh pohybu od : "_kam, &c.movementKind},
                            {"     Doklad pohybu od : "_kam, &c.document},
                            {" Druh drob.majetku od : "_kam, &c.kind},
                            {"  Inventární číslo od : "_kam, &c.inventory},
                            {"        Umístění 1 od : "_kam, &c.location1},
                            {"        Umístění 2 od : "_kam, &c.location2},
                            {"        Umístění 3 od : "_kam, &c.location3}},
                           c.costCentre);
    progress::Close();
  }
  FinishSmallAssetReport(output, c.aborted);
  // Cleared last, so that a page header called for while the report is being finished still finds
  // its conditions.
  gMovement = nullptr;
}

std::string SmallAssetPostingTypeName(int type) {
  switch (PostingType(int8_t(type))) {
    case 0: return std::string(" Výpis podle účtů                 "_kam);
    case 1: return std::string(" Výpis podle druhů pohybu         "_kam);
    default: return std::string(" Výpis obratů na účtech           "_kam);
  }
}

TPostingReportConditions NewPostingReportConditions() {
  TPostingReportConditions c;
  c.type = ReadSmallAssetReportType(kPostingSection, kPostingKey);
  for (TReportRange* r : {&c.movementKind, &c.document, &c.inventory, &c.costCentre}) ResetReportRange(*r);
  return c;
}

void NormalisePostingReportConditions(TPostingReportConditions& c) {
  for (TReportRange* r : {&c.movementKind, &c.document, &c.inventory, &c.costCentre}) NormaliseReportRange(*r);
}

// Unlike the movement run it opens its own data file, so every way out after that has to give the
// file back.
void RunSmallAssetPostingReport(TPostingReportConditions& c) {
  const int type = PostingType(c.type);
  c.type = int8_t(type);
  WriteSmallAssetReportType(kPostingSection, kPostingKey, c.type);
  c.aborted = false;
  // Must precede the file name below, which is built with this number: type 1 gives DM_UCT31,
  // types 0 and 2 give DM_UCT32. The ledger layer gets the same number before the file is opened
  // and sorted.
  const uint8_t monthType = type == 1 ? 31 : 32;
  ledger::SetCurrentMonthType(monthType);
  SmallAssetReportMonthType() = monthType;
  const std::string output = SmallAssetFileName(type == 2 ? 6 : 7);
  gPosting = &c;
  if (!OpenSmallAssetReportOutput(output, PostingPageHeader)) {
    gPosting = nullptr;
    return;
  }
  recfile::PRecordFile link = nullptr;
  // The open can fail and still leave an object behind, which is then disposed of. The report
  // output is already open at this point and has to be closed as well.
  if (!ledger::OpenLinkFile(link, 9)) {
    if (link != nullptr) recfile::DisposeRecordFile(link);
    print::CloseReportOutput();
    gPosting = nullptr;
    return;
  }
  if (!ledger::SortLinkFile(link)) {
    c.aborted = true;
  } else {
    const uint32_t total = uint32_t(recfile::UsedRecordCount(link));
    progress::Open("Zaúčtování drobného majetku"_kam);
    TReportGroup account, pair, kind, sum;
    uint32_t done = 0;
    recfile::ClearKeyPosition(link, 1);
    int32_t number = 0;
    std::string key;
    ledger::TLinkRecord r{};
    const bool centreOn = codelists::CostCentresOn();
    while (!c.aborted && recfile::ReadNextByKey(link, reinterpret_cast<uint8_t*>(&r), 1, number, key)) {
      progress::Step(done, total);
      // There is no period range here, since the linking file belongs to one period. The kind is
      // compared in its two-character form, and the document, inventory number and cost centre as
      // fields of the record.
      const bool meets = InReportRange(KindNumber(r.POHYB), c.movementKind) && InReportRange(Field(r, 4), c.document) &&
                         InReportRange(Field(r, 14).substr(0, 8), c.inventory) &&
                         (!centreOn || InReportRange(Field(r, 10), c.costCentre));
      if (meets) {
        const double values[2] = {double(r.MD), double(r.DAL)};
        if (type == 0) {
          // The account's total is written before the detail, when the debit account changes; this
          // relies on the order the ledger's sort has set up.
          ApplyGroupRule(account, Field(r, 1), values, 2, [](const TReportGroup& g) { WriteDebitAccountLine(0, g); });
          WritePostingDetail(r);
        } else if (type == 1) {
          ApplyGroupRule(kind, std::string(1, char(r.POHYB)), values, 2, WritePostingKindLine);
          WritePostingDetail(r);
        } else {
          // The pair goes first: its key begins with the debit account, so a new account also ends
          // the pair. When 022100/321100 is followed by 042100/321100, the old pair's line is
          // printed and then the total of 022100; the other way round the total would stand above
          // its last pair.
          ApplyGroupRule(pair, Field(r, 1) + Field(r, 2), values, 2, WritePairLine);
          ApplyGroupRule(account, Field(r, 1), values, 2, [](const TReportGroup& g) { WriteDebitAccountLine(2, g); });
        }
        AddToGroup(sum, values, 2);
      }
      // Empties the buffer, so the next read does not start from the values of this record.
      r = ledger::TLinkRecord{};
      if (progress::AskInterruptOnKey()) c.aborted = true;
    }
    // Writes the groups still open, and just those the type has used. The count test keeps an
    // empty report free of totals and protects the splitting of the pair's key.
    if (type == 0 && account.count > 0) WriteDebitAccountLine(0, account);
    if (type == 1 && kind.count > 0) WritePostingKindLine(kind);
    if (type == 2) {
      if (pair.count > 0) WritePairLine(pair);
      if (account.count > 0) WriteDebitAccountLine(2, account);
    }
    const int width = type == 2 ? 80 : 110;
    print::WriteReportLineEmphasized(std::string(size_t(width), '='));
    // In the turnovers the 48 blanks put the sums under the amounts of the pair lines, which start
    // after 1 + 6 + 1 + 6 + 1 + 33 columns.
    print::WriteReportLineEmphasized(std::string(type == 2 ? 48 : 54, ' ') + Fill(' ', sum.sums[0]) + " " +
                                     Fill(' ', sum.sums[1]));
    WriteConditionsListing({{"       Druh pohybu od : "_kam, &c.movementKind},
                            {"     Doklad pohybu od : "_kam, &c.document},
                            {"  Inventární číslo od : "_kam, &c.inventory}},
                           c.costCentre);
    progress::Close();
  }
  // Reached after a failed sort as well as after a full listing, so the linking file is closed in
  // both cases.
  ledger::CloseLinkFile(link);
  FinishSmallAssetReport(output, c.aborted);
  gPosting = nullptr;
}

}  // namespace orb::smallassets
