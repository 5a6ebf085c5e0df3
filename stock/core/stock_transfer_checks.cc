// The stock checks' pass over the transfer pairs: each transfer document
// against its counterpart, and the statistics of the faults found.
#include "stock/core/stock_checks.h"

#include <cmath>
#include <vector>

#include "codelists/core/movement_kinds.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "print/core/report_output.h"
#include "records/shell/global_settings.h"

#include "stock/core/stock_check_records.h"

namespace orb::stock {

using namespace checks;

// ---- Transfer pairs ----------------------------------------------------------------

namespace {

void Count(TTransferStatistics& caller, TTransferStatistics& own, ETransferCounter c) {
  ++caller[c];
  ++own[c];
}

// Looks the header up by the key already placed in h, so DOKLAD must be filled before the call. A
// null file counts as not found. The engine status is reset after a miss, so that an expected
// failure does not linger into later file operations.
bool ReadHeaderFrom(recfile::TRecordFile* file, TStockMovementHeader& h) {
  int32_t n = 0;
  const bool found = file != nullptr && recfile::ReadRecordByMainKeyRef(file, Bytes(h), n);
  if (!found) recfile::ResetEngineStatus();
  return found;
}

// Prints one side of a pair as two rows: the document's own number, amounts, item, store and
// movement kind, then the linked document number with the target item and store. The C4 byte is
// already a line-drawing character of the output code page and needs no conversion.
void WritePairRows(const TStockMovementHeader& h, const TStockMovementLine& l) {
  WriteCheckLine("  [" + h.DOKLAD.str() + "]  " + QuantityPriceValue(l.MNOZS, l.CENA, l.HODNOTA) + "     " +
                 l.SKLPOL.str() + " " + l.SKLAD.str() + "   " + h.CISDRPOH.str());
  WriteCheckLine("---" + h.DOKLADPREV.str() + std::string(42, ' ') + "\xC4>" + l.NSKLPOL.str() + " " + l.NSKLAD.str());
}

}  // namespace

// Checks one line of a document; pass first as true on the document's first line only, so that the
// header tests are reported and counted once. False means the line could not be checked or differs
// from its counterpart. Period, link and origin faults set errors without making the result false,
// so the caller has to look at both. The header and counterpart records are overwritten along the
// way.
bool CheckTransferPair(bool first, bool& errors, TTransferStatistics& statistics,
                       TStockMovementHeader& counterpartHeader, TStockMovementHeader& header,
                       TStockMovementLine& counterpartLine, const TStockMovementLine& line) {
  TTransferStatistics own{};
  // An empty header is loaded from the document number inside the line; a filled one is used as it
  // stands, so the caller must clear it when moving to another document.
  if (header.DOKLAD.empty()) {
    header = TStockMovementHeader{};
    header.DOKLAD = HeaderNumberOfLine(line);
    if (!ReadHeaderFrom(Headers(), header)) {
      errors = true;
      return false;
    }
  }
  codelists::TMovementKindRecord kind{};
  // The kind is looked up before transfers are singled out, so an unknown movement kind is
  // reported for ordinary documents too.
  if (!codelists::FindMovementKind(header.CISDRPOH.view(), kind)) {
    recfile::ResetEngineStatus();
    errors = true;
    WriteCheckLine("");
    WriteCheckLine("[!] Chyba : (09) - chybí druh pohybu."_kam);
    WriteCheckLine("DP [" + header.CISDRPOH.str() + std::string("] nebyl v číselníku nalezen ..."_kam));
    return false;
  }
  // A document with an external type or without a linked number has no pair to compare and passes.
  if (header.TYP_EXTDOK > 0 || common::IsBlankOrZero(header.DOKLADPREV.view())) return true;
  // The movement kind decides where the counterpart lives: in the transfer stack or in the live
  // movement files. Headers and lines must be chosen by the same flag, or the two would come from
  // different sets.
  recfile::TRecordFile* cpHeaders = kind.ExportPrev ? CheckStackFiles().Headers : Headers();
  recfile::TRecordFile* cpLines = kind.ExportPrev ? CheckStackFiles().Lines : Lines();
  const TTransferTestSettings s = ReadTransferTestSettings();
  if (first) {
    counterpartHeader = TStockMovementHeader{};
    counterpartHeader.DOKLAD = header.DOKLADPREV;
    if (!ReadHeaderFrom(cpHeaders, counterpartHeader)) {
      WriteCheckLine("");
      WriteCheckLine("[!] Chyba : (06) - chybí doklad převodu."_kam);
      WriteCheckLine(std::string("Doklad ["_kam) + header.DOKLAD.str() + std::string("] chybí doklad převodu ["_kam) +
                     header.DOKLADPREV.str() + "]");
      errors = true;
      return false;
    }
    if (s.Period && !(header.OBDOBI == counterpartHeader.OBDOBI)) {
      errors = true;
      Count(statistics, own, tcPeriod);
      WriteCheckLine("");
      WriteCheckLine("[!] Chyba : (14) - doklady převodu musí mít stejné období."_kam);
      WriteCheckLine("--- doklad [ " + header.DOKLAD.str() + std::string("], období ["_kam) + header.OBDOBI.str() +
                     "]");
      WriteCheckLine(std::string("    převod [ "_kam) + counterpartHeader.DOKLAD.str() +
                     std::string("], období ["_kam) + counterpartHeader.OBDOBI.str() + "]");
    }
    // The link has to hold both ways: if document 10 names 20, then 20 must name 10; if 20 names
    // 30, fault 15 is written.
    if (s.DocumentLink &&
        (!(counterpartHeader.DOKLAD == header.DOKLADPREV) || !(counterpartHeader.DOKLADPREV == header.DOKLAD))) {
      errors = true;
      Count(statistics, own, tcDocument);
      WriteCheckLine("");
      WriteCheckLine("[!] Chyba : (15) - doklady převodu se musí na sebe vzájemně odkazovat."_kam);
      WriteCheckLine("--- doklad [ " + header.DOKLAD.str() + std::string("], převod ["_kam) + header.DOKLADPREV.str() +
                     "]");
      WriteCheckLine(std::string("    převod [ "_kam) + counterpartHeader.DOKLAD.str() + "], doklad [" +
                     counterpartHeader.DOKLADPREV.str() + "]");
    }
    if (s.Origin && header.PUVOD != counterpartHeader.PUVOD) {
      errors = true;
      Count(statistics, own, tcOrigin);
      WriteCheckLine("");
      WriteCheckLine("[!] Chyba : (16) - doklady převodu musí mít stejnou stanici."_kam);
      WriteCheckLine("--- doklad [ " + header.DOKLAD.str() + std::string("], původ ["_kam) +
                     std::to_string(header.PUVOD) + "]");
      WriteCheckLine(std::string("    převod [ "_kam) + counterpartHeader.DOKLAD.str() + std::string("], původ ["_kam) +
                     std::to_string(counterpartHeader.PUVOD) + "]");
    }
  }
  counterpartLine = TStockMovementLine{};
  counterpartLine.CISVETY = header.DOKLADPREV.str() + LineNumberOfLine(line);
  if (!recfile::ReadRecordByMainKey(cpLines, Bytes(counterpartLine))) {
    recfile::ResetEngineStatus();
    Count(statistics, own, tcMissing);
    errors = true;
    WriteCheckLine("");
    WriteCheckLine("[!] Chyba : (06) - chybí doklad převodu."_kam);
    WriteCheckLine(std::string("Doklad ["_kam) + header.DOKLAD.str() + "]");
    WriteCheckLine(std::string("- řádek ["_kam) + LineNumberOfLine(line) + "].");
    return false;
  }
  std::string differences;
  if (s.Quantity && !common::RealsEqual(line.MNOZS, counterpartLine.MNOZS)) {
    Count(statistics, own, tcQuantity);
    differences += "{A} množství, "_kam;
  }
  // A tolerance of zero means the default 0.009, not an exact match, so prices 10.00 and 10.01
  // differ while 10.000 and 10.005 agree. The value test below uses the same default.
  const double priceTolerance = s.PriceTolerance == 0 ? 0.009 : s.PriceTolerance;
  if (s.Price && !common::AmountsEqualWithin(line.CENA, counterpartLine.CENA, priceTolerance)) {
    Count(statistics, own, tcPrice);
    differences += "{B} ceně, "_kam;
  }
  const double valueTolerance = s.ValueTolerance == 0 ? 0.009 : s.ValueTolerance;
  if (s.Value && !common::AmountsEqualWithin(line.HODNOTA, counterpartLine.HODNOTA, valueTolerance)) {
    Count(statistics, own, tcValue);
    differences += "{C} hodnotě, "_kam;
  }
  // The target item named by this line is compared with the item the counterpart actually moves;
  // the store test follows the same direction.
  if (s.Item && !(counterpartLine.SKLPOL == line.NSKLPOL)) {
    Count(statistics, own, tcItem);
    differences += "{D} skladové položce, "_kam;
  }
  if (s.Store && !(counterpartLine.SKLAD == line.NSKLAD)) {
    Count(statistics, own, tcStore);
    differences += "{E} skladu, "_kam;
  }
  // Read again for every line, because the earlier read happens only when first is true, and the
  // report below prints the number, link and movement kind from this header.
  counterpartHeader = TStockMovementHeader{};
  counterpartHeader.DOKLAD = header.DOKLADPREV;
  if (!ReadHeaderFrom(cpHeaders, counterpartHeader)) {
    errors = true;
    return false;
  }
  // One side must be type 1 and the other type 2, in either order; 1 with 1, or any other type, is
  // a difference.
  if (s.MovementType && !((line.TYPPOHYBU == 1 && counterpartLine.TYPPOHYBU == 2) ||
                          (line.TYPPOHYBU == 2 && counterpartLine.TYPPOHYBU == 1))) {
    Count(statistics, own, tcType);
    differences += "{G} typu pobybu."_kam;
  }
  // True here speaks for the line alone; errors may already be set by a header test above.
  if (differences.empty()) return true;
  errors = true;
  WriteCheckLine("");
  WriteCheckLine("[!] Chyba : (07) - rozdíl v řádku dokladu převodu."_kam);
  // Differing line files mean the counterpart came from the transfer stack, which the report
  // states so that the document is looked for in the right place.
  if (cpLines != Lines()) WriteCheckLine("=== Zásobník převodek ==="_kam);
  WriteCheckLine(std::string("Doklad ["_kam) + header.DOKLAD.str() + "]");
  WriteCheckLine(std::string("Rozdíl v údajích "_kam) + LineNumberOfLine(line) +
                 std::string(". řádku dokladu převodu ["_kam) + header.DOKLADPREV.str() + "].");
  WriteCheckLine("── Doklad ───── Množství ────── Cena ─── Hodnota ─── Položka ─────── Sklad ─ DP ─"_kam);
  WritePairRows(header, line);
  WritePairRows(counterpartHeader, counterpartLine);
  // Emphasized lines go directly to the report output, hence the test that the protocol is open.
  if (Protocol().Open) print::WriteReportLineEmphasized(std::string("Rozdíl v "_kam) + differences);
  WriteCheckLine(Rule(80));
  return false;
}

// Writes nothing when every counter is zero. The test settings are read again here and decide
// which rows appear, so they should not change between the checks and this call; the row of
// missing lines does not depend on them.
void WriteTransferStatistics(const TTransferStatistics& st) {
  bool any = false;
  for (uint32_t c : st) any = any || c != 0;
  if (!any) return;
  const TTransferTestSettings s = ReadTransferTestSettings();
  WriteCheckLine(" ");
  if (Protocol().Open) print::WriteReportLineEmphasized("Statistika chyb v převodních dokladech :"_kam);
  WriteCheckLine(Rule(40));
  // Each label ends with an open bracket that this closes after the number, so a count of 3 prints
  // as [3].
  auto row = [](std::string_view label, uint32_t n) { WriteCheckLine(std::string(label) + std::to_string(n) + "]"); };
  row("Chyba  {0}.doklady  : [", st[tcMissing]);
  if (s.Quantity) row("       {A}.množství : ["_kam, st[tcQuantity]);
  if (s.Price) row("       {B}.cena     : [", st[tcPrice]);
  if (s.Value) row("       {C}.hodnota  : [", st[tcValue]);
  if (s.Item) row("---    {D}.položka  : ["_kam, st[tcItem]);
  if (s.Store) row("---    {E}.sklad    : [", st[tcStore]);
  if (s.DocumentLink) row("---    {F}.doklad   : [", st[tcDocument]);
  if (s.MovementType) row("===    {G}.pohyb    : [", st[tcType]);
  if (s.Period) row("===    {H}.období   : ["_kam, st[tcPeriod]);
  if (s.Origin) row("===    {I}.původ ST : ["_kam, st[tcOrigin]);
  WriteCheckLine(Rule(40));
}

}  // namespace orb::stock
