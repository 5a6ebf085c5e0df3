/*
 * Prints stock consumption in two passes over the movement lines. The first pass applies the
 * conditions and collects a sort key and record number for each line that fits; after sorting, the
 * second pass reads those records again, prints them and feeds nested totals for item, group and
 * shortened group keys. Filtering goes by Levels but grouping by Variant, so
 * SetConsumptionVariantLevels must run first for the two to agree. The conditions are loaded and
 * saved under a section made of title and variant. The page header reaches the current run through
 * g_run.
 */
#include "stock/reports/stock_analysis.h"

#include <algorithm>
#include <vector>

#include "base/kamenicky.h"
#include "base/progress.h"
#include "records/codelists/account_set_expr.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/core/units.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/ini_file.h"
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
#include "records/stock/item_numbers.h"
#include "records/stock/stock_item.h"
#include "stock/core/item_number_texts.h"
#include "stock/core/movement_engine.h"

namespace orb::stock {

namespace {

// Indexed by level minus 1. These are the key names of the saved conditions, so a renamed one no
// longer finds its stored filter.
const char* const kFilterKeys[kDimensionLevels] = {"fZavod", "fSkStred", "fZavStred", "fVykon",
                                                   "fZakaz", "fStroj",   "fPozem",    "fOj2"};

// The levels of a variant in the order of its group key.
std::vector<int> VariantKeyLevels(uint8_t variant) {
  // The order decides the subtotals, because parent totals drop codes from the right. Variant 14
  // gives {3, 7, 4}: its parent total covers levels 3 and 7, its grandparent total level 3 alone.
  switch (variant) {
    case 1: return {1};
    case 2: return {2};
    case 3: return {3};
    case 4: return {4};
    case 5: return {3, 4};
    case 6: return {5};
    case 7: return {3, 5};
    case 8: return {3, 4, 5};
    case 9: return {6};
    case 10: return {3, 6};
    case 11: return {3, 4, 6};
    case 12: return {7};
    case 13: return {3, 7};
    case 14: return {3, 7, 4};
    case 15: return {8};
    default: return {};
  }
}

// True for the variants with two or more levels, and HasGrandparent for those with three. Both
// must follow any change in VariantKeyLevels.
bool HasParent(uint8_t v) { return v == 5 || v == 7 || v == 8 || v == 10 || v == 11 || v == 13 || v == 14; }
bool HasGrandparent(uint8_t v) { return v == 8 || v == 11 || v == 14; }

// A group total of the printing pass.
struct TConsumptionGroup {
  std::string Item, Store;  // the item block's first line
  std::string DisplayKey, CompareKey;
  double Qty = 0, Value = 0;
  int32_t Lines = 0;
  // How many characters the shortened key lacks against the full one; the fill of the total line
  // grows by as much. Restart leaves it and CutSet alone, so the width of the first line holds for
  // the whole run.
  size_t CutWidth = 0;
  bool CutSet = false;
  void Restart(const std::string& display, const std::string& compare, const TStockMovementLine& l) {
    DisplayKey = display;
    CompareKey = compare;
    Item = l.SKLPOL.str();
    Store = l.SKLAD.str();
    Qty = l.MNOZS;
    Value = double(l.HODNOTA) + double(l.VEDLNAKL);
    Lines = 1;
  }
  void Add(const TStockMovementLine& l) {
    Qty += double(l.MNOZS);
    Value += double(l.HODNOTA) + double(l.VEDLNAKL);
    ++Lines;
  }
};

struct TConsumptionRun {
  TStockAnalysisWork* W = nullptr;
  // KeyWidth is the length of the group key printed with blanks, N the width of the item name
  // column and ItemW the length of the item number mask.
  size_t KeyWidth = 0, N = 35, ItemW = 0;
  TConsumptionGroup Item, Group, Parent, Grandparent;
  double Grand = 0;
};
TConsumptionRun* g_run = nullptr;

// The dotted key cut before its n-th last ".", the other dots as blanks.
std::string CutDottedKey(const std::string& dotted, int n) {
  // Each round looks for a dot left of the previous one. With "12345.1234.5678", n = 1 cuts at
  // position 10 and gives "12345 1234", n = 2 cuts at position 5 and gives "12345". Too few dots
  // give an empty string, which GroupStep takes as no key.
  size_t end = dotted.size();
  for (int i = 0; i < n; ++i) {
    const size_t p = dotted.rfind('.', end == 0 ? 0 : end - 1);
    if (p == std::string::npos) return {};
    end = p;
  }
  std::string s = dotted.substr(0, end);
  std::replace(s.begin(), s.end(), '.', ' ');
  return s;
}

void ConsumptionPageHeader() {
  const TConsumptionRun& r = *g_run;
  const TStockAnalysisWork& w = *r.W;
  common::PrintPageHeaderWide(w.Title, std::string("výpis za : "_kam) + codelists::GetDimensionText(w.Variant),
                              "od [" + w.PeriodFrom + "] do [" + w.PeriodTo + "]");
  std::string h = codelists::GetDimensionComboHeading(w.Variant);
  // These four headings are 7 + 11 + 3 + 6 = 27 characters wide, the 27 that the total lines
  // subtract when only sums are printed.
  if (!w.SumsOnly) h += std::string(" DOKLAD") + "      DATUM" + " DP" + " SKLAD";
  h += " " + StockItemNumberHeader() + " " + StockItemNameHeader(int(r.N)) + " " + std::string("MĚRNÁ JEDN "_kam) +
       std::string("        CENA    MNOŽSTVÍ      HODNOTA"_kam);
  print::WriteReportLineEmphasized(CutText(h, 132));
  print::WriteReportLineEmphasized(std::string(132, '='));
}

std::string Amounts(const TConsumptionGroup& g) {
  return ReportQuantityText(g.Qty) + " " + ReportValueText(g.Value) + " ";
}

void PrintItemTotal(TConsumptionRun& r) {
  const TConsumptionGroup& g = r.Item;
  const std::string number = StockItemNumberText(g.Item);
  if (r.W->SumsOnly) {
    TStockItem item{};
    item.SKLAD = g.Store;
    item.SKLPOL = g.Item;
    // An item that cannot be read still gets its total line, with question marks for the name and
    // a blank unit.
    std::string name(35, '?'), unit;
    if (recfile::ReadRecordByMainKey(StockItems().File, reinterpret_cast<uint8_t*>(&item))) {
      name = item.NAZEVPOL.str();
      unit = codelists::GetUnitName(item.CISMERJED.view());
    }
    recfile::ResetEngineStatus();
    // With only sums printed, the price column holds the average price; a zero quantity gives 0
    // instead of a division by zero.
    double average = common::IsZeroReal(g.Qty) ? 0 : g.Value / g.Qty;
    common::RoundToHundredths(average);
    print::WriteReportLine(g.DisplayKey + " " + number + " " + StockItemNameCut(name, int(r.N)) + " " +
                           PadLeftText(common::TrimText(unit), 10) + "  " + ReportQuantityText(average) + " " +
                           ReportQuantityText(g.Qty) + " " + ReportValueText(g.Value) + " ");
  } else {
    // The dots fill the columns a total has no value for: document to store before the item
    // number, name to price after it.
    print::WriteReportLineEmphasized(g.DisplayKey + " " + std::string(26, '.') + " " + number + " " +
                                     std::string(r.N + 25, '.') + Amounts(g));
  }
}

// One step: the same key adds, another prints the block (when it holds a
// key) and restarts it.
template <typename Print>
void GroupStep(TConsumptionGroup& g, const std::string& display, const std::string& compare,
               const TStockMovementLine& l, Print print) {
  // An empty CompareKey means that no block has begun, so the first line of a run prints no total.
  // The closing call passes empty keys: they differ from any open block, which is printed and then
  // left without a key.
  if (!g.CompareKey.empty() && g.CompareKey == compare) {
    g.Add(l);
    return;
  }
  if (!g.CompareKey.empty()) print(g);
  g.Restart(display, compare, l);
}

// Blocks are stepped from the innermost outwards, so an item total comes before its group total
// and that before the parent totals. When closing, the line is blank and serves only to restart
// the blocks.
void ConsumptionGroupSteps(TConsumptionRun& r, const TStockMovementLine& l, bool closing) {
  const uint8_t v = r.W->Variant;
  const size_t S = r.W->SumsOnly ? 27 : 0;
  const std::string printed = closing ? std::string() : DimensionGroupKey(l, " ", v);
  const std::string plain = closing ? std::string() : DimensionGroupKey(l, "", v);
  const std::string dotted = closing ? std::string() : DimensionGroupKey(l, ".", v);
  // The store is not part of the item's compare key: one item in several stores of a group makes
  // one total, under the store of its first line.
  GroupStep(r.Item, printed, closing ? std::string() : printed + l.SKLPOL.str(), l,
            [&](TConsumptionGroup&) { PrintItemTotal(r); });
  if (v >= 1)
    GroupStep(r.Group, printed, plain, l, [&](TConsumptionGroup& g) {
      print::WriteReportLineEmphasized(g.DisplayKey + " " + std::string(r.N + r.ItemW + 53 - S, '-') + Amounts(g));
    });
  // Handles a total over a shortened key. With codes of 5, 4 and 4 characters the dotted key has
  // 15 and the parent key 10, so CutWidth is 5 and the longer fill keeps the amounts under those
  // of the group total.
  auto cutStep = [&](TConsumptionGroup& block, int n, char fill) {
    const std::string key = closing ? std::string() : CutDottedKey(dotted, n);
    if (!closing && !block.CutSet) {
      block.CutWidth = dotted.size() - key.size();
      block.CutSet = true;
    }
    GroupStep(block, key, key, l, [&](TConsumptionGroup& g) {
      print::WriteReportLineEmphasized(g.DisplayKey + " " + std::string(r.N + r.ItemW + g.CutWidth + 53 - S, fill) +
                                       Amounts(g));
    });
  };
  if (HasParent(v)) cutStep(r.Parent, 1, '=');
  if (HasGrandparent(v)) cutStep(r.Grandparent, 2, '*');
}

// The keys of the conditions: the ranges, the switches, the filters of the
// active levels and the centre flag with level 2 or 3.
TConditionKeys StockAnalysisKeys(TStockAnalysisWork& w) {
  // The keys point into w, so loading writes straight into its fields and w must outlive the
  // result.
  TConditionKeys k{{{"ivObdobi_Od", &w.PeriodFrom},
                    {"ivObdobi_Do", &w.PeriodTo},
                    {"ivSklPol_Od", &w.ItemFrom},
                    {"ivSklPol_Do", &w.ItemTo},
                    {"ivDrPoh_Od", &w.KindFrom},
                    {"ivDrPoh_Do", &w.KindTo}},
                   {{"PodmVyp", &w.PrintConditions}, {"SumSklPol", &w.SumsOnly}}};
  // Filters of inactive levels are not listed, so they are neither loaded nor saved.
  for (int level = 1; level <= kDimensionLevels; ++level)
    if (w.Levels[size_t(level - 1)]) k.Texts.emplace_back(kFilterKeys[level - 1], &w.Filters[size_t(level - 1)]);
  // Both names lead to the same CentreFlag. SetConsumptionVariantLevels never activates levels 2
  // and 3 together, so a variant uses at most one of them.
  if (w.Levels[1]) k.Switches.emplace_back("SkStred_NP", &w.CentreFlag);
  if (w.Levels[2]) k.Switches.emplace_back("Stred_NP", &w.CentreFlag);
  return k;
}

bool LevelsMatch(const TStockAnalysisWork& w, const TStockMovementLine& l) {
  // Inactive levels let every line pass. An active level tests the code as LevelCodeOfLine gives
  // it, so a blank plant is matched as "00".
  for (int level = 1; level <= kDimensionLevels; ++level)
    if (w.Levels[size_t(level - 1)] &&
        !codelists::AccountInSetExpression(LevelCodeOfLine(l, level), w.Filters[size_t(level - 1)]))
      return false;
  return true;
}

struct TConsumptionEntry {
  std::string Key;
  int32_t Record = 0;
};

// False when stopped or a record could not be read.
bool SelectConsumptionLines(TStockAnalysisWork& w, std::vector<TConsumptionEntry>& entries) {
  recfile::TRecordFile* lines = MovementLines().File;
  const int32_t last = recfile::FileSizeInRecords(lines) - 1;
  // Records are read from number 1, so a file size of 1 means there are no lines. That is an empty
  // result and not a stop, and the progress display has not been opened then.
  if (last < 1) return true;
  progress::Open(w.Title);
  progress::SetLine3("Třídění"_kam);
  // Periods are compared by their code texts, because "MM-RR" texts would sort by month before
  // year: "12-05" would come after "01-06".
  const std::string from = common::PeriodCodeText(w.PeriodFrom), to = common::PeriodCodeText(w.PeriodTo);
  TStockMovementHeader header{};
  bool headerFound = false;
  uint32_t counter = 0;
  for (int32_t n = 1; n <= last; ++n) {
    progress::Step(counter, uint32_t(last));
    if (progress::Interrupted()) return false;
    TStockMovementLine l{};
    if (!recfile::ReadRecordAt(lines, reinterpret_cast<uint8_t*>(&l), n)) return false;
    if (l.Link[0] | l.Link[1] | l.Link[2] | l.Link[3]) continue;
    const std::string document(l.CISVETY.view().substr(0, 6));
    // Neighbouring lines of one document share a single header lookup. A header that was not found
    // is looked up again at each further line of its document.
    if (header.DOKLAD.view() != document || !headerFound) {
      header = TStockMovementHeader{};
      header.DOKLAD = document;
      headerFound = recfile::ReadRecordByMainKeyOrReport(MovementHeaders().File, reinterpret_cast<uint8_t*>(&header));
      recfile::ResetEngineStatus();
    }
    if (!headerFound) continue;
    // The period comes from the document header, not from the date of the line.
    const std::string code = common::PeriodCodeText(header.OBDOBI.view());
    if (code < from || code > to) continue;
    // The kind is padded like the bounds, since all are compared as text: " 5" sorts before "10",
    // whereas "5" would sort after it.
    const std::string item = l.SKLPOL.str(), kind = PadLeftText(l.CISDRPOH.str(), 2);
    if (item < w.ItemFrom || item > w.ItemTo || kind < w.KindFrom || kind > w.KindTo) continue;
    if (!LevelsMatch(w, l)) continue;
    const std::string group = DimensionGroupKey(l, "", w.Variant);
    // An empty key would read as no block in GroupStep, so such lines are left out. Variant 0 has
    // no group key at all and keeps its lines, with item totals only.
    if (group.empty() && w.Variant != 0) continue;
    // The order is group, item, store, then CISVETY, which begins with the document number.
    // Padding the item number keeps a short one from running into the store code.
    entries.push_back(
        {group + PadRightText(item, size_t(StockItemNumberLength())) + l.SKLAD.str() + l.CISVETY.str(), n});
  }
  return true;
}

bool PrintConsumptionLines(TConsumptionRun& r, std::vector<TConsumptionEntry>& entries) {
  TStockAnalysisWork& w = *r.W;
  progress::Open(w.Title);
  progress::SetLine3("Výpis položek"_kam);
  uint32_t counter = 0;
  TStockMovementHeader header{};
  TStockItem item{};
  for (const TConsumptionEntry& e : entries) {
    progress::Step(counter, uint32_t(entries.size()));
    if (progress::Interrupted()) return false;
    TStockMovementLine l{};
    if (!recfile::ReadRecordAt(MovementLines().File, reinterpret_cast<uint8_t*>(&l), e.Record)) return false;
    const std::string document(l.CISVETY.view().substr(0, 6));
    // Unlike in the selection, a missing header ends the run here: each selected line had its
    // header found in the first pass.
    if (header.DOKLAD.view() != document) {
      header = TStockMovementHeader{};
      header.DOKLAD = document;
      if (!recfile::ReadRecordByMainKeyOrReport(MovementHeaders().File, reinterpret_cast<uint8_t*>(&header)))
        return false;
    }
    // The lines come sorted by item within a group, so the item record is read again only when
    // store or number changes.
    if (item.SKLAD.view() != l.SKLAD.view() || item.SKLPOL.view() != l.SKLPOL.view()) {
      int32_t number = 0;
      if (!FindStockItemOfLine(StockItems().File, item, l, number)) return false;
    }
    const std::string unit = codelists::GetUnitName(item.CISMERJED.view());
    const std::string text =
        DimensionGroupKey(l, " ", w.Variant) + " " + header.DOKLAD.str() + " " +
        common::DateToText(common::LongDatePicture(), l.DATPOHYB) + " " + l.CISDRPOH.str() + " " + l.SKLAD.str() + " " +
        StockItemNumberText(l.SKLPOL.view()) + " " + StockItemNameCut(item.NAZEVPOL.view(), int(r.N)) + " " +
        PadLeftText(common::TrimText(unit), 10) + " " + ReportValueText(l.CENA) + " " + ReportQuantityText(l.MNOZS) +
        " " + ReportValueText(double(l.HODNOTA) + double(l.VEDLNAKL)) + " ";
    // Must come before the line is printed, so that the totals of the finished blocks stand above
    // the first line of the next one.
    ConsumptionGroupSteps(r, l, false);
    if (!w.SumsOnly) print::WriteReportLine(CutText(text, 132));
    r.Grand += double(l.HODNOTA) + double(l.VEDLNAKL);
  }
  return true;
}

}  // namespace

std::string DefaultLevelFilter(int level) {
  // Each upper bound has as many nines as LevelDigits gives for the level, so the two must change
  // together.
  switch (level) {
    case 1: return "0..99";
    case 2: return "0..9";
    case 3: return "0..99999";
    case 7: return "0..99999";
    case 8: return "0..999999";
    default: return "0..9999";
  }
}

int LevelDigits(int level) {
  static const int digits[kDimensionLevels] = {2, 1, 5, 4, 4, 4, 5, 6};
  return level >= 1 && level <= kDimensionLevels ? digits[level - 1] : 0;
}

std::string StockAnalysisSection(const TStockAnalysisWork& w) {
  // The variant stands at the end, so a title of up to 26 characters leaves room for " :" and two
  // digits within the 30.
  return CutText(w.Title + " :" + std::to_string(int(w.Variant)), 30);
}

void FillStockAnalysisDefaults(TStockAnalysisWork& w) {
  const std::string period = common::PeriodSettings.ucetniObdobi;
  if (common::TrimText(w.PeriodFrom).empty()) w.PeriodFrom = period;
  if (common::TrimText(w.PeriodTo).empty()) w.PeriodTo = period;
  if (common::TrimText(w.KindFrom).empty()) w.KindFrom = "0";
  if (common::TrimText(w.KindTo).empty()) w.KindTo = "99";
  // Runs after the defaults are filled in, so that "0" becomes " 0" and compares properly with the
  // padded kinds of the lines. Filling values that are already complete changes only their form,
  // which lets callers repeat it.
  w.KindFrom = common::RightAlignNumber(w.KindFrom, 2);
  w.KindTo = common::RightAlignNumber(w.KindTo, 2);
  if (common::TrimText(w.ItemTo).empty()) w.ItemTo = HighestStockItemNumber();
  w.ItemFrom = NormalizeStockItemNumber(w.ItemFrom);
  w.ItemTo = NormalizeStockItemNumber(w.ItemTo);
  for (int level = 1; level <= kDimensionLevels; ++level) {
    std::string& f = w.Filters[size_t(level - 1)];
    if (w.Levels[size_t(level - 1)] && common::TrimText(f).empty()) f = DefaultLevelFilter(level);
  }
}

void LoadStockAnalysisConditions(TStockAnalysisWork& w) {
  FillStockAnalysisDefaults(w);
  // Active filters are reset even when they hold text, so that one entered for another variant
  // does not stay on as the starting value.
  for (int level = 1; level <= kDimensionLevels; ++level)
    if (w.Levels[size_t(level - 1)]) w.Filters[size_t(level - 1)] = DefaultLevelFilter(level);
  LoadConditionKeys(StockAnalysisSection(w), StockAnalysisKeys(w));
  // Needed a second time, because loaded values may be blank or not yet aligned.
  FillStockAnalysisDefaults(w);
}

void SaveStockAnalysisConditions(const TStockAnalysisWork& w) {
  // StockAnalysisKeys takes pointers to fields that can be written, so a copy stands in for the
  // const argument.
  TStockAnalysisWork copy = w;
  SaveConditionKeys(StockAnalysisSection(w), StockAnalysisKeys(copy));
}

void PrintStockAnalysisConditions(const TStockAnalysisWork& w) {
  print::WriteReportLine("");
  print::WriteReportLineUnderlined(std::string("        --- <PODMÍNKY VÝPISU> ---"_kam));
  print::WriteReportLine(std::string("             Období : "_kam) + w.PeriodFrom + ".." + w.PeriodTo);
  print::WriteReportLine(std::string("        Druh pohybu : "_kam) + common::TrimText(w.KindFrom) + ".." +
                         common::TrimText(w.KindTo));
  print::WriteReportLine(std::string("   Skladová položka : "_kam) + common::TrimText(w.ItemFrom) + ".." +
                         common::TrimText(w.ItemTo));
  for (int level : kLevelOrder)
    if (w.Levels[size_t(level - 1)])
      print::WriteReportLine(codelists::GetDimensionPrompt(level) + " " + w.Filters[size_t(level - 1)]);
}

void SetConsumptionVariantLevels(TStockAnalysisWork& w) {
  // Levels left from an earlier variant must be cleared, or they would go on filtering. Variant 0
  // ends with none active.
  w.Levels.fill(false);
  for (int level : VariantKeyLevels(w.Variant)) w.Levels[size_t(level - 1)] = true;
}

std::string LevelCodeOfLine(const TStockMovementLine& l, int level) {
  switch (level) {
    // Levels 1 to 3 are all parts of CISZAVSTRE: "12345" gives "12" for level 1, "3" for level 2
    // and the whole text for level 3. Blank parts become zeros, which keeps the group key from
    // being empty.
    case 1: {
      const std::string c = CutText(l.CISZAVSTRE.str(), 2);
      return common::TrimText(c).empty() ? std::string("00") : c;
    }
    case 2: {
      const std::string c = l.CISZAVSTRE.str();
      return c.size() < 3 || c[2] == ' ' ? std::string("0") : std::string(1, c[2]);
    }
    case 3: return l.CISZAVSTRE.str();
    case 4: return l.CISVYKON.str();
    case 5: return l.CISZAKAZ.str();
    case 6: return l.CISSTROJ.str();
    case 7: return l.CISPOZEM.str();
    case 8: return l.OJ2.str();
    default: return {};
  }
}

std::string DimensionGroupKey(const TStockMovementLine& l, std::string_view separator, uint8_t variant) {
  std::string key;
  // A flag and not a test for an empty key, so that a blank first code still gets its separator.
  // CutDottedKey relies on one dot between every two levels. Variant 5 with codes "12345" and
  // "4321" gives "12345.4321" with a dot and "123454321" without a separator.
  bool first = true;
  for (int level : VariantKeyLevels(variant)) {
    if (!first) key += separator;
    key += LevelCodeOfLine(l, level);
    first = false;
  }
  return key;
}

TStockReportOutcome PrintConsumptionAnalysis(TStockAnalysisWork& w) {
  FillStockAnalysisDefaults(w);
  TConsumptionRun r;
  r.W = &w;
  r.ItemW = size_t(StockItemMaskLength());
  // Set before the output is opened, because ConsumptionPageHeader reads it. As r is local, both
  // ways out of the function set the pointer back to null.
  g_run = &r;
  const std::string output = shell::GetListFolder() + "SK_ROZB" + shell::GetPeriodListExt();
  print::ReportOutput().ReportFileName = output;
  // True means that the output could not be opened.
  if (print::OpenReportOutput(ConsumptionPageHeader)) {
    g_run = nullptr;
    return srOutputFailed;
  }
  recfile::ResetEngineStatus();
  std::vector<TConsumptionEntry> entries;
  bool aborted = !SelectConsumptionLines(w, entries);
  if (progress::OnTop()) progress::Close();
  recfile::ResetEngineStatus();
  w.AnythingSelected = !entries.empty();
  if (!aborted && w.AnythingSelected) {
    std::sort(entries.begin(), entries.end(),
              [](const TConsumptionEntry& a, const TConsumptionEntry& b) { return a.Key < b.Key; });
    TStockMovementLine first{};
    if (recfile::ReadRecordAt(MovementLines().File, reinterpret_cast<uint8_t*>(&first), entries.front().Record)) {
      r.KeyWidth = DimensionGroupKey(first, " ", w.Variant).size();
      // The name column takes what the item number and the key leave of 50 characters, at most 35.
      // A number of 10 and a key of 15 leave 25; a number of 8 and a key of 2 would leave 40 and
      // are held to 35. The lower limit of 0 keeps a negative result from wrapping in size_t. The
      // first sorted line sets the widths for all.
      const int n = 50 - int(StockItemNumberText(first.SKLPOL.view()).size()) - int(r.KeyWidth);
      r.N = size_t(std::clamp(n, 0, 35));
    }
    aborted = !PrintConsumptionLines(r, entries);
    if (!aborted) {
      // Prints the totals still open after the last line; no later line would do it.
      ConsumptionGroupSteps(r, TStockMovementLine{}, true);
      const size_t S = w.SumsOnly ? 27 : 0;
      // The 66 is 12 more than the blank and 53 of a group total, as the grand total has no
      // quantity and its fill runs across that column.
      print::WriteReportLineEmphasized(std::string(r.N + r.ItemW + r.KeyWidth + 66 - S, '#') +
                                       ReportValueText(r.Grand));
    }
    if (progress::OnTop()) progress::Close();
  }
  recfile::ResetEngineStatus();
  // An empty report lists its conditions even when they were not asked for.
  if (w.PrintConditions || !w.AnythingSelected) PrintStockAnalysisConditions(w);
  if (!w.AnythingSelected) print::PrintEmptyReportNote();
  g_run = nullptr;
  return FinishStockReport(output, aborted);
}

}  // namespace orb::stock
