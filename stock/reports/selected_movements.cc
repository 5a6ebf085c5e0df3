/*
 * Picks the movement lines that meet the conditions and prints for each item its opening state, a
 * total for each movement kind and its closing state, then a grand total. The work takes two
 * passes: the first collects entries that hold a sort key and a record number, the second sorts
 * them, rereads each line and closes a group whenever the item or kind changes. Movements before
 * the range count towards the opening state and also towards the annual columns. The conditions
 * come from two ini files, with blanks filled from defaults.
 */
#include "stock/reports/selected_movements.h"

#include <algorithm>
#include <vector>

#include "base/kamenicky.h"
#include "base/progress.h"
#include "records/codelists/account_set_expr.h"
#include "codelists/core/movement_kinds.h"
#include "codelists/core/units.h"
#include "codelists/core/warehouses.h"
#include "common/amounts.h"
#include "common/ini_file.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "exchange/core/file_utils.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/stock/item_numbers.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_item.h"
#include "stock/core/item_number_texts.h"
#include "stock/core/movement_engine.h"

namespace orb::stock {

namespace {

// The section of F_POVYZA.INI with the default groups and kinds; the conditions themselves are
// kept under the report's title in the other file.
constexpr const char* kIniSection = "Zasoby_PohybVybrZasob";

// Quantity and value over the chosen periods and over the year to the end
// of the range.
struct TMovementSums {
  double PeriodQty = 0, PeriodValue = 0, AnnualQty = 0, AnnualValue = 0;
  void Add(const TMovementSums& s) {
    PeriodQty += s.PeriodQty;
    PeriodValue += s.PeriodValue;
    AnnualQty += s.AnnualQty;
    AnnualValue += s.AnnualValue;
  }
};

// Rounds the two values in the caller's struct, not just in the text, so totals built from it
// afterwards add up the printed figures. The quantities are not rounded.
std::string SumsText(TMovementSums& s) {
  common::RoundToHundredths(s.PeriodValue);
  common::RoundToHundredths(s.AnnualValue);
  return ReportQuantityText(s.PeriodQty) + " " + ReportValueText(s.PeriodValue) + " " +
         ReportQuantityText(s.AnnualQty) + " " + ReportValueText(s.AnnualValue);
}

// One selected entry: the line's item (and warehouse), the kind (blank for
// the opening group), the period code and the document line.
struct TSelectionEntry {
  // The full sort key: item, warehouse if kept apart, kind, period code, document line. The parts
  // below are kept separately because grouping and classing need them without cutting the key.
  std::string Key;
  std::string ItemKey, Kind, PeriodCode;
  int32_t Record = 0;
};

// Three keys follow the printing: PrevGroupKey is the group being summed, PrevItemKey the item
// whose totals are open, HeaderItemKey the item whose header was printed last. CardQty and
// CardValue wait there until the opening state is printed.
struct TSelectedRun {
  TSelectedMovementConditions C;
  std::string FromCode, ToCode;
  size_t W = 0, Page = 0;
  std::vector<TSelectionEntry> Entries;
  TMovementSums Opening, Grand, Group, ItemTotal;
  std::string PrevGroupKey, PrevItemKey, HeaderItemKey;
  bool HaveGroup = false, HaveItem = false;
  bool OpeningPending = false, Aborted = false;
  double CardQty = 0, CardValue = 0;
};
// Reaches the page header callback, which takes no argument; set while PrintSelectedMovements has
// the output in use.
TSelectedRun* g_run = nullptr;

std::string PeriodRangeText(const TSelectedMovementConditions& c) {
  std::string s = "[" + c.PeriodFrom + "]";
  if (c.PeriodFrom != c.PeriodTo) s += "..[" + c.PeriodTo + "]";
  return s;
}

void SelectedMovementPageHeader() {
  const TSelectedRun& r = *g_run;
  common::PrintPageHeader(SelectedMovementTitle(),
                          std::string("za období od ["_kam) + common::PeriodWithCentury(r.C.PeriodFrom) + "] do [" +
                              common::PeriodWithCentury(r.C.PeriodTo) + "]",
                          "", int(r.Page));
  std::string range = PeriodRangeText(r.C);
  // Centres the range over the 22 columns: a text of 12 characters gets 5 blanks before it.
  const size_t left = range.size() < 22 ? (22 - range.size()) / 2 : 0;
  range = PadRightText(std::string(left, ' ') + range, 22);
  print::WriteReportLineEmphasized(std::string("SKLADOVÁ POLOŽKA "_kam) + std::string(r.W + 25, ' ') + range +
                                   std::string(8, ' ') + std::string("ROČNÍ NÁPOČTY"_kam));
  print::WriteReportLineEmphasized(std::string(r.W, ' ') + " " + "DRUH POHYBU" + std::string(27, ' ') +
                                   std::string("   MNOŽSTVÍ      HODNOTA"_kam) + " " +
                                   std::string("   MNOŽSTVÍ      HODNOTA"_kam));
  print::WriteReportLineEmphasized(std::string(r.Page, '='));
}

// The line's amounts into the pair the group and the class give.
void AddLineToSums(TMovementSums& s, const TStockMovementLine& l, bool openingGroup, uint8_t cls) {
  double q = 0, v = 0;
  if (l.TYPPOHYBU == 1 || l.TYPPOHYBU == 3) {
    q = l.MNOZS;
    v = double(l.HODNOTA) + double(l.VEDLNAKL);
  } else if (l.TYPPOHYBU == 2) {
    q = -double(l.MNOZS);
    v = -double(l.HODNOTA);
  }
  // Say the card opens with 10, 5 came before the range and 3 within it. The opening group puts
  // the 5 in the period columns, the kind groups count 3 for the period and 8 for the year. With
  // the card's 10 added to both, the opening state reads 15 and 10, and both closing states come
  // to 18.
  const bool period = openingGroup ? cls == 0 : cls == 1;
  const bool annual = openingGroup ? cls == 1 : cls <= 1;
  if (period) {
    s.PeriodQty += q;
    s.PeriodValue += v;
  }
  if (annual) {
    s.AnnualQty += q;
    s.AnnualValue += v;
  }
}

// The header of a new item: its number, name and unit; with the warehouses
// apart the warehouse line before it. The opening state of the item's cards
// (all its warehouses together unless they are kept apart) is noted.
bool PrintItemHeader(TSelectedRun& r, const std::string& itemKey) {
  const size_t len = size_t(StockItemNumberLength());
  const std::string item = itemKey.substr(0, std::min(len, itemKey.size()));
  recfile::TRecordFile* items = StockItems().File;
  TStockItem card{};
  std::string name(35, '?');
  if (r.C.ByWarehouse) {
    card.SKLPOL = item;
    card.SKLAD = itemKey.substr(std::min(len, itemKey.size()), 5);
    if (!recfile::ReadRecordByMainKeyOrReport(items, reinterpret_cast<uint8_t*>(&card))) return false;
    r.CardQty = card.POCMNOZS;
    r.CardValue = card.POCHODNOTA;
  } else {
    // Zero bytes in the warehouse part sort before any warehouse text, so the search lands on the
    // item's first card. That card also supplies the name and unit.
    std::string key = item + std::string(5, '\0');
    int32_t n = 0;
    if (!recfile::SearchKeyAtLeast(items, key, n, 1) ||
        !recfile::ReadRecordAt(items, reinterpret_cast<uint8_t*>(&card), n))
      return false;
    r.CardQty = card.POCMNOZS;
    r.CardValue = card.POCHODNOTA;
    // The key moves on with each step, and the loop stops at the first one with another item
    // number. Cards opening with 10 and 5 leave 15 in CardQty.
    while (recfile::NextKeyEntry(items, key, n, 1) && key.compare(0, len, PadRightText(card.SKLPOL.str(), len)) == 0) {
      TStockItem other{};
      if (!recfile::ReadRecordAt(items, reinterpret_cast<uint8_t*>(&other), n)) return false;
      r.CardQty += double(other.POCMNOZS);
      r.CardValue += double(other.POCHODNOTA);
    }
    // Running off the end of the index is a normal way out of the loop, so its status must not
    // reach later reads.
    recfile::ResetEngineStatus();
  }
  name = card.NAZEVPOL.str();
  std::string text = PadRightText(StockItemNumberText(item), r.W) + " " + StockItemNameCut(name, 35) +
                     PadLeftText(common::TrimText(codelists::GetUnitName(card.CISMERJED.view())), 39);
  text = PadRightText(text, r.Page);
  print::TReportOutputState& out = print::ReportOutput();
  // Starts a new page when fewer than four lines are left, so the header is not parted from the
  // lines that follow it.
  if (out.LineCounter + 4 > out.PageLength) print::NewPage();
  if (r.C.ByWarehouse)
    print::WriteReportLineEmphasized(std::string(r.W > 5 ? r.W - 5 : 0, ' ') + card.SKLAD.str() + " " +
                                     codelists::GetWarehouseName(card.SKLAD.view()));
  print::WriteReportLineUnderlined(text);
  // The opening state cannot be printed yet: movements before the range still have to be added.
  // The end of the item's first group prints it.
  r.OpeningPending = true;
  r.HeaderItemKey = itemKey;
  return true;
}

// Closes the previous item when the item changes. The empty key of the closing entry brings out
// the last item and leaves none open.
void PrintItemTotals(TSelectedRun& r, const std::string& itemKey) {
  if (itemKey == r.PrevItemKey && r.HaveItem) return;
  if (r.HaveItem) {
    const std::string pad(r.W, ' ');
    print::WriteReportLineEmphasized(pad + std::string(" CELKOVÉ POHYBY :"_kam) + std::string(22, ' ') +
                                     SumsText(r.ItemTotal));
    // Both parts were rounded when they were printed, so the closing state is the sum of the
    // figures on the page.
    TMovementSums closing = r.ItemTotal;
    closing.Add(r.Opening);
    print::WriteReportLine(pad + std::string(" KONEČNÝ STAV "_kam) + std::string(25, '=') + SumsText(closing));
    r.Grand.Add(closing);
    // Cleared before the next item's groups are added, or its opening state would include this
    // item's.
    r.Opening = r.ItemTotal = TMovementSums{};
    print::WriteReportLine("");
  }
  r.PrevItemKey = itemKey;
  r.HaveItem = !itemKey.empty();
}

// One entry of the order; `line` is null for the closing entry.
bool ProcessMovementGroup(TSelectedRun& r, const TSelectionEntry& e, const TStockMovementLine* line) {
  const std::string groupKey = e.ItemKey + e.Kind;
  const uint8_t cls = line ? ClassifyPeriodCode(e.PeriodCode, r.FromCode, r.ToCode) : 3;
  const bool opening = common::TrimText(e.Kind).empty();
  if (r.HaveGroup && groupKey == r.PrevGroupKey) {
    if (line) AddLineToSums(r.Group, *line, opening, cls);
    return true;
  }
  if (r.HaveGroup) {
    // The kind is the last two characters of the group key, which is why the selection pads it to
    // two.
    const std::string prevKind = r.PrevGroupKey.substr(r.PrevGroupKey.size() - 2);
    const bool prevOpening = common::TrimText(prevKind).empty();
    // Added before the printing below, so that the opening state already holds the movements
    // before the range and the item total takes the group's unrounded value.
    if (prevOpening) r.Opening.Add(r.Group);
    else r.ItemTotal.Add(r.Group);
    const std::string pad(r.W, ' ');
    // True for the first finished group of an item, whether or not that is the opening group; an
    // item without earlier movements shows the card's state alone.
    if (r.OpeningPending) {
      r.Opening.PeriodQty += r.CardQty;
      r.Opening.AnnualQty += r.CardQty;
      r.Opening.PeriodValue += r.CardValue;
      r.Opening.AnnualValue += r.CardValue;
      print::WriteReportLineEmphasized(pad + std::string(" POČÁTEČNÍ STAV :"_kam) + std::string(22, ' ') +
                                       SumsText(r.Opening));
      r.OpeningPending = false;
    }
    if (!prevOpening)
      print::WriteReportLine(pad + " " + prevKind + " " +
                             PadRightText(CutText(codelists::GetMovementKindName(prevKind), 30), 30) +
                             std::string(5, ' ') + SumsText(r.Group));
  }
  PrintItemTotals(r, e.ItemKey);
  r.PrevGroupKey = groupKey;
  r.HaveGroup = line != nullptr;
  if (line && e.ItemKey != r.HeaderItemKey && !PrintItemHeader(r, e.ItemKey)) return false;
  r.Group = TMovementSums{};
  if (line) AddLineToSums(r.Group, *line, opening, cls);
  return true;
}

// Returns true with no entries for an empty file, and false when the user interrupts or a record
// cannot be read.
bool SelectMovementLines(TSelectedRun& r) {
  recfile::TRecordFile* lines = MovementLines().File;
  recfile::TRecordFile* headers = MovementHeaders().File;
  const int32_t last = recfile::FileSizeInRecords(lines) - 1;
  if (last < 1) return true;
  progress::Open(SelectedMovementTitle());
  progress::SetLine3("Třídění"_kam);
  TStockItem item{};
  TStockMovementHeader header{};
  uint32_t counter = 0;
  const size_t len = size_t(StockItemNumberLength());
  for (int32_t n = 1; n <= last; ++n) {
    progress::Step(counter, uint32_t(last));
    if (progress::Interrupted()) return false;
    TStockMovementLine l{};
    if (!recfile::ReadRecordAt(lines, reinterpret_cast<uint8_t*>(&l), n)) return false;
    if (l.Link[0] | l.Link[1] | l.Link[2] | l.Link[3]) continue;
    const std::string sklpol = l.SKLPOL.str();
    if (sklpol < r.C.ItemFrom || sklpol > r.C.ItemTo) continue;
    // The item and, below, the header are kept from the previous line, so neighbouring lines of
    // one card or document do not search again.
    if (item.SKLAD.view() != l.SKLAD.view() || item.SKLPOL.view() != l.SKLPOL.view()) {
      int32_t number = 0;
      if (!FindStockItemOfLine(StockItems().File, item, l, number)) return false;
    }
    if (!codelists::AccountInSetExpression(item.MATSKUP.view(), r.C.MaterialGroups) ||
        !codelists::AccountInSetExpression(item.SKLAD.view(), r.C.Warehouses) ||
        !codelists::AccountInSetExpression(l.CISDRPOH.view(), r.C.MovementKinds))
      continue;
    const std::string document(l.CISVETY.view().substr(0, 6));
    if (header.DOKLAD.view() != document) {
      header = TStockMovementHeader{};
      header.DOKLAD = document;
      if (!recfile::ReadRecordByMainKeyOrReport(headers, reinterpret_cast<uint8_t*>(&header))) return false;
    }
    const std::string code = common::PeriodCodeText(header.OBDOBI.view());
    const uint8_t cls = ClassifyPeriodCode(code, r.FromCode, r.ToCode);
    // Leaves out lines after the range and lines whose period code is empty.
    if (cls >= 2) continue;
    TSelectionEntry e;
    e.ItemKey = PadRightText(sklpol, len);
    if (r.C.ByWarehouse) e.ItemKey += l.SKLAD.str();
    e.PeriodCode = code;
    e.Record = n;
    // A line before the range gives two entries. For a range from April to June, a February line
    // of kind 10 is entered under "10" for the annual columns and under blanks for the opening
    // state. Blanks sort first, so the opening group leads its item.
    for (int pass = 0; pass < (cls == 0 ? 2 : 1); ++pass) {
      e.Kind = pass == 0 ? PadLeftText(l.CISDRPOH.str(), 2) : "  ";
      e.Key = e.ItemKey + e.Kind + code + l.CISVETY.str();
      r.Entries.push_back(e);
    }
  }
  return true;
}

bool PrintSelectedMovementLines(TSelectedRun& r) {
  progress::Open(SelectedMovementTitle());
  progress::SetLine3("Výpis položek"_kam);
  // Entries with equal keys stay in the order of the file.
  std::stable_sort(r.Entries.begin(), r.Entries.end(),
                   [](const TSelectionEntry& a, const TSelectionEntry& b) { return a.Key < b.Key; });
  uint32_t counter = 0;
  bool ok = true;
  for (const TSelectionEntry& e : r.Entries) {
    progress::Step(counter, uint32_t(r.Entries.size()));
    TStockMovementLine l{};
    if (progress::Interrupted() ||
        !recfile::ReadRecordAt(MovementLines().File, reinterpret_cast<uint8_t*>(&l), e.Record) ||
        !ProcessMovementGroup(r, e, &l)) {
      ok = false;
      break;
    }
  }
  // Skipped after a failure, so an aborted run does not close its last item. The result can be
  // ignored: without a line no header is read, and the call returns true.
  if (ok) ProcessMovementGroup(r, TSelectionEntry{}, nullptr);
  print::WriteReportLine(std::string(r.W, ' ') + " CELKEM *** .." + std::string(25, '.') + SumsText(r.Grand));
  return ok;
}

void PrintSelectedMovementConditions(const TSelectedMovementConditions& c) {
  print::WriteReportLine("");
  print::WriteReportLineUnderlined(std::string("        --- <PODMÍNKY VÝPISU> ---"_kam));
  print::WriteReportLine(std::string("             Období : "_kam) + c.PeriodFrom + ".." + c.PeriodTo);
  print::WriteReportLine(std::string("   Skladová položka : "_kam) + common::TrimText(c.ItemFrom) + ".." +
                         common::TrimText(c.ItemTo));
  print::WriteReportLine(std::string("Materiálové skupiny : "_kam) + c.MaterialGroups);
  print::WriteReportLine(std::string("       Druhy pohybu : "_kam) + c.MovementKinds);
}

// The table points into c, which must outlive it; loading through it changes c.
TConditionKeys SelectedMovementKeys(TSelectedMovementConditions& c) {
  return {{{"Obdobi_Od", &c.PeriodFrom},
           {"Obdobi_Do", &c.PeriodTo},
           {"SklPol_Od", &c.ItemFrom},
           {"SklPol_Do", &c.ItemTo},
           {"fMaSku", &c.MaterialGroups},
           {"fDrPoh", &c.MovementKinds},
           {"fSklad", &c.Warehouses}},
          {{"PodmVyp", &c.PrintConditions}, {"EditMsDp", &c.EditLists}, {"OddelSklad", &c.ByWarehouse}}};
}

// True for an empty text as well, so warehouses that were not given become the full range.
bool IsBlankOrZeros(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char ch) { return ch == ' ' || ch == '0'; });
}

}  // namespace

