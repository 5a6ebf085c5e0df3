/*
 * Prints the issued invoices as a columnar report and closes it with totals by payment form. The
 * invoices come either from the marked records or from a walk along a key within bounds, and both
 * ways end in WriteBookLines, which formats an invoice and adds it to the totals in one step. The
 * page header and the marked walk are callbacks with no parameter for the run's settings, so these
 * sit in one static TBookRun, which WriteIssuedInvoiceBook resets before it opens the output. The
 * summary is written from those totals before the output is closed, and the viewer gets the closed
 * file.
 */
#include "trade/books/invoice_book.h"

#include <cstdio>
#include <numeric>
#include <string_view>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "codelists/core/payment_forms.h"
#include "common/amount_pictures.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "invoices/core/received_book.h"
#include "print/core/report_output.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/rebuild.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "trade/core/record_helpers.h"

namespace orb::trade {

namespace {

using invoices::kEmphasisOff;
using invoices::kEmphasisOn;

constexpr char kSingleRule = '\xC4';  // 196
constexpr char kDoubleRule = '\xCD';  // 205

// Cut or filled with blanks to n.
std::string Fit(std::string_view text, size_t n) {
  // A longer text is cut and a shorter one padded, so the columns after it keep their place: "ABC"
  // fitted to 5 gives "ABC  ".
  std::string t(text.substr(0, n));
  t.resize(n, ' ');
  return t;
}
std::string DateText(int32_t d) {
  const std::string picture = common::LongDatePicture();
  // An unset date prints as blanks of the picture's width, which keeps the columns to its right in
  // line.
  return d == 0 ? std::string(picture.size(), ' ') : common::DateToText(picture, d);
}
std::string Count5(int32_t n) {
  char b[16];
  std::snprintf(b, sizeof b, "%5d", int(n));
  return b;
}
std::string Amount(double v) { return common::FormatAmountForPrint(v); }

// Indexed by TInvoiceBookGroup, so the order must follow that enum. Each label is 20 characters
// wide, as is the one of the total line, which lines up the counts behind them.
constexpr std::string_view kGroupLabels[kInvoiceBookGroups] = {"   Převodní příkaz :"_kam, "       V hotovosti :"_kam,
                                                               "         Složenkou :"_kam, "    Inkasní příkaz :"_kam,
                                                               "          Dobropis :"_kam, "   Srážkou ze mzdy :"_kam};

// The state of one run, read by the page header and the marked walk.
struct TBookRun {
  bool ByNumber = true;
  bool TwoLines = false;
  TInvoiceBookTotals Totals;
};
TBookRun& Run() {
  static TBookRun r;
  return r;
}

void BookPageHeader() {
  common::PrintPageHeaderWide("K N I H A   V Y S T A V E N Ý C H  F A K T U R"_kam, "", "");
  print::WriteReportLineEmphasized(InvoiceBookColumnLine(Run().ByNumber));
}

void WriteBookLines(const TTradeDocumentHeader& h) {
  for (const std::string& l : InvoiceBookLines(h, Run().ByNumber, Run().TwoLines, Run().Totals))
    invoices::WriteEmphasisMarkedLine(l);
}

// The bounds of the dialog are not applied here: a marked invoice is printed whatever its number,
// period or date. False is returned once the user has interrupted.
bool PrintMarked(recfile::TRecordFile*, uint8_t* record) {
  WriteBookLines(*reinterpret_cast<const TTradeDocumentHeader*>(record));
  return !progress::Interrupted();
}

}  // namespace

TInvoiceBookGroup InvoiceBookGroupOfForm(uint8_t form) {
  switch (form) {
    case 0: return ibTransfer;
    case 1:
    case 5: return ibPostal;
    case 2: return ibCollection;
    case 3: return ibCreditNote;
    case 4: return ibCash;
    case 6: return ibPayroll;
    // A form the code list does not know joins no group.
    default: return ibNone;
  }
}

bool InvoiceBookPasses(const TTradeDocumentHeader& h, std::string_view keyText, const TInvoiceBookBounds& b) {
  // Comparing as text gives numeric order only because the keys are right-aligned: a blank sorts
  // before a digit, so "       999" stays below "      1000".
  if (keyText < std::string_view(b.NumberFrom) || keyText > std::string_view(b.NumberTo)) return false;
  const int period = common::PeriodNumber(h.OBDOBI.view());
  if (period < common::PeriodNumber(b.PeriodFrom) || period > common::PeriodNumber(b.PeriodTo)) return false;
  // With DateTo at 0 DateFrom is not looked at either; otherwise both ends are included.
  return b.DateTo == 0 || (h.DENODESL >= b.DateFrom && h.DENODESL <= b.DateTo);
}

// Formatting and totalling are one step, so a second call for the same invoice would count it
// twice.
std::vector<std::string> InvoiceBookLines(const TTradeDocumentHeader& h, bool byNumber, bool twoLines,
                                          TInvoiceBookTotals& t) {
  t.Printed = true;
  const double amount = InvoicedAmount(h);
  const double paid = InvoicePaidAmount(h);
  // A negative invoice is a credit note whatever its form.
  const uint8_t form = amount < 0 ? 3 : h.FORMAUHR;
  // An invoice of -500 with form 0 thus counts in ibCreditNote, not ibTransfer, and its line shows
  // the letter of form 3.
  const TInvoiceBookGroup g = InvoiceBookGroupOfForm(form);
  // ibNone is 6, one past the end of both arrays, so it must not be used as an index. Such an
  // invoice adds to Paid only.
  if (g != ibNone) {
    t.Amount[g] += amount;
    ++t.Count[g];
  }
  t.Paid += paid;
  const std::string number = Fit(h.CISLOFA.view(), 10), symbol = Fit(h.VARSYMB.view(), 10);
  std::string name = Fit(h.NAZODBE1.view(), 20);
  // The marks go round the name after it is fitted; put in earlier, they would use up characters
  // of the column.
  if (twoLines) name = kEmphasisOn + name + kEmphasisOff;
  const std::string formName = codelists::PaymentFormText(form);
  std::vector<std::string> lines;
  lines.push_back((byNumber ? number + " " + symbol : symbol + " " + number) + " " + name + std::string(6, ' ') +
                  Fit(h.SUAUODBE.view(), 6) + " " + Fit(h.TEXTFAKT.view(), 20) + " " + Amount(amount) + " " +
                  (formName.empty() ? std::string(" ") : formName.substr(0, 1)) + " " + DateText(h.DENSPLAT) + " " +
                  Amount(paid) + " " + DateText(h.DATUHRAD));
  if (twoLines) {
    std::string address;
    for (std::string_view part : {h.NAZODBE2.view(), h.ADRESA1.view(), h.ADRESA2.view()}) {
      const std::string p = common::TrimText(part);
      if (p.empty()) continue;
      if (!address.empty()) address += ", ";
      address += p;
    }
    // The 22 blanks equal the two 10-character numbers with a blank after each, so the address
    // starts under the name.
    std::string second = std::string(22, ' ') + Fit(address, 58) +
                         " Obj:" + std::string(h.CISOBJ.view().substr(0, 10)) + " Vyst:" + DateText(h.DENODESL) + " " +
                         h.VYSTAVIL.str();
    if (second.size() > 132) second.resize(132);
    lines.push_back(second);
  }
  return lines;
}

std::vector<std::string> InvoiceBookSummary(const TInvoiceBookTotals& t) {
  const double sum = std::accumulate(t.Amount.begin(), t.Amount.end(), 0.0);
  const int32_t count = std::accumulate(t.Count.begin(), t.Count.end(), 0);
  std::vector<std::string> lines;
  lines.push_back(std::string(132, kSingleRule));
  // 76 is the width before the invoiced amount (10 + 1 + 10 + 1 + 20 + 6 + 6 + 1 + 20 + 1). 14 is
  // the form letter with its blanks (3), a ten-character date and one blank, so both sums stand
  // under their columns.
  lines.push_back(std::string(76, ' ') + Amount(sum) + std::string(14, ' ') + Amount(t.Paid));
  lines.push_back(std::string(57, kDoubleRule));
  for (int g = 0; g < kInvoiceBookGroups; ++g) {
    if (t.Count[size_t(g)] <= 0) continue;
    lines.push_back(std::string(kGroupLabels[g]) + Count5(t.Count[size_t(g)]) + " faktur za " +
                    Amount(t.Amount[size_t(g)]) + std::string(" Kč"_kam));
  }
  lines.push_back(std::string(57, kDoubleRule));
  lines.push_back("            Celkem :" + Count5(count) + " faktur za " + Amount(sum) + std::string(" Kč"_kam));
  return lines;
}

std::string InvoiceBookColumnLine(bool byNumber) {
  // Both variants are 22 characters long, so the headings that follow fit either order.
  return std::string(byNumber ? "   FAKTURA VAR.SYMBOL " : "VAR.SYMBOL    FAKTURA ") +
         std::string("ODBĚRATEL                 SUAU"_kam) +
         std::string("   TEXT FAKTURY               CELKEM KČ U DAT.SPLAT        ÚHRADA KČ DNE        "_kam);
}

bool WriteIssuedInvoiceBook(recfile::TRecordFile* file, bool markedOnly, const TInvoiceBookBounds& b, bool byNumber,
                            bool twoLines) {
  if (file == nullptr) return false;
  // Must come before the output is opened, since BookPageHeader reads ByNumber from here; it also
  // clears the totals of the previous run.
  Run() = TBookRun{byNumber, twoLines, {}};
  const std::string name = shell::GetListFolder() + shell::GetFileName(kInvoiceBookFileCode);
  print::ReportOutput().ReportFileName = name;
  print::ReportOutput().AppendOutput = false;
  if (print::OpenReportOutput(BookPageHeader)) return false;
  TTradeDocumentHeader h{};
  if (markedOnly) {
    recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "Tisk", file, HeaderBytes(h), PrintMarked);
  } else {
    const int key = byNumber ? 1 : 2;
    const int32_t records = recfile::UsedRecordCount(file);
    progress::Open("Kniha faktur");
    std::string text;
    int32_t number = 0, walked = 0;
    recfile::ClearKeyPosition(file, key);
    while (recfile::NextKeyEntry(file, text, number, key)) {
      ++walked;
      progress::SetLine3("Faktura : " + text);
      // The key text is tested first, so an invoice outside the number range costs no record read.
      if (text >= b.NumberFrom && text <= b.NumberTo && recfile::ReadRecordAt(file, HeaderBytes(h), number) &&
          InvoiceBookPasses(h, text, b))
        WriteBookLines(h);
      // A failed read drops just that invoice; its status is cleared before the walk goes on.
      recfile::ResetEngineStatus();
      progress::Show(uint32_t(walked), uint32_t(records > 0 ? records : 1));
      if (progress::Interrupted()) break;
    }
    progress::Close();
  }
  recfile::ResetEngineStatus();
  // After an interruption the summary is still written and covers the invoices printed up to then.
  const bool printed = Run().Totals.Printed;
  if (printed)
    for (const std::string& l : InvoiceBookSummary(Run().Totals)) print::WriteReportLine(l);
  print::CloseReportOutput();
  if (printed) recfile::ViewReportHook(name);
  else ReportHook("Žádná z faktur nevyhovovala zadaným podmínkám"_kam);
  return printed;
}

}  // namespace orb::trade
