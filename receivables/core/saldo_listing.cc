/*
 * Builds a saldokonto listing in three phases that share one TSaldoListing. FilterSaldoItems walks
 * the open saldokonto and puts a sort key with the entry's record number into index 1 of a
 * temporary sort file; SortSaldoItems follows those keys, merges the entries of one group and
 * stores the result as a record of the sort file under index 2; the write phase walks index 2 and
 * prints items and totals. The sort file must be opened before the first phase. The failed flag is
 * raised while a phase works and dropped at its end, so a phase cut short by an interruption
 * leaves it raised and the report file is deleted instead of shown.
 */
#include "receivables/core/saldo_listing.h"

#include "receivables/core/invoice_books.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_set_expr.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "recfile/rebuild.h"
#include "receivables/core/listing_text.h"
#include "receivables/core/saldo_development.h"
#include "records/receivables/saldo_files.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/count_text.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "base/progress.h"

namespace orb::receivables {

namespace {

// Amounts are sums of doubles, so a remainder such as 0.004 counts as settled, while a difference
// of 0.01 is still a balance.
bool IsZeroAmount(double x) { return std::fabs(x) <= 0.0095; }
double Round2(double x) { return RoundedToHundredths(x); }
std::string PadRight(std::string s, size_t width, char fill) { return PadRightWith(std::move(s), width, fill); }
std::string PadLeft(std::string s, size_t width, char fill) { return PadLeftWith(std::move(s), width, fill); }
std::string RightTrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
std::string Amount15(double x) { return ListingAmount(x); }
std::string LongDate(int32_t d) { return ListingDate(d); }
// Entries of these types are not taken as payments by SaldoPaymentFlag, and they do not give a
// merged invoice its date.
bool IsExchangeKind(char t) { return t == 'K' || t == 'Q' || t == 'R'; }
// The side is stored as the byte 0 or 1, not as a digit. The count constructor is needed because a
// zero byte would end a C string.
std::string SideChar(int side) { return std::string(1, char(side)); }

// "MM-YYYY" of an "MM-RR" period; blanks for a damaged one.
std::string LongPeriod(std::string_view p) {
  if (p.size() != 5) return std::string(7, ' ');
  return common::PeriodWithCentury(p);
}

// The days of an index-2 key of the due-date listing (characters 2..5).
int32_t DaysOfKey(const TSaldoListing& l, std::string_view key) {
  // The reverse of the value StoreMergedGroup puts in the key. With older entries first, 30 days
  // overdue is stored as 999970 and comes back as 1000000 - 999970 = 30. A key too short to hold
  // the four bytes gives 0 days.
  if (key.size() < 5) return 0;
  const int32_t stored = recfile::LongFromKey(key.substr(1, 4));
  return l.conditions.olderFirst ? 1000000 - stored : stored;
}

void WriteLine(std::string_view text, bool emphasised) {
  if (emphasised) print::WriteReportLineEmphasized(text);
  else print::WriteReportLine(text);
}

bool Interrupted() { return progress::Interrupted(); }

}  // namespace

// The report name carries both numbers, so listing 2 for side 1 is written as $SALD21, and
// listings of different kinds or sides do not overwrite one another.
TSaldoListing::TSaldoListing(uint8_t side, uint8_t listing) {
  conditions.side = side;
  conditions.listing = listing;
  reportName = "$SALD" + std::to_string(listing) + std::to_string(side);
  savedPeriod = CurrentPeriod();
  title = SaldoListingTitle(side, listing);
  // The development listing overrides the defaults of these two conditions.
  if (listing == sllDevelopment) {
    conditions.olderFirst = true;
    conditions.amountColumns = true;
  }
  ClearSaldoRecord(merged);
}

// Takes the sort work file away when the caller left it open, for instance after a failed phase.
TSaldoListing::~TSaldoListing() {
  if (sortFile != nullptr) CloseSaldoListingSortFile();
}

std::string SaldoListingReportFile(const TSaldoListing& l) {
  return shell::GetListFolder() + l.reportName + shell::GetPeriodListExt();
}

// The output is closed before the file is deleted or viewed. An empty listing is still shown, with
// a note in place of items; a failed one leaves no half-written report behind.
void TSaldoListing::FinishSaldoListingOutput() {
  if (!anyItemPrinted) print::PrintEmptyReportNote();
  print::CloseReportOutput();
  if (failed) platform::DeleteFile(reportFile);
  else recfile::ViewReportHook(reportFile);
}

namespace {
// Both indexes accept duplicates: two entries of one invoice with the same date and payment flag
// give the same selection key, and neither may be refused.
void DescribeSortKeys(recfile::TKeyDescriptors& keys) {
  for (size_t i = 1; i <= 2; ++i) {
    keys[i].length = kSortKeyLength;
    keys[i].duplicates = 1;
    keys[i].complete = 0;
  }
}
// Keys of the sort file are not derived from its records; the phases add them with AddKeyEntry, so
// the builder leaves the key empty.
void NoSortKey(std::string& result, const uint8_t*, int) { result.clear(); }
}  // namespace

bool TSaldoListing::OpenSaldoListingSortFile() {
  recfile::InitRecordFile(sortFile);
  sortFile->Description = "Soubor pro třídění záznamů;"_kam;
  sortFile->Name = shell::GetSortWorkFileName();
  sortFile->CurrentKey = 1;
  sortFile->IndexCount = 2;
  // Index 2 points to merged invoices stored as whole saldokonto records, hence the same record
  // length.
  sortFile->RecordLength = kSaldoRecordLength;
  sortFile->Temporary = 1;
  sortFile->Shared = 0;
  sortFile->KeyBuilder = NoSortKey;
  sortFile->DescribeKeys = DescribeSortKeys;
  // A work file left by an earlier run is removed first, so that its keys cannot mix with the new
  // ones.
  recfile::EraseRecordFileSet(sortFile->Name);
  if (recfile::CreateAndOpenRecordFile(sortFile)) return true;
  // The pointer goes back to null, which the phases test before use and which keeps the destructor
  // from closing a file that was not opened.
  recfile::DisposeRecordFile(sortFile);
  sortFile = nullptr;
  return false;
}

// May be called repeatedly: the pointer is cleared after the erase, so the destructor finds
// nothing left to do.
void TSaldoListing::CloseSaldoListingSortFile() {
  if (sortFile == nullptr) return;
  recfile::CloseAndEraseRecordFile(sortFile);
  sortFile = nullptr;
}

// ---- Selection and sorting ----

int SaldoEntrySide(const TSaldoListing& l, std::string_view account) {
  const uint8_t side = l.conditions.side;
  // Returns 0 for a receivable, 1 for a payable, -1 for neither and -2 for both. An account set
  // counts when the listing includes its side, so the -2 conflict can arise just in a listing of
  // both sides.
  const bool receivable = (side == slsReceivables || side == slsBoth) &&
                          codelists::AccountMatchesSet(account, l.conditions.receivableAccounts);
  const bool payable =
      (side == slsPayables || side == slsBoth) && codelists::AccountMatchesSet(account, l.conditions.payableAccounts);
  if (receivable && payable) return -2;
  if (receivable) return 0;
  if (payable) return 1;
  return -1;
}

// An entry is a payment (1) when its amount on the prescribing side, MD for receivables and DAL
// for payables, is zero. A receivable entry with MD 0 and DAL 500 gives 1; the same entry seen as
// a payable gives 0.
uint8_t SaldoPaymentFlag(const TSaldoRecord& r, int side) {
  if (IsExchangeKind(r.TYP)) return 0;
  return IsZeroAmount(side == 0 ? double(r.MD) : double(r.DAL)) ? 1 : 0;
}

// The key order decides what the merge sees next to each other. Account and invoice stand before
// the date, so the entries of one invoice arrive together in date order, and the payment flag is
// the last byte, where MergeInvoiceItems reads it.
std::string SaldoSelectionKey(const TSaldoListing& l, const TSaldoRecord& r, int side, uint8_t payment) {
  const int32_t date = r.DATUM.Get();
  switch (l.conditions.listing) {
    case sllInvoices: return SideChar(side) + r.FAKT.str() + r.SuAu.str() + recfile::LongKey(date) + char(payment);
    case sllDevelopment:
      // Dates up to the listing date are stored as 0, so everything before the development starts
      // falls into one opening group per side. With listing date 1000, entries of 990 and 1000
      // both get 0, and one of 1001 keeps its own date.
      return recfile::LongKey(date > l.conditions.listingDate ? date : 0) + SideChar(side) + char(payment) +
             r.SuAu.str() + r.FAKT.str() + r.DOKLAD.str();
    default: return SideChar(side) + r.SuAu.str() + r.FAKT.str() + recfile::LongKey(date) + char(payment);
  }
}

// Here md is the prescribed and dal the paid amount, whichever side the invoice is on, since
// StoreMergedGroup swaps payables first. Prescribed 1000 and paid 400 is unsettled and unpaid;
// paid 1200 is unsettled and overpaid. Another selection value lets the invoice through.
bool BalanceSelected(uint8_t selection, double md, double dal) {
  const double difference = md - dal;
  switch (selection) {
    case sbsSettled: return IsZeroAmount(difference);
    case sbsUnsettled: return !IsZeroAmount(difference);
    case sbsUnpaid: return md > dal && !IsZeroAmount(difference);
    case sbsOverpaid: return dal > md && !IsZeroAmount(difference);
    default: return true;
  }
}

void FilterSaldoItems(TSaldoListing& l) {
  if (l.failed) return;
  recfile::TRecordFile* saldo = SaldoFiles().File;
  // Raised before the checks, so that each early return below counts as a failure; the flag drops
  // after the whole walk.
  l.failed = true;
  if (saldo == nullptr || l.sortFile == nullptr || !recfile::ClearKeyPosition(saldo, 1)) return;
  l.progressTotal = uint32_t(std::max<int32_t>(recfile::UsedRecordCount(saldo), 0));
  std::string key;
  int32_t number = 0;
  TSaldoRecord r;
  while (recfile::NextKeyEntry(saldo, key, number, 1)) {
    progress::Step(l.progressCount, l.progressTotal);
    if (Interrupted()) return;
    if (!recfile::ReadRecordAt(saldo, SaldoBytes(r), number)) return;
    // A blank condition means all invoices, so the set expression is not evaluated for it.
    if (!common::TrimText(l.conditions.invoiceNumbers).empty() &&
        !codelists::AccountInSetExpression(common::TrimText(r.FAKT.view()), l.conditions.invoiceNumbers))
      continue;
    const int side = SaldoEntrySide(l, r.SuAu.view());
    // An account in both sets ends the listing: failed stays set, so no
    // report is made, and nothing is said.
    if (side == -2) return;
    if (side < 0) continue;
    const uint8_t payment = SaldoPaymentFlag(r, side);
    // A payment made after the listing date is ignored, so the invoice appears as it stood on that
    // day. Prescriptions dated later stay in, as invoices not yet due. The development listing
    // needs the later payments, because it shows the movements after that date.
    if (l.conditions.listing != sllDevelopment && payment == 1 && r.DATUM.Get() > l.conditions.listingDate) continue;
    l.key = SaldoSelectionKey(l, r, side, payment);
    // The number stored is the entry's record number in the saldokonto, not in the sort file;
    // SortSaldoItems reads the entry back from there.
    if (!recfile::AddKeyEntry(l.sortFile, l.key, number, 1)) return;
  }
  recfile::ResetEngineStatus();
  l.failed = false;
}

namespace {

// Adds the closed group to the data part and index 2 of the sort work file.
bool StoreMergedGroup(TSaldoListing& l) {
  const bool payable = !l.previousKey.empty() && l.previousKey[0] == char(1);
  // After the swap debitSum is the prescribed amount and creditSum the paid one on both sides. A
  // payable with DAL 1000 and MD 400 is stored as MD 1000, DAL 400, so 600 remains to be paid.
  if (payable) std::swap(l.debitSum, l.creditSum);
  l.debitSum = Round2(l.debitSum);
  l.creditSum = Round2(l.creditSum);
  // A group left out by the selection is not an error, so true lets the merge go on; the same
  // holds for a blank account below.
  if (!BalanceSelected(l.conditions.balanceSelection, l.debitSum, l.creditSum)) return true;
  if (common::TrimText(l.merged.SuAu.view()).empty()) return true;
  TSaldoRecord& m = l.merged;
  m.MD = l.debitSum;
  m.DAL = l.creditSum;
  // The merged record stands for several documents, so no single document number would be right.
  m.DOKLAD.Assign("******");
  // Positive when the invoice's date lies before the listing date, that is, when it is overdue.
  l.days = l.conditions.listingDate - m.DATUM.Get();
  // The sign is turned so that the most overdue invoice has the smallest value and sorts first,
  // and the offset keeps the value positive. At 30 days overdue it is -30 + 1000000 = 999970.
  // DaysOfKey must use the same offset.
  if (l.conditions.olderFirst) l.days = m.DATUM.Get() - l.conditions.listingDate + 1000000;
  const std::string side = l.previousKey.substr(0, 1);
  // The invoice listing has no days in its key; the due-date listing has them right after the
  // side, where DaysOfKey expects them.
  const std::string key2 = l.conditions.listing == sllInvoices
                               ? side + m.FAKT.str() + m.SuAu.str()
                               : side + recfile::LongKey(l.days) + m.SuAu.str() + m.FAKT.str();
  int32_t n = 0;
  return recfile::AddRecordOnly(l.sortFile, SaldoBytes(m), n) && recfile::AddKeyEntry(l.sortFile, key2, n, 2);
}

}  // namespace

namespace {
// The group of the entry starts as a copy of it.
void StartMergeGroup(TSaldoListing& l, const TSaldoRecord& entry, std::string_view entryKey, const std::string& group) {
  l.merged = entry;
  l.previousKey = std::string(entryKey);
  l.groupKey = group;
  l.debitSum = double(entry.MD);
  l.creditSum = double(entry.DAL);
}
}  // namespace

// Adds an entry to the open group, or stores that group and starts another when account or invoice
// changes. An empty key closes the last group. The result is false when storing the finished group
// failed.
bool MergeInvoiceItems(TSaldoListing& l, const TSaldoRecord& entry, std::string_view entryKey) {
  const std::string group = entry.SuAu.str() + entry.FAKT.str();
  // An empty previousKey means that no group is open yet; the empty entryKey forces the closing
  // even if the group text happened to match.
  if (!l.previousKey.empty() && group == l.groupKey && !entryKey.empty()) {
    l.debitSum += double(entry.MD);
    l.creditSum += double(entry.DAL);
    // A zero last byte marks an entry that is not a payment. Entries come in date order, so the
    // invoice ends up with the date of its latest prescription, and payments do not move its due
    // date.
    if (entryKey.back() == char(0) && !IsExchangeKind(entry.TYP)) {
      l.merged.DATUM = entry.DATUM.Get();
      if (entry.TYP == 'D' || entry.TYP == 'O') l.merged.TEXT = entry.TEXT;
    }
    return true;
  }
  const bool stored = l.previousKey.empty() || StoreMergedGroup(l);
  StartMergeGroup(l, entry, entryKey, group);
  return stored;
}

// Groups by the first five key bytes, the date and the side, so a day gives at most one record for
// receivables and one for payables, whatever the invoices. Unlike the invoice merge, it applies no
// balance selection.
bool MergeDevelopmentItems(TSaldoListing& l, const TSaldoRecord& entry, std::string_view entryKey) {
  const std::string group(entryKey.substr(0, std::min<size_t>(5, entryKey.size())));
  if (!l.previousKey.empty() && group == l.groupKey && !entryKey.empty()) {
    l.debitSum += double(entry.MD);
    l.creditSum += double(entry.DAL);
    return true;
  }
  bool stored = true;
  if (!l.previousKey.empty()) {
    TSaldoRecord& m = l.merged;
    // The fifth byte of the group key is the side. As with invoices, payables are turned so that
    // MD holds what was prescribed.
    const bool payable = l.groupKey.size() == 5 && l.groupKey[4] == char(1);
    m.MD = payable ? l.creditSum : l.debitSum;
    m.DAL = payable ? l.debitSum : l.creditSum;
    int32_t n = 0;
    stored = recfile::AddRecordOnly(l.sortFile, SaldoBytes(m), n) && recfile::AddKeyEntry(l.sortFile, l.groupKey, n, 2);
  }
  StartMergeGroup(l, entry, entryKey, group);
  return stored;
}

void SortSaldoItems(TSaldoListing& l) {
  if (l.failed) return;
  recfile::TRecordFile* saldo = SaldoFiles().File;
  if (saldo == nullptr || l.sortFile == nullptr || !recfile::ClearKeyPosition(l.sortFile, 1)) return;
  l.failed = true;
  l.progressTotal = uint32_t(std::max<int32_t>(recfile::KeyCount(l.sortFile, 1), 0));
  // Without this the first entry would be added to a group remembered from earlier work instead of
  // opening its own.
  l.previousKey.clear();
  l.groupKey.clear();
  std::string key;
  int32_t number = 0;
  TSaldoRecord r;
  bool stopped = false;
  while (recfile::NextKeyEntry(l.sortFile, key, number, 1)) {
    progress::Step(l.progressCount, l.progressTotal);
    if (Interrupted()) {
      stopped = true;
      break;
    }
    if (!recfile::ReadRecordAt(saldo, SaldoBytes(r), number)) break;
    const bool merged =
        l.conditions.listing == sllDevelopment ? MergeDevelopmentItems(l, r, key) : MergeInvoiceItems(l, r, key);
    if (!merged) {
      stopped = true;
      break;
    }
  }
  recfile::ResetEngineStatus();
  if (stopped) return;
  // A cleared entry closes the last group.
  ClearSaldoRecord(r);
  // Groups are stored when the next one begins, so without this call the last invoice or day would
  // be missing from the listing.
  if (!(l.conditions.listing == sllDevelopment ? MergeDevelopmentItems(l, r, "") : MergeInvoiceItems(l, r, ""))) return;
  l.previousKey.clear();
  ClearSaldoRecord(l.merged);
  l.failed = false;
}

// ---- Write phase ----

void ParseDayLimits(TSaldoListing& l) {
  // Limits 30, 60 and 90 become 0, 30, 60, 90 and the largest 32-bit number, with limitCount 3.
  // The leading 0 lets BandLabel compute the start of band 1, and the closing number catches any
  // count of days above the last limit.
  l.limits.assign(1, 0);
  const std::string list = NormalizedDayLimits(l.conditions.dayLimits);
  size_t start = 0;
  // The vector already holds the leading 0, so the test admits at most kMaxDayLimits limits;
  // further ones are dropped.
  while (start < list.size() && int(l.limits.size()) <= kMaxDayLimits) {
    const size_t comma = list.find(',', start);
    l.limits.push_back(common::TextToLongInt(list.substr(start, comma - start)));
    start = comma + 1;
  }
  l.limitCount = int(l.limits.size()) - 1;
  l.limits.push_back(2147483647);
  // Room for the band in time, one band per limit, the open-ended band and the total row of
  // WriteBandOverview. Three limits make six rows, 0 to 4 for the bands and 5 for the total.
  l.bands.assign(size_t(l.limitCount + 3), {});
}

// Takes the first limit that is not below the days. With 30, 60 and 90, 30 days fall into band 1,
// 31 into band 2 and 91 into band 4; zero or negative days are band 0.
int BandOfDays(const TSaldoListing& l, int32_t days) {
  if (days <= 0) return 0;
  for (int k = 1; k <= l.limitCount + 1; ++k)
    if (l.limits[size_t(k)] >= days) return k;
  return l.limitCount + 1;
}

std::string BandLabel(const TSaldoListing& l, int band) {
  if (band == 0) return std::string("Ve lhůtě splatnosti "_kam);
  if (band <= l.limitCount)
    return std::to_string(l.limits[size_t(band - 1)] + 1) + ".." + std::to_string(l.limits[size_t(band)]) + " " +
           std::string("dnů po lhůtě splatnosti "_kam);
  return std::to_string(l.limits[size_t(l.limitCount)] + 1) + " " + std::string("a více dnů po lhůtě splatnosti "_kam);
}

// The last column is what remains to be paid, negative for an overpaid invoice. AmountHeaders
// follows the same switch and has to change together with this.
std::string FormatBalanceColumns(const TSaldoListing& l, double md, double dal) {
  std::string s;
  if (l.conditions.amountColumns) s += " " + Amount15(md) + " " + Amount15(dal);
  return s + " " + Amount15(md - dal);
}

// The level selects the label and look of a total line: 2 and 3 are the totals of a side, 4 to 6
// the side, band and day breaks among the items, 7 to 10 the parts in time and overdue.
void AccumulateGroupTotal(TSaldoListing& l, int level, std::string_view key) {
  ControlBreakStep(l, level, key, [&l, level](const TSaldoListingLevel& v) {
    std::string label;
    char fill = ' ';
    bool emphasised = false, blankAfter = false;
    switch (level) {
      case 2:
        label = "Pohledávky celkem "_kam;
        fill = '=';
        emphasised = true;
        break;
      case 3:
        label = "Závazky celkem "_kam;
        fill = '=';
        emphasised = true;
        break;
      case 4:
        // The label is taken from the key of the group being totalled, because l.key already
        // belongs to the record that ended it.
        label = v.key[0] == char(0) ? std::string("Pohledávky "_kam) : std::string("Závazky "_kam);
        fill = '.';
        emphasised = blankAfter = true;
        break;
      case 5:
        label = PadLeft(BandLabel(l, v.key.size() > 1 ? uint8_t(v.key[1]) : 0), 7, '-');
        fill = '-';
        emphasised = true;
        blankAfter = l.conditions.blankAfterTotal;
        break;
      case 6:
        label = PadLeft(common::BracketedCountText(DaysOfKey(l, v.key)), 7, '-');
        fill = '-';
        emphasised = true;
        blankAfter = l.conditions.blankAfterTotal;
        break;
      case 7:
      case 9: label = " - ve lhůtě splatnosti "_kam; break;
      case 8:
      case 10: label = " - po lhůtě splatnosti "_kam; break;
      default: break;
    }
    l.totalLine = PadRight(label, l.conditions.leftWidth, fill) + FormatBalanceColumns(l, v.md, v.dal);
    WriteLine(l.totalLine, emphasised);
    if (blankAfter) print::WriteReportLine("");
  });
}

namespace {

// The walk of index 2 shared by both listings; item(key) handles one
// record that passed the threshold.
template <typename TItem>
bool WalkMergedRecords(TSaldoListing& l, TItem item) {
  if (l.sortFile == nullptr || !recfile::ClearKeyPosition(l.sortFile, 2)) return false;
  l.progressTotal = uint32_t(std::max<int32_t>(recfile::KeyCount(l.sortFile, 2), 0));
  // Stays raised even after a complete walk; the calling listing drops it once its closing totals
  // are written.
  l.failed = true;
  int32_t number = 0;
  while (recfile::NextKeyEntry(l.sortFile, l.key, number, 2)) {
    progress::Step(l.progressCount, l.progressTotal);
    if (Interrupted()) return false;
    // Record numbers of index 2 belong to the sort file itself, unlike those of index 1, which
    // point into the saldokonto.
    if (!recfile::ReadRecordAt(l.sortFile, SaldoBytes(l.merged), number)) return false;
    l.recordText = RightTrim(" " + l.merged.TEXT.str());
    const double md = double(l.merged.MD), dal = double(l.merged.DAL);
    // The remainder must exceed the threshold; the tiny addition keeps binary noise from deciding.
    // With a threshold of 5, a remainder of 5.00 is skipped and 5.01 printed, and with 0 a fully
    // settled invoice is left out.
    if (!(std::fabs(md - dal) > l.conditions.remainingThreshold + 1e-9)) continue;
    item();
  }
  recfile::ResetEngineStatus();
  return true;
}

void PrintItem(TSaldoListing& l) {
  print::WriteReportLine(l.line);
  if (l.conditions.allMovements) WriteItemHistory(l);
  if (l.conditions.invoiceBookDetail) WriteInvoiceBookDetail(l.merged, l);
}

}  // namespace

void WriteDueDateListing(TSaldoListing& l) {
  // Must come before the walk, which sorts days into the limits and adds to the bands prepared
  // here.
  ParseDayLimits(l);
  if (l.failed) return;
  const bool items = l.conditions.listingLayout == 0;
  const bool walked = WalkMergedRecords(l, [&l, items] {
    l.anyItemPrinted = true;
    const char side = l.key[0];
    l.days = DaysOfKey(l, l.key);
    const int band = BandOfDays(l, l.days);
    if (items) {
      // Breaks are tested from the innermost level outwards, days, band, side, and before the item
      // is printed, so a finished group's totals stand above the first item of the next.
      if (l.conditions.totalsByDays) AccumulateGroupTotal(l, 6, l.key.substr(0, 5));
      AccumulateGroupTotal(l, 5, std::string(1, side) + recfile::ByteKey(uint8_t(band)));
      AccumulateGroupTotal(l, 4, std::string(1, side));
    }
    const int s = side == char(0) ? 0 : 1;
    // The keys of levels 7 to 10, and of 2 and 3 below, stay the same during the walk, so these
    // totals do not break between items and are closed after it.
    if (s == 0) AccumulateGroupTotal(l, l.days > 0 ? 8 : 7, std::string(1, char(0)) + "X");
    else AccumulateGroupTotal(l, l.days > 0 ? 10 : 9, std::string(1, char(1)) + "X");
    l.bands[size_t(band)][size_t(s)][0] += double(l.merged.MD);
    l.bands[size_t(band)][size_t(s)][1] += double(l.merged.DAL);
    l.line = std::string(s == 0 ? "P" : "Z") + PadLeft(std::to_string(l.days), 5, ' ') + " " + l.merged.SuAu.str() +
             " " + l.merged.FAKT.str() + "  " + LongDate(l.merged.DATUM.Get()) + " " +
             LongPeriod(l.merged.OBDOBI.view()) + " ";
    AccumulateGroupTotal(l, s == 0 ? 2 : 3, "X");
    l.line += FormatBalanceColumns(l, double(l.merged.MD), double(l.merged.DAL)) + l.recordText;
    if (items) PrintItem(l);
  });
  if (!walked) return;
  // The last record's amounts must not enter the totals that the calls with an empty key close
  // below.
  ClearSaldoRecord(l.merged);
  if (items) {
    if (l.conditions.totalsByDays) AccumulateGroupTotal(l, 6, "");
    AccumulateGroupTotal(l, 5, "");
    AccumulateGroupTotal(l, 4, "");
  }
  const uint8_t side = l.conditions.side;
  if (side == slsReceivables || side == slsBoth) {
    print::WriteReportLineEmphasized("Pohledávky "_kam);
    for (int level : {7, 8, 2}) AccumulateGroupTotal(l, level, "");
    print::WriteReportLine("");
  }
  if (side == slsPayables || side == slsBoth) {
    print::WriteReportLineEmphasized("Závazky "_kam);
    for (int level : {9, 10, 3}) AccumulateGroupTotal(l, level, "");
    print::WriteReportLine("");
  }
  // The layout without items has the band overview as its main content, so it is written there
  // regardless of the condition.
  if (!items || l.conditions.bandOverview) WriteBandOverview(l);
  l.failed = false;
}

void WriteInvoiceListing(TSaldoListing& l) {
  if (l.failed) return;
  const bool walked = WalkMergedRecords(l, [&l] {
    // The symbol tested is that of the invoice's first entry in key order, since merging does not
    // replace it. An invoice refused here returns before the totals and does not count as printed.
    if (l.conditions.showVariableSymbols &&
        !codelists::AccountInSetExpression(common::TrimText(l.merged.VARSYMBOL.view()), l.conditions.variableSymbols))
      return;
    l.anyItemPrinted = true;
    const char side = l.key[0];
    AccumulateGroupTotal(l, 4, std::string(1, side));
    l.line = std::string(side == char(0) ? "P" : "Z") + " " + l.merged.FAKT.str() + " " + l.merged.VARSYMBOL.str() +
             " " + l.merged.SuAu.str() + " " + LongDate(l.merged.DATUM.Get()) +
             FormatBalanceColumns(l, double(l.merged.MD), double(l.merged.DAL)) + l.recordText;
    PrintItem(l);
  });
  if (!walked) return;
  ClearSaldoRecord(l.merged);
  AccumulateGroupTotal(l, 4, "");
  l.failed = false;
}

void WriteBandOverview(TSaldoListing& l) {
  const size_t total = size_t(l.limitCount + 2);
  const size_t width = l.conditions.leftWidth;
  const uint8_t side = l.conditions.side;
  auto overview = [&](int s, std::string_view heading) {
    print::WriteReportLineEmphasized(heading);
    // The total row is summed from zero at each run, so it always equals the bands printed above
    // it.
    l.bands[total][size_t(s)] = {0, 0};
    for (size_t b = 0; b < total; ++b) {
      l.bands[total][size_t(s)][0] += l.bands[b][size_t(s)][0];
      l.bands[total][size_t(s)][1] += l.bands[b][size_t(s)][1];
      print::WriteReportLine(PadRight(BandLabel(l, int(b)), width, ' ') +
                             FormatBalanceColumns(l, l.bands[b][size_t(s)][0], l.bands[b][size_t(s)][1]));
    }
    print::WriteReportLineEmphasized(
        PadRight(std::string(heading) + std::string("celkem "), width, '.') +
        FormatBalanceColumns(l, l.bands[total][size_t(s)][0], l.bands[total][size_t(s)][1]));
    print::WriteReportLine("");
  };
  if (side == slsReceivables || side == slsBoth) overview(0, "Pohledávky "_kam);
  if (side == slsPayables || side == slsBoth) overview(1, "Závazky "_kam);
  // The difference needs the total rows of both sides, which the two calls above have just filled.
  if (side != slsBoth) return;
  const std::string heading(std::string_view("Pohledávky mínus závazky "_kam));
  print::WriteReportLineEmphasized(heading);
  for (size_t b = 0; b < total; ++b)
    print::WriteReportLine(
        PadRight(BandLabel(l, int(b)), width, ' ') +
        FormatBalanceColumns(l, l.bands[b][0][0] - l.bands[b][1][0], l.bands[b][0][1] - l.bands[b][1][1]));
  print::WriteReportLineEmphasized(PadRight(heading + "celkem ", width, '-') +
                                   FormatBalanceColumns(l, l.bands[total][0][0] - l.bands[total][1][0],
                                                        l.bands[total][0][1] - l.bands[total][1][1]));
  print::WriteReportLine("");
}

void WriteSaldoListing(TSaldoListing& l) {
  if (l.conditions.listing == sllInvoices) WriteInvoiceListing(l);
  else if (l.conditions.listing == sllDueDate) WriteDueDateListing(l);
  else if (l.conditions.listing == sllDevelopment) WriteDevelopmentListing(l);
}

// ---- Frame ----

TSaldoListing*& CurrentSaldoListing() {
  // The page header function takes no argument and finds its listing through this pointer; while
  // it is null, the header prints nothing.
  static TSaldoListing* current = nullptr;
  return current;
}

namespace {

std::string AmountHeaders(const TSaldoListing& l) {
  std::string s;
  if (l.conditions.amountColumns)
    s += std::string(" ") + std::string("        PŘEDPIS"_kam) + " " + std::string("         ÚHRADA"_kam);
  return s + " " + std::string("  ZBÝVÁ UHRADIT"_kam);
}

void SetListingHeaders(TSaldoListing& l) {
  const TSaldoListingConditions& c = l.conditions;
  // Headers are rebuilt for each page, so texts from an earlier page or state must not remain.
  l.subtitle.clear();
  l.columnHeader1.clear();
  l.columnHeader2.clear();
  if (c.listing == sllDueDate && c.listingLayout == 0) {
    l.subtitle = std::string("položky podle "_kam) + std::string("podle lhůty splatnosti"_kam);
    l.columnHeader1 = std::string("T  DNY   SUAU    FAKTURA   SPLATNOST  OBDOBÍ "_kam) + AmountHeaders(l);
    if (c.invoiceBookDetail) l.columnHeader2 = std::string(13, ' ') + " " + "VAR.SYMBOL*";
  } else if (c.listing == sllDueDate) {
    l.subtitle = std::string("podle lhůty splatnosti"_kam) + " celkem";
    l.columnHeader1 = std::string(c.leftWidth, ' ') + AmountHeaders(l);
  } else if (c.listing == sllInvoices) {
    l.subtitle = std::string("třídění podle čísla faktury"_kam) + ", " + SaldoBalanceSelectionText(c.balanceSelection);
    l.columnHeader1 = "T    FAKTURA VAR.SYMBOL   SUAU  SPLATNOST" + AmountHeaders(l);
  } else if (c.listing == sllDevelopment && !l.chartStarted) {
    // Shown until the chart starts; pages of the chart go without column headers. The three
    // columns appear twice, for the movement and for the state, and the second line labels them at
    // the same width of 16 characters.
    const std::string three = std::string(" ") + std::string("     POHLEDÁVKY"_kam) + " " +
                              std::string("        ZÁVAZKY"_kam) + " " + std::string("         ROZDÍL"_kam);
    l.columnHeader1 = "     DATUM " + three + three;
    l.columnHeader2 = std::string(11, ' ');
    for (std::string_view word : {"POHYB", "POHYB", "POHYB", "STAV", "STAV", "STAV"})
      l.columnHeader2 += PadLeft(std::string(word), 16, ' ');
  } else if (c.listing == sllAllowances) {
    l.columnHeader1 = std::string(
        "    FAKTURA    SuAu      DATUM DOKLAD OBDOB              MD             DAL TYP      ROZDÍL POPIS"_kam);
  }
}

}  // namespace

void SaldoListingPageHeader() {
  TSaldoListing* l = CurrentSaldoListing();
  if (l == nullptr) return;
  SetListingHeaders(*l);
  common::PrintPageHeader("Saldokonto " + common::PeriodWithCentury(CurrentPeriod()),
                          l->title + " : " + LongDate(l->conditions.listingDate), l->subtitle, l->conditions.pageWidth);
  // The second header goes above the first, because the first one is underlined and closes the
  // heading.
  if (!l->columnHeader2.empty()) print::WriteReportLineEmphasized(l->columnHeader2);
  if (!l->columnHeader1.empty()) print::WriteReportLineEmphasizedUnderlined(l->columnHeader1);
}

void WriteItemHistory(TSaldoListing& l) {
  recfile::TRecordFile* saldo = SaldoFiles().File;
  if (saldo == nullptr) return;
  const std::string account = l.merged.SuAu.str(), invoice = l.merged.FAKT.str();
  // The key starts with the 16 characters of account and invoice, followed by blanks and a zero
  // date, so that the search lands on the invoice's first entry.
  std::string key = account + invoice + std::string(6, ' ') + recfile::LongKey(0);
  int32_t number = 0;
  const bool invoices = l.conditions.listing == sllInvoices;
  // The side comes from the index 2 key of the item just printed; merged amounts are already
  // turned and cannot tell it.
  const int side = !l.key.empty() && l.key[0] == char(1) ? 1 : 0;
  bool found = recfile::SearchKeyAtLeast(saldo, key, number, 1);
  if (!found || key.compare(0, 16, account + invoice) != 0) {
    recfile::ResetEngineStatus();
    return;
  }
  if (invoices) print::WriteReportLineEmphasized(std::string(24, ' ') + "DOKLAD      DATUM");
  TSaldoRecord r;
  // Runs while those 16 characters stay the same. The walk moves in the saldokonto, not in the
  // sort file, so the listing's own walk of index 2 keeps its place.
  while (found && key.compare(0, 16, account + invoice) == 0) {
    if (!recfile::ReadRecordAt(saldo, SaldoBytes(r), number)) break;
    std::string h;
    if (invoices) {
      h = std::string(24, ' ') + r.DOKLAD.str() + " " + LongDate(r.DATUM.Get()) + " ";
    } else {
      // Payments after the listing date are printed but marked, because FilterSaldoItems left them
      // out of the item's amounts; without the mark the history would not seem to add up.
      const bool late = SaldoPaymentFlag(r, side) == 1 && r.DATUM.Get() > l.conditions.listingDate;
      h = std::string("  ") + (late ? "!Ne!" : "Dokl") + ":" + r.DOKLAD.str() + r.TYP + r.FAKT.str() + "  " +
          LongDate(r.DATUM.Get()) + " " + LongPeriod(r.OBDOBI.view()) + "  ";
    }
    if (l.conditions.amountColumns) {
      // Entries here come straight from the saldokonto, so payables are turned now to match the
      // prescribed and paid columns of the merged item.
      const double prescription = side == 0 ? double(r.MD) : double(r.DAL);
      const double payment = side == 0 ? double(r.DAL) : double(r.MD);
      h += Amount15(prescription) + " " + Amount15(payment);
    }
    h += std::string(13, ' ') + "--- " + SaldoSourceKindName(r.TYP);
    print::WriteReportLine(h);
    found = recfile::NextKeyEntry(saldo, key, number, 1);
  }
  recfile::ResetEngineStatus();
  print::WriteReportLine("");
}

void WriteInvoiceBookDetail(const TSaldoRecord& entry, TSaldoListing&) {
  std::string line(14, ' ');
  // Entries of other types have no lookup in the invoice books. They, and invoices without a
  // variable symbol there, get a blank line instead of the detail.
  if (entry.TYP == 'D' || entry.TYP == 'O') {
    const auto d = FindInvoiceBookDetail(entry.TYP, entry.FAKT.view());
    if (d && !common::TrimText(d->VarSymbol).empty()) {
      line += d->VarSymbol + "* " + d->Text;
      if (entry.TYP == 'O') {
        line += std::string(48, ' ');
        if (!common::TrimText(d->Phone).empty())
          line += "TEL:" + common::TrimText(d->Phone) + ", " + common::TrimText(d->OtherPhone);
      }
      print::WriteReportLineEmphasized(line);
      return;
    }
  }
  print::WriteReportLine(line);
}

void WriteListingConditions(TSaldoListing& l) {
  const TSaldoListingConditions& c = l.conditions;
  // A listing without items prints its conditions even when they were not asked for, so the reader
  // can see what led to the empty result.
  if (!c.conditionsAtEnd && l.anyItemPrinted) return;
  print::WriteReportLine("");
  print::WriteReportLineUnderlined(PadRight(std::string("P O D M Í N K Y  V Ý P I S U"_kam), c.pageWidth, ' '));
  auto condition = [&l](std::string_view label, std::string_view value) {
    // Long account or invoice sets are cut so that the whole line has at most 132 characters.
    print::WriteReportLine(
        (PadRight(std::string(label), l.labelWidth, ' ') + ": " + std::string(value)).substr(0, 132));
  };
  condition("Období"_kam, common::PeriodWithCentury(CurrentPeriod()));
  condition("Datum", LongDate(c.listingDate));
  if (c.showDayLimits) condition("Dny překročení"_kam, c.dayLimits);
  condition("Faktura", c.invoiceNumbers);
  if (c.showVariableSymbols) condition("Variabilní symbol"_kam, c.variableSymbols);
  if (c.showReceivableAccounts) condition("SuAu pohledávky"_kam, c.receivableAccounts);
  if (c.showPayableAccounts) condition("SuAu závazky"_kam, c.payableAccounts);
  if (c.showAllowanceAccounts) condition("SuAu opr. položky"_kam, c.allowanceAccounts);
}

}  // namespace orb::receivables
