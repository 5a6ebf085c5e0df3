// The selection of unpaid invoices into the report sort file and the walk
// over its groups.
#include <algorithm>
#include <cmath>
#include <memory>

#include "base/kamenicky.h"
#include "base/progress.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "common/dates.h"
#include "invoices/core/received_invoice.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "receivables/core/listing_text.h"
#include "records/codelists/normalisers.h"
#include "records/shell/folders.h"
#include "trade/core/document_files.h"
#include "trade/books/receivable_reports.h"
#include "trade/core/record_helpers.h"

namespace orb::trade {

// Selects the unpaid invoices that meet the conditions, copies each as a summary record into a
// temporary sort file and walks that file in key order with group breaks. BuildInvoiceSortFile
// creates the file and runs one or both scans; a scan hands the invoices it can read to
// AddCollected, which tests them, adds to the totals and writes record and key. WalkSortedGroups
// later reads the file back and passes the records to the caller's group procedures. The key
// procedures read side, kind and sort switch from the shared work area, so these must be set
// before the file is created and stay unchanged while it exists.
THook<bool(uint8_t, bool)> AskUnpaidInvoiceConditionsHook{[](uint8_t, bool) { return true; }};

TUnpaidInvoiceConditions& UnpaidInvoiceConditions() {
  static TUnpaidInvoiceConditions c;
  return c;
}

// The bounds are compared as text, here and in AddCollected, so both must be eight characters
// wide: "123" becomes "00000123", while unpadded it would sort after "00000200".
void NormalizeUnpaidInvoiceConditions(TUnpaidInvoiceConditions& c) {
  const auto pad = [](std::string_view v, const char* blank) {
    const std::string t = common::TrimText(v);
    return t.empty() ? std::string(blank) : common::ZeroPadNumber(t, 8);
  };
  c.IcoFrom = pad(c.IcoFrom, "00000000");
  c.IcoTo = pad(c.IcoTo, "99999999");
  if (c.IcoFrom > c.IcoTo) c.IcoFrom = c.IcoTo;
  // An upper bound of zero would shut out every positive offset, so zero is taken as no limit.
  if (common::IsZeroAmount(c.OffsetTo)) c.OffsetTo = 999999999.99;
}

// ---- Qualification ----

bool InvoicePeriodInRange(std::string_view period, const TUnpaidInvoiceConditions& c) {
  // Raw text such as "12-49" would compare by month first, so the period and both bounds are
  // turned into period codes before the comparison. Both ends belong to the range, and only the
  // first five characters of the period count.
  const std::string p = common::PeriodCodeText(period.substr(0, std::min<size_t>(5, period.size())));
  return common::PeriodCodeText(c.PeriodFrom) <= p && p <= common::PeriodCodeText(c.PeriodTo);
}

namespace {

bool Qualifies(std::string_view period, double remaining, int32_t due, const TUnpaidInvoiceConditions& c) {
  if (!InvoicePeriodInRange(period, c)) return false;
  // The size of the remainder counts, not its sign: with a limit of 10, both 10.01 and -10.01
  // pass, and exactly 10 does not.
  if (!(std::fabs(remaining) > c.RemainingLimit)) return false;
  // Zero days switches the due-date test off, so invoices that are not yet due pass as well.
  if (c.DaysPastDue == 0) return true;
  const int32_t reference = c.ReferenceDate != 0 ? c.ReferenceDate : common::WorkingDate();
  // With 30 days, an invoice due on day 100 passes from reference day 130 on, but not on 129. A
  // negative count looks ahead: -5 also takes invoices due up to five days after the reference
  // date. The 64-bit sum cannot overflow.
  return int64_t(due) + c.DaysPastDue <= reference;
}

// Cuts or pads to the exact width. The sort keys are fixed columns joined together, so a shorter
// part would shift everything behind it.
std::string Fit(std::string_view s, size_t width) {
  return receivables::PadRightWith(std::string(s.substr(0, std::min(s.size(), width))), width);
}

}  // namespace

bool IssuedInvoiceQualifies(const TTradeDocumentHeader& h, const TUnpaidInvoiceConditions& c) {
  return Qualifies(h.OBDOBI.view(), InvoiceRemainingAmount(h), h.DENSPLAT, c);
}

bool ReceivedInvoiceQualifies(const invoices::TReceivedInvoiceHeader& h, const TUnpaidInvoiceConditions& c) {
  return Qualifies(h.OBDOBI.view(), invoices::ReceivedInvoiceBalance(h), h.DENSPLAT, c);
}

// ---- Work area ----

namespace {
std::unique_ptr<TReceivablesWork>& WorkSlot() {
  static std::unique_ptr<TReceivablesWork> w;
  return w;
}
}  // namespace

// Creates the area on first use. The key procedures receive no work area as a parameter and reach
// it through this function.
TReceivablesWork& ReceivablesWork() {
  if (!WorkSlot()) WorkSlot() = std::make_unique<TReceivablesWork>();
  return *WorkSlot();
}
// Any earlier area is destroyed here, so references taken from ReceivablesWork before this call
// must not be used again.
void AllocReceivablesWork() { WorkSlot() = std::make_unique<TReceivablesWork>(); }
void FreeReceivablesWork() {
  // The sort file goes first, while the area that holds its pointer still exists.
  if (WorkSlot() && WorkSlot()->SortFile != nullptr) DisposeInvoiceSortFile(*WorkSlot());
  WorkSlot().reset();
}

// ---- Sort file ----

std::string ReceivableSortKey1(const TReceivableSortRecord& r, uint8_t side, uint8_t kind, bool byAmount) {
  const std::string ico = Fit(r.ICO.view(), 8);
  std::string key;
  // One-sided reports group by name, then IČ and due date. With both sides the IČ leads and STRANA
  // follows, so a partner's issued invoices ("0") stand directly before the received ones ("1")
  // and can be set against each other. The letter orders each side by remaining amount or by
  // VARSYMB.
  if (side != rsBoth) key = Fit(r.NAZEV.view(), 50) + ico + recfile::LongKey(r.DENSPLAT);
  else if (kind != rkOffsetting) key = ico + r.STRANA + Fit(r.NAZEV.view(), 50) + recfile::LongKey(r.DENSPLAT);
  else if (byAmount) key = ico + r.STRANA + recfile::RealKey(r.ZBYVA);
  else key = ico + r.STRANA + Fit(r.VARSYMB.view(), 10);
  if (key.size() > 68) key.resize(68);
  return key;
}

namespace {
void DescribeInvoiceSortKeys(recfile::TKeyDescriptors& keys) {
  const TReceivablesWork& w = ReceivablesWork();
  // The lengths follow the parts joined in ReceivableSortKey1: 8 + 1 + 6 = 15 by amount, 8 + 1 +
  // 10 = 19 by VARSYMB, 8 + 1 + 50 + 4 = 63 otherwise; the one-sided key needs 62 of these. A
  // change to the key must be repeated here.
  keys[1].length = w.Kind == rkOffsetting && w.Side == rsBoth ? (w.Conditions.SortByAmount ? 15 : 19) : 63;
  keys[1].duplicates = 1;
  keys[1].complete = 0;
  // Key 2 holds the IČ (8), the issued and received sums (6 each) and the partner number (6).
  keys[2].length = 26;
  keys[2].duplicates = 1;
  keys[2].complete = 0;
}
void InvoiceSortKey(std::string& result, const uint8_t* record, int keyNumber) {
  result.clear();
  // Key 2 is not derived from a record; AddPartnerKey enters it by hand, so the builder leaves it
  // empty.
  if (keyNumber != 1) return;
  const TReceivablesWork& w = ReceivablesWork();
  result = ReceivableSortKey1(*reinterpret_cast<const TReceivableSortRecord*>(record), w.Side, w.Kind,
                              w.Conditions.SortByAmount);
}
}  // namespace

bool CreateReceivableSortFile(recfile::PRecordFile& file, std::string_view name, uint8_t indexCount,
                              recfile::TKeyBuilderProc builder, void (*describe)(recfile::TKeyDescriptors&)) {
  DisposeReceivableSortFile(file);
  recfile::InitRecordFile(file);
  file->Description = std::string("Soubor pro třídění záznamů;"_kam);
  file->Name = std::string(name);
  file->CurrentKey = 1;
  file->IndexCount = indexCount;
  file->RecordLength = sizeof(TReceivableSortRecord);
  file->Temporary = 1;
  file->Shared = 0;
  file->KeyBuilder = builder;
  file->DescribeKeys = describe;
  // The scans must start from an empty file, so a set left under the same name is erased before
  // the new one is created.
  recfile::EraseRecordFileSet(file->Name);
  if (recfile::CreateAndOpenRecordFile(file)) return true;
  // After a failure the pointer is null, which ScanInvoiceFile tests for, and the engine status is
  // cleared for the next operation.
  recfile::DisposeRecordFile(file);
  file = nullptr;
  recfile::ResetEngineStatus();
  return false;
}

void DisposeReceivableSortFile(recfile::PRecordFile& file) {
  if (file == nullptr) return;
  recfile::CloseAndEraseRecordFile(file);
  file = nullptr;
  recfile::ResetEngineStatus();
}

bool SetupInvoiceSortFile(TReceivablesWork& w) {
  return CreateReceivableSortFile(w.SortFile, shell::GetSortWorkFileName(), 2, InvoiceSortKey, DescribeInvoiceSortKeys);
}

void DisposeInvoiceSortFile(TReceivablesWork& w) { DisposeReceivableSortFile(w.SortFile); }

// ---- Summary records ----

namespace {
void Amounts(TReceivableSortRecord& r, double invoiced, double paid, double remaining) {
  r.FAKTUROVANO = invoiced;
  r.UHRAZENO = paid;
  // Group sums and offsets are built from ZBYVA, so it is rounded once here; the other two amounts
  // are stored as given.
  r.ZBYVA = receivables::RoundedToHundredths(remaining);
}
}  // namespace

TReceivableSortRecord IssuedSortRecord(const TTradeDocumentHeader& h) {
  TReceivableSortRecord r{};
  r.CISLODBE = h.CISLODBE.view();
  r.ICO = codelists::NormalizeCompanyId(h.ICOODBER.view());
  r.NAZEV = Fit(common::TrimText(h.NAZODBE1.view()) + ", " + common::TrimText(h.ADRESA2.view()), 50);
  r.STRANA = '0';
  r.DENSPLAT = h.DENSPLAT;
  r.CISLOFA = h.CISLOFA.view();
  r.VARSYMB = h.VARSYMB.view();
  r.DATUHRAD = h.DATUHRAD;
  r.TEXTFAKT = h.TEXTFAKT.view().substr(0, std::min<size_t>(18, h.TEXTFAKT.size()));
  Amounts(r, double(h.FAKTUKCS), InvoicePaidAmount(h), InvoiceRemainingAmount(h));
  return r;
}

TReceivableSortRecord ReceivedSortRecord(const invoices::TReceivedInvoiceHeader& h) {
  TReceivableSortRecord r{};
  r.CISLODBE = "     0";
  r.ICO = codelists::NormalizeCompanyId(h.ICO.view());
  r.NAZEV = Fit(h.NAZEDODA.view(), 50);
  r.STRANA = '1';
  r.DENSPLAT = h.DENSPLAT;
  r.CISLOFA = h.CISLOFA.view();
  r.VARSYMB = h.VARSYMB.view();
  r.DATUHRAD = h.DATUHRAD;
  r.TEXTFAKT = h.TEXTFAKT.view().substr(0, std::min<size_t>(18, h.TEXTFAKT.size()));
  Amounts(r, double(h.FAKTKCS), invoices::ReceivedInvoicePaidAmount(h), invoices::ReceivedInvoiceBalance(h));
  return r;
}

// ---- Scans ----

namespace {

// The IČ tests of step 3 and 4 of a scan; the record is added when they and
// the qualification hold.
bool AddCollected(TReceivablesWork& w, std::string_view rawIco, bool qualifies,
                  const std::function<TReceivableSortRecord()>& make) {
  const std::string ico = common::ZeroPadNumber(common::TrimText(rawIco), 8);
  // The letter looks its partners up by IČ, so an invoice without one is passed over. Returning
  // true lets the scan go on.
  if (w.Side == rsBoth && w.Kind == rkOffsetting && common::IsBlankOrZero(ico)) return true;
  if (!common::TextBetween(w.Conditions.IcoFrom, ico, w.Conditions.IcoTo) || !qualifies) return true;
  ++w.Collected;
  // The summary record is built only for invoices that passed the tests.
  w.Current = make();
  w.PaidTotal += double(w.Current.UHRAZENO);
  w.InvoicedTotal += double(w.Current.FAKTUROVANO);
  w.RemainingTotal += double(w.Current.ZBYVA);
  int32_t n = 0;
  // Record and key entry are written separately and joined by the number n. The walk follows key 1
  // and would never meet a record without an entry.
  if (!recfile::AddRecordOnly(w.SortFile, SortRecordBytes(w.Current), n)) return false;
  return recfile::AddKeyEntry(w.SortFile, ReceivableSortKey1(w.Current, w.Side, w.Kind, w.Conditions.SortByAmount), n,
                              1);
}

template <class THeader>
bool ScanInvoiceFile(TReceivablesWork& w, recfile::TRecordFile* file, std::string_view title,
                     const std::function<bool(const THeader&)>& visit) {
  if (file == nullptr || w.SortFile == nullptr) return true;
  const uint32_t total = uint32_t(std::max<int32_t>(recfile::UsedRecordCount(file), 0));
  uint32_t read = 0;
  w.Abort = false;
  progress::Open(title);
  std::string key;
  int32_t number = 0;
  THeader h{};
  if (recfile::ClearKeyPosition(file, 1)) {
    while (recfile::NextKeyEntry(file, key, number, 1)) {
      progress::Step(read, total);
      if (!recfile::ReadRecordAt(file, reinterpret_cast<uint8_t*>(&h), number)) {
        // An unreadable record is skipped, and the status is cleared so that it does not affect
        // the next read.
        recfile::ResetEngineStatus();
        continue;
      }
      // A false visit ends the scan without setting Abort; the result reports only an interruption
      // by the user.
      if (!visit(h)) break;
      w.Abort = progress::Interrupted();
      if (w.Abort) break;
    }
  }
  recfile::ResetEngineStatus();
  progress::Close();
  return !w.Abort;
}

}  // namespace

bool CollectReceivedInvoices(TReceivablesWork& w) {
  return ScanInvoiceFile<invoices::TReceivedInvoiceHeader>(
      w, invoices::ReceivedInvoiceFiles().Header, std::string(" Prohledávám soubor přijatých faktur "_kam),
      [&](const invoices::TReceivedInvoiceHeader& h) {
        return AddCollected(w, h.ICO.view(), ReceivedInvoiceQualifies(h, w.Conditions),
                            [&] { return ReceivedSortRecord(h); });
      });
}

bool CollectIssuedInvoices(TReceivablesWork& w) {
  return ScanInvoiceFile<TTradeDocumentHeader>(
      w, CurrentTradeFiles().Header, std::string("Prohledávám soubor vystavených faktur"_kam),
      [&](const TTradeDocumentHeader& h) {
        return AddCollected(w, h.ICOODBER.view(), IssuedInvoiceQualifies(h, w.Conditions),
                            [&] { return IssuedSortRecord(h); });
      });
}

bool BuildInvoiceSortFile(TReceivablesWork& w) {
  w.Collected = 0;
  // Without a sort file nothing is collected, and true with Collected at 0 makes
  // PrintReceivablesReport answer NothingFound.
  if (!SetupInvoiceSortFile(w)) return true;
  if (w.Side == rsSuppliers) return CollectReceivedInvoices(w);
  if (w.Side == rsCustomers) return CollectIssuedInvoices(w);
  // Both scans fill the same file. An interrupted first scan leaves the second one out.
  return CollectReceivedInvoices(w) && CollectIssuedInvoices(w);
}

// ---- Group walk ----

void WalkSortedGroups(recfile::TRecordFile* file, std::string_view title, TReceivableSortRecord& current,
                      TReceivableSortRecord& group, const TGroupWalk& walk, bool& abort) {
  if (abort || file == nullptr) return;
  const uint32_t total = uint32_t(std::max<int32_t>(recfile::UsedRecordCount(file), 0));
  uint32_t walked = 0;
  progress::Open(title);
  current = TReceivableSortRecord{};
  // A record either joins the open group or closes it and opens the next. While walked is 0 there
  // is no open group, so the first record only starts one.
  const auto groupStep = [&] {
    if (walked > 0 && walk.SameGroup(current, group)) {
      walk.Accumulate(current, group);
    } else {
      if (walked > 0) walk.EndGroup(current, group);
      walk.StartGroup(current, group);
    }
  };
  std::string key;
  int32_t number = 0;
  if (recfile::ClearKeyPosition(file, 1)) {
    while (recfile::NextKeyEntry(file, key, number, 1)) {
      if (abort) break;
      if (progress::Interrupted()) {
        abort = true;
        break;
      }
      if (!recfile::ReadRecordAt(file, SortRecordBytes(current), number)) {
        recfile::ResetEngineStatus();
        continue;
      }
      // The group step comes before EachRecord, so the group sums already include the current
      // record when its line is written.
      groupStep();
      walk.EachRecord(current, group);
      progress::Step(walked, total);
    }
  }
  recfile::ResetEngineStatus();
  // A blank record matches no group with a name or IČ and so closes the last one. StartGroup is
  // then called with the blank record too. After an abort the last group stays open.
  if (!abort && walked > 0) {
    current = TReceivableSortRecord{};
    groupStep();
  }
  progress::Close();
}

}  // namespace orb::trade
