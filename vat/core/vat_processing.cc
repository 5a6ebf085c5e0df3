/*
 * Builds VAT returns from the documents of a range of periods, or takes the processing marks off
 * those documents. For each month or quarter TVatRun finds or starts the return, scans received
 * invoices, issued invoices and accounting documents, then computes and stores the result. The
 * current period is global state that the run moves forward, and the return defaults and file
 * names depend on it, so the order of steps matters. After processing, AnnualSettlement can add up
 * the year's returns and carry the difference into the last one. The templates serve both return
 * generations.
 */
#include "vat/core/vat_processing.h"

#include <cstdio>
#include <string_view>
#include <type_traits>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "records/codelists/account_kinds.h"
#include "common/dates.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "invoices/core/received_invoice.h"
#include "ledger/core/accounting_documents.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/vat/vat_report.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "vat/core/vat_return_cells.h"
#include "vat/core/vat_return_check.h"
#include "vat/core/vat_return_compute.h"
#include "vat/core/vat_return_forms.h"
#include "vat/core/vat_return_settings.h"

namespace orb::vat {

namespace {

constexpr uint8_t kIssuedHeaderCode = 69, kIssuedLineCode = 70;

// A reference to the live global string, not a copy: a caller that needs the period after a later
// SetPeriod must copy it first, as Run does.
const std::string& Current() { return common::PeriodSettings.ucetniObdobi; }
bool Quarterly() { return common::PeriodSettings.ctvrtletniZO; }

// The run moves the current period (the station's and the one file names
// are built from) through the range.
void SetPeriod(std::string_view p) {
  common::PeriodSettings.ucetniObdobi = std::string(p);
  shell::Naming().UcetniObdobi = std::string(p);
}

std::string WithMonth(std::string p, int month) {
  common::SetPeriodMonth(month, p);
  return p;
}

void StepMonths(int n) {
  for (int k = 0; k < n; ++k) SetPeriod(common::NextPeriod(Current(), 12));
}

template <typename T>
uint8_t* Bytes(T& t) {
  return reinterpret_cast<uint8_t*>(&t);
}

// Chooses the generation at compile time. With "if constexpr" the branch not taken is not
// instantiated, so each generation's calls need to compile only for its own record type.
template <typename R>
constexpr bool kSecond = std::is_same_v<R, TVatReturnDph2>;

template <typename R>
recfile::TRecordFile* ReturnFile() {
  if constexpr (kSecond<R>) return VatReturnFiles().Dph2;
  else return VatReturnFiles().Pdph;
}

// Gives a return of the current period with its defaults. The result serves twice: as the search
// key for FindReturn and, when nothing is found, as the new record to fill.
template <typename R>
void InitReturn(R& r, TVatReturnSettings& s) {
  if constexpr (kSecond<R>) {
    InitVatReturnDph2(r, s);
    NormalizeVatReturnDph2(r);
  } else {
    InitVatReturnPdph(r, s);
    NormalizeVatReturnPdph(r);
  }
}

template <typename R>
void Normalize(R& r) {
  if constexpr (kSecond<R>) NormalizeVatReturnDph2(r);
  else NormalizeVatReturnPdph(r);
}

template <typename R>
void ClearCells(R& r) {
  if constexpr (kSecond<R>) ClearVatReturnCellsDph2(r);
  else ClearVatReturnCellsPdph(r);
}

template <typename R>
void Compute(R& r) {
  if constexpr (kSecond<R>) ComputeVatReturnDph2(r);
  else ComputeVatReturnPdph(r);
}

template <typename R>
int CellOf(const char* name) {
  if constexpr (kSecond<R>) return Dph2CellNumber(name);
  else return PdphCellNumber(name);
}

// A stored return of the period of r (key 1): the record and its number,
// or false with r unchanged.
template <typename R>
bool FindReturn(recfile::TRecordFile* file, R& r, int32_t& number) {
  // The read goes into a copy, so a miss leaves the prepared defaults in r. A record whose pointer
  // is set counts as a miss too, and StoreReturn then adds a new one.
  R probe = r;
  if (file != nullptr && recfile::ReadRecordByKeyRef(file, Bytes(probe), 1, number) && !recfile::IsPointerSet(&probe)) {
    r = probe;
    return true;
  }
  recfile::ResetEngineStatus();
  return false;
}

// old must be the record as it was read, before any cell changed. It and number matter only for an
// update; an add ignores both.
template <typename R>
void StoreReturn(recfile::TRecordFile* file, const R& old, const R& r, bool found, int32_t number) {
  if (found) recfile::UpdateRecord(file, Bytes(const_cast<R&>(old)), Bytes(const_cast<R&>(r)), number);
  else recfile::AddRecordWithKeys(file, Bytes(const_cast<R&>(r)));
}

// The width is a minimum: 0.85 with width 6 and 4 decimals gives "0.8500".
std::string Fixed(double value, int width, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, value);
  return buffer;
}

// The state of one run. The counters and the outcome are not reset between returns, so an object
// is meant for a single Run.
template <typename R>
class TVatRun {
 public:
  TVatRun(uint8_t mode, const TVatProcessingRange& range, TVatReturnSettings& s)
      : mode_(mode), range_(range), s_(s), file_(ReturnFile<R>()) {}