std::string SelectedMovementTitle() { return std::string("Pohyb vybraných zásob"_kam); }

// Fills in blank fields and leaves the others, so it can run both before and after loading. The
// item bounds are normalised last, once the highest number is in place.
void FillSelectedMovementDefaults(TSelectedMovementConditions& c) {
  const std::string period = common::PeriodSettings.ucetniObdobi;
  if (common::TrimText(c.PeriodFrom).empty()) c.PeriodFrom = period;
  if (common::TrimText(c.PeriodTo).empty()) c.PeriodTo = period;
  if (IsBlankOrZeros(c.Warehouses)) c.Warehouses = "0..99999";
  if (common::TrimText(c.ItemTo).empty()) c.ItemTo = HighestStockItemNumber();
  if (common::TrimText(c.MaterialGroups).empty()) c.MaterialGroups = c.GroupDefault;
  if (common::TrimText(c.MovementKinds).empty()) c.MovementKinds = c.KindDefault;
  c.ItemFrom = NormalizeStockItemNumber(c.ItemFrom);
  c.ItemTo = NormalizeStockItemNumber(c.ItemTo);
}

// The warehouses, ByWarehouse and PrintConditions keep their values; the fill at the end replaces
// the warehouses just when they are blank or zeros.
void ResetSelectedMovementConditions(TSelectedMovementConditions& c) {
  c.PeriodFrom = c.PeriodTo = common::PeriodSettings.ucetniObdobi;
  c.ItemFrom.clear();
  c.ItemTo = HighestStockItemNumber();
  c.MaterialGroups = c.GroupDefault;
  c.MovementKinds = c.KindDefault;
  c.EditLists = false;
  FillSelectedMovementDefaults(c);
}

