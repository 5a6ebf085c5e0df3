/*
 * Sets the raw materials actually consumed against what the costings prescribe for the goods
 * produced, and prints the result as a list. PrintConsumptionComparison opens the output and runs
 * two passes: CollectConsumption walks the movement headers and sums their lines into a map with
 * one record per raw material, then PrintComparison writes the map and its totals. Consumed
 * materials enter the map directly, produced items through the lines of their costing, both by
 * AddComparisonQuantity. The run's data sit in one local TComparisonRun, which the page header
 * reaches through g_run, so the pointer has to be set before the output is opened.
 */
#include "stock/reports/consumption_comparison.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "common/amounts.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/paths.h"
#include "common/periods.h"
#include "exchange/core/file_utils.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/invoices/document_line.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/stock/item_numbers.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_item.h"
#include "records/trade/document_header.h"
#include "trade/core/document_files.h"

namespace orb::stock {

namespace {

std::string Col(double v) { return common::FormatNumberPicture("#######,##", v); }

// The state of one run. Records is keyed by the normalised item number, so the rows come out in
// item order without a sort of their own.
struct TComparisonRun {
  TConsumptionComparisonConditions C;
  std::map<std::string, TComparisonRecord> Records;
  bool Interrupted = false;
};
// Points at a local of PrintConsumptionComparison, which sets it back to null before returning;
// the page header callback takes no argument and reads the conditions here.
TComparisonRun* g_run = nullptr;

void ConsumptionComparisonPageHeader() {
  const TComparisonRun& r = *g_run;
  const size_t len = size_t(StockItemNumberLength());
  common::PrintPageHeaderWide(
      "", std::string("Porovnání spotřeby surovin"_kam),
      std::string("*** Za období od : ["_kam) + r.C.PeriodFrom + "] do : [" + r.C.PeriodTo + "] ***");
  print::WriteReportLineEmphasized(
      std::string(len + 32, ' ') +
      std::string("SKUTEČNÁ SPOTŘEBA    NORMOVANÁ SPOTŘEBA   ROZDÍL       ROZDÍL              PRŮMĚRNÁ"_kam));
  print::WriteReportLineEmphasized(
      PadRightText(std::string("POLOŽKA"_kam), len + 2) +
      std::string(
          "NÁZEV POLOŽKY               MNOŽSTVÍ    HODNOTA   MNOŽSTVÍ    HODNOTA   MNOŽSTVÍ    HODNOTA  SPLNĚNO NÁKUPNÍ CENA"_kam));
}

// Adds a quantity to the actual or the normed side of a raw material and values it at the card
// price: 4 units at 12.50 add 4 and 50. The card is read once, when the item first turns up, and
// its name and price are kept for the rest of the run. An item without a card in the chosen
// warehouse gets no record, so its quantity is in neither the rows nor the totals.
void AddComparisonQuantity(TComparisonRun& r, const std::string& itemNumber, double qty, bool normed) {
  const std::string item = NormalizeStockItemNumber(itemNumber);
  auto it = r.Records.find(item);
  if (it == r.Records.end()) {
    TStockItem card{};
    card.SKLPOL = item;
    card.SKLAD = r.C.Warehouse;
    const bool found = recfile::ReadRecordByMainKey(StockItems().File, reinterpret_cast<uint8_t*>(&card));
    recfile::ResetEngineStatus();
    if (!found) return;
    TComparisonRecord rec;
    rec.Name = card.NAZEVPOL.str();
    rec.Price = card.AKTUCENA;
    it = r.Records.emplace(item, rec).first;
  }
  TComparisonRecord& rec = it->second;
  (normed ? rec.NormedQty : rec.ActualQty) += qty;
  (normed ? rec.NormedValue : rec.ActualValue) += qty * rec.Price;
}

// Finds a costing through index 1 of the trade document headers; the callers pass the number
// right-aligned in 10. False also when no header file is open.
bool ReadCosting(std::string_view number, trade::TTradeDocumentHeader& h) {
  recfile::TRecordFile* headers = trade::CurrentTradeFiles().Header;
  if (headers == nullptr) return false;
  int32_t n = 0;
  const bool found =
      recfile::FindKeyExact(headers, number, n, 1) && recfile::ReadRecordAt(headers, reinterpret_cast<uint8_t*>(&h), n);
  recfile::ResetEngineStatus();
  return found;
}

// Multiplies one production line out through the costing of the produced item. The item number
// itself is tried as a costing number first; failing that, the card in the line's own warehouse
// (not the chosen one) supplies it in CISKALK. A missing card or costing is noted in the list,
// above the comparison rows because those are printed after the collection, and the line then adds
// nothing.
void AddNormedConsumption(TComparisonRun& r, const TStockMovementLine& l) {
  trade::TTradeDocumentHeader costing{};
  if (!ReadCosting(common::RightAlignNumberOrZero(common::TrimText(l.SKLPOL.view()), 10), costing)) {
    TStockItem card{};
    card.SKLAD = l.SKLAD;
    card.SKLPOL = NormalizeStockItemNumber(l.SKLPOL.view());
    const bool found = recfile::ReadRecordByMainKey(StockItems().File, reinterpret_cast<uint8_t*>(&card));
    recfile::ResetEngineStatus();
    if (!found) {
      print::WriteReportLine(" " + l.SKLPOL.str() + std::string(" chybí karta ..."_kam));
      return;
    }
    if (!ReadCosting(common::RightAlignNumberOrZero(std::to_string(card.CISKALK), 10), costing)) {
      print::WriteReportLine(" " + l.SKLPOL.str() + std::string(" chybí kalkulace ..."_kam));
      return;
    }
  }
  recfile::TRecordFile* lines = trade::CurrentTradeFiles().Lines;
  const std::string number = common::TrimText(costing.CISLOFA.view());
  for (int i = 1; i <= costing.POCRADK && lines != nullptr; ++i) {
    invoices::TDocumentLine cl{};
    cl.CISRADKU = common::MakeCodeWithSuffix(number, i);
    if (!recfile::ReadRecordByMainKeyOrReport(lines, reinterpret_cast<uint8_t*>(&cl))) {
      recfile::ResetEngineStatus();
      continue;
    }
    // Quantity produced times quantity on the costing line times the costing's KURZ: 10 x 0.5 x 1
    // puts 5 on the normed side.
    AddComparisonQuantity(r, cl.SKLPOLOZ.str(), double(l.MNOZS) * double(cl.FAKTMNOZ) * double(costing.KURZ), true);
  }
}

// Walks the headers by index 5 and reads each document's lines by number, from 1 to POCETPOLOZ; a
// line that cannot be read is skipped. False means the user stopped the run.
bool CollectConsumption(TComparisonRun& r) {
  recfile::TRecordFile* headers = MovementHeaders().File;
  const std::string from = common::PeriodCodeText(r.C.PeriodFrom), to = common::PeriodCodeText(r.C.PeriodTo);
  const uint32_t total = uint32_t(std::max(0, recfile::UsedRecordCount(headers)));
  uint32_t counter = 0;
  std::string key;
  int32_t n = 0;
  recfile::ClearKeyPosition(headers, 5);
  while (recfile::NextKeyEntry(headers, key, n, 5)) {
    TStockMovementHeader h{};
    if (!recfile::ReadRecordAt(headers, reinterpret_cast<uint8_t*>(&h), n)) continue;
    progress::Step(counter, total);
    if (progress::Interrupted()) return false;
    // Periods are compared as codes because the "MM-RR" text begins with the month: as plain text
    // "12-97" would sort after "01-98".
    const std::string code = common::PeriodCodeText(h.OBDOBI.view());
    if (code < from || code > to) continue;
    for (int i = 1; i <= h.POCETPOLOZ; ++i) {
      TStockMovementLine l{};
      l.CISVETY = AppendTwoDigitNumber(h.DOKLAD.view(), uint8_t(i));
      progress::SetLine3(std::string("Řádek číslo : "_kam) + l.CISVETY.str());
      if (!recfile::ReadRecordByMainKey(MovementLines().File, reinterpret_cast<uint8_t*>(&l))) {
        recfile::ResetEngineStatus();
        continue;
      }
      // Padded to two characters to match the right-aligned kinds of the conditions, so "6" is
      // compared as " 6". Were both kinds set alike, the line would count as production.
      const std::string kind = PadLeftText(l.CISDRPOH.str(), 2);
      if (kind == r.C.ProductionKind) AddNormedConsumption(r, l);
      else if (kind == r.C.ConsumptionKind) AddComparisonQuantity(r, l.SKLPOL.str(), l.MNOZS, false);
    }
  }
  recfile::ResetEngineStatus();
  return true;
}

// Writes the rows and sums only the values; quantities of different materials are not added up.
// The differences are actual minus normed, so a negative one means less was used than prescribed.
bool PrintComparison(TComparisonRun& r) {
  progress::SetLine3("Vytváření sestavy"_kam);
  double actual = 0, normed = 0;
  uint32_t counter = 0;
  for (const auto& [item, rec] : r.Records) {
    progress::Step(counter, uint32_t(r.Records.size()));
    if (progress::Interrupted()) return false;
    actual += rec.ActualValue;
    normed += rec.NormedValue;
    print::WriteReportLine(" " + item + " " + CutText(rec.Name, 25) + " " + Col(rec.ActualQty) + " " +
                           Col(rec.ActualValue) + " " + Col(rec.NormedQty) + " " + Col(rec.NormedValue) + " " +
                           Col(rec.ActualQty - rec.NormedQty) + " " + Col(rec.ActualValue - rec.NormedValue) + " " +
                           FulfilmentText(rec) + "   " + Col(rec.Price));
  }
  print::WriteReportLine(std::string(132, '='));
  // The total rate comes from values: 1200 actual against 1000 normed gives 120. A zero normed
  // total gives 0 instead of a division by zero.
  const double fulfilment = common::IsZeroAmount(normed) ? 0 : actual / normed * 100;
  print::WriteReportLine(std::string(size_t(StockItemNumberLength()) + 39, ' ') + Col(actual) + std::string(11, ' ') +
                         Col(normed) + std::string(11, ' ') + Col(actual - normed) +
                         common::FormatNumberPicture("####,##", fulfilment) + "%");
  return true;
}

}  // namespace

TConsumptionComparisonConditions& ConsumptionComparisonConditions() {
  static TConsumptionComparisonConditions c;
  return c;
}

// An empty PeriodFrom replaces all five conditions, including kinds or a warehouse the caller has
// filled in. The alignment runs in either case, as the later comparisons and the card key rely on
// it.
void FillConsumptionComparisonDefaults(TConsumptionComparisonConditions& c) {
  if (common::TrimText(c.PeriodFrom).empty()) {
    c.PeriodFrom = "01-98";
    c.PeriodTo = "12-98";
    c.ProductionKind = "20";
    c.ConsumptionKind = "60";
    c.Warehouse = "14";
  }
  c.ProductionKind = common::RightAlignNumber(c.ProductionKind, 2);
  c.ConsumptionKind = common::RightAlignNumber(c.ConsumptionKind, 2);
  c.Warehouse = common::RightAlignNumber(c.Warehouse, 5);
}

// The text for nothing normed is eight characters, as wide as the picture with its percent sign,
// so the price column stays in place. 50 used against 40 normed gives 125 percent.
std::string FulfilmentText(const TComparisonRecord& r) {
  if (common::IsZeroReal(r.NormedQty)) return "  --,--%";
  return common::FormatNumberPicture("####,##", r.ActualQty / r.NormedQty * 100) + "%";
}

TStockReportOutcome PrintConsumptionComparison(const TConsumptionComparisonConditions& conditions) {
  TComparisonRun r;
  r.C = conditions;
  FillConsumptionComparisonDefaults(r.C);
  g_run = &r;
  const std::string lineFile = MovementLines().File != nullptr ? MovementLines().File->Name : std::string("SK_POR");
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is taken;
  // the extension is then cut off: "SK_POR.DAT" becomes "SK_POR".
  std::string base = lineFile.substr(lineFile.find_last_of("/\\") + 1);
  base = base.substr(0, base.find('.'));
  const std::string output = shell::GetListFolder() + base + shell::GetPeriodListExt();
  print::ReportOutput().ReportFileName = output;
  // A true answer means the output could not be opened.
  if (print::OpenReportOutput(ConsumptionComparisonPageHeader)) {
    g_run = nullptr;
    return srOutputFailed;
  }
  progress::Open("Porovnání spotřeby surovin"_kam);
  // The || keeps PrintComparison from running after an interrupted collection, so no rows are
  // printed from partial sums.
  r.Interrupted = !CollectConsumption(r) || !PrintComparison(r);
  if (progress::OnTop()) progress::Close();
  g_run = nullptr;
  const TStockReportOutcome outcome = FinishStockReport(output, r.Interrupted);
  if (r.Interrupted)
    WarningHook(BoxedLineHook(std::string("Porovnání spotřeby surovin"_kam)) + std::string("Zpracování přerušeno"_kam));
  return outcome;
}

}  // namespace orb::stock