  TVatProcessingOutcome Run();

 private:
  bool Processing() const { return mode_ == 0; }
  bool InDocumentRange(std::string_view period) const { return common::PeriodInRange(from_, to_, period); }
  void Step() { progress::Step(counter_, total_); }

  // Marks a selected document and writes it back (always when cancelling,
  // when processing only with InsOznacVetyDphUza); add() adds it to the
  // return first.
  template <typename H, typename A>
  void Take(recfile::TRecordFile* file, H& h, uint8_t& mark, int32_t number, std::string_view name, A add) {
    // mark must be a field of h itself, since the bytes of h are what gets written. A failed write
    // is only noted by name; the document stays counted and its amounts stay in the return.
    ++outcome_.documents;
    if (!TakeVatDocument(file, Bytes(h), mark, number, Processing(), add))
      outcome_.markFailures.push_back(common::TrimText(name));
  }

  // Each live header of a file in record order, a step of the progress each.
  template <typename H, typename F>
  void Walk(recfile::TRecordFile* file, F each);
  void ScanReceivedInvoices();
  void ScanIssuedInvoices();
  void ScanAccountingDocuments(recfile::TRecordFile* file, bool taxRecords);

  uint8_t mode_;
  TVatProcessingRange range_;
  TVatReturnSettings& s_;
  recfile::TRecordFile* file_;
  R r_{};
  // The periods whose documents the current return takes; Run sets them before each set of scans.
  std::string from_, to_;
  uint32_t counter_ = 0, total_ = 0;
  TVatProcessingOutcome outcome_;
};

// One row of the VAT report file for a document: its identification, then
// what it adds.
template <typename Fill, typename Add>
void AddWithReportRow(Fill fill, Add add) {
  // The row is one shared buffer, so it is cleared before each document; otherwise values of the
  // previous one could reach this row.
  TVatReportRecord& row = VatReportFile().Row;
  ClearVatReportRow(row);
  fill(row);
  add(row);
  WriteVatReportRow(row);
}

template <typename R>
template <typename H, typename F>
void TVatRun<R>::Walk(recfile::TRecordFile* file, F each) {
  const int32_t slots = recfile::FileSizeInRecords(file);
  H h{};
  // A run of slots at a time where the file is this station's own: a
  // header is written back (its mark) only after it was read, and none is
  // read twice, so the runs read before give what a read of each would.
  recfile::TRecordRunReader headers(file);
  // Slot 0 is left out: a file size of 4 gives slots 1, 2 and 3. The step comes before the read,
  // so unreadable and deleted slots move the progress as well.
  for (int32_t n = 1; n < slots; ++n) {
    Step();
    if (!headers.Read(Bytes(h), n)) {
      recfile::ResetEngineStatus();
      continue;
    }
    if (!recfile::IsPointerSet(&h)) each(h, n);
  }
  recfile::ResetEngineStatus();
}

template <typename R>
void TVatRun<R>::ScanReceivedInvoices() {
  recfile::TRecordFile* file = invoices::ReceivedInvoiceFiles().Header;
  Walk<invoices::TReceivedInvoiceHeader>(file, [&](invoices::TReceivedInvoiceHeader& h, int32_t n) {
    const std::string_view image(reinterpret_cast<const char*>(&h), sizeof h);
    if (!InDocumentRange(common::ReceivedInvoicePeriodByCurrency(image))) return;
    Take(file, h, h.UZAV_DPH, n, h.CISLOFA.view(), [&] {
      if constexpr (kSecond<R>)
        AddWithReportRow([&](TVatReportRecord& row) { SetReportRowOfReceivedInvoice(row, h); },
                         [&](TVatReportRecord& row) { AddReceivedInvoiceToReturnDph2(h, r_, row); });
      else AddReceivedInvoiceToReturnPdph(h, r_);
    });
  });
}

template <typename R>
void TVatRun<R>::ScanIssuedInvoices() {
  recfile::TRecordFile* file = trade::CurrentTradeFiles().Header;
  recfile::TRecordFile* lines = trade::CurrentTradeFiles().Lines;
  Walk<trade::TTradeDocumentHeader>(file, [&](trade::TTradeDocumentHeader& h, int32_t n) {
    if (!InDocumentRange(h.OBDOBI.view())) return;
    // Fetches line k of this invoice by a key made of the document number and k. It holds h by
    // reference, so it must not be kept beyond this document. A line that cannot be read gives
    // false with the engine status reset, so the scan can go on.
    const TIssuedLineReader readLine = [&h, lines](int k, invoices::TDocumentLine& line) {
      line.CISRADKU = trade::TradeDocumentLineKey(h.CISLOFA.view(), k);
      if (recfile::ReadRecordByMainKeyOrReport(lines, Bytes(line))) return true;
      recfile::ResetEngineStatus();
      return false;
    };
    Take(file, h, h.UZAV_DPH, n, h.CISLOFA.view(), [&] {
      if constexpr (kSecond<R>) {
        // Unlike the other two scans, this one does not write the row itself; it lends the shared
        // row to the call and clears it afterwards so that nothing of this invoice remains.
        TVatReportRecord& row = VatReportFile().Row;
        ClearVatReportRow(row);
        AddIssuedInvoiceToReturnDph2(h, readLine, r_, row);
        ClearVatReportRow(row);
      } else {
        AddIssuedInvoiceToReturnPdph(h, readLine, r_);
      }
    });
  });
}

template <typename R>
void TVatRun<R>::ScanAccountingDocuments(recfile::TRecordFile* file, bool taxRecords) {
  Walk<ledger::TAccountingDocumentHeader>(file, [&](ledger::TAccountingDocumentHeader& h, int32_t n) {
    // Documents with a zero date are passed over only when processing; cancelling takes them too,
    // so a mark on such a document is also removed.
    if (Processing() && int32_t(h.DATUSKUTZP) == 0) return;
    // With tax records one file is scanned for every return, so the period must be tested.
    // Otherwise Run opens the accounting files month by month and the open file makes the
    // selection.
    if (taxRecords && !InDocumentRange(h.UCETOBDOBI.view())) return;
    Take(file, h, h.UZAVERKADP, n, h.DOKLAD.view(), [&] {
      if constexpr (kSecond<R>)
        AddWithReportRow(
            [&](TVatReportRecord& row) {
              SetReportRowOfAccountingDocument(row, h, codelists::IsCashAccount(h.SUAUR.view()));
            },
            [&](TVatReportRecord& row) { AddAccountingDocumentToReturnDph2(h, r_, row); });
      else AddAccountingDocumentToReturnPdph(h, r_);
    });
  });
}

template <typename R>
TVatProcessingOutcome TVatRun<R>::Run() {
  // A true copy: the check protocol below needs the starting period after the run has moved on.
  const std::string kept = Current();
  shell::TPeriodScope restore(kept);
  const bool taxRecords = shell::Naming().TaxRecordsMode;
  SetPeriod(range_.from);
  const int count = VatProcessingReturnCount(range_);
  progress::Open(Processing() ? "Zpracovávám přiznání k DPH"_kam : "Ruším příznak zpracování DPH"_kam);
  invoices::OpenReceivedInvoiceFiles(shell::GetFileName(invoices::kReceivedInvoiceHeaderFileCode),
                                     shell::GetFileName(invoices::kReceivedInvoiceLineFileCode));
  trade::OpenIssuedInvoiceFiles(shell::GetFileName(kIssuedHeaderCode), shell::GetFileName(kIssuedLineCode));
  // Tax records keep one set of accounting files open for the whole run; without them the files
  // are opened and closed inside each monthly pass.
  bool documentsOpen = false;
  if (taxRecords) {
    documentsOpen = ledger::OpenAccountingDocumentFiles() == 0;
    if (documentsOpen) total_ += uint32_t(recfile::FileSizeInRecords(ledger::DocumentWorkArea().HeaderFile));
    else ledger::CloseAccountingDocumentFiles();
    recfile::ResetEngineStatus();
  }
  // Both invoice files are walked in full for each return: 3 returns over files of 200 and 100
  // slots add 900 to the total.
  total_ += uint32_t(count) * uint32_t(recfile::FileSizeInRecords(invoices::ReceivedInvoiceFiles().Header) +
                                       recfile::FileSizeInRecords(trade::CurrentTradeFiles().Header));
  int first = 1, last = 1;
  if (Quarterly()) common::QuarterSideOfEuEntry(Current(), first, last);
  // Each pass covers one month of accounting files. A quarter from 1 to 3 gives 3 passes, one
  // narrowed to 2 to 3 gives 2; monthly returns and tax records need one.
  const int passes = !taxRecords && Quarterly() ? last - first + 1 : 1;
  for (int i = 1; i <= count; ++i) {
    InitReturn(r_, s_);
    int32_t number = 0;
    const bool found = FindReturn(file_, r_, number);
    // Taken before any change below, as the old image for the update.
    const R old = r_;
    if (Processing()) {
      if (found) {
        // The scans add to the cells, so a stored return must start empty or a second run would
        // double its amounts. The advance coefficient is an input, not a sum, and is put back from
        // the settings.
        ClearCells(r_);
        if constexpr (kSecond<R>)
          if (r_.MESIC != 0) Cell(r_, Dph2CellNumber("R550B")) = s_.KoefZal;
      }
    } else if (found) {
      // Cancelling leaves the stored amounts alone and only dates the cancellation; where no
      // return is stored, none is created.
      r_.DAT_STORNO = common::WorkingDate();
      recfile::UpdateRecord(file_, Bytes(const_cast<R&>(old)), Bytes(r_), number);
    }
    // A quarterly return takes documents of the whole range, a monthly one those of the month the
    // run has reached.
    from_ = Quarterly() ? range_.from : Current();
    to_ = Quarterly() ? range_.to : Current();
    // The report file must be open before the scans, which write their rows into it; it is closed
    // again at the end of this return.
    if constexpr (kSecond<R>)
      if (Processing()) OpenOrCreateVatReportFile();
    progress::SetLine3(std::string("Dodavatelské faktury "_kam) + Current());
    ScanReceivedInvoices();
    progress::SetLine3(std::string("Odběratelské faktury "_kam) + Current());
    ScanIssuedInvoices();
    for (int pass = 1; pass <= passes; ++pass) {
      progress::SetLine3("Pokladna " + Current());
      if (taxRecords) {
        if (documentsOpen) ScanAccountingDocuments(ledger::DocumentWorkArea().HeaderFile, true);
        continue;
      }
      if (ledger::OpenAccountingDocumentFiles() == 0) {
        total_ += uint32_t(recfile::FileSizeInRecords(ledger::DocumentWorkArea().HeaderFile));
        ScanAccountingDocuments(ledger::DocumentWorkArea().HeaderFile, false);
      }
      recfile::ResetEngineStatus();
      ledger::CloseAccountingDocumentFiles();
      // Moves on to the next month's files and, after the last pass, to the next return. The
      // tax-records branch skips this and steps once after the return is stored. r_ got its period
      // at the start of the loop, so the move does not touch it.
      StepMonths(1);
    }
    if (Processing()) {
      // Derived cells are computed once, after all documents have been added.
      Compute(r_);
      if constexpr (kSecond<R>) r_.CAS_ZPRAC = common::CurrentTime();
      StoreReturn(file_, old, r_, found, number);
      recfile::ResetEngineStatus();
    }
    if (taxRecords) StepMonths(Quarterly() ? 3 : 1);
    if constexpr (kSecond<R>) {
      if (Processing()) {
        // Only the last return is checked. The sums are read while the report file is still open,
        // and the protocol runs under the user's own period, after which the run's position is put
        // back.
        if (range_.check && i == count) {
          const std::string here = Current();
          SetPeriod(kept);
          TVatReportRecord sums{};
          SumVatReportFile(sums);
          outcome_.checkLines = PrintVatReturnCheckProtocol(sums, r_);
          SetPeriod(here);
        }
        CloseVatReportFile();
      }
    }
    ++outcome_.returns;
  }
  invoices::CloseReceivedInvoiceFiles();
  trade::CloseIssuedInvoiceFiles();
  if (taxRecords && documentsOpen) ledger::CloseAccountingDocumentFiles();
  progress::Close();
  // Left until the end because it reads back the returns stored above, and only after processing,
  // since cancelling changes no amounts.
  if (s_.SoucetPriz && Processing())
    RunAnnualVatSettlement(kSecond<R> ? TVatGeneration::Dph2 : TVatGeneration::Pdph, range_);
  return outcome_;
}

// Adds the stored returns of the year of range.to into one summary return and stores it. When the
// range ends the year, or ends the time before EU entry for the older generation, the difference
// also goes into the last period's return.
template <typename R>
void AnnualSettlement(TVatReturnSettings& s, const TVatProcessingRange& range) {
  recfile::TRecordFile* file = ReturnFile<R>();
  if (file == nullptr) return;
  shell::TPeriodScope restore(Current());
  SetPeriod(range.to);
  WaitBoxHook(kSecond<R> ? "Roční vypořádání Dph"_kam : "Roční vypořádání DPH"_kam);
  const int periods = Quarterly() ? 4 : 12;
  const char* sumCell = kSecond<R> ? "R550C" : "R360B";
  R summary{};
  InitReturn(summary, s);
  // Must precede the search: it turns the period's return into the summary, and FindReturn would
  // otherwise look up the ordinary return of that period.
  if constexpr (kSecond<R>) MakeSummaryVatReturnDph2(summary);
  else MakeSummaryVatReturnPdph(summary);
  int32_t summaryNumber = 0;
  const bool summaryFound = FindReturn(file, summary, summaryNumber);
  const R summaryOld = summary;
  // A summary from an earlier run is emptied, or the periods would be added to it a second time.
  if (summaryFound) ClearCells(summary);
  std::string note = std::string("Součet ["_kam) + common::PeriodYearText(Current()) + "] ";
  SetPeriod(WithMonth(Current(), 1));
  double periodsSum = 0;
  for (int k = 1; k <= periods; ++k) {
    R one{};
    InitReturn(one, s);
    int32_t number = 0;
    if (FindReturn(file, one, number)) {
      if constexpr (kSecond<R>) AddVatReturnCellsDph2(one, summary, summary);
      else AddVatReturnCellsPdph(one, summary, summary);
      // Lists the periods actually found, so a gap shows: "1,2,4," means that the third return is
      // missing. The cut keeps the note within 40 characters.
      note += std::to_string(k) + ",";
      if (note.size() > 40) note.resize(40);
      periodsSum += CellValue(one, CellOf<R>(sumCell));
    }
    StepMonths(Quarterly() ? 3 : 1);
  }
  summary.POZN = note;
  Compute(summary);
  double difference = 0;
  if constexpr (kSecond<R>) {
    // What the year as a whole gives, less what its periods gave: 1200 against 1150 leaves 50 for
    // the last return. It is taken before the second Compute and so rests on the first.
    difference = CellValue(summary, CellOf<R>(sumCell)) - periodsSum;
    Compute(summary);
  }
  Normalize(summary);
  StoreReturn(file, summaryOld, summary, summaryFound, summaryNumber);
  recfile::ResetEngineStatus();
  const bool december = common::PeriodMonth(range.to) == 12;
  const bool lastBeforeEu = !kSecond<R> && std::string_view(range.to) == common::PeriodBeforeEuEntry();
  if (december || lastBeforeEu) {
    SetPeriod(range.to);
    R last{};
    InitReturn(last, s);
    int32_t number = 0;
    // Without a stored return for the last period the difference is written nowhere; the summary
    // has been stored already.
    if (FindReturn(file, last, number)) {
      const R lastOld = last;
      if constexpr (kSecond<R>) {
        Cell(last, Dph2CellNumber("R560B")) = CellValue(summary, Dph2CellNumber("R550B"));
        Cell(last, Dph2CellNumber("R560C")) = difference;
      } else {
        Cell(last, PdphCellNumber("R450B")) = CellValue(summary, PdphCellNumber("R360B")) - periodsSum;
      }
      // The settlement cells were filled by hand, so the cells that depend on them must be
      // computed again before storing.
      Compute(last);
      StoreReturn(file, lastOld, last, true, number);
      recfile::ResetEngineStatus();
    }
    if constexpr (kSecond<R>) {
      if (december) {
        // Next year's advance coefficient: the settled coefficient of the
        // year (the summary's, which December's R560B took).
        const std::string next = common::NextPeriod(WithMonth(range.to, 12), 12);
        // The whole file is loaded, one value changed and the file saved, which keeps the other
        // settings. This happens even when December has no stored return.
        common::TIniFile ini;
        common::LoadIniFile(ini, VatReturnSettingsFileName());
        common::WriteIniValue(ini, "Nastaveni", "KoefZal" + common::PeriodYearText(next),
                              Fixed(CellValue(summary, Dph2CellNumber("R550B")), 6, 4));
        common::SaveIniFile(ini);
      }
    }
  }
  CloseWindowHook();
}

}  // namespace