void LoadSelectedMovementConditions(TSelectedMovementConditions& c) {
  {
    common::TIniFile ini;
    common::LoadIniFile(ini, shell::GetWorkingFolder() + "F_POVYZA.INI");
    c.GroupDefault = common::ReadIniValue(ini, kIniSection, "fMatSkup", c.GroupDefault);
    c.KindDefault = common::ReadIniValue(ini, kIniSection, "fDrPoh", c.KindDefault);
    common::SaveIniFile(ini);
  }
  // Filled once so that the conditions file gets usable defaults for keys it lacks, and again
  // after loading, because a key may be stored there blank.
  FillSelectedMovementDefaults(c);
  LoadConditionKeys(SelectedMovementTitle(), SelectedMovementKeys(c));
  FillSelectedMovementDefaults(c);
}

void SaveSelectedMovementConditions(const TSelectedMovementConditions& c) {
  // The key table needs pointers to non-const fields, hence the copy.
  TSelectedMovementConditions copy = c;
  SaveConditionKeys(SelectedMovementTitle(), SelectedMovementKeys(copy));
}

// The codes are compared as text and both ends belong to the range: with bounds B and D, A gives
// 0, B and D give 1, E gives 2. The selection keeps 0 and 1.
uint8_t ClassifyPeriodCode(std::string_view code, std::string_view from, std::string_view to) {
  if (code.empty()) return 3;
  if (code < from) return 0;
  if (code > to) return 2;
  return 1;
}

