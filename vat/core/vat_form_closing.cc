/*
 * Walks the documents of one VAT period in three scans and either gathers them into the lines of
 * the return or cancels their processing marks. Run asks the question, opens the files and calls
 * the scans; each scan picks the documents of the period and passes them through Take, whose
 * callback sends their amounts to one of the three functions that add a document. The sums gather
 * in work_.Cells, shared by the scans, and are computed and stored only after an uninterrupted
 * walk. The protocol printing wraps such a run and decides from its outcome whether the report is
 * kept.
 */
#include "vat/core/vat_form_closing.h"

#include <cmath>
#include <string_view>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "closing/core/period_closing.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "invoices/core/received_invoice.h"
#include "ledger/core/accounting_documents.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "vat/core/vat_processing.h"

namespace orb::vat {

namespace {

constexpr uint8_t kIssuedHeaderCode = 69, kIssuedLineCode = 70;

const std::string& Current() { return common::PeriodSettings.ucetniObdobi; }
bool Quarterly() { return common::PeriodSettings.ctvrtletniZO; }

// Cells are indexed by the line number itself, so element 0 stays unused. A line outside the range
// is ignored, which lets callers pass the 0 of VatFormZeroRateLine without testing it.
void Add(TVatFormCells& c, int line, double x) {
  if (line >= 1 && line <= kFormReturnLines) c[size_t(line)] = TReal48::FromDouble(c[size_t(line)].ToDouble() + x);
}

void AddZeroBase(TVatFormCells& c, double x, double* sum) {
  Add(c, 3, x);
  if (sum != nullptr) *sum += x;
}

template <typename T>
uint8_t* Bytes(T& t) {
  return reinterpret_cast<uint8_t*>(&t);
}

// The page header of the protocol names the period of its run.
std::string gProtocolPeriod;
// The report output calls this without arguments, so the period reaches it through
// gProtocolPeriod, which must be set before the output is opened.
void ProtocolHeader() {
  common::PrintPageHeaderWide(std::string("Protokol o zpracování DPH za "_kam) + gProtocolPeriod, "", "");
}

// One object serves one run: the sums, the counters and the outcome gather in its members and are
// not reset between runs.
class TClosingRun {
 public:
  TClosingRun(uint8_t mode, bool protocol) : mode_(mode), protocol_(protocol) {}
  TVatClosingOutcome Run();

 private:
  bool Processing() const { return mode_ == 0; }
  // Once set, interrupted stays set and the keyboard is not asked again, so the loops of the later
  // scans stop at their first step as well.
  bool Step() {
    progress::Step(counter_, total_);
    if (!outcome_.interrupted && progress::AskInterruptOnKey()) outcome_.interrupted = true;
    return !outcome_.interrupted;
  }
  // Without a protocol nothing is written or counted. PrintVatProcessingProtocol relies on this
  // count to tell an empty report from one worth showing.
  void Line(std::string_view text) {
    if (!protocol_) return;
    print::WriteReportLine(text);
    ++outcome_.protocolLines;
  }
  // Marks a document of the period and writes it back (cancelling always,
  // processing with InsOznacVetyDphUza); add() adds it first.
  template <typename H, typename A>
  void Take(recfile::TRecordFile* file, H& h, uint8_t& mark, int32_t number, A add) {
    ++outcome_.documents;
    TakeVatDocument(file, Bytes(h), mark, number, Processing(), add);
  }
  template <typename H, typename F>
  void Walk(recfile::TRecordFile* file, F each);
  void CompleteVatPeriod(recfile::TRecordFile* file, invoices::TReceivedInvoiceHeader& h, int32_t number);
  void ScanReceivedInvoices();
  void ScanTradeDocuments();
  void ScanAccountingDocuments();