// Returns false only for a failed write. A mark already set does not stop a document here: a
// repeated run empties the return and must add everything again. When marks are not to be written,
// the mark changes in memory only and the answer is true.
bool TakeVatDocument(recfile::TRecordFile* file, uint8_t* record, uint8_t& mark, int32_t number, bool processing,
                     const std::function<void()>& add) {
  bool write = true;
  if (processing) {
    mark = 1;
    add();
    write = shell::InstallationRecord().InsOznacVetyDphUza != 0;
  } else {
    mark = 0;
  }
  if (!write || recfile::WriteRecordAt(file, record, number)) return true;
  recfile::ResetEngineStatus();
  return false;
}

TVatProcessingRange DefaultVatProcessingRange() {
  TVatProcessingRange r;
  r.from = r.to = Current();
  if (Quarterly()) common::QuarterPeriodRange(Current(), r.from, r.to);
  return r;
}

// Brings a range into one year with its end not before its start. A quarterly payer gets the
// current quarter whatever was entered, and in the year of EU entry a monthly payer gets the
// current month alone.
void NormalizeVatProcessingRange(TVatProcessingRange& range) {
  if (Quarterly()) {
    const TVatProcessingRange d = DefaultVatProcessingRange();
    range.from = d.from;
    range.to = d.to;
  } else if (common::IsEuEntryYear(Current())) {
    range.from = range.to = Current();
  }
  // The year is settled first, because the month comparison below means something only within one
  // year. May 2003 to March 2004 becomes March 2003, then May 2003.
  if (common::PeriodYearPart(range.to) != common::PeriodYearPart(range.from))
    common::SetPeriodYear(common::PeriodYear2(range.from), range.to);
  if (common::PeriodMonth(range.from) > common::PeriodMonth(range.to))
    common::SetPeriodMonth(common::PeriodMonth(range.from), range.to);
}