TStockReportOutcome PrintSelectedMovements(const TSelectedMovementConditions& conditions) {
  TSelectedRun r;
  r.C = conditions;
  FillSelectedMovementDefaults(r.C);
  r.FromCode = common::PeriodCodeText(r.C.PeriodFrom);
  r.ToCode = common::PeriodCodeText(r.C.PeriodTo);
  r.W = size_t(StockItemMaskLength());
  // 39 columns for the kind and its name, then two pairs of quantity and value, 24 each, with a
  // blank between them: 39 + 24 + 1 + 24 = 88.
  r.Page = r.W + 88;
  g_run = &r;
  const std::string output = shell::GetStockSelectionListName();
  print::ReportOutput().ReportFileName = output;
  // True means the output could not be opened.
  if (print::OpenReportOutput(SelectedMovementPageHeader)) {
    g_run = nullptr;
    return srOutputFailed;
  }
  recfile::ResetEngineStatus();
  r.Aborted = !SelectMovementLines(r);
  // The selection leaves its progress window open for the caller, and with no lines it does not
  // open one, hence the test.
  if (progress::OnTop()) progress::Close();
  recfile::ResetEngineStatus();
  const bool any = !r.Entries.empty();
  if (!r.Aborted && any) {
    r.Aborted = !PrintSelectedMovementLines(r);
    if (progress::OnTop()) progress::Close();
  }
  recfile::ResetEngineStatus();
  // An empty selection prints its conditions even when they were not asked for, so the reader can
  // see why nothing was found.
  if (r.C.PrintConditions || !any) PrintSelectedMovementConditions(r.C);
  if (!any) print::PrintEmptyReportNote();
  g_run = nullptr;
  return FinishStockReport(output, r.Aborted);
}

}  // namespace orb::stock
