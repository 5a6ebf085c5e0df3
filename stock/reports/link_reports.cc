/*
 * Prints lists from the linking files: the movement cards of the stock, and the sales analysis
 * with its variant, the realization overview. PrintMovementCards and PrintSalesReport both walk a
 * linking file in key order, filter its records, print them as lines and close a subtotal when a
 * group key changes, so the totals depend on the order the walk delivers. That walk runs under a
 * month type set beforehand, and the previous one is put back before each function returns. The
 * page headers read the current run through g_cards and g_sales, which are set before the output
 * is opened. Lists and files that a run opened itself are closed again, those already open are
 * left alone.
 */
#include "stock/reports/link_reports.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "base/progress.h"
#include "records/codelists/account_kinds.h"
#include "records/codelists/account_set_expr.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/core/movement_kinds.h"
#include "codelists/core/normalisers.h"
#include "codelists/core/warehouses.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "exchange/core/file_utils.h"
#include "ledger/core/ledger_report_run.h"
#include "ledger/core/link_fields.h"
#include "ledger/core/link_files.h"
#include "ledger/reports/report_conditions.h"
#include "partners/core/price_list.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/ledger/link_record.h"
#include "records/shell/file_names.h"
#include "records/shell/install_record.h"
#include "records/stock/item_numbers.h"
#include "records/stock/stock_item.h"
#include "stock/core/item_number_texts.h"