std::string VatProcessingTitle(uint8_t mode) {
  if (mode != 0) return std::string("Zrušit příznak zpracování DPH"_kam);
  return std::string(Quarterly() ? "Čtvrtletní"_kam : "Měsíční"_kam) + std::string(" přiznání k DPH"_kam);
}

// The fixed text and the four marks take 25 characters, so periods of up to 7 characters fit
// within the 40.
std::string VatProcessingRangeText(char mark, const TVatProcessingRange& range) {
  const std::string m(1, mark);
  std::string text = std::string("za období od ["_kam) + m + range.from + m + "] do [" + m + range.to + m + "]";
  if (text.size() > 40) text.resize(40);
  return text;
}

// Counts months with both ends included, then turns them into quarters rounded up: January to
// March is 3 months or 1 quarter. A range that ends before it starts gives 1, and the limit stops
// the loop at 13 however far apart the ends are.
int VatProcessingReturnCount(const TVatProcessingRange& range) {
  int count = 1;
  std::string p = range.from;
  while (count <= 12 && common::PeriodNumber(p) < common::PeriodNumber(range.to)) {
    p = common::NextPeriod(p, 12);
    ++count;
  }
  if (Quarterly()) count = count / 3 + (count % 3 != 0 ? 1 : 0);
  return count;
}

