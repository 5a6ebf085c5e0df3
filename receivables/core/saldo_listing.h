// The saldokonto listings by due date and by invoices: one listing object
// per run, the selection of the entries into the sort work file, the merge
// into one record per invoice, the write phase with its group levels and
// day bands, the page header, the history of an invoice and the conditions
// block at the end.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"
#include "receivables/core/saldo_listing_conditions.h"
#include "records/receivables/saldo_record.h"
#include "recfile/record_file.h"

namespace orb::receivables {

inline constexpr int kSaldoListingLevels = 14;
inline constexpr int kMaxDayLimits = 40;
inline constexpr int kSortKeyLength = 30;

struct TSaldoListingLevel {
  std::string key;
  double md = 0, dal = 0;
};

class TSaldoListing {
 public:
  TSaldoListing(uint8_t side, uint8_t listing);
  virtual ~TSaldoListing();
  // Virtual operations in slot order.
  virtual void FinishSaldoListingOutput();
  virtual bool OpenSaldoListingSortFile();
  virtual void CloseSaldoListingSortFile();

  bool failed = false;
  bool anyItemPrinted = false;
  recfile::PRecordFile sortFile = nullptr;
  uint8_t labelWidth = 18;
  std::string title, recordText, line, totalLine, subtitle, columnHeader1, columnHeader2, reportName;
  TSaldoListingConditions conditions;
  std::string savedPeriod;
  int32_t days = 0, recordNumber = 0;
  uint32_t progressCount = 0, progressTotal = 0;
  std::string key, previousKey;
  uint8_t paymentFlag = 0;
  std::string groupKey;
  double debitSum = 0, creditSum = 0;
  TSaldoRecord merged{};
  std::array<TSaldoListingLevel, kSaldoListingLevels + 1> levels{};  // 1 ... 14
  // Day bands: limits[0] = 0, the conditions' limits, the sentinel; per band
  // (and the total slot after them) and side the MD and DAL sums.
  int limitCount = 0;
  std::vector<int32_t> limits;
  std::vector<std::array<std::array<double, 2>, 2>> bands;
  // The name of the report file (list folder + reportName + extension).
  std::string reportFile;
  // The development listing's bar chart has begun: its pages carry no
  // column headers.
  bool chartStarted = false;
};

// The file name of the report of a listing in the list folder.
std::string SaldoListingReportFile(const TSaldoListing& l);

// ---- Selection and sorting ----
// Side of an entry: 0 receivable, 1 payable, -1 neither, -2 both sets.
int SaldoEntrySide(const TSaldoListing& l, std::string_view account);
// 1 for a payment on the entry's own side, 0 for a prescription.
uint8_t SaldoPaymentFlag(const TSaldoRecord& r, int side);
std::string SaldoSelectionKey(const TSaldoListing& l, const TSaldoRecord& r, int side, uint8_t payment);
bool BalanceSelected(uint8_t selection, double md, double dal);
void FilterSaldoItems(TSaldoListing& l);
void SortSaldoItems(TSaldoListing& l);
// False when the closed group could not be stored.
bool MergeInvoiceItems(TSaldoListing& l, const TSaldoRecord& entry, std::string_view entryKey);
// The development listing: one record per date after the listing date and
// one opening record per side for the dates up to it.
bool MergeDevelopmentItems(TSaldoListing& l, const TSaldoRecord& entry, std::string_view entryKey);

// ---- Write phase ----
// The day limits of the conditions into the limit table, the bands cleared.
void ParseDayLimits(TSaldoListing& l);
int BandOfDays(const TSaldoListing& l, int32_t days);
std::string BandLabel(const TSaldoListing& l, int band);
// The amount columns: PŘEDPIS and ÚHRADA when asked for, ZBÝVÁ UHRADIT.
std::string FormatBalanceColumns(const TSaldoListing& l, double md, double dal);
void AccumulateGroupTotal(TSaldoListing& l, int level, std::string_view key);
// The control-break step of a level with the current record (l.merged):
// the same key adds its MD and DAL; another key hands the stored level to
// close (when its key is not empty), then stores the key and starts the
// sums with the record's amounts.
template <typename TClose>
void ControlBreakStep(TSaldoListing& l, int level, std::string_view key, TClose close) {
  TSaldoListingLevel& v = l.levels[size_t(level)];
  if (v.key == key) {
    v.md += double(l.merged.MD);
    v.dal += double(l.merged.DAL);
    return;
  }
  if (!v.key.empty()) close(v);
  v.key = std::string(key);
  v.md = double(l.merged.MD);
  v.dal = double(l.merged.DAL);
}
void WriteDueDateListing(TSaldoListing& l);
void WriteInvoiceListing(TSaldoListing& l);
void WriteBandOverview(TSaldoListing& l);
void WriteSaldoListing(TSaldoListing& l);

// ---- Frame ----
void SaldoListingPageHeader();
void WriteItemHistory(TSaldoListing& l);
// What the invoice books say of the invoice of an item.
struct TInvoiceBookDetail {
  std::string VarSymbol, Text, Phone, OtherPhone;
};
void WriteInvoiceBookDetail(const TSaldoRecord& entry, TSaldoListing& l);
void WriteListingConditions(TSaldoListing& l);

// ---- Run ----
// The listing whose page header the report output prints.
TSaldoListing*& CurrentSaldoListing();

}  // namespace orb::receivables