namespace orb::stock {

namespace {

using ledger::TLinkRecord;

// Field numbers as the columns below use them: 1 and 2 are the MD and DAL accounts, 4 the
// document, 12 the warehouse, 14 the stock item, 17 the invoice.
std::string Field(const TLinkRecord& r, int n) { return ledger::GetLinkRecordField(r, n); }
// The cards print no line for such a record, though its MD still goes through the group steps and
// the grand total.
bool IsMirror(const TLinkRecord& r) { return r.TYP[2] == '-'; }

// Opens a linking file the reports read only when it is there: opening a
// missing one would leave an empty file of the period behind.
bool OpenExistingLinkFile(recfile::PRecordFile& file, uint8_t kind) {
  platform::TDosError error = 0;
  const std::string name = ledger::LinkFilePath(kind);
  return !name.empty() && platform::FileExists(name + ".DAT", error) && ledger::OpenLinkFile(file, kind);
}

// ---- Stock movement cards ---------------------------------------------------

std::string CardAmount(double v) { return common::FormatNumberPicture("#########,##", v); }

// A running subtotal. Count 0 means that no group is open yet, which keeps the first record from
// printing an empty total.
struct TCardGroup {
  std::string Key;
  int32_t Count = 0;
  double Sum = 0;
};

// The state of one run of the cards. Document and Store are stepped only when the conditions ask
// for them; Kind is stepped in each run.
struct TCardRun {
  TMovementCardConditions C;
  TCardGroup Document, Kind, Store;
  double Grand = 0;
  // Width of the item number. Number and name share 33 columns, so a number of 15 leaves 18 for
  // the name and one of 33 or more leaves none.
  size_t ItemW = 0;
};
TCardRun* g_cards = nullptr;

// The name width is worked out as in PrintMovementCardLine; changing one without the other would
// shift the headings off their columns.
void MovementCardPageHeader() {
  const TCardRun& r = *g_cards;
  common::PrintPageHeaderWide(
      "", std::string("*** KARTY POHYBŮ ZÁSOB - období ["_kam) + common::PeriodSettings.ucetniObdobi + "] ***", "");
  const int nameWidth = std::max(0, 33 - int(r.ItemW));
  const std::string h = std::string(r.C.ByWarehouse ? "SKLAD " : "      ") + "DP DOKLAD    FAKTURA    DATUM " +
                        StockItemNumberHeader() + " " + StockItemNameHeader(nameWidth) + " " + "SuAuMd SuAuDal" +
                        "      HODNOTA" + codelists::BuildDimensionShortHeader();
  print::WriteReportLineEmphasized(CutText(h, 132));
}

void PrintCardDocumentTotal(const TCardGroup& g) {
  print::WriteReportLineEmphasized("- DOKLAD " + g.Key + " " + std::string(69, '-') + " " + CardAmount(g.Sum) + " " +
                                   std::string(33, '-'));
}
// The key may carry the warehouse in front, so the kind is taken from its last two characters: "
// 1460" gives "60".
void PrintCardKindTotal(const TCardGroup& g) {
  const std::string code = common::TrimText(g.Key.substr(g.Key.size() >= 2 ? g.Key.size() - 2 : 0));
  print::WriteReportLineEmphasized(PadLeftText(" " + code, 8, '-') + " " +
                                   PadRightText(common::TrimText(codelists::GetMovementKindName(code)) + " ", 76, '-') +
                                   " " + CardAmount(g.Sum) + " " + std::string(33, '-'));
}
void PrintCardStoreTotal(const TCardGroup& g) {
  const std::string code = common::TrimText(g.Key);
  print::WriteReportLineEmphasized(PadLeftText(" " + code, 5, '=') + " " +
                                   PadRightText(common::TrimText(codelists::GetWarehouseName(g.Key)) + " ", 79, '=') +
                                   " " + CardAmount(g.Sum) + " " + std::string(33, '='));
}

// Adds to the open group while the key stays the same; a new key prints the old group and opens
// the next with this record. MD 100 and 50 under one key, then 30 under another, print 150 and
// leave 30 open. The last group therefore stays unprinted until a different key arrives, and a key
// that comes back later starts a second group.
template <typename Print>
void CardGroupStep(TCardGroup& g, const std::string& key, double md, Print print) {
  if (key == g.Key) {
    g.Sum += md;
    ++g.Count;
    return;
  }
  if (g.Count > 0) print(g);
  g.Key = key;
  g.Count = 1;
  g.Sum = md;
}

// Steps the groups from the inside out, so that a document's total is printed above its kind's and
// the kind's above its warehouse's. It has to run before the record's own line is printed, or the
// closing totals would land below the first line of the next group.
void CardGroupSteps(TCardRun& r, const TLinkRecord& rec) {
  const double md = rec.MD;
  if (r.C.PerDocument) CardGroupStep(r.Document, Field(rec, 4), md, PrintCardDocumentTotal);
  // Sorted by warehouses, a kind's total closes with its warehouse: the
  // same kind in the next warehouse is a group of its own.
  CardGroupStep(r.Kind, (r.C.ByWarehouse ? Field(rec, 12) : std::string()) + ledger::GetLinkRecordSourceCode(rec), md,
                PrintCardKindTotal);
  if (r.C.ByWarehouse) CardGroupStep(r.Store, Field(rec, 12), md, PrintCardStoreTotal);
}

// The account part: the DAL side first when the record carries a DAL amount.
std::string MovementCardAccountsText(const TLinkRecord& rec) {
  if (common::IsZeroAmount(rec.DAL)) return Field(rec, 1) + "  " + Field(rec, 2) + " " + CardAmount(rec.MD) + " ";
  return Field(rec, 2) + "  " + Field(rec, 1) + " " + CardAmount(rec.DAL) + " ";
}

// Prints one record with its item name and the dimensions in use. An item whose card is missing,
// or a closed item file, leaves the name blank but still gives a line.
void PrintMovementCardLine(const TCardRun& r, const TLinkRecord& rec) {
  if (IsMirror(rec)) return;
  TStockItem item{};
  item.SKLAD = Field(rec, 12);
  item.SKLPOL = NormalizeStockItemNumber(codelists::TruncateStockItemNumber(Field(rec, 14)));
  std::string name;
  if (StockItems().File != nullptr &&
      recfile::ReadRecordByMainKey(StockItems().File, reinterpret_cast<uint8_t*>(&item)))
    name = item.NAZEVPOL.str();
  recfile::ResetEngineStatus();
  const int nameWidth = std::max(0, 33 - int(r.ItemW));
  std::string line =
      (r.C.ByWarehouse ? Field(rec, 12) : std::string(5, ' ')) + " " + ledger::GetLinkRecordSourceCode(rec) + " " +
      Field(rec, 4) + " " + Field(rec, 17) + " " + common::DateToText(common::ShortDatePicture(), rec.DATUM) + " " +
      StockItemNumberText(item.SKLPOL.view()) + " " +
      PadRightText(StockItemNameCut(name, nameWidth), size_t(nameWidth)) + " " + MovementCardAccountsText(rec);
  // Pairs of dimension level and link field. A level not in use takes no columns; level 8 ends the
  // line and needs no blank after it.
  static const int kLevelFields[6][2] = {{3, 10}, {4, 8}, {5, 6}, {6, 7}, {7, 9}, {8, 11}};
  for (const auto& lf : kLevelFields)
    if (codelists::IsDimensionUsed(lf[0])) line += Field(rec, lf[1]) + (lf[0] == 8 ? "" : " ");
  print::WriteReportLine(CutText(line, 132));
}

// Compares as text, both ends included, after cutting the key to the length of the lower bound.
// The bounds have to be right-aligned like the key: " 9" sorts before "10", while "9" would sort
// after it.
bool KeyInRange(const std::string& key, const std::string& from, const std::string& to) {
  const std::string k = key.substr(0, std::min(key.size(), from.size()));
  return from <= k && k <= to;
}

// The name lists and stock items a linking-file report reads, opened for
// the run when the command has not opened them.
class TReportFiles {
 public:
  // A flag is set where this object did the opening, so a file or list the command already had
  // open stays open afterwards.
  TReportFiles(bool items, bool lists) {
    if (items && !StockItemFileIsOpen()) {
      OpenStockItemFile();
      items_ = true;
    }
    if (lists && !codelists::IsMovementKindListOpen()) {
      codelists::OpenMovementKinds();
      kinds_ = true;
    }
    if (lists && !codelists::IsWarehouseListOpen()) {
      codelists::OpenWarehouses();
      stores_ = true;
    }
  }
  ~TReportFiles() {
    if (stores_) codelists::CloseWarehouses();
    if (kinds_) codelists::CloseMovementKinds();
    if (items_) CloseStockItemFile();
  }
  // A copy would carry the same flags and close the same files a second time.
  TReportFiles(const TReportFiles&) = delete;
  TReportFiles& operator=(const TReportFiles&) = delete;