  uint8_t mode_;
  bool protocol_;
  TVatFormWork work_;
  uint32_t counter_ = 0, total_ = 0;
  double zeroBases_ = 0;
  TVatClosingOutcome outcome_;
};

template <typename H, typename F>
void TClosingRun::Walk(recfile::TRecordFile* file, F each) {
  if (file == nullptr) return;
  const int32_t slots = recfile::FileSizeInRecords(file);
  H h{};
  // Slot 0 is not visited, which agrees with the size less one that is added to total_. A file of
  // 5 slots gives n = 1 to 4 and four progress steps.
  for (int32_t n = 1; n < slots; ++n) {
    if (!Step()) break;
    // An unreadable record is passed over with the engine status reset, so that one failure does
    // not end the walk. It has already counted as a progress step.
    if (!recfile::ReadRecordAt(file, Bytes(h), n)) {
      recfile::ResetEngineStatus();
      continue;
    }
    if (!recfile::IsPointerSet(&h)) each(h, n);
  }
  recfile::ResetEngineStatus();
}

// A paid invoice without a VAT period takes the current one (SKK before the
// return records).
void TClosingRun::CompleteVatPeriod(recfile::TRecordFile* file, invoices::TReceivedInvoiceHeader& h, int32_t number) {
  if (common::PeriodMonth(h.OBDOBI_DPH.view()) != 0) return;
  // The payment date must lie within the period; both of its end days still count.
  if (h.DATUHRAD < common::PeriodStartDate(Current()) || h.DATUHRAD > common::PeriodEndDate(Current())) return;
  // The absolute values keep VAT parts of opposite sign from cancelling out. Parts of 50 and -230
  // ask for a payment of at least 280, while the protocol line below prints their plain sum, -180.
  // A payment equal to the VAT is enough.
  const double vat = std::fabs(h.CAST1DPH.ToDouble()) + std::fabs(h.CAST2DPH.ToDouble());
  if (h.UHRADKCS.ToDouble() < vat) return;
  // The header is changed in place, so the period test in ScanReceivedInvoices already sees the
  // new period and can take the invoice in the same pass.
  h.OBDOBI_DPH = Current();
  if (!recfile::WriteRecordAt(file, Bytes(h), number)) recfile::ResetEngineStatus();
  Line("*********** FAKTURA : " + h.CISLOFA.str() + " ****");
  Line(std::string("Doplnění období DPH : "_kam) + Current());
  Line(std::string("Celková hodnota DPH : "_kam) +
       common::FormatAmountForPrint(h.CAST1DPH.ToDouble() + h.CAST2DPH.ToDouble()));
  Line(std::string("Uhrazená částka FA  : "_kam) + common::FormatAmountForPrint(h.UHRADKCS.ToDouble()));
  Line(std::string(51, '-'));
}

void TClosingRun::ScanReceivedInvoices() {
  recfile::TRecordFile* file = invoices::ReceivedInvoiceFiles().Header;
  // Cancelling does not fill in missing periods; it only deals with documents that already belong
  // to the period.
  const bool complete = Processing() && common::IsSkkBeforeVat2001();
  Walk<invoices::TReceivedInvoiceHeader>(file, [&](invoices::TReceivedInvoiceHeader& h, int32_t n) {
    if (complete) CompleteVatPeriod(file, h, n);
    // The view covers the bytes of h without copying them, so it includes a period that
    // CompleteVatPeriod has just filled in.
    const std::string_view image(reinterpret_cast<const char*>(&h), sizeof h);
    if (!common::IsSameVatPeriod(common::ReceivedInvoicePeriodByCurrency(image))) return;
    Take(file, h, h.UZAV_DPH, n, [&] { AddReceivedInvoiceToFormReturn(h, work_.Cells, &zeroBases_); });
  });
}

void TClosingRun::ScanTradeDocuments() {
  recfile::TRecordFile* file = trade::CurrentTradeFiles().Header;
  recfile::TRecordFile* lines = trade::CurrentTradeFiles().Lines;
  Walk<trade::TTradeDocumentHeader>(file, [&](trade::TTradeDocumentHeader& h, int32_t n) {
    if (!common::IsSameVatPeriod(h.OBDOBI.view())) return;
    // The reader hides the line file from AddTradeDocumentToFormReturn: it builds the key from the
    // document number and the line's order, and a line that cannot be read gives false and is left
    // out of the sums.
    const TIssuedLineReader readLine = [&h, lines](int k, invoices::TDocumentLine& line) {
      line.CISRADKU = trade::TradeDocumentLineKey(h.CISLOFA.view(), k);
      if (recfile::ReadRecordByMainKeyOrReport(lines, Bytes(line))) return true;
      recfile::ResetEngineStatus();
      return false;
    };
    Take(file, h, h.UZAV_DPH, n, [&] {
      // A document of type 6 still goes through Take, so it is counted and handled like the
      // others, but it adds nothing to the return.
      if (h.TYPDOKLDPH != 6) AddTradeDocumentToFormReturn(h, readLine, work_.Cells);
    });
  });
}

void TClosingRun::ScanAccountingDocuments() {
  auto walk = [&] {
    if (ledger::OpenAccountingDocumentFiles() == 0) {
      recfile::TRecordFile* file = ledger::DocumentWorkArea().HeaderFile;
      // These files are opened only now, so their size joins total_ during the run, once for each
      // month of a quarter. The maximum keeps an empty file from turning -1 into a huge unsigned
      // number.
      total_ += uint32_t(std::max<int32_t>(recfile::FileSizeInRecords(file) - 1, 0));
      Walk<ledger::TAccountingDocumentHeader>(file, [&](ledger::TAccountingDocumentHeader& h, int32_t n) {
        if (!common::IsSameVatPeriod(h.UCETOBDOBI.view())) return;
        Take(file, h, h.UZAVERKADP, n, [&] {
          if (h.TYPUNIVDOK != 6) AddAccountingDocumentToFormReturn(h, work_.Cells, &zeroBases_);
        });
      });
    }
    recfile::ResetEngineStatus();
    ledger::CloseAccountingDocumentFiles();
  };
  // A monthly payer, or any payer in TaxRecordsMode, has one set of document files to walk.
  if (!Quarterly() || shell::Naming().TaxRecordsMode) {
    progress::SetLine3(".. pokladna .. ");
    walk();
    return;
  }
  // Each month of the quarter has its own document files.
  for (int k = 1; k <= 3 && !outcome_.interrupted; ++k) {
    std::string month = Current();
    common::SetQuarterMonth(k, month);
    // The scope object lives for one pass of the loop, so the opening, the walk and the closing of
    // the files all happen under the same month. In the second quarter the passes go through
    // April, May and June.
    shell::TPeriodScope scope(month);
    progress::SetLine3("Pokladna  (" + std::to_string(k) + ")");
    walk();
  }
}

TVatClosingOutcome TClosingRun::Run() {
  ReadVatReturnYear(work_.Year);
  // A quarter is kept under its last month: when the period is April, it moves to June before the
  // question is asked, and the results land in month 6 of the year.
  if (Quarterly()) {
    std::string p = Current();
    common::SetQuarterMonth(3, p);
    if (p != Current()) closing::SetCurrentPeriod(p);
  }
  const int month = common::PeriodMonth(Current());
  if (month < 1 || month > 12) return outcome_;
  const std::string periodText = VatClosingPeriodText();
  const std::string title("Daň z přidané hodnoty"_kam);
  const std::string question = Processing() ? std::string(" Zpracovat daňové přiznání za "_kam) + periodText + " ?"
                                            : std::string(" Zrušit příznak zpracování DPH "_kam) + periodText + " ?";
  // A refusal returns with ran still false and before any document file is opened.
  if (!QuestionHook(BoxedLineHook(title) + question)) return outcome_;
  outcome_.ran = true;
  // The file name depends on the period, which is settled by now. The whole year is needed,
  // because storing changes one month and the writing then replaces the entire file. A missing
  // file leaves an empty year to start from.
  ReadVatReturnYear(work_.Year);
  SetVatFormHeaderDefaults(work_);
  progress::Open(Processing() ? std::string("Zpracovávám DPH za "_kam) + periodText
                              : std::string("Ruším příznak zpracování DPH"_kam));
  invoices::OpenReceivedInvoiceFiles(shell::GetFileName(invoices::kReceivedInvoiceHeaderFileCode),
                                     shell::GetFileName(invoices::kReceivedInvoiceLineFileCode));
  trade::OpenIssuedInvoiceFiles(shell::GetFileName(kIssuedHeaderCode), shell::GetFileName(kIssuedLineCode));
  for (recfile::TRecordFile* f : {invoices::ReceivedInvoiceFiles().Header, trade::CurrentTradeFiles().Header})
    if (f != nullptr) total_ += uint32_t(std::max<int32_t>(recfile::FileSizeInRecords(f) - 1, 0));
  recfile::ResetEngineStatus();
  progress::SetLine3(".. dodavatelské faktury .. "_kam);
  ScanReceivedInvoices();
  if (!outcome_.interrupted) {
    progress::SetLine3(".. odběratelské faktury .. "_kam);
    ScanTradeDocuments();
  }
  // Both pairs of files are closed before the accounting documents are opened, and also after an
  // interruption.
  invoices::CloseReceivedInvoiceFiles();
  trade::CloseIssuedInvoiceFiles();
  if (!outcome_.interrupted) ScanAccountingDocuments();
  progress::Close();
  // An interrupted walk stores nothing: the month keeps its values.
  if (outcome_.interrupted) return outcome_;
  if (Processing()) {
    // The computation must come before the storing, which copies the cells as they stand.
    ComputeVatReturnForm(work_.Cells);
    StoreVatReturnMonth(work_, month);
    if (!common::IsZeroAmount(zeroBases_))
      Line(std::string("Základy DPH 0 % (v přiznání nejsou uvedeny) : "_kam) +
           common::FormatAmountForPrint(zeroBases_));
  }
  WriteVatReturnYear(work_.Year);
  const std::string done = Processing() ? std::string("Bylo provedeno zpracování dokladů do "_kam) +
                                              std::string("přiznání k dani z přidané hodnoty "_kam)
                                        : std::string("U všech dokladů bylo provedeno zrušení označení"_kam) +
                                              std::string(" o provedení uzávěrky DPH "_kam);
  ReportHook(BoxedLineHook(title) + done + std::string("za období [\x01"_kam) + Current() + "\x01].");
  return outcome_;
}

}  // namespace

// A code of 8 or more lies past the table and gives 0, which Add then ignores.
int VatFormZeroRateLine(uint8_t reason) {
  static constexpr int kLines[] = {30, 31, 32, 29, 32, 33, 34, 75};
  return reason < std::size(kLines) ? kLines[reason] : 0;
}

void AddReceivedInvoiceToFormReturn(const invoices::TReceivedInvoiceHeader& h, TVatFormCells& c, double* zeroBases) {
  switch (h.TYPFAKT) {
    case 1:
      Add(c, 14, h.ZAKL1DPH);
      Add(c, 15, h.ZAKL2DPH);
      Add(c, 18, h.CAST1DPH);
      Add(c, 19, h.CAST2DPH);
      break;
    case 2:
      Add(c, 12, h.ZAKL1DPH);
      Add(c, 13, h.ZAKL2DPH);
      Add(c, 16, h.CAST1DPH);
      Add(c, 17, h.CAST2DPH);
      break;
    case 3: Add(c, 11, h.CAST1DPH.ToDouble() + h.CAST2DPH.ToDouble()); break;
    default: break;
  }
  // This stands outside the switch, so kinds above 3 still add their 0 % base.
  if (h.TYPFAKT >= 1) AddZeroBase(c, h.ZAKL0DPH, zeroBases);
}

void AddTradeDocumentToFormReturn(const trade::TTradeDocumentHeader& h, const TIssuedLineReader& readLine,
                                  TVatFormCells& c) {
  Add(c, 35, h.ZAKL05PR);
  Add(c, 36, h.ZAKL23PR);
  Add(c, 37, h.DPH_05PR);
  Add(c, 38, h.DPH_23PR);
  if (h.TYPFAKT != 0) return;
  for (int k = 1; k <= h.POCRADK; ++k) {
    invoices::TDocumentLine line{};
    if (!readLine(k, line)) continue;
    // Taxed lines are skipped, because their amounts are already in the header sums added above;
    // only lines with a zero rate are spread by reason code.
    if (!common::IsZeroReal(line.PROCDANE)) continue;
    Add(c, VatFormZeroRateLine(line.PRIZNAK), line.KCS);
  }
}

void AddAccountingDocumentToFormReturn(const ledger::TAccountingDocumentHeader& h, TVatFormCells& c,
                                       double* zeroBases) {
  if (common::IsZeroAmount(h.KC_MADATI)) {
    if (h.TYPUNIVDOK == 7) {
      Add(c, 74, h.ZAKL_DPH_5);
      Add(c, 73, h.ZAKL_DPH_2);
      Add(c, 72, h.DPH_5);
      Add(c, 71, h.DPH_23);
    } else {
      Add(c, 14, h.ZAKL_DPH_5);
      Add(c, 15, h.ZAKL_DPH_2);
      Add(c, 18, h.DPH_5);
      Add(c, 19, h.DPH_23);
    }
    AddZeroBase(c, h.ZAKL_DPH_0, zeroBases);
    return;
  }
  // With income the 0 % base goes to the line of its reason code, so it does not enter zeroBases.
  Add(c, VatFormZeroRateLine(h.PRIZNAKPLN), h.ZAKL_DPH_0);
  Add(c, 35, h.ZAKL_DPH_5);
  Add(c, 36, h.ZAKL_DPH_2);
  Add(c, 37, h.DPH_5);
  Add(c, 38, h.DPH_23);
}

std::string VatClosingPeriodText() {
  if (Quarterly()) return " [" + std::to_string(common::QuarterOfPeriod(Current())) + std::string("].čtvrtletí"_kam);
  return std::string("období ["_kam) + Current() + "]";
}

// Each call builds a new run object, so the sums of an earlier run are not carried over.
TVatClosingOutcome RunVatClosing(uint8_t mode, bool protocol) { return TClosingRun(mode, protocol).Run(); }

TVatClosingOutcome PrintVatProcessingProtocol() {
  // The text is fixed before the run. A quarterly run may move the period to the last month, but
  // the quarter named here stays the same.
  gProtocolPeriod = VatClosingPeriodText();
  print::ReportOutput().ReportFileName = shell::GetListFolder() + "PROT_DPH" + shell::GetPeriodListExt();
  if (print::OpenReportOutput(ProtocolHeader)) return {};
  const std::string name = print::ReportOutput().ReportFileName;
  const TVatClosingOutcome outcome = RunVatClosing(0, true);
  print::CloseReportOutput();
  // A refused question writes no lines either, so its report is deleted too.
  if (outcome.interrupted || outcome.protocolLines == 0) platform::DeleteFile(name);
  else print::ViewReport(name);
  return outcome;
}

TVatClosingOutcome CancelVatClosing() { return RunVatClosing(1); }

}  // namespace orb::vat
