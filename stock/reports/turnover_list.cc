#include "stock/reports/turnover_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/core/material_groups.h"
#include "codelists/core/units.h"
#include "codelists/core/warehouses.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "exchange/core/file_utils.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/key_order_reads.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/stock/item_numbers.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_item.h"
#include "stock/core/item_number_texts.h"
#include "stock/core/movement_engine.h"

namespace orb::stock {

namespace {

constexpr int kLineWidth = 132;
constexpr size_t kWalkKeyChars = 68;

std::string Cut(std::string s, size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}
std::string PadRight(std::string s, size_t n) {
  if (s.size() < n) s.append(n - s.size(), ' ');
  return s;
}
std::string PadLeft(std::string s, size_t n) {
  if (s.size() < n) s.insert(0, n - s.size(), ' ');
  return s;
}

int QuantityDecimals() { return std::clamp(int(shell::InstallationRecord().PocetMistMnozstvi), 0, 9); }

// The quantity and value columns ("#######.###" with the quantity decimals
// of the installation, "#########.##").
void AppendQ(std::string& out, double v) {
  const int decimals = QuantityDecimals();
  AppendTurnoverNumber(out, 10 - decimals, decimals, v);
}
void AppendV(std::string& out, double v) { AppendTurnoverNumber(out, 9, 2, v); }
std::string Q(double v) {
  std::string s;
  AppendQ(s, v);
  return s;
}
std::string V(double v) {
  std::string s;
  AppendV(s, v);
  return s;
}
// "Q V" of a column pair, appended.
void AppendPair(std::string& out, double qty, double value) {
  AppendQ(out, qty);
  out += ' ';
  AppendV(out, value);
}

// The work area of one run.
struct TTurnoverRun {
  TTurnoverSelection Sel;
  int L = 0, N = 0, E = 0;
  std::string D;  // the dimension columns' header (kind 2)
  bool Wide = false;
  TTurnoverSums Totals, GroupSums;
  std::string GroupKey;
  bool AnyFound = false, Aborted = false;
  std::string Line;
  TStockItem Item{};
  TStockMovementLine MoveLine{};
  TStockMovementHeader Header{};
  std::string UnitName;
  std::vector<std::pair<std::string, std::string>> UnitNames;  // code, name
  // The period bounds in the order of the periods' key texts, made once for
  // the run.
  uint16_t PeriodFromCode = 0, PeriodToCode = 0;
  std::string LastPeriod;       // the period text classed last
  uint8_t LastPeriodClass = 0;  // 1 + its class, 0 none yet
  // The class of each document already looked up in this run (1 + what
  // ClassifyTurnoverLine answers, 0 not yet), by its six-digit number: a
  // document's lines lie under many items.
  std::vector<uint8_t> DocumentClasses;
  // Documents are looked up one at a time until more than an eighth of the
  // headers were; then one walk over the headers classes the rest.
  int32_t HeaderLookups = 0, LookupsBeforeWalk = 0;
  bool HeadersWalked = false;
  // Where the walk over the movement lines' index 2 stands between items
  // (LineAt): at the entry LineKey, record LineNumber, the first entry with
  // a key past LineFloor (or at it, with LineFloorIn). An item whose first
  // key lies in that range begins at that entry.
  std::string LineKey, LineFloor;
  int32_t LineNumber = 0;
  bool LineAt = false, LineFloorIn = false;
  // That walk, its records read a batch ahead.
  std::unique_ptr<recfile::TKeyOrderReader> Lines;
};

TTurnoverRun* g_run = nullptr;  // for the page-header procedure

void AddSums(TTurnoverSums& to, const TTurnoverSums& s) {
  to.YearOpenQty += s.YearOpenQty;
  to.YearOpenValue += s.YearOpenValue;
  to.OpenQty += s.OpenQty;
  to.OpenValue += s.OpenValue;
  to.ReceiptQty += s.ReceiptQty;
  to.ReceiptValue += s.ReceiptValue;
  to.IssueQty += s.IssueQty;
  to.IssueValue += s.IssueValue;
}

void ComputeBalance(TTurnoverSums& s) {
  s.BalanceQty = s.OpenQty + s.ReceiptQty - s.IssueQty;
  s.BalanceValue = s.OpenValue + s.ReceiptValue - s.IssueValue;
}

std::string GroupCaption(uint8_t sortBy) {
  switch (sortBy) {
    case 1: return "    MS";
    case 2: return "  SUAU";
    default: return " SKLAD";
  }
}

void TurnoverPageHeader() {
  TTurnoverRun& r = *g_run;
  const TTurnoverSelection& s = r.Sel;
  common::PrintPageHeaderWide(s.Title, std::string("za období od ["_kam) + s.PeriodFrom + "] do [" + s.PeriodTo + "]",
                              std::string("výpis tříděný podle "_kam) + TurnoverSortText(s.SortBy) + ", " +
                                  TurnoverSelectionText(s.Kind, s.Selection));
  if (s.Kind == 0)
    print::WriteReportTitleLine(std::string(33, ' ') + std::string("       Počáteční stav    "_kam) +
                                std::string("           Příjem        "_kam) +
                                std::string("           Výdej         "_kam) +
                                std::string("          Zůstatek       "_kam));
  else if (s.Kind == 1)
    print::WriteReportTitleLine(std::string(size_t(r.L + r.N + 8), ' ') + std::string("    Roční počáteční stav "_kam) +
                                std::string("    Na konci běž. období "_kam));
  std::string caption = GroupCaption(s.SortBy) + " ";
  if (s.Selection <= 1) caption += StockItemNumberHeader() + " " + StockItemNameHeader(r.N) + " ";
  else caption += PadRight("TEXT", size_t(r.L + r.N + 2));
  const std::string pair = std::string("   MNOŽSTVÍ      HODNOTA "_kam);
  if (s.Kind == 0)
    for (int i = 0; i < 4; ++i) caption += pair;
  else if (s.Kind == 1) caption += pair + pair + "       CENA MJ";
  print::WriteReportTitleLine(Cut(caption, kLineWidth));
  print::WriteReportTitleLine(std::string(kLineWidth, '='));
}

void AppendTurnoverSums(TTurnoverRun& r, const TTurnoverSums& s) {
  switch (r.Sel.Kind) {
    case 0:
      for (const auto& [qty, value] : {std::pair{s.OpenQty, s.OpenValue}, std::pair{s.ReceiptQty, s.ReceiptValue},
                                       std::pair{s.IssueQty, s.IssueValue}}) {
        AppendPair(r.Line, qty, value);
        r.Line += ' ';
      }
      break;
    case 1:
      AppendPair(r.Line, s.YearOpenQty, s.YearOpenValue);
      r.Line += ' ';
      break;
    default: r.Line.append(r.D.size(), ' '); break;
  }
  AppendPair(r.Line, s.BalanceQty, s.BalanceValue);
  if (r.Line.size() > kLineWidth) r.Line.resize(kLineWidth);
}

std::string GroupName(uint8_t sortBy, const std::string& key) {
  const std::string code = common::TrimText(key);
  switch (sortBy) {
    case 1: return codelists::GetMaterialGroupName(code);
    case 2: return codelists::GetAccountName(code);
    default: return codelists::GetWarehouseName(code);
  }
}

void PrintTurnoverGroupTotal(TTurnoverRun& r) {
  if (r.GroupSums.ItemCount == 0) return;
  ComputeBalance(r.GroupSums);
  const bool details = r.Sel.Selection <= 1;
  if (details) print::WriteReportLine(std::string(kLineWidth, '-'));
  const size_t w = size_t(r.L + r.N + r.E + 2);
  r.Line = PadLeft(r.GroupKey, 6) + " " + PadRight(Cut(GroupName(r.Sel.SortBy, r.GroupKey), w), w);
  AppendTurnoverSums(r, r.GroupSums);
  print::WriteReportLine(r.Line);
  if (details) print::WriteReportLine("");
  r.GroupSums = TTurnoverSums{};
}

// The dimension codes of the line, in the order of the levels in use.
std::string TurnoverDimensionColumns(const TTurnoverRun& r) {
  const TStockMovementLine& l = r.MoveLine;
  struct {
    int level;
    std::string code;
    int separator;
  } cols[] = {{3, l.CISZAVSTRE.str(), 5}, {4, l.CISVYKON.str(), 2}, {5, l.CISZAKAZ.str(), 4},
              {6, l.CISSTROJ.str(), 2},   {7, l.CISPOZEM.str(), 3}, {8, l.OJ2.str(), 1}};
  std::string s;
  for (const auto& c : cols)
    if (codelists::IsDimensionUsed(c.level)) s += std::string(size_t(r.Wide ? c.separator : 1), ' ') + c.code;
  return Cut(s, 80);
}

// The number of a document written as document numbers are, right-aligned
// in six places after blanks (no leading zero: each number has one such
// text), else -1.
int32_t DocumentNumber(std::string_view document) {
  if (document.size() != 6) return -1;
  size_t at = 0;
  while (at < 6 && document[at] == ' ') ++at;
  if (at == 6 || (document[at] == '0' && at != 5)) return -1;
  int32_t n = 0;
  for (; at < 6; ++at) {
    const char c = document[at];
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// A period's key text is the two bytes of its number, high first: the
// texts sort as the numbers do.
uint16_t PeriodCode(std::string_view period) { return uint16_t(common::PeriodNumber(period)); }

// Headers in the order of their numbers mostly follow one another in a
// period: the class of the last period text read is kept.
uint8_t PeriodClass(TTurnoverRun& r, const TStockMovementHeader& h) {
  const std::string_view period = h.OBDOBI.view();
  if (r.LastPeriodClass != 0 && period == r.LastPeriod) return uint8_t(r.LastPeriodClass - 1);
  const uint16_t p = PeriodCode(period);
  const uint8_t c = p > r.PeriodToCode ? 2 : p < r.PeriodFromCode ? 0 : 1;
  r.LastPeriod.assign(period);
  r.LastPeriodClass = uint8_t(c + 1);
  return c;
}

void NoteDocumentClass(TTurnoverRun& r, int32_t number, uint8_t c) {
  if (size_t(number) >= r.DocumentClasses.size())
    r.DocumentClasses.resize(std::max(size_t(number) + 1, r.DocumentClasses.size() * 2), 0);
  r.DocumentClasses[size_t(number)] = uint8_t(c + 1);
}

uint8_t KnownDocumentClass(const TTurnoverRun& r, int32_t number) {
  return number >= 0 && size_t(number) < r.DocumentClasses.size() ? r.DocumentClasses[size_t(number)] : 0;
}

// Every document's class from one walk over the headers' main index, in
// key order: each index page is read once, where lookups one document at a
// time descend the index again for each (and in a large year read its pages
// from the file again, once the page cache no longer holds them). A key
// leads to the same header as the lookup of its document; a document with
// no header keeps no class and is looked up (and reported) at its line.
void ClassifyEveryDocument(TTurnoverRun& r) {
  r.HeadersWalked = true;
  recfile::TRecordFile* headers = MovementHeaders().File;
  if (!recfile::ClearKeyPosition(headers, 1)) {
    recfile::ResetEngineStatus();
    return;
  }
  std::string key;
  int32_t number = 0;
  TStockMovementHeader h{};
  recfile::TKeyOrderReader walk(headers, 1);
  while (walk.Next(key, number)) {
    const int32_t document = DocumentNumber(key);
    if (document < 0 || KnownDocumentClass(r, document) != 0) continue;
    if (!walk.Read(reinterpret_cast<uint8_t*>(&h), number)) {
      recfile::ResetEngineStatus();
      continue;
    }
    NoteDocumentClass(r, document, PeriodClass(r, h));
  }
  recfile::ResetEngineStatus();
}

// 0 before the range, 1 inside, 2 after, 3 no header (reported).
uint8_t ClassifyTurnoverLine(TTurnoverRun& r) {
  const std::string_view document = r.MoveLine.CISVETY.view().substr(0, 6);
  // The monthly turnovers print the header's invoice: they read it for
  // every line. The other lists take a document's class from its first
  // line's lookup, or from the walk over all headers once many were looked
  // up.
  const int32_t known = r.Sel.Kind == 2 ? -1 : DocumentNumber(document);
  if (const uint8_t c = KnownDocumentClass(r, known); c != 0) return uint8_t(c - 1);
  if (known >= 0 && !r.HeadersWalked && ++r.HeaderLookups > r.LookupsBeforeWalk) {
    ClassifyEveryDocument(r);
    if (const uint8_t c = KnownDocumentClass(r, known); c != 0) return uint8_t(c - 1);
  }
  r.Header = TStockMovementHeader{};
  r.Header.DOKLAD = document;
  int32_t number = 0;
  if (!recfile::ReadRecordByMainKeyRefOrReport(MovementHeaders().File, reinterpret_cast<uint8_t*>(&r.Header), number)) {
    recfile::ResetEngineStatus();
    return 3;  // looked up (and reported) again at the document's next line
  }
  const uint8_t c = PeriodClass(r, r.Header);
  if (known >= 0) NoteDocumentClass(r, known, c);
  return c;
}

bool TurnoverItemInRange(const TTurnoverRun& r) {
  const TStockItem& i = r.Item;
  const TTurnoverSelection& s = r.Sel;
  const std::string store = i.SKLAD.str(), item = i.SKLPOL.str(), group = i.MATSKUP.str();
  if (store < s.StoreFrom || store > s.StoreTo || item < s.ItemFrom || item > s.ItemTo || group < s.GroupFrom ||
      group > s.GroupTo)
    return false;
  if (s.SuAuFrom == "000000" && s.SuAuTo == "999999") return true;
  recfile::TRecordFile* groups = codelists::MaterialGroupList().File;
  if (groups == nullptr) return false;
  codelists::TMaterialGroupRecord g{};
  g.CisMaSku = i.MATSKUP.view();
  if (!recfile::ReadRecordByMainKey(groups, reinterpret_cast<uint8_t*>(&g))) {
    recfile::ResetEngineStatus();
    return false;
  }
  const std::string suau = g.SuAu.str();
  return s.SuAuFrom <= suau && suau <= s.SuAuTo;
}

// Whether the selection's ranges take in those of the defaults.
bool SelectsEveryItem(const TTurnoverSelection& s) {
  TTurnoverSelection all;
  all.Kind = s.Kind;
  FillTurnoverDefaults(all);
  NormalizeTurnoverBounds(all);
  return s.StoreFrom <= all.StoreFrom && s.StoreTo >= all.StoreTo && s.ItemFrom <= all.ItemFrom &&
         s.ItemTo >= all.ItemTo && s.GroupFrom <= all.GroupFrom && s.GroupTo >= all.GroupTo &&
         s.SuAuFrom <= all.SuAuFrom && s.SuAuTo >= all.SuAuTo;
}

// The unit's name, read once per unit in the run.
const std::string& TurnoverUnitName(TTurnoverRun& r, std::string_view unit) {
  for (const auto& [code, name] : r.UnitNames)
    if (code == unit) return name;
  r.UnitNames.emplace_back(std::string(unit), codelists::GetUnitName(unit));
  return r.UnitNames.back().second;
}

std::string TurnoverGroupKey(std::string_view key, uint8_t sortBy) {
  const size_t n = sortBy == 0 ? 5 : sortBy == 1 ? 2 : 6;
  return std::string(key.substr(0, std::min(n, key.size())));
}

// The group key, the item's number and its name of an item line.
void AppendItemPrefix(const TTurnoverRun& r, std::string& out) {
  if (r.GroupKey.size() < 6) out.append(6 - r.GroupKey.size(), ' ');
  out += r.GroupKey;
  out += ' ';
  out += StockItemNumberText(r.Item.SKLPOL.view());
  out += ' ';
  out += StockItemNameCut(r.Item.NAZEVPOL.view(), r.N);
  out += ' ';
}
std::string ItemPrefix(const TTurnoverRun& r) {
  std::string s;
  AppendItemPrefix(r, s);
  return s;
}

void PrintTurnoverItemHeading(TTurnoverRun& r, bool& printed) {
  if (printed) return;
  printed = true;
  print::WriteReportLine(ItemPrefix(r) + std::string(r.D.size() + 14 + size_t(r.E), ' ') +
                         PadLeft(common::TrimText(r.UnitName), 10));
}

// Replays, prints and sums the item in the buffer; false when interrupted.
bool ProcessTurnoverItem(TTurnoverRun& r, bool& counted) {
  const TTurnoverSelection& sel = r.Sel;
  const TStockItem& item = r.Item;
  TTurnoverSums s;
  r.UnitName = TurnoverUnitName(r, item.CISMERJED.view());
  bool heading = false, columns = false;
  if (sel.Kind == 2 && sel.Selection == 0) PrintTurnoverItemHeading(r, heading);
  s.OpenQty = s.YearOpenQty = item.POCMNOZS;
  s.OpenValue = s.YearOpenValue = item.POCHODNOTA;
  const int32_t count = item.POCETDOKL;
  if (!r.Lines) r.Lines = std::make_unique<recfile::TKeyOrderReader>(MovementLines().File, 2);
  recfile::TKeyOrderReader& lines = *r.Lines;
  // The item's lines of update orders 1 to its count follow one another in
  // index 2 (store, item, order): one search for the first, then steps, in
  // place of a search per order.
  // The walk stops at the first key past the item, which is where the next
  // item in key order begins: that item starts there without a search.
  const std::string prefix = item.SKLAD.str() + item.SKLPOL.str();
  const std::string first = Cut(MovementOrderKey(item, 1), 24);
  std::string& key = r.LineKey;
  int32_t& number = r.LineNumber;
  bool more = false;
  if (count >= 1) {
    if (r.LineAt && (r.LineFloorIn ? r.LineFloor <= first : r.LineFloor < first) && first <= key) {
      more = true;
    } else {
      key = first;
      more = lines.SearchAtLeast(key, number);
      r.LineFloor = first;
      r.LineFloorIn = true;
    }
    r.LineAt = more;
  }
  const auto step = [&] {
    r.LineFloor = key;
    r.LineFloorIn = false;
    return r.LineAt = lines.Next(key, number);
  };
  for (; more; more = step()) {
    if (key.compare(0, prefix.size(), prefix) != 0) break;
    // A longer item number that begins with this one sorts among its keys.
    if (key.size() != prefix.size() + 4) continue;
    const int32_t order = recfile::LongFromKey(std::string_view(key).substr(prefix.size()));
    if (order > count) break;
    if (order < 1) continue;
    if (progress::Interrupted()) return false;
    if (!lines.Read(reinterpret_cast<uint8_t*>(&r.MoveLine), number)) {
      recfile::ResetEngineStatus();
      continue;
    }
    const TStockMovementLine& l = r.MoveLine;
    const uint8_t c = ClassifyTurnoverLine(r);
    const double qty = l.MNOZS, value = l.HODNOTA, side = l.VEDLNAKL;
    if (c == 0) {
      if (l.TYPPOHYBU == 1 || l.TYPPOHYBU == 3) {
        s.OpenQty += qty;
        s.OpenValue += value + side;
      } else if (l.TYPPOHYBU == 2) {
        s.OpenQty -= qty;
        s.OpenValue -= value;
      }
    } else if (c == 1) {
      if (l.TYPPOHYBU == 1 || l.TYPPOHYBU == 3) {
        s.ReceiptQty += qty;
        s.ReceiptValue += value + side;
        s.LineQty = qty;
        s.LineValue = value + side;
      } else if (l.TYPPOHYBU == 2) {
        s.IssueQty += qty;
        s.IssueValue += value;
        s.LineQty = -qty;
        s.LineValue = -value - side;
      }
      if (sel.Kind == 2) {
        PrintTurnoverItemHeading(r, heading);
        const size_t L = size_t(r.L);
        if (!columns) {
          columns = true;
          print::WriteReportLine(PadLeft("DOKLAD ", L + 8) + "     DATUM DP" + "    FAKTURA" + r.D +
                                 std::string("          CENA    MNOŽSTVÍ      HODNOTA"_kam));
          print::WriteReportLineEmphasized(std::string(L + 1, ' ') + std::string(r.D.size() + 13 + size_t(r.E), '=') +
                                           std::string(" Počáteční stav: "_kam) + V(l.OLDCENA) + " " + Q(l.OLDMNOZS) +
                                           " " + V(l.OLDHODNOTA) + " ");
        }
        print::WriteReportLine(std::string(7, ' ') + PadLeft(std::string(l.CISVETY.view().substr(0, 6)), L) + " " +
                               common::DateToText(common::LongDatePicture(), l.DATPOHYB) + " " + l.CISDRPOH.str() +
                               " " + r.Header.FAKTURA.str() + TurnoverDimensionColumns(r) + "  " + V(l.CENA) + " " +
                               Q(s.LineQty) + " " + V(s.LineValue) + " ");
      }
    }
  }
  recfile::ResetEngineStatus();  // the walk's end
  ComputeBalance(s);
  switch (sel.Selection) {
    case 1:
      if (sel.Kind == 0) counted = !(common::IsZeroReal(s.ReceiptQty) && common::IsZeroReal(s.IssueQty));
      else if (sel.Kind == 1) counted = !(common::IsZeroReal(s.BalanceQty) && common::IsZeroAmount(s.BalanceValue));
      else counted = true;
      break;
    default: counted = true; break;
  }
  if (!counted) return true;
  AddSums(r.Totals, s);
  if (sel.Kind <= 1) {
    r.Line.clear();
    AppendItemPrefix(r, r.Line);
    if (sel.Kind == 0)
      for (const auto& [qty, value] : {std::pair{s.OpenQty, s.OpenValue}, std::pair{s.ReceiptQty, s.ReceiptValue},
                                       std::pair{s.IssueQty, s.IssueValue}}) {
        AppendPair(r.Line, qty, value);
        r.Line += ' ';
      }
    else {
      AppendPair(r.Line, item.POCMNOZS, item.POCHODNOTA);
      r.Line += ' ';
    }
    AppendPair(r.Line, s.BalanceQty, s.BalanceValue);
  }
  double average = common::IsZeroReal(s.BalanceQty) ? 0 : s.BalanceValue / s.BalanceQty;
  common::RoundToHundredths(average);
  if (sel.Kind == 0) {
    if (sel.Selection <= 1) print::WriteReportLine(r.Line);
  } else if (sel.Kind == 1) {
    r.Line += V(average) + " " + r.UnitName;
    if (sel.Selection <= 1) print::WriteReportLine(r.Line);
  } else if (heading) {
    const std::string number = StockItemNumberText(item.SKLPOL.view());
    print::WriteReportLineEmphasized(PadLeft(r.GroupKey, 6) + " " + number + " " +
                                     std::string(r.D.size() + 12 + size_t(r.E), '=') + std::string(" Zůstatek: "_kam) +
                                     V(average) + " " + Q(s.BalanceQty) + " " + V(s.BalanceValue) + " ");
    if (columns) {
      const std::string indent(r.D.size() + number.size() + 22 + size_t(r.E), ' ');
      print::WriteReportLine(indent + std::string(" Příjem: "_kam) + std::string(13, '.') + Q(s.ReceiptQty) + " " +
                             V(s.ReceiptValue) + " ");
      print::WriteReportLine(indent + std::string("  Výdej: "_kam) + std::string(13, '.') + Q(s.IssueQty) + " " +
                             V(s.IssueValue) + " ");
    }
    print::WriteReportLine("");
  }
  AddSums(r.GroupSums, s);
  return true;
}

// The order of the items by material group or its account, in memory:
// (key, record number) pairs. An item whose group is missing gets the list
// line and is left out. False when the memory for the pairs ran out.
bool BuildTurnoverSortOrder(uint8_t sortBy, std::vector<std::pair<std::string, int32_t>>& order) {
  recfile::TRecordFile* items = StockItems().File;
  recfile::TRecordFile* groups = codelists::MaterialGroupList().File;
  const int32_t last = recfile::FileSizeInRecords(items) - 1;
  progress::Open(std::string("Třídění skladových položek"_kam));
  bool ok = true;
  try {
    for (int32_t n = 1; n <= last; ++n) {
      progress::Show(uint32_t(n), uint32_t(last));
      TStockItem item{};
      if (!recfile::ReadRecordAt(items, reinterpret_cast<uint8_t*>(&item), n)) {
        recfile::ResetEngineStatus();
        continue;
      }
      if (item.Link[0] | item.Link[1] | item.Link[2] | item.Link[3]) continue;
      std::string key;
      if (sortBy == 0) {
        key = item.SKLAD.str() + item.SKLPOL.str();
      } else if (sortBy == 1) {
        key = item.MATSKUP.str() + item.SKLPOL.str();
      } else {
        codelists::TMaterialGroupRecord g{};
        g.CisMaSku = item.MATSKUP.view();
        if (groups != nullptr && recfile::ReadRecordByMainKeyOrReport(groups, reinterpret_cast<uint8_t*>(&g)))
          key = g.SuAu.str() + item.SKLPOL.str();
        recfile::ResetEngineStatus();
      }
      if (key.empty()) {
        print::WriteReportLine("Chyba - MS : [" + item.MATSKUP.str() +
                               std::string("] není v číselníku materiálových skupin !"_kam));
        continue;
      }
      order.emplace_back(Cut(key, kWalkKeyChars), n);
    }
    std::sort(order.begin(), order.end());
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  progress::Close();
  return ok;
}

}  // namespace

std::string TurnoverTitle(uint8_t kind) {
  switch (kind) {
    case 1: return std::string("Mapa stavu zásob"_kam);
    case 2: return std::string("Měsíční obraty"_kam);
    default: return std::string("Obratová soupiska zásob"_kam);
  }
}

std::string TurnoverSelectionText(uint8_t kind, uint8_t value) {
  switch (value) {
    case 0: return std::string("všechny položky"_kam);
    case 1: return kind == 1 ? std::string("se zůstatkem"_kam) : std::string("položky s pohybem"_kam);
    case 2: return kind == 2 ? std::string() : std::string("pouze součty"_kam);
    default: return {};
  }
}

std::string TurnoverSortText(uint8_t value) {
  switch (value) {
    case 0: return std::string("čísla skladu"_kam);
    case 1: return std::string("materiálové skupiny"_kam);
    case 2: return std::string("SuAu mater. skupiny"_kam);
    default: return {};
  }
}

uint8_t ToggleTurnoverSelection(uint8_t kind, uint8_t value, bool forward) {
  if (kind == 2) return value == 0 ? 1 : 0;
  return uint8_t(forward ? (value + 1) % 3 : (value + 2) % 3);
}

uint8_t ToggleTurnoverSort(uint8_t value, bool forward) { return uint8_t(forward ? (value + 1) % 3 : (value + 2) % 3); }

void FillTurnoverDefaults(TTurnoverSelection& s) {
  const std::string period = common::PeriodSettings.ucetniObdobi;
  auto fill = [](std::string& field, const std::string& value) {
    if (common::TrimText(field).empty()) field = value;
  };
  fill(s.PeriodFrom, period);
  fill(s.PeriodTo, period);
  fill(s.StoreFrom, "    0");
  fill(s.StoreTo, "99999");
  fill(s.ItemTo, HighestStockItemNumber());
  fill(s.GroupFrom, " 0");
  fill(s.GroupTo, "99");
  fill(s.SuAuFrom, "000000");
  fill(s.SuAuTo, "999999");
}

void NormalizeTurnoverBounds(TTurnoverSelection& s) {
  s.StoreFrom = common::RightAlignNumber(s.StoreFrom, 5);
  s.StoreTo = common::RightAlignNumber(s.StoreTo, 5);
  s.ItemFrom = NormalizeStockItemNumber(s.ItemFrom);
  s.ItemTo = NormalizeStockItemNumber(s.ItemTo);
  s.GroupFrom = common::RightAlignNumber(s.GroupFrom, 2);
  s.GroupTo = common::RightAlignNumber(s.GroupTo, 2);
  auto fill = [](std::string& t, char c) {
    t = common::TrimText(t);
    if (t.size() < 6) t.append(6 - t.size(), c);
    t = Cut(t, 6);
  };
  fill(s.SuAuFrom, '0');
  fill(s.SuAuTo, '9');
}

void TurnoverSelectionPostEdit(TTurnoverSelection& s) {
  if (s.Kind == 1) s.PeriodTo = s.PeriodFrom;
  FillTurnoverDefaults(s);
  NormalizeTurnoverBounds(s);
}

TTurnoverMemory& TurnoverMemory() {
  static TTurnoverMemory m;
  return m;
}

void AppendTurnoverNumber(std::string& out, int whole, int decimals, double value) {
  uint64_t scaled = 0;
  // Whole places, a sign and the decimals of a value that is an exact
  // whole number of its last decimal place; anything else (and a picture
  // without whole places, where a 0 in front is left out) as the general
  // formatter has it.
  if (whole < 1 || whole > 20 || decimals < 0 || !std::isfinite(value) ||
      !common::ScaledWholeNumber(value, decimals, scaled)) {
    out += common::FormatNumberPicture(
        std::string(size_t(std::max(whole, 0)), '#') + "." + std::string(size_t(std::max(decimals, 0)), '#'), value);
    return;
  }
  // The column written from the right in a buffer of its width (at most
  // 20 + 1 + 8) and appended at once.
  const bool minus = std::signbit(value) && scaled != 0;
  char text[32];
  const size_t places = size_t(decimals), width = size_t(whole) + 1 + places;
  char* p = text + width;
  for (size_t i = 0; i < places; ++i, scaled /= 10) *--p = char('0' + scaled % 10);
  *--p = '.';
  size_t free = size_t(whole);
  do {  // at least the one whole digit
    *--p = char('0' + scaled % 10);
    scaled /= 10;
    --free;
  } while (scaled != 0 && free != 0);
  if (scaled != 0 || (minus && free == 0)) {  // does not fit: stars in every digit place
    std::memset(text, '*', width);
    text[whole] = '.';
  } else {
    if (minus) {
      *--p = '-';
      --free;
    }
    std::memset(text, ' ', free);
  }
  out.append(text, width);
}

std::string TurnoverQuantityPicture() {
  const int decimals = QuantityDecimals();
  std::string p(10, '#');
  p.insert(size_t(10 - decimals), ".");
  return p;
}

int TurnoverNameWidth(uint8_t kind) { return kind == 0 ? 24 - StockItemMaskLength() : 35; }

TTurnoverOutcome PrintStockTurnoverList(const TTurnoverSelection& selection) {
  TTurnoverRun r;
  r.Sel = selection;
  r.Sel.Title = TurnoverTitle(r.Sel.Kind);
  r.L = StockItemMaskLength();
  r.N = TurnoverNameWidth(r.Sel.Kind);
  r.E = r.Sel.Kind == 2 ? 3 : 0;
  if (r.Sel.Kind == 2) {
    r.Wide = int(codelists::BuildDimensionCodeHeader().size()) + r.L < 55;
    r.D = Cut(r.Wide ? codelists::BuildDimensionCodeHeader() : codelists::BuildDimensionShortHeader(), 80);
  }
  r.PeriodFromCode = PeriodCode(r.Sel.PeriodFrom);
  r.PeriodToCode = PeriodCode(r.Sel.PeriodTo);
  // The list of every item looks up about every document: it walks the
  // headers at its first line.
  r.LookupsBeforeWalk = SelectsEveryItem(r.Sel) ? 0 : std::max(0, recfile::UsedRecordCount(MovementHeaders().File)) / 8;
  g_run = &r;
  const std::string output = shell::GetStockTurnoverListName();
  print::ReportOutput().ReportFileName = output;
  if (print::OpenReportOutput(TurnoverPageHeader)) {
    g_run = nullptr;
    return toOutputFailed;
  }
  print::SetCondenseCode(true);
  recfile::ResetEngineStatus();
  recfile::TRecordFile* items = StockItems().File;
  uint32_t progressCount = 0;
  const uint32_t progressTotal = uint32_t(std::max(0, recfile::UsedRecordCount(items)));

  std::vector<std::pair<std::string, int32_t>> order;
  if (r.Sel.SortBy != 0 && !BuildTurnoverSortOrder(r.Sel.SortBy, order)) {
    print::CloseReportOutput();
    WarningHook(BoxedLineHook(std::string("Obratová soupiska zásob"_kam)) +
                std::string("Nelze provést třídění skladových položek"_kam));
    g_run = nullptr;
    return toSortFailed;
  }
  progress::Open(r.Sel.Title);
  size_t next = 0;
  bool walking = r.Sel.SortBy != 0 || recfile::ClearKeyPosition(items, 2);
  recfile::TKeyOrderReader itemWalk(items, 2);
  while (walking) {
    r.Item = TStockItem{};
    std::string walkKey;
    int32_t number = 0;
    if (r.Sel.SortBy == 0) {
      if (!itemWalk.Next(walkKey, number)) break;
      walkKey = Cut(walkKey, kWalkKeyChars);
    } else {
      if (next >= order.size()) break;
      walkKey = order[next].first;
      number = order[next].second;
      ++next;
    }
    if (!itemWalk.Read(reinterpret_cast<uint8_t*>(&r.Item), number)) {
      recfile::ResetEngineStatus();
      continue;
    }
    progress::Step(progressCount, progressTotal);
    if (progress::Interrupted()) {
      r.Aborted = true;
      break;
    }
    if (!TurnoverItemInRange(r)) continue;
    const std::string g = TurnoverGroupKey(walkKey, r.Sel.SortBy);
    if (g != r.GroupKey) {
      PrintTurnoverGroupTotal(r);
      r.GroupKey = g;
    }
    r.AnyFound = true;
    bool counted = false;
    if (!ProcessTurnoverItem(r, counted)) {
      r.Aborted = true;
      break;
    }
    if (counted) ++r.GroupSums.ItemCount;
  }
  recfile::ResetEngineStatus();
  PrintTurnoverGroupTotal(r);
  ComputeBalance(r.Totals);
  print::WriteReportLineEmphasized(std::string(kLineWidth, '='));
  r.Line = PadRight(" Celkem za sestavu : ", size_t(r.L + r.N + 9 + r.E));
  AppendTurnoverSums(r, r.Totals);
  print::WriteReportLineEmphasized(r.Line);
  print::CloseReportOutput();
  progress::Close();
  g_run = nullptr;
  if (r.Aborted) {
    exchange::DeleteFilesByMask(output);
    return toAborted;
  }
  if (!r.AnyFound) {
    WarningHook(BoxedLineHook(std::string("Obratová soupiska zásob"_kam)) +
                std::string("Nebyl nalezen vyhovující záznam"_kam));
    return toNothingFound;
  }
  print::ViewReport(output);
  return toShown;
}

}  // namespace orb::stock