 private:
  bool items_ = false, kinds_ = false, stores_ = false;
};

// ---- Sales analysis and realization overview -------------------------------

std::string SalesAmount(double v) { return common::FormatNumberPicture("###.###.###,##", v); }

struct TSalesSums {
  double Values[6] = {0, 0, 0, 0, 0, 0};
};
// Sales analysis: stock qty, invoiced qty, stock value, invoiced value.
// Realization: sale pieces, qty, value, invoiced pieces, qty, value.

struct TSalesRun {
  // The caller's work record; the run also writes to it, setting AnythingSelected.
  TStockAnalysisWork* W = nullptr;
  bool Realization = false;
  uint8_t Kind = 0;
  // Bounds as period codes, worked out once and compared with the code of each record.
  std::string FromCode, ToCode;
  TSalesSums Report, Item;
  std::string ItemKey;
  // Records in the open item group; 0 means none is open.
  int32_t ItemCount = 0;
  bool Stopped = false;
};
TSalesRun* g_sales = nullptr;

void SalesPageHeader() {
  const TSalesRun& r = *g_sales;
  const std::string label = ledger::FormatPeriodLabel(r.Kind);
  if (!r.Realization) {
    common::PrintPageHeaderWide("", std::string("Analýza prodeje zásob ["_kam) + label + "]", "");
    print::WriteReportLineEmphasized(std::string(49, ' ') + std::string("       MNOŽSTVÍ"_kam) +
                                     std::string("       MNOŽSTVÍ"_kam) + "        HODNOTA" + "        HODNOTA");
    std::string h = std::string(
        "SKLADOVÁ POLOŽKA  OBDOBÍ DOKLAD    FAKTURA   SUAU         ZÁSOBY      FAKTURACE         ZÁSOBY      FAKTURACE "_kam);
    // The same order as the fields of the detail line: levels 3, 4, 6, 5, 7 are its fields 10, 8,
    // 7, 6, 9.
    for (int level : {3, 4, 6, 5, 7}) h += codelists::GetDimensionShortHeading(level) + " ";
    print::WriteReportLineEmphasizedUnderlined(h);
  } else {
    common::PrintPageHeaderWide("", std::string("Přehled realizace ["_kam) + label + "]", "");
    print::WriteReportLineEmphasized(std::string(48, ' ') + "--------------- PRODEJ -------------" + " " +
                                     "------------- FAKTURACE ------------");
    print::WriteReportLineEmphasized(std::string(
        "SKLADOVÁ POLOŽKA OBDOBÍ DOKLAD    FAKTURA   SUAU    KUSY     MNOŽSTVÍ      HODNOTA     KUSY     MNOŽSTVÍ      HODNOTA %MNOŽS %HODNT"_kam));
    print::WriteReportLineEmphasized(std::string(132, '='));
  }
}

std::string RecordItemNumber(const TLinkRecord& rec) {
  return NormalizeStockItemNumber(codelists::TruncateStockItemNumber(Field(rec, 14)));
}

// Tests a record against the periods, items, kinds and dimension filters, cheapest exclusion first
// by the Link bytes: one that is not zero leaves the record out. Ranges include both ends and are
// compared as text.
bool SalesRecordSelected(TSalesRun& r, const TLinkRecord& rec) {
  if (rec.Link[0] | rec.Link[1] | rec.Link[2] | rec.Link[3]) return false;
  const TStockAnalysisWork& w = *r.W;
  const std::string code = common::PeriodCodeText(common::PeriodNumberToText(uint16_t(rec.OBDOBI)));
  if (code < r.FromCode || code > r.ToCode) return false;
  const std::string item = codelists::TruncateStockItemNumber(Field(rec, 14));
  if (item < w.ItemFrom || item > w.ItemTo) return false;
  const std::string kind = ledger::GetLinkRecordSourceCode(rec);
  if (kind < w.KindFrom || kind > w.KindTo) return false;
  const std::string centre = Field(rec, 10);
  // One entry per level, level 1 at index 0. The first three come from the same field: "123" gives
  // "12", "3" and "123". The length test keeps a short field from being cut beyond its end.
  const std::string tested[kDimensionLevels] = {centre.substr(0, 2),
                                                centre.size() > 2 ? centre.substr(2, 1) : std::string(),
                                                centre,
                                                Field(rec, 8),
                                                Field(rec, 6),
                                                Field(rec, 7),
                                                Field(rec, 9),
                                                Field(rec, 11)};
  for (int i = 0; i < kDimensionLevels; ++i)
    if (w.Levels[size_t(i)] && !codelists::AccountInSetExpression(tested[i], w.Filters[size_t(i)])) return false;
  // Set before the caller tests the account, so it tells that a record passed these filters, not
  // that a line was printed.
  r.W->AnythingSelected = true;
  return true;
}

// Lets a quantity count only beside an amount: 5 with an amount of 120 stays 5, 5 with an amount
// of 0 becomes 0.
double NonZeroOrZero(double quantity, double amount) { return common::IsZeroAmount(amount) ? 0 : quantity; }

// Adds a record to the item sums (itemStep) or the report sums. In the sales analysis the item
// step counts the quantity on each side that has an amount, the report step on one side chosen by
// DAL; a quantity of 5 with both amounts zero adds nothing to the item but 5 to the report's stock
// side. In the realization overview pieces, quantity and value go together to the invoiced side
// when DAL is not zero, otherwise to the sale side.
void AddToSums(const TSalesRun& r, TSalesSums& s, const TLinkRecord& rec, bool itemStep) {
  const double md = rec.MD, dal = rec.DAL, qty = rec.MNOZSTVI, pieces = rec.KUSY;
  if (!r.Realization) {
    s.Values[2] += md;
    s.Values[3] += dal;
    if (itemStep) {
      s.Values[0] += NonZeroOrZero(qty, md);
      s.Values[1] += NonZeroOrZero(qty, dal);
    } else if (common::IsZeroAmount(dal)) {
      s.Values[0] += qty;
    } else {
      s.Values[1] += qty;
    }
  } else if (!common::IsZeroAmount(dal)) {
    s.Values[3] += pieces;
    s.Values[4] += qty;
    s.Values[5] += dal;
  } else {
    s.Values[0] += pieces;
    s.Values[1] += qty;
    s.Values[2] += md;
  }
}

// The item's name from its stock card, else from the invoicing price list,
// in the line of fill characters.
std::string SalesItemNameText(const std::string& number, size_t width) {
  const std::string item = NormalizeStockItemNumber(number);
  const size_t len = size_t(StockItemNumberLength());
  std::string name;
  bool found = false;
  recfile::TRecordFile* items = StockItems().File;
  if (!item.empty() && items != nullptr && !shell::InstallationRecord().MaskaSklPol.str().empty()) {
    // The search takes the first key at or after this one, which may belong to the next item, so
    // the number part of the key found is compared before its record is used.
    std::string key = item + "    0";
    int32_t n = 0;
    TStockItem card{};
    if (recfile::SearchKeyAtLeast(items, key, n, 1) && key.compare(0, len, PadRightText(item, len)) == 0 &&
        recfile::ReadRecordAt(items, reinterpret_cast<uint8_t*>(&card), n)) {
      name = card.NAZEVPOL.str();
      found = true;
    }
    recfile::ResetEngineStatus();
  }
  recfile::TRecordFile* prices = partners::PriceList().File;
  // Index 3 of the price list is searched the same way, only when no card gave the item.
  if (!found && !item.empty() && prices != nullptr) {
    std::string key = item;
    int32_t n = 0;
    partners::TPriceListRecord p{};
    if (recfile::SearchKeyAtLeast(prices, key, n, 3) &&
        key.compare(0, std::min(len, key.size()), CutText(item, len)) == 0 &&
        recfile::ReadRecordAt(prices, reinterpret_cast<uint8_t*>(&p), n)) {
      name = p.NazCenik.str();
      found = true;
    }
    recfile::ResetEngineStatus();
  }
  const std::string t = common::TrimText(name);
  if (!found || t.empty()) return std::string(width, '=');
  // A name BOLT in a width of 12 becomes "= BOLT =====".
  return PadRightText("= " + t + " ", width, '=');
}

std::string RealizationPercent(double part, double whole) {
  return common::FormatNumberPicture("####,#", common::IsZeroAmount(whole) ? 0 : part / whole * 100);
}

// Fills the unused front of a number column: 25 in "#######" with '=' gives "==== 25", still seven
// wide.
std::string TrimmedIn(const std::string& picture, double v, char fill) {
  return PadLeftText(" " + common::TrimText(common::FormatNumberPicture(picture, v)), picture.size(), fill);
}

// Prints a total as two lines, the sums and then the difference, for an item or, with an empty
// number, for the whole report. A difference stands on the side that is larger and the other side
// shows 0: 10 from stock against 7 invoiced puts 3 under stock.
void PrintSalesTotal(const TSalesRun& r, const TSalesSums& s, const std::string& label, const std::string& item) {
  if (!r.Realization) {
    std::string line = SalesItemNameText(item, 50);
    for (int i = 0; i < 4; ++i) line += " " + TrimmedIn("###.###.###,##", s.Values[i], '=');
    print::WriteReportLineEmphasized(line);
    const double dq = s.Values[0] - s.Values[1], dv = s.Values[2] - s.Values[3];
    print::WriteReportLine(PadRightText(label + item, 43) + std::string("Rozdíl "_kam) + SalesAmount(dq > 0 ? dq : 0) +
                           " " + SalesAmount(dq < 0 ? -dq : 0) + " " + SalesAmount(dv > 0 ? dv : 0) + " " +
                           SalesAmount(dv < 0 ? -dv : 0));
  } else {
    static const char* const pictures[3] = {"#######", "#########,##", "#########,##"};
    std::string line = SalesItemNameText(item, 49);
    for (int i = 0; i < 3; ++i) line += " " + TrimmedIn(pictures[i], s.Values[i], '=');
    line += " =";
    for (int i = 0; i < 3; ++i) line += " " + TrimmedIn(pictures[i], s.Values[3 + i], '=');
    // Invoiced as a share of sold, by quantity and then by value; 30 of 40 gives 75, and nothing
    // sold gives 0.
    line += " " + RealizationPercent(s.Values[4], s.Values[1]) + " " + RealizationPercent(s.Values[5], s.Values[2]);
    print::WriteReportLineEmphasized(line);
    std::string sale, invoiced;
    for (int i = 0; i < 3; ++i) {
      const double d = s.Values[i] - s.Values[3 + i];
      sale += (i ? " " : "") + common::FormatNumberPicture(pictures[i], d > 0 ? d : 0);
      invoiced += (i ? " " : "") + common::FormatNumberPicture(pictures[i], d < 0 ? -d : 0);
    }
    print::WriteReportLine(PadRightText(label + item, 42) + std::string("Rozdíl "_kam) + sale + "  " + invoiced);
  }
  print::WriteReportLine("");
}

// A DAL amount decides that the quantity belongs to the invoiced side; the other side prints 0 so
// that the columns keep their places. The percentages of a single realization line are printed as
// 0, since it fills one side only.
void PrintSalesDetailLine(const TSalesRun& r, const TLinkRecord& rec) {
  const bool invoiced = !common::IsZeroAmount(rec.DAL);
  const std::string head = PadRightText(RecordItemNumber(rec), 17);
  const std::string period = common::PeriodNumberToText(uint16_t(rec.OBDOBI));
  const std::string ids = period + " " + Field(rec, 4) + " " + Field(rec, 17) + " " + Field(rec, 1) + " ";
  const double qty = rec.MNOZSTVI, pieces = rec.KUSY;
  if (!r.Realization) {
    print::WriteReportLine(head + "  " + ids + SalesAmount(invoiced ? 0 : qty) + " " + SalesAmount(invoiced ? qty : 0) +
                           " " + SalesAmount(rec.MD) + " " + SalesAmount(rec.DAL) + " " + Field(rec, 10) + " " +
                           Field(rec, 8) + " " + Field(rec, 7) + " " + Field(rec, 6) + " " + Field(rec, 9));
  } else {
    auto side = [&](bool on, double value) {
      return common::FormatNumberPicture("#######", on ? pieces : 0) + " " +
             common::FormatNumberPicture("#########,##", on ? qty : 0) + " " +
             common::FormatNumberPicture("#########,##", on ? value : 0);
    };
    print::WriteReportLine(" " + head + ids + side(!invoiced, rec.MD) + "  " + side(invoiced, rec.DAL) + " " +
                           RealizationPercent(0, 0) + " " + RealizationPercent(0, 0));
  }
}

// Keeps the item group: the same number adds, another number prints the open item's total and
// starts afresh, and a null record just closes. It is called before the detail line, so an item's
// total stands above the first line of the next.
void SalesItemStep(TSalesRun& r, const std::string& key, const TLinkRecord* rec) {
  if (rec && key == r.ItemKey && r.ItemCount > 0) {
    AddToSums(r, r.Item, *rec, true);
    ++r.ItemCount;
    return;
  }
  if (r.ItemCount > 0) PrintSalesTotal(r, r.Item, std::string("Celkem za položku : "_kam), r.ItemKey);
  r.ItemKey = key;
  r.Item = TSalesSums{};
  r.ItemCount = 0;
  if (rec) {
    AddToSums(r, r.Item, *rec, true);
    r.ItemCount = 1;
  }
}

}  // namespace

// ---- Public ---------------------------------------------------------------

TMovementCardConditions& MovementCardConditions() {
  static TMovementCardConditions c;
  return c;
}

// A blank KindFrom resets the warehouse range as well. The alignment that follows gives the bounds
// the widths KeyInRange needs, five and two characters.
void FillMovementCardDefaults(TMovementCardConditions& c) {
  if (common::TrimText(c.KindFrom).empty()) {
    c.StoreFrom = "1";
    c.StoreTo = "99999";
    c.KindFrom = "1";
    c.KindTo = "99";
  }
  c.StoreFrom = common::RightAlignNumber(c.StoreFrom, 5);
  c.StoreTo = common::RightAlignNumber(c.StoreTo, 5);
  c.KindFrom = common::RightAlignNumber(c.KindFrom, 2);
  c.KindTo = common::RightAlignNumber(c.KindTo, 2);
}

// Prints the cards for the given conditions, working on a copy, so the defaults filled in do not
// reach the caller.
TStockReportOutcome PrintMovementCards(const TMovementCardConditions& conditions) {
  TCardRun r;
  r.C = conditions;
  FillMovementCardDefaults(r.C);
  r.ItemW = size_t(StockItemMaskLength());
  g_cards = &r;
  // Cleared because a stop left over from an earlier run would end this one at its first record.
  progress::Interrupted() = false;
  const uint8_t keptMonthType = ledger::CurrentMonthType();
  ledger::SetCurrentMonthType(r.C.ByWarehouse ? 30 : 31);
  const std::string output = shell::GetFileName(50);
  print::ReportOutput().ReportFileName = output;
  if (print::OpenReportOutput(MovementCardPageHeader)) {
    ledger::SetCurrentMonthType(keptMonthType);
    g_cards = nullptr;
    return srOutputFailed;
  }
  recfile::PRecordFile file = nullptr;
  // The output is already open here, so it is closed and its file deleted; otherwise an empty list
  // would remain.
  if (!OpenExistingLinkFile(file, ledger::lfStock)) {
    print::CloseReportOutput();
    exchange::DeleteFilesByMask(output);
    ledger::SetCurrentMonthType(keptMonthType);
    g_cards = nullptr;
    recfile::ResetEngineStatus();
    return srNoFile;
  }
  // Lives until the function returns: the closing totals after the walk still look up kind and
  // warehouse names.
  TReportFiles files(true, true);
  progress::Open("Karty pohybů zásob"_kam);
  uint32_t counter = 0, total = 0;
  bool stopped = false;
  const bool walked = ledger::WalkLinkFileInKeyOrder(
      file, sizeof(TLinkRecord),
      [&](const std::string&, const TLinkRecord& rec) {
        progress::Step(counter, total);
        // After a stop the walk goes on but passes the remaining records by, without printing or
        // summing them.
        if (stopped) return true;
        if (KeyInRange(Field(rec, 12), r.C.StoreFrom, r.C.StoreTo) &&
            KeyInRange(ledger::GetLinkRecordSourceCode(rec), r.C.KindFrom, r.C.KindTo)) {
          r.Grand += double(rec.MD);
          CardGroupSteps(r, rec);
          PrintMovementCardLine(r, rec);
        }
        if (progress::Interrupted()) stopped = true;
        return true;
      },
      &total);
  // A cleared record stepped through the groups changes their keys and so prints the last open
  // totals; the group it opens itself is not printed.
  TLinkRecord cleared{};
  ledger::ClearLinkRecord(cleared);
  if (walked || stopped) {
    CardGroupSteps(r, cleared);
    print::WriteReportLineEmphasized(std::string(85, '=') + " " + CardAmount(r.Grand) + " " + std::string(33, '='));
  }
  if (progress::OnTop()) progress::Close();
  ledger::CloseLinkFile(file);
  ledger::SetCurrentMonthType(keptMonthType);
  g_cards = nullptr;
  recfile::ResetEngineStatus();
  // A stop by the user is not reported as an interruption, so the cards printed so far are
  // finished with their totals like a complete list.
  return FinishStockReport(output, !walked && !stopped);
}

// Loads the level switches under month type 22 and puts the previous type back, so the caller's
// setting is unchanged.
void PrepareSalesReportWork(TStockAnalysisWork& w, bool realization) {
  w.Title = realization ? std::string("Přehled realizace"_kam) : std::string("Analýza prodeje zásob"_kam);
  const uint8_t kept = ledger::CurrentMonthType();
  ledger::SetCurrentMonthType(22);
  ledger::TKeyFlags flags{};
  ledger::LoadReportKeyFlags(flags);
  ledger::SetCurrentMonthType(kept);
  for (int i = 0; i < kDimensionLevels; ++i) w.Levels[size_t(i)] = flags[size_t(i)];
}

// Runs either sales report over the linking file of the given kind. The work record w is changed:
// defaults are filled in and AnythingSelected is set anew.
TStockReportOutcome PrintSalesReport(TStockAnalysisWork& w, uint8_t linkKind, bool realization) {
  FillStockAnalysisDefaults(w);
  TSalesRun r;
  r.W = &w;
  r.Realization = realization;
  r.Kind = linkKind;
  r.FromCode = common::PeriodCodeText(w.PeriodFrom);
  r.ToCode = common::PeriodCodeText(w.PeriodTo);
  w.AnythingSelected = false;
  g_sales = &r;
  progress::Interrupted() = false;
  const uint8_t keptMonthType = ledger::CurrentMonthType();
  const std::string output = shell::GetFileName(realization ? 52 : 51);
  print::ReportOutput().ReportFileName = output;
  if (print::OpenReportOutput(SalesPageHeader)) {
    g_sales = nullptr;
    return srOutputFailed;
  }
  // The range window shows the times of the run; the caller waits for a
  // key over it and closes it.
  progress::OpenRangeWindow();
  const uint32_t start = ledger::ReportClockSeconds();
  ledger::SetCurrentMonthType(23);
  recfile::PRecordFile file = nullptr;
  TStockReportOutcome outcome = srShown;
  // A missing file counts as stopped, so the output is wound up as an interrupted one, while the
  // outcome keeps srNoFile.
  if (!OpenExistingLinkFile(file, linkKind)) {
    r.Stopped = true;
    outcome = srNoFile;
  } else {
    // Items are needed only with an item mask set, the condition under which SalesItemNameText
    // looks for cards.
    TReportFiles files(!shell::InstallationRecord().MaskaSklPol.str().empty(), false);
    const bool keptPrices = partners::PriceList().File != nullptr;
    if (!keptPrices) partners::OpenPriceListFile();
    progress::Open("Analýza prodeje zásob"_kam);
    uint32_t counter = 0, total = 0;
    const uint32_t sorted = ledger::ReportClockSeconds();
    const bool walked = ledger::WalkLinkFileInKeyOrder(
        file, sizeof(TLinkRecord),
        [&](const std::string&, const TLinkRecord& rec) {
          progress::Step(counter, total);
          // Returning false ends the walk at once; the totals below are still written for what was
          // read so far.
          if (progress::Interrupted()) {
            r.Stopped = true;
            return false;
          }
          if (!SalesRecordSelected(r, rec)) return true;
          const std::string account = Field(rec, 1);
          if (!codelists::IsSalesAnalysisAccount(account) && account != "999998") return true;
          // The report sums and the item sums are kept apart because AddToSums counts quantities
          // differently for the two.
          AddToSums(r, r.Report, rec, false);
          SalesItemStep(r, codelists::TruncateStockItemNumber(Field(rec, 14)), &rec);
          if (!w.SumsOnly) PrintSalesDetailLine(r, rec);
          return true;
        },
        &total);
    if (!walked) r.Stopped = true;
    // Closes the last item, which no following record would do, before the report total is
    // printed.
    SalesItemStep(r, "", nullptr);
    PrintSalesTotal(r, r.Report, std::string("Celkem za výpis   : "_kam), "");
    if (progress::OnTop()) progress::Close();
    if (!keptPrices) partners::ClosePriceListFile();
    if (walked) progress::ShowTotalTime("Vytvoření sestavy"_kam, sorted, false);
    ledger::CloseLinkFile(file);
  }
  if (outcome == srShown && r.Stopped) outcome = srAborted;
  ledger::SetCurrentMonthType(keptMonthType);
  // Also printed when nothing was selected, so an empty list shows its conditions. This comes
  // before g_sales is cleared, since a new page here would call the page header.
  if (w.PrintConditions || !w.AnythingSelected) PrintStockAnalysisConditions(w);
  g_sales = nullptr;
  recfile::ResetEngineStatus();
  // Called after a stop too, as it winds up the output; its answer counts only for a complete run.
  const TStockReportOutcome finished = FinishStockReport(output, r.Stopped, start);
  return r.Stopped ? outcome : finished;
}

}  // namespace orb::stock
