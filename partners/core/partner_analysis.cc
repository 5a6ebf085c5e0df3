/*
 * Recomputes the analysis values of customers from trade documents of a chosen period.
 * RunPartnerAnalysis zeroes the old values, reads the selected sources through a replaceable
 * interface, adds each document to its customer, then derives shares, averages and ABC classes.
 * The passes share one TRun, whose stopped and error flags decide whether the next pass runs and
 * whether the results are kept. The order matters: sums build on zeroed fields, shares need the
 * total of the run, and the classes need the shares. Findings go to a protocol file that replaces
 * an earlier one only when the run had errors.
 */
#include "partners/core/partner_analysis.h"

#include <cmath>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>

#include "base/kamenicky.h"
#include "base/le.h"
#include "base/program_hooks.h"
#include "records/partners/list_state.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "common/amounts.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "base/progress.h"

namespace orb::partners {

namespace {

constexpr std::string_view kTitle = "Analýza dat obchodních partnerů"_kam;

// The progress window of a pass: the title and its third line.
void OpenProgress(std::string_view title, std::string_view line3) {
  progress::Open(title);
  progress::SetLine3(line3);
}

// Indexed by TAnalysisSourceKind, so the order must follow that enumeration.
constexpr std::string_view kSourceNames[kAnalysisSources] = {
    "Vystavené faktury"_kam,     "Archív faktur"_kam,      "Dodací listy"_kam,
    "Archív dodacích listů"_kam, "Prodejky za hotové"_kam, "Archív prodejek"_kam,
};

// The source that offers no documents while the trade documents are not
// built: the run then resets the customers and says so.
class TNoDocumentsSource : public TPartnerAnalysisSource {
 public:
  // RunPartnerAnalysis asks this first and, on false, uses none of the other methods.
  bool Available() override { return false; }
  int32_t RecordCount(TAnalysisSourceKind) override { return 0; }
  bool Open(TAnalysisSourceKind) override { return false; }
  void Close() override {}
  int32_t SlotCount() override { return 0; }
  bool ReadHeader(int32_t, std::string&) override { return false; }
  bool ReadLine(std::string_view, int, std::string&) override { return false; }
  double InvoicedAmount(const std::string&) override { return 0; }
  double InvoicePaidAmount(const std::string&) override { return 0; }
  int32_t DeliveryNoteInvoiceLink(const std::string&) override { return 0; }
};

// The object is static because the hook hands out a reference that the run keeps as a pointer.
TPartnerAnalysisSource& NoDocuments() {
  static TNoDocumentsSource s;
  return s;
}

// Reads a value from a raw image at any alignment. A field that does not lie wholly inside the
// image gives zero, so a short line image is read as zeros and not past its end.
template <class V>
V Get(const std::string& image, size_t offset) {
  V v{};
  if (offset + sizeof v <= image.size()) std::memcpy(&v, image.data() + offset, sizeof v);
  return v;
}
double RealAt(const std::string& image, size_t offset) { return Get<TReal48>(image, offset).ToDouble(); }
// Reads a string with a length byte. The length is limited by the field's width and by the end of
// the image: a length byte of 30 in a field of width 25 gives at most 25 characters.
std::string TextAt(const std::string& image, size_t offset, size_t width) {
  if (offset >= image.size()) return {};
  const size_t n = std::min<size_t>(uint8_t(image[offset]), width);
  return image.substr(offset + 1, std::min(n, image.size() - offset - 1));
}

double Rounded(double x) {
  common::RoundToHundredths(x);
  return x;
}

// The run's working state.
struct TRun {
  // Filled by the dialog and later changed by the class pass, then saved with its results at the
  // end.
  TPartnerAnalysisSettings s;
  TPartnerAnalysisSource* source = nullptr;
  TAnalysisSourceKind kind = askInvoices;
  TPartnerAnalysisResult result;
};

recfile::TRecordFile* File() { return CustomerFile().File; }

// Every live customer in record order, each passed to f and updated when
// f changed it. False on a read failure (the error flag) or a stop.
template <class F>
bool ForEveryCustomer(TRun* run, F f) {
  // Record 0 is not a customer, so a file of 5 slots is walked from 1 to 4.
  const int32_t slots = recfile::FileSizeInRecords(File());
  for (int32_t n = 1; n < slots; ++n) {
    // Without a run there is no progress and no interruption; a failure then shows only in the
    // return value.
    if (run != nullptr) {
      progress::Show(uint32_t(n), uint32_t(slots - 1));
      if (progress::Interrupted()) {
        run->result.stopped = true;
        return false;
      }
    }
    TCustomerRecord before{};
    if (!recfile::ReadRecordAt(File(), RecordBytes(before), n)) {
      recfile::ResetEngineStatus();
      if (run != nullptr) run->result.error = true;
      return false;
    }
    // A non-zero link marks a record that is not a live customer.
    if (GetLE32(before.Link) != 0) continue;
    TCustomerRecord after = before;
    f(after);
    // f works on a copy, so the untouched image is still there for the comparison and for the
    // update, which takes both. Unchanged customers cost no write.
    if (std::memcmp(&before, &after, sizeof after) != 0 &&
        !recfile::UpdateRecord(File(), RecordBytes(before), RecordBytes(after), n)) {
      recfile::ResetEngineStatus();
      if (run != nullptr) run->result.error = true;
      return false;
    }
  }
  return true;
}

// Clears what a run accumulates, since the later passes only add to these fields. The invoice
// limit and the stop flags are the user's settings and stay.
void ResetFields(TCustomerRecord& r) {
  r.Counted = 0;
  r.Abc = ' ';
  r.APocatObd = r.AKonecObd = r.ADnyCelkm = 0;
  for (TReal48* v : {&r.ANakupH, &r.AProdejH, &r.AProdejH0, &r.AMarzeH, &r.AMarzeP, &r.APodilP, &r.AFaktura, &r.AUhrada,
                     &r.PrumSplatn, &r.Uver, &r.APrumerFa, &r.ADlVysta, &r.ADlFaktu})
    *v = TReal48(0.0);
  r.DatPoprve = r.DatNaposle = 0;
  r.APocetFa = 0;
  r.ADlNFakt = 0;
}

void ProtocolLine(std::string_view text) { print::WriteReportLine(text); }

// Rounds the new sum to hundredths, not just the added value. Callers pass false where the sum is
// kept unrounded, as for the delivery-note totals and sales without margin.
void Add(TReal48& field, double value, bool round = true) {
  field = TReal48(round ? Rounded(field.ToDouble() + value) : field.ToDouble() + value);
}

// The document's lines into the customer.
void AnalyseLines(TRun& run, const std::string& header, TCustomerRecord& c) {
  using namespace trade_layout;
  // Lines are looked up by document number and a line position counted from 1.
  const std::string number = TextAt(header, kDocumentNumber, 10);
  const int count = Get<uint8_t>(header, kLineCount);
  const double rate = RealAt(header, kExchangeRate);
  for (int j = 1; j <= count; ++j) {
    std::string line;
    // A missing line is written to the protocol and the loop goes on, so one run reports all
    // missing lines of the document. The error flag later causes the results to be dropped.
    if (!run.source->ReadLine(number, j, line)) {
      ProtocolLine(std::string("Záznam : ["_kam) + number + std::string("], chybí řádek ["_kam) + std::to_string(j) +
                   "]");
      run.result.error = true;
      continue;
    }
    const double price = RealAt(line, kLinePurchasePrice);
    const double sale = RealAt(line, kLineSaleValue);
    // Without a purchase price, or with an exchange rate other than 0 or 1, no margin can be
    // formed. Such sales are collected apart in AProdejH0 and stay out of purchase, sale and
    // margin.
    if (common::IsZeroReal(price) || (rate != 0 && rate != 1)) {
      Add(c.AProdejH0, sale, false);
      continue;
    }
    // Purchase value is invoiced quantity times price. Three pieces at 10.00 sold for 45.00 add
    // 30.00 to ANakupH and 45.00 to AProdejH, which makes a margin of 15.00.
    Add(c.ANakupH, RealAt(line, kLineInvoicedQuantity) * price);
    Add(c.AProdejH, sale);
    // Taken from the accumulated sums, so it covers all the customer's documents so far. The
    // percentage below does the same and keeps its last value while the purchase sum is zero, as
    // there is nothing to relate it to.
    c.AMarzeH = TReal48(Rounded(c.AProdejH.ToDouble() - c.ANakupH.ToDouble()));
    if (!common::IsZeroReal(c.ANakupH.ToDouble()))
      c.AMarzeP = TReal48(common::PercentOfChange(c.ANakupH.ToDouble(), c.AProdejH.ToDouble()));
  }
}

// One header: true to go on with the file, false to end it.
bool AnalyseDocument(TRun& run, int32_t slot) {
  using namespace trade_layout;
  std::string header;
  // An unreadable header ends this file with an error. The returns of true further down only skip
  // one document and go on.
  if (!run.source->ReadHeader(slot, header)) {
    run.result.error = true;
    return false;
  }
  // Brings the image to one fixed length; missing bytes become zero.
  header.resize(kTradeHeaderLength, '\0');
  progress::SetLine2(TextAt(header, kCustomerName, 25));
  if (Get<uint32_t>(header, 0) != 0) return true;
  const int32_t taxDate = Get<int32_t>(header, kTaxDate);
  // Both ends of the period belong to it, and the tax date decides, not the date of issue.
  if (taxDate < run.s.from || taxDate > run.s.to) return true;
  const std::string number = TextAt(header, kCustomerNumber, 6);
  if (common::IsBlankOrZero(number)) return true;
  TCustomerRecord probe{};
  // The number is aligned to six characters to match the form in which the key is searched.
  probe.CislOdbe = common::RightAlignNumber(number, 6);
  int32_t at = 0;
  TCustomerRecord before = probe;
  if (!recfile::ReadRecordByKeyRef(File(), RecordBytes(before), 1, at)) {
    // A customer not found is an expected case, so the engine's status is cleared and no error is
    // flagged. Without the option to restore customers the document is simply passed over.
    recfile::ResetEngineStatus();
    if (!run.s.restoreCustomers) return true;
    before = CustomerFromDocument(header);
    // After adding, the customer is read back by key, because the update below needs both its
    // record number and its image as stored.
    if (!recfile::AddRecordWithKeys(File(), RecordBytes(before)) ||
        !recfile::ReadRecordByKeyRef(File(), RecordBytes(before), 1, at)) {
      recfile::ResetEngineStatus();
      return true;
    }
    // The restored customer is marked in the register's selection.
    recfile::TSelectionState& sel = recfile::SelectionState;
    // The call toggles, so a record already marked would lose its mark without this test.
    if (sel.SelectionOpen && sel.Selection != nullptr && !recfile::IsRecordMarked(sel.Selection, at))
      recfile::ToggleRecordMark(File(), at, sel.Selection);
  }
  // Customers excluded from records or from analysis get nothing, and their documents enter
  // neither the total nor the count.
  if (before.StopEvid != 0 || before.StopAnal != 0) return true;
  // The original image must stay unchanged until the update, so all sums go to a copy.
  TCustomerRecord c = before;
  c.Counted = 1;
  c.APocatObd = run.s.from;
  c.AKonecObd = run.s.to;
  // A plain difference of day numbers: 1 to 31 January gives 30.
  c.ADnyCelkm = run.s.to - run.s.from;
  const double total = RealAt(header, kTotal);
  // Delivery notes only add to their own sums and the count of those without an invoice. They stay
  // out of the invoiced total, so a delivery and its invoice are not counted twice, and their
  // lines are not read.
  if (run.kind == askDeliveryNotes || run.kind == askDeliveryArchive) {
    Add(c.ADlVysta, total, false);
    if (run.source->DeliveryNoteInvoiceLink(header) > 0) Add(c.ADlFaktu, total, false);
    else c.ADlNFakt += 1;
  } else {
    const bool cashSale = run.kind == askCashSales || run.kind == askCashArchive;
    c.APocetFa += 1;
    // Total over all customers, later the base of each customer's share.
    run.result.totalInvoiced = Rounded(run.result.totalInvoiced + total);
    Add(c.AFaktura, total);
    // A cash sale counts as paid in full; for an invoice the source tells the amount paid.
    Add(c.AUhrada, cashSale ? total : run.source->InvoicePaidAmount(header));
    // Zero means no document yet, so the first one sets both dates and later ones only widen the
    // span. The files need not be in date order.
    if (c.DatPoprve == 0 || c.DatPoprve > taxDate) c.DatPoprve = taxDate;
    if (c.DatNaposle == 0 || c.DatNaposle < taxDate) c.DatNaposle = taxDate;
    const int32_t paid = Get<int32_t>(header, kPaymentDate);
    if (paid > 0) {
      const int32_t x = paid - Get<int32_t>(header, kIssueDate);
      // The first positive number of days is taken as it is, and each later one is averaged with
      // the value so far: 10, 20 and 30 days give 10, 15 and 22.5.
      if (x > 0) c.PrumSplatn = TReal48(c.PrumSplatn.IsZero() ? double(x) : (c.PrumSplatn.ToDouble() + x) / 2);
      const int32_t y = paid - Get<int32_t>(header, kDueDate);
      if (y > 0) {
        // Simple interest for the days after the due date on a year of 365 days: 10000 at 10
        // percent, 73 days late, gives 200.00. Results that are not positive are not added.
        const double interest =
            Rounded(run.source->InvoicedAmount(header) * (run.s.interestRate / 100) * (double(y) / 365));
        if (interest > 0) Add(c.Uver, interest);
      }
    }
    AnalyseLines(run, header, c);
  }
  // Written after each document, so the next one of the same customer reads the new sums. A failed
  // write ends this file.
  if (!recfile::UpdateRecord(File(), RecordBytes(before), RecordBytes(c), at)) {
    recfile::ResetEngineStatus();
    run.result.error = true;
    return false;
  }
  ++run.result.documentsCounted;
  return true;
}

// Runs one source that the caller has already opened and will close. Slot 0 is skipped here too,
// and both ways out of the loop reach the closing of the progress window.
void AnalyseFile(TRun& run) {
  if (run.result.stopped) return;
  const std::string_view name = kSourceNames[run.kind];
  OpenProgress(kTitle, name);
  ProtocolLine("");
  ProtocolLine("Soubor: " + std::string(name));
  const int32_t slots = run.source->SlotCount();
  for (int32_t n = 1; n < slots; ++n) {
    progress::Show(uint32_t(n), uint32_t(slots - 1));
    if (progress::Interrupted()) {
      run.result.stopped = true;
      break;
    }
    if (!AnalyseDocument(run, n)) break;
  }
  progress::Close();
}

// Turns sums into shares and averages: 2500 of a total of 10000 gives a share of 25, and over 5
// documents an average of 500. With a zero total nothing is computed, which avoids the division.
void SharesAndAverages(TRun& run) {
  if (run.result.stopped) return;
  OpenProgress(kTitle, "");
  const double total = run.result.totalInvoiced;
  ForEveryCustomer(&run, [&](TCustomerRecord& r) {
    if (total == 0) return;
    r.APodilP = TReal48(r.AFaktura.ToDouble() / total * 100);
    if (r.APocetFa > 0) r.APrumerFa = TReal48(r.AFaktura.ToDouble() / r.APocetFa);
  });
  progress::Close();
}

// Maps a letter to its place in the class arrays; Z, like any other letter, falls to the last one,
// 4.
int ClassIndex(char c) { return c == 'A' ? 0 : c == 'B' ? 1 : c == 'C' ? 2 : c == 'X' ? 3 : 4; }

void AbcClasses(TRun& run) {
  if (run.result.stopped) return;
  TPartnerAnalysisSettings& s = run.s;
  // The three limits are percentages that must make 100 after cutting the fraction; otherwise all
  // three are replaced by 70, 20 and 10.
  if (std::trunc(s.classLimit[0] + s.classLimit[1] + s.classLimit[2]) != 100) {
    s.classLimit[0] = 70;
    s.classLimit[1] = 20;
    s.classLimit[2] = 10;
  }
  // The counts and sums are rebuilt here. The shares are only zeroed; CheckPartnerAnalysisForm
  // computes them from the counts.
  for (int i = 0; i < 5; ++i) s.classCount[i] = s.classSum[i] = s.classShare[i] = 0;
  const double limitA = s.classLimit[0], limitB = s.classLimit[0] + s.classLimit[1];
  double cumulative = 0;
  OpenProgress(kTitle, "[rozdělení do tříd ABC]"_kam);
  std::string key;
  int32_t n = 0;
  // The order of key 15 decides which customers fill class A first, because the classes depend on
  // a running sum.
  recfile::ClearKeyPosition(File(), 15);
  bool more = recfile::NextKeyEntry(File(), key, n, 15);
  while (more) {
    if (progress::Interrupted()) {
      run.result.stopped = true;
      break;
    }
    TCustomerRecord before{};
    if (!recfile::ReadRecordAt(File(), RecordBytes(before), n)) {
      run.result.error = true;
      break;
    }
    progress::SetLine2(before.NazOdbe1.view());
    TCustomerRecord r = before;
    char letter;
    // X is a customer without invoices or cash sales, Z one whose share is not positive. Neither
    // adds to the running sum.
    if (r.APocetFa == 0) {
      letter = 'X';
    } else if (r.APodilP.ToDouble() <= 0) {
      letter = 'Z';
    } else {
      // The customer's own share is added before the comparison. With limits 70 and 90, shares of
      // 50, 25, 10 and 15 reach 50, 75, 85 and 100 and give A, B, B and C.
      cumulative += r.APodilP.ToDouble();
      letter = cumulative < limitA ? 'A' : cumulative < limitB ? 'B' : 'C';
    }
    const int k = ClassIndex(letter);
    s.classCount[k] += 1;
    s.classSum[k] += s.basis == 0 ? r.AProdejH.ToDouble() : r.AMarzeH.ToDouble();
    // Rounded only after the unrounded share has entered the running sum, so rounding does not
    // build up in the class limits.
    common::RoundReal(r.APodilP, true, -1, common::rmHalfUp);
    // The update moves the record in this key: step on first.
    const int32_t current = n;
    more = recfile::NextKeyEntry(File(), key, n, 15);
    r.Abc = letter;
    // Uses the saved record number, as n already belongs to the next customer.
    if (!recfile::UpdateRecord(File(), RecordBytes(before), RecordBytes(r), current)) {
      run.result.error = true;
      break;
    }
  }
  recfile::ResetEngineStatus();
  progress::Close();
}

// The protocol file of an earlier run, moved aside while this run writes
// its own and put back after a clean run.
struct TEarlierProtocol {
  bool existed = false;
  std::string aside;
};

// Moves an existing protocol to the same name with "$" added. A file left under that name is
// deleted first to free it for the rename. If the rename fails, existed stays false and nothing is
// put back later.
TEarlierProtocol KeepEarlierProtocol(const std::string& name) {
  TEarlierProtocol p;
  p.aside = name + "$";
  platform::TDosError err{};
  if (!platform::FileExists(name, err)) return p;
  if (platform::FileExists(p.aside, err)) platform::DeleteFile(p.aside);
  p.existed = platform::RenameFile(name, p.aside) == platform::deNone;
  return p;
}

// The name and the append mode must be set before the output is opened. Appending is off, so the
// protocol starts empty.
void OpenProtocol(const std::string& name) {
  print::TReportOutputState& out = print::ReportOutput();
  out.ReportFileName = name;
  out.AppendOutput = false;
  print::OpenReportOutput(print::EmptyProcedure);
}

void CloseProtocol(const std::string& name, const TEarlierProtocol& earlier, bool error) {
  // The output is closed before the file is shown, deleted or renamed. A stopped run without an
  // error takes the clean path.
  print::CloseReportOutput();
  if (error) {
    // The protocol now holds this run's findings only.
    if (earlier.existed) platform::DeleteFile(earlier.aside);
    print::ViewReport(name);
    return;
  }
  // A clean run takes away only what it wrote itself.
  platform::DeleteFile(name);
  if (earlier.existed) platform::RenameFile(earlier.aside, name);
}

std::string Message(std::string_view second) {
  return BoxedLineHook(kTitle) + "Hotovo~~\x01" + std::string(second) + "\x01";
}

}  // namespace

// Until a module installs its own source the run gets the one without documents. An installed
// source must outlive the run, which keeps a pointer to it.
THook<TPartnerAnalysisSource&()> PartnerAnalysisSourceHook{[]() -> TPartnerAnalysisSource& { return NoDocuments(); },
                                                           TStandIn{"PartnerAnalysisSourceHook", "trade-documents"}};

// The times go into the range progress window: the line of the start,
// current and elapsed time is wider than the narrow progress window.
void ShowPartnerAnalysisTotalTime(uint32_t start) {
  progress::OpenRangeWindow();
  progress::ShowTotalTime("", start, true);
  // Holds the window until a key is pressed; otherwise it would close at once.
  PartnerAnalysisScreen().WaitForKey();
  progress::CloseRangeWindow();
}

TPartnerAnalysisScreen& PartnerAnalysisScreen() {
  static TPartnerAnalysisScreen s;
  return s;
}

// The protocol uses the shell's error protocol name, so another file may already be there; this is
// why the run moves it aside.
std::string PartnerAnalysisProtocolName() { return shell::GetErrorProtocolName(); }

// Needs an open file and runs without a TRun, so it cannot be interrupted. That lets it clear
// partial sums even after the user has stopped the run.
bool ResetCustomerAnalysisFields() {
  if (!IsCustomerFileOpen()) return false;
  return ForEveryCustomer(nullptr, ResetFields);
}

namespace {

// The customer block of the trade-document header: where each text lies in
// the header and in the customer record (both string[width]).
struct TBlockText {
  uint16_t header;
  uint16_t customer;
  uint8_t width;
};
// The width is the size of the record field less its length byte, so a field of 26 bytes gives 25.
#define ORB_CUSTOMER_TEXT(headerOffset, field) \
  TBlockText { headerOffset, uint16_t(offsetof(TCustomerRecord, field)), uint8_t(sizeof(TCustomerRecord::field) - 1) }
// The same width limits the reading from the header. The number at 129 takes seven bytes with its
// length byte, and the first name follows at 136.
const TBlockText kBlockTexts[] = {
    ORB_CUSTOMER_TEXT(129, CislOdbe), ORB_CUSTOMER_TEXT(901, ObecKPrij), ORB_CUSTOMER_TEXT(927, PscK),
    ORB_CUSTOMER_TEXT(136, NazOdbe1), ORB_CUSTOMER_TEXT(162, NazOdbe2),  ORB_CUSTOMER_TEXT(656, NazOdbe3),
    ORB_CUSTOMER_TEXT(188, Adresa1),  ORB_CUSTOMER_TEXT(214, Adresa2),   ORB_CUSTOMER_TEXT(291, Prijemc1),
    ORB_CUSTOMER_TEXT(312, Prijemc2), ORB_CUSTOMER_TEXT(249, KonPrij1),  ORB_CUSTOMER_TEXT(270, KonPrij2),
    ORB_CUSTOMER_TEXT(333, Psc),      ORB_CUSTOMER_TEXT(122, SuAuOdbe),  ORB_CUSTOMER_TEXT(101, DicOdber),
    ORB_CUSTOMER_TEXT(445, Oblast),   ORB_CUSTOMER_TEXT(240, IcoOdber),  ORB_CUSTOMER_TEXT(638, Dealer),
    ORB_CUSTOMER_TEXT(463, KodMeny),  ORB_CUSTOMER_TEXT(619, KodBanky),  ORB_CUSTOMER_TEXT(602, UcetBa),
    ORB_CUSTOMER_TEXT(866, DpOdb),
};
#undef ORB_CUSTOMER_TEXT

}  // namespace

// Builds a customer from the copy of its data kept in a document header, for a number no longer in
// the customer file. Fields with no counterpart in the header stay zero.
TCustomerRecord CustomerFromDocument(const std::string& header) {
  TCustomerRecord r{};
  uint8_t* bytes = RecordBytes(r);
  auto put = [&](uint16_t offset, uint8_t width, const std::string& text) {
    const size_t n = std::min<size_t>(text.size(), width);
    bytes[offset] = uint8_t(n);
    std::memcpy(bytes + offset + 1, text.data(), n);
  };
  for (const TBlockText& t : kBlockTexts) put(t.customer, t.width, TextAt(header, t.header, t.width));
  // The six free texts lie one after another in both images, 26 bytes apart: the first at 682 in
  // the header, the sixth at 812.
  for (int i = 0; i < 6; ++i)
    put(uint16_t(offsetof(TCustomerRecord, Pole) + 26 * i), 25, TextAt(header, size_t(682 + 26 * i), 25));
  r.TypOdber = Get<uint8_t>(header, 565);
  r.Formular = Get<uint8_t>(header, 498);
  r.CislCeniku = Get<uint8_t>(header, 574);
  r.Prirazka = Get<TReal48>(header, 523);
  r.Penale = Get<TReal48>(header, 530);
  r.CenSkupOdb = Get<uint8_t>(header, 1131);
  r.Trasa = Get<uint16_t>(header, 427);
  r.FormaUhr = Get<uint8_t>(header, 410);
  // The restored record must have the normalised form before it is added, as its keys are built
  // from it.
  NormalizeCustomerRecord(r);
  return r;
}

void CheckPartnerAnalysisForm(TPartnerAnalysisSettings& s, const int32_t (&recordCounts)[kAnalysisSources],
                              int32_t& recordsToProcess) {
  // The start is settled before the end is compared with it, so an empty form becomes a period of
  // one day, the working date.
  if (s.from == 0) s.from = common::WorkingDate();
  if (s.to < s.from) s.to = s.from;
  if (s.interestRate == 0) s.interestRate = DefaultCustomerPenaltyRate();
  // Counted anew on each call, so the form can be checked repeatedly while sources are switched on
  // and off.
  recordsToProcess = 0;
  for (int i = 0; i < kAnalysisSources; ++i)
    if (s.sources[i]) recordsToProcess += recordCounts[i];
  double customers = 0;
  // Shares here are of the number of customers, not of their sales: 20 of 80 customers give 25.
  // With no customers all shares are 0.
  for (double c : s.classCount) customers += c;
  for (int i = 0; i < 5; ++i) s.classShare[i] = customers > 0 ? s.classCount[i] / customers * 100 : 0;
}

TPartnerAnalysisResult RunPartnerAnalysis() {
  TRun run;
  // A cancelled dialog returns an empty result before anything has been changed.
  if (!PartnerAnalysisScreen().Dialog(run.s)) return run.result;
  if (!IsCustomerFileOpen()) OpenCustomerFile();
  run.source = &PartnerAnalysisSourceHook();
  // Without documents the old values are still cleared, so no outdated results remain. The
  // protocol is not touched and the settings are not saved.
  if (!run.source->Available()) {
    ResetCustomerAnalysisFields();
    ProgramLogHook("Analýza odběratelů: doklady nejsou k dispozici, odběratelé jen vynulováni."_kam);
    ReportHook(Message("Doklady k analýze nejsou k dispozici."_kam));
    return run.result;
  }
  const std::string protocol = PartnerAnalysisProtocolName();
  // Must come before the new protocol is opened under the same name, which would overwrite the
  // earlier one.
  const TEarlierProtocol earlier = KeepEarlierProtocol(protocol);
  OpenProtocol(protocol);
  const uint32_t start = platform::TimeOfDayMs(platform::Clock().Now()) / 1000;
  OpenProgress(kTitle, "Nulování dat odběratelů"_kam);
  ForEveryCustomer(&run, ResetFields);  // a failure sets the error or the stopped flag
  progress::Close();
  // Documents are added only when all customers were reset; otherwise new sums would mix with
  // those of an earlier run.
  if (!run.result.stopped && !run.result.error) {
    for (int k = 0; k < kAnalysisSources; ++k) {
      if (!run.s.sources[k] || run.result.stopped) continue;
      run.kind = TAnalysisSourceKind(k);
      // A source that cannot be opened is passed over and is not an error.
      if (!run.source->Open(run.kind)) continue;
      AnalyseFile(run);
      run.source->Close();
    }
  }
  if (run.result.error || run.result.stopped) {
    // Partial results of the documents are dropped.
    ResetCustomerAnalysisFields();
  } else {
    SharesAndAverages(run);
    // Must follow the shares, from which the classes are formed.
    if (run.s.abcDivision) AbcClasses(run);
  }
  ShowPartnerAnalysisTotalTime(start);
  CloseProtocol(protocol, earlier, run.result.error);
  // A stopped run saves zero as its processing date, a finished one the working date. After an
  // error, or when no document was counted, the stored settings stay as they were.
  if (run.result.stopped) {
    run.s.processed = 0;
    SavePartnerAnalysisSettings(run.s);
  } else if (!run.result.error) {
    if (run.result.documentsCounted > 0) {
      run.s.processed = common::WorkingDate();
      SavePartnerAnalysisSettings(run.s);
      run.result.printRequested = QuestionHook(Message("Chcete vypsat výsledky zpracování generátorem sestav?"_kam));
    } else {
      ReportHook(Message("Žádný doklad nenalezen."_kam));
    }
  }
  return run.result;
}

// Passes the wish to print on to the list through its browse command; the run itself works without
// a table.
void RunPartnerAnalysisCommand(recfile::TRecordFile* table) {
  const TPartnerAnalysisResult r = RunPartnerAnalysis();
  if (r.printRequested && table != nullptr) table->BrowseCommand = 41;
}

// Must be called before the customer list can offer the analysis.
void InitPartnerAnalysisUnit() { CustomerTableHooks().Analysis = RunPartnerAnalysisCommand; }

}  // namespace orb::partners