TVatProcessingOutcome RunVatProcessing(TVatGeneration g, uint8_t mode, const TVatProcessingRange& range) {
  TVatReturnSettings* s = CurrentVatReturnSettings();
  if (s == nullptr) return {};
  if (g == TVatGeneration::Dph2) return TVatRun<TVatReturnDph2>(mode, range, *s).Run();
  return TVatRun<TVatReturnPdph>(mode, range, *s).Run();
}

// Fetches the settings again and works from stored returns, so it needs nothing from a TVatRun
// object.
void RunAnnualVatSettlement(TVatGeneration g, const TVatProcessingRange& range) {
  TVatReturnSettings* s = CurrentVatReturnSettings();
  if (s == nullptr) return;
  if (g == TVatGeneration::Dph2) AnnualSettlement<TVatReturnDph2>(*s, range);
  else AnnualSettlement<TVatReturnPdph>(*s, range);
}

std::string VatProcessingResultText(TVatGeneration g, uint8_t mode, const TVatProcessingRange& range,
                                    const TVatProcessingOutcome& outcome) {
  const bool second = g == TVatGeneration::Dph2;
  std::string text;
  if (mode == 0)
    text = std::string(second ? "Bylo provedeno zpracování dokladů do~přiznání k dani z přidané hodnoty~"_kam
                              : "Bylo provedeno zpracování dokladů do přiznání k dani z přidané hodnoty "_kam);
  else
    text = std::string(second ? "U všech dokladů bylo provedeno zrušení označení~o provedení uzávěrky DPH~"_kam
                              : "U všech dokladů bylo provedeno zrušení označení o provedení uzávěrky DPH "_kam);
  text += VatProcessingRangeText('\x01', range);
  if (!outcome.markFailures.empty()) {
    std::string names;
    for (const std::string& n : outcome.markFailures) {
      // The list stops before it would pass 60 characters, separators of the next name aside: 55
      // already listed and a name of 8 make 63, so ", ..." ends it. The number shown above the
      // names still counts every failure.
      if (names.size() + n.size() > 60) {
        names += ", ...";
        break;
      }
      names += (names.empty() ? "" : ", ") + n;
    }
    text += std::string("~~Označení se nepodařilo zapsat u dokladů: "_kam) +
            std::to_string(outcome.markFailures.size()) + "~" + names;
  }
  return text;
}

}  // namespace orb::vat
