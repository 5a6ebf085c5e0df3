/*
 * Walks the movement lines of the chosen months, merges their stock and sale values under a text
 * key in a sort tree and prints the merged rows with the margin and a grand total. The groupings
 * by period and by store print in key order; the customer grouping sends its merged rows through a
 * second tree, keyed by the figure the variant orders by. The rows are printed after the whole
 * walk, so a failed or interrupted walk ends with the output deleted.
 */
#include "stock/reports/sales_report.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "common/amounts.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "exchange/core/file_utils.h"
#include "partners/core/customers.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/stock/movement_records.h"
#include "stock/reports/sort_tree.h"
#include "trade/core/small_services.h"

namespace orb::stock {

namespace {

#pragma pack(push, 1)
// The sort tree is given the row's size and handles it as raw bytes, so the row must stay a plain
// struct without strings or owning pointers. Packing gives it alignment 1, so the casts from the
// tree's byte pointers need no aligned address.
struct TSalesRow {
  char Key[31];  // the key text, zero-ended
  double Stock;
  double Sale;
};
#pragma pack(pop)

// The length is bounded by the field, so a key without a closing zero is not read past its 31
// bytes.
std::string KeyOf(const TSalesRow& r) { return std::string(r.Key, strnlen(r.Key, sizeof r.Key)); }
// Keeps at most 30 characters, so the last byte stays zero. The key must not point into r.Key,
// which is cleared before the copy; KeyOf returns a separate string and may be used.
void SetKey(TSalesRow& r, std::string_view key) {
  std::memset(r.Key, 0, sizeof r.Key);
  std::memcpy(r.Key, key.data(), std::min(key.size(), sizeof r.Key - 1));
}

// The index is the variant number, and for 2 to 6 also the order SecondKey switches on, so the
// positions must not be changed alone.
const char* const kIdentifiers[7] = {"ProdejPodleObdobi",
                                     "ProdejPodleSkladObdobi",
                                     "ProdejPodleOdberatelu",
                                     "ProdejPodleOdberatelu_HodnotaMarze",
                                     "ProdejPodleOdberatelu_ProcentoMarze",
                                     "ProdejPodleOdberatelu_HodnotaSklad",
                                     "ProdejPodleOdberatelu_HodnotaProdej"};

std::string OrderWord(uint8_t order) {
  switch (order) {
    case 0: return std::string("období"_kam);
    case 1: return std::string("skladu a období"_kam);
    case 2: return std::string("čísla odběratele"_kam);
    case 3: return std::string("hodnoty marže"_kam);
    case 4: return std::string("procenta  marže"_kam);
    case 5: return std::string("skladové hodnoty"_kam);
    default: return std::string("prodejní hodnoty bez DPH"_kam);
  }
}

std::string GroupingWords(uint8_t grouping) {
  switch (grouping) {
    case 0: return std::string("období"_kam);
    case 1: return std::string("období a skladů"_kam);
    default: return std::string("odběratele"_kam);
  }
}

// Subtotal collects the store being printed in grouping 1, under the key of that store's first
// row; SubtotalSet is false until the first row arrives.
struct TSalesReportRun {
  uint8_t Order = 0, Grouping = 0;
  int MonthFrom = 1, MonthTo = 12;
  TSalesRow Subtotal{};
  bool SubtotalSet = false;
};
// The page header callback takes no argument and finds the run here. It points at a local of
// WriteStockSalesReport, so it is set before the output opens and cleared on each way out.
TSalesReportRun* g_run = nullptr;

void SalesPageHeader() {
  const TSalesReportRun& r = *g_run;
  const std::string year = common::PeriodYearText(common::PeriodSettings.ucetniObdobi);
  common::PrintPageHeaderNarrow("podle " + OrderWord(r.Order),
                                std::string("Prodej zásob za "_kam) + GroupingWords(r.Grouping) +
                                    std::string(", měsíce ["_kam) + std::to_string(r.MonthFrom) + ".." +
                                    std::to_string(r.MonthTo) + "]",
                                "[rok: " + year + "]");
  const std::string caption = r.Grouping == 0   ? std::string("OBDOBÍ    "_kam)
                              : r.Grouping == 1 ? std::string("SKLAD    OBDOBÍ "_kam)
                                                : std::string("ODBĚRATEL "_kam);
  print::WriteReportLineEmphasized(caption +
                                   std::string(" SKLADOVÁ HODNOTA  PRODEJNÍ HODNOTA     HODNOTA MARŽE   MARŽE[%]"_kam));
}

// The partner kind of PartnerAddressLine whose address the customer rows
// name: the customers (kind 1 is the suppliers).
constexpr int kCustomerAddress = 2;

std::string Amount(double v) { return common::FormatNumberPicture("##.###.###.###,&&", v); }

// Pads the key to the column but does not cut it. The margin is sale minus stock: 80 and 100 give
// 20.
void WriteSalesRow(const TSalesRow& row, size_t keyWidth) {
  std::string key = KeyOf(row);
  key.resize(std::max(key.size(), keyWidth), ' ');
  print::WriteReportLine(key + " " + Amount(row.Stock) + " " + Amount(row.Sale) + " " + Amount(row.Sale - row.Stock) +
                         " " + common::FormatNumberPicture("####,&&[%]", common::PercentOfChange(row.Stock, row.Sale)) +
                         " ");
}

// In grouping 1 a change in the first five key characters closes the running store, so rows must
// arrive sorted or one store would get several subtotals. The grand total's key starts with
// "CELKE", which counts as a new store and so brings out the last subtotal.
void PrintSalesRow(TSalesReportRun& r, const TSalesRow& row, bool total) {
  // 15 is a store of five characters plus the ten of " => CELKEM", so rows and subtotals line up.
  const size_t width = r.Grouping == 1 ? 15 : 9;
  const std::string key = KeyOf(row);
  if (r.Grouping == 1) {
    const std::string store = key.substr(0, 5);
    if (!r.SubtotalSet || KeyOf(r.Subtotal).substr(0, 5) != store) {
      if (r.SubtotalSet && !common::TrimText(KeyOf(r.Subtotal)).empty()) {
        TSalesRow s = r.Subtotal;
        SetKey(s, KeyOf(s).substr(0, 5) + " => CELKEM");
        print::SetEmphasis(true);
        WriteSalesRow(s, width);
        print::SetEmphasis(false);
        // Before the grand total the ruled line below parts the blocks instead.
        if (!total) print::WriteReportLine("");
      }
      // The first row starts the sum with its own amounts: rows of 100 and 50 leave 150. The grand
      // total lands here too, but no row follows it.
      r.Subtotal = row;
      r.SubtotalSet = true;
    } else {
      r.Subtotal.Stock += row.Stock;
      r.Subtotal.Sale += row.Sale;
    }
  } else if (r.Grouping == 2 && !total && !common::TrimText(key).empty()) {
    // The name line comes before the customer's amounts; the number is padded to nine so that the
    // addresses start in one column.
    std::string k = key.substr(0, 6);
    k.resize(9, ' ');
    print::WriteReportLineEmphasized(k + " " + trade::PartnerAddressLine(kCustomerAddress, key.substr(0, 6)));
  }
  if (total) print::WriteReportLine(std::string(80, char(196)));
  WriteSalesRow(row, width);
}

// The key of the second order: the order's sortable figure, then the
// customer, so that rows of equal figures are all listed.
std::string SecondKey(uint8_t order, const TSalesRow& r) {
  const std::string customer = KeyOf(r).substr(0, 6);
  switch (order) {
    // DescendingKey turns the order round, so that the walk meets the greatest margin first.
    case 3: return recfile::DescendingKey(recfile::RealKey(r.Sale - r.Stock), 6) + customer;
    case 4: return recfile::DescendingKey(recfile::RealKey(common::PercentOfChange(r.Stock, r.Sale)), 6) + customer;
    case 5: return recfile::DescendingKey(recfile::RealKey(r.Stock), 6) + customer;
    case 6: return recfile::DescendingKey(recfile::RealKey(r.Sale), 6) + customer;
    // Order 2 sorts by the customer number itself.
    default: return customer;
  }
}

}  // namespace

int StockSalesReportVariant(std::string_view identifier) {
  auto lower = [](std::string_view t) {
    std::string s(t);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // accented letters can give where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
  };
  const std::string id = lower(common::TrimText(identifier));
  for (int i = 0; i < 7; ++i)
    if (id == lower(kIdentifiers[i])) return i;
  return -1;
}

std::string StockSalesReportName() { return shell::GetListFolder() + "SK_ROZB1" + shell::GetPeriodListExt(); }

bool WriteStockSalesReport(uint8_t variant, int monthFrom, int monthTo) {
  TSalesReportRun run;
  // A variant above 6 runs as 6. Variant 4, for example, gives order 4 and grouping 2.
  run.Order = std::min<uint8_t>(variant, 6);
  run.Grouping = variant == 0 ? 0 : variant == 1 ? 1 : 2;
  run.MonthFrom = monthFrom;
  run.MonthTo = monthTo;
  std::string period = common::PeriodSettings.ucetniObdobi;
  std::string first = period, last = period;
  // The months are set in copies of the current accounting period, so both ends keep its year. If
  // the first number comes out above the second, no line passes the period test below.
  common::SetPeriodMonth(monthFrom, first);
  common::SetPeriodMonth(monthTo, last);
  const int16_t from = common::PeriodNumber(first), to = common::PeriodNumber(last);
  g_run = &run;
  // The customer rows name the customer: the customer file stands open for
  // the run (closed again when the run opened it).
  const bool openedCustomers = run.Grouping == 2 && !partners::IsCustomerFileOpen();
  if (openedCustomers) partners::OpenCustomerFile();
  auto closeCustomers = [openedCustomers] {
    if (openedCustomers) partners::CloseCustomerFile();
  };
  const std::string output = StockSalesReportName();
  print::ReportOutput().ReportFileName = output;
  // True means the output did not open: the call returns false with no warning and no file
  // deleted, unlike a failed walk.
  if (print::OpenReportOutput(SalesPageHeader)) {
    closeCustomers();
    g_run = nullptr;
    return false;
  }
  TSalesRow total{};
  bool failed = false;
  // Merges an offered row into the stored one of the same key: two lines of one customer with
  // stock values 100 and 40 leave a single row of 140.
  auto add = [](const uint8_t* offered, uint8_t* stored) {
    auto* s = reinterpret_cast<TSalesRow*>(stored);
    const auto* o = reinterpret_cast<const TSalesRow*>(offered);
    s->Stock += o->Stock;
    s->Sale += o->Sale;
  };
  std::vector<TSalesRow> firstOrder;
  TSortTree tree(
      sizeof(TSalesRow), [](const uint8_t* r) { return KeyOf(*reinterpret_cast<const TSalesRow*>(r)); },
      [&firstOrder](uint8_t* r) { firstOrder.push_back(*reinterpret_cast<const TSalesRow*>(r)); }, add);
  recfile::TRecordFile* lines = MovementLines().File;
  recfile::TRecordFile* headers = MovementHeaders().File;
  progress::Open(std::string("Třídění pohybů podle "_kam) + (run.Grouping == 0   ? std::string("období"_kam)
                                                             : run.Grouping == 2 ? std::string("odběratelů"_kam)
                                                                                 : std::string()));
  const int32_t slots = lines != nullptr ? recfile::FileSizeInRecords(lines) - 1 : 0;
  for (int32_t n = 1; n <= slots; ++n) {
    progress::Show(uint32_t(n), uint32_t(slots));
    if (progress::Interrupted()) {
      failed = true;
      break;
    }
    TStockMovementLine l{};
    if (!recfile::ReadRecordAt(lines, reinterpret_cast<uint8_t*>(&l), n)) {
      failed = true;
      break;
    }
    // A record with any nonzero Link byte is passed over before its header is looked up.
    if (l.Link[0] | l.Link[1] | l.Link[2] | l.Link[3]) continue;
    TStockMovementHeader h{};
    // The document number must be in the header before the read, which searches by it. A missing
    // header fails the whole report.
    h.DOKLAD = l.CISVETY.view().substr(0, 6);
    int32_t number = 0;
    if (!recfile::ReadRecordByMainKeyRefOrReport(headers, reinterpret_cast<uint8_t*>(&h), number)) {
      failed = true;
      break;
    }
    const int16_t p = common::PeriodNumber(h.OBDOBI.view());
    // A line without a sale price is left out entirely, so its stock value does not lower the
    // margin.
    if (p < from || p > to || common::IsZeroAmount(l.REALIZCENA)) continue;
    TSalesRow row{};
    const std::string yearMonth = common::PeriodToYearMonth(h.OBDOBI.view());
    SetKey(row, run.Grouping == 0   ? yearMonth
                : run.Grouping == 1 ? l.SKLAD.str() + "   " + yearMonth
                                    : l.CISPARTNER.str());
    row.Stock = l.HODNOTA;
    // The price is per unit: 12.50 for a quantity of 4 gives 50.
    row.Sale = double(l.REALIZCENA) * double(l.MNOZS);
    tree.InsertOrMerge(&row);
    total.Stock += row.Stock;
    total.Sale += row.Sale;
    // Checked after every insertion, so that lack of memory ends the run instead of giving
    // incomplete sums.
    if (!SortTreeMemoryOk()) {
      failed = true;
      break;
    }
  }
  recfile::ResetEngineStatus();
  progress::Close();
  if (!failed) {
    tree.Walk();
    if (run.Grouping != 2) {
      for (const TSalesRow& r : firstOrder) PrintSalesRow(run, r, false);
    } else {
      const uint8_t order = run.Order;
      std::vector<TSalesRow> second;
      // No merge function is given: the rows were already merged by customer in the first tree.
      TSortTree byOrder(
          sizeof(TSalesRow),
          [order](const uint8_t* r) { return SecondKey(order, *reinterpret_cast<const TSalesRow*>(r)); },
          [&second](uint8_t* r) { second.push_back(*reinterpret_cast<const TSalesRow*>(r)); }, nullptr);
      for (const TSalesRow& r : firstOrder) {
        byOrder.InsertOrMerge(&r);
        if (!SortTreeMemoryOk()) {
          failed = true;
          break;
        }
      }
      if (!failed) {
        MessageLineHook("Třídění - druhý průchod ..."_kam);
        byOrder.Walk();
        for (const TSalesRow& r : second) PrintSalesRow(run, r, false);
      }
    }
  }
  if (!failed) {
    SetKey(total, "CELKEM ");
    PrintSalesRow(run, total, true);
  }
  print::CloseReportOutput();
  closeCustomers();
  g_run = nullptr;
  if (failed) {
    // An interruption by the user ends here as well, with the same message.
    exchange::DeleteFilesByMask(output);
    WarningHook("Chyba při vytváření sestavy."_kam);
    return false;
  }
  print::ViewReport(output);
  return true;
}

}  // namespace orb::stock
