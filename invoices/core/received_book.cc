/*
 * Prints the book of received invoices as a wide text report, either over the marked records or
 * over the headers that pass the number, period and date conditions. Each header is turned into
 * one or two text lines and added to running totals, which become the closing lines. Emphasis
 * travels inside the strings as marker characters and takes effect when a line is written. The
 * subtitle, the totals and the two-line switch are file-level variables, because the page header
 * and the marked-record callback have no parameter for them; they must be set before the step that
 * reads them.
 */
#include "invoices/core/received_book.h"

#include <cstdio>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/code_list.h"
#include "invoices/core/received_invoice_payment.h"
#include "print/core/report_output.h"
#include "recfile/rebuild.h"
#include "recfile/engine_status.h"
#include "recfile/error_report.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "common/amount_pictures.h"
#include "common/currency.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/periods.h"

namespace orb::invoices {

namespace {

using codelists::Pad;

constexpr int kBookFileCode = 10;

// A zero date gives blanks of the picture's length, so the columns after it do not shift.
std::string LongDate(int32_t d) {
  return d == 0 ? std::string(common::LongDatePicture().size(), ' ') : common::DateToText(common::LongDatePicture(), d);
}
std::string Amount15(double v) { return common::FormatAmountForPrint(v); }
// Right-aligned in five places; a larger count widens the line and is not cut.
std::string Count5(int32_t n) {
  char b[16];
  std::snprintf(b, sizeof b, "%5d", int(n));
  return b;
}
// A rule of n line characters (one byte each in the code page).
std::string Repeat(std::string_view ch, int n) { return std::string(size_t(n), ch[0]); }
// Exactly two characters: a longer mark is cut, a shorter one filled with blanks.
std::string CurrencyMark() {
  std::string m = common::CurrencyState().homeCurrencyMark.str();
  m.resize(2, ' ');
  return m;
}

// The run's page header: its subtitle and the column line.
std::string gSubtitle;
// Passed to OpenReportOutput as its page header. It reads gSubtitle at the time of the call, so
// the subtitle must be ready before the output is opened.
void BookPageHeader() {
  common::PrintPageHeaderWide("K N I H A  D O Š L Ý C H   F A K T U R"_kam, gSubtitle, "");
  print::WriteReportLineEmphasized(
      "   FAKTURA VAR.SYMBOL DODAVATEL                  SUAU  POPIS                         CELKEM U  SPLATNOST          ÚHRADA        DNE"_kam);
}

}  // namespace

// Both ends of each range are included. Invoice numbers are compared as text, so "10" comes before
// "9"; periods are compared by their number.
bool BookInvoicePasses(const TReceivedInvoiceHeader& h, const TBookConditions& c) {
  const std::string number = h.CISLOFA.str();
  if (number < c.NumberFrom || number > c.NumberTo) return false;
  const int period = common::PeriodNumber(h.OBDOBI.view());
  if (period < common::PeriodNumber(c.PeriodFrom) || period > common::PeriodNumber(c.PeriodTo)) return false;
  // One missing date switches off the whole date test, not just its own side.
  if (c.DateFrom == 0 || c.DateTo == 0) return true;
  return h.DATPORIZ >= c.DateFrom && h.DATPORIZ <= c.DateTo;
}

// Building the text also adds the invoice to t, so call this once for each invoice printed; a
// second call would count it twice.
std::vector<std::string> BookInvoiceLines(const TReceivedInvoiceHeader& h, bool twoLines, TBookTotals& t) {
  const double prescribed = ReceivedInvoicePrescribedAmount(h);
  const double paid = ReceivedInvoicePaidAmount(h);
  std::string name = Pad(h.NAZEDODA.view(), 25);
  // The marks are added after the padding: they take no place on paper, so the name still fills
  // its 25 columns.
  if (twoLines) name = kEmphasisOn + name + kEmphasisOff;
  std::vector<std::string> lines;
  lines.push_back(Pad(h.CISLOFA.view(), 10) + " " + Pad(h.VARSYMB.view(), 10) + " " + name + Pad(h.SUAUDODA.view(), 6) +
                  "  " + Pad(h.TEXTFAKT.view(), 20) + " " + Amount15(prescribed) + " " + Pad(h.FORMAUHR.view(), 1) +
                  " " + LongDate(h.DENSPLAT) + " " + Amount15(paid) + " " + LongDate(h.DATUHRAD));
  if (twoLines) {
    std::string address;
    for (std::string_view part : {h.NAZEDOD2.view(), h.ADRESA1.view(), h.ADRESA2.view()}) {
      const std::string p = common::TrimText(part);
      // Empty parts are left out with their comma: "Novy", "", "Praha" gives "Novy, Praha".
      if (p.empty()) continue;
      if (!address.empty()) address += ", ";
      address += p;
    }
    // Without a worker's name a line of 20 underscores is printed in its place.
    const std::string worker = common::TrimText(h.NAZPRAC.view()).empty() ? std::string(20, '_') : h.NAZPRAC.str();
    // The 22 blanks are the two number columns with their separators (10 + 1 + 10 + 1), which puts
    // the address under the supplier's name.
    lines.push_back(std::string(22, ' ') + Pad(address, 60) + " Obj:" + h.CISLOBJE.str() +
                    " Evi:" + LongDate(h.DATPORIZ) + " " + worker);
  }
  t.Paid += paid;
  t.Prescribed += prescribed;
  ++t.Printed;
  // An empty payment form becomes a blank. A form outside the four letters enters the column
  // totals but no group.
  const char form = h.FORMAUHR.size() > 0 ? common::KamUpCase(h.FORMAUHR.view()[0]) : ' ';
  // The order is shared with kLabels in BookTotalLines: index 0 is 'P' and "Převodní příkaz",
  // index 3 is 'D' and "Dobropis". Change both together.
  static const char kForms[4] = {'P', 'H', 'I', 'D'};
  for (int g = 0; g < 4; ++g)
    if (form == kForms[g]) {
      t.GroupSum[g] += prescribed;
      ++t.GroupCount[g];
    }
  return lines;
}

std::vector<std::string> BookTotalLines(const TBookTotals& t) {
  static const std::string_view kLabels[4] = {"     Převodní příkaz : "_kam, "  Platba v hotovosti : "_kam,
                                              "      Inkasní příkaz : "_kam, "            Dobropis : "};
  std::vector<std::string> lines;
  lines.push_back(Repeat("─"_kam, 132));
  // 76 is the width of the columns before the amount (10+1+10+1+25+6+2+20+1); 14 leaves room for
  // the payment form and a ten-character due date with their blanks.
  lines.push_back(std::string(76, ' ') + Amount15(t.Prescribed) + std::string(14, ' ') + Amount15(t.Paid));
  lines.push_back(Repeat("═"_kam, 58));
  int32_t count = 0;
  double sum = 0;
  for (int g = 0; g < 4; ++g) {
    // Added before the zero test: a group whose amounts cancel out, such as 100 and -100, gets no
    // line of its own, yet its two invoices stay in the "Celkem" count.
    count += t.GroupCount[g];
    sum += t.GroupSum[g];
    if (t.GroupSum[g] == 0) continue;
    lines.push_back(std::string(kLabels[g]) + Count5(t.GroupCount[g]) + " faktur za " + Amount15(t.GroupSum[g]) + " " +
                    CurrencyMark() + " ");
  }
  lines.push_back(Repeat("═"_kam, 58));
  lines.push_back("              Celkem : " + std::string(1, kEmphasisOn) + Count5(count) + " faktur za " +
                  Amount15(sum) + " " + CurrencyMark() + " " + kEmphasisOff);
  return lines;
}

std::string BookSubtitle(int32_t dateFrom, int32_t dateTo) {
  if (dateFrom == dateTo) return "ze dne : " + LongDate(dateFrom);
  return std::string("Za období od : "_kam) + LongDate(dateFrom) + " do: " + LongDate(dateTo);
}

namespace {
TBookTotals gTotals;
bool gTwoLines = false;
// Callback of the walk over marked records; true lets the walk go on to the next one.
bool PrintMarkedBookInvoice(recfile::TRecordFile*, uint8_t* record) {
  for (const std::string& l : BookInvoiceLines(*reinterpret_cast<TReceivedInvoiceHeader*>(record), gTwoLines, gTotals))
    WriteEmphasisMarkedLine(l);
  return true;
}
}  // namespace

// Writes the text between the marks piece by piece and switches the emphasis at each mark, which
// itself is not printed. The last piece, even an empty one, ends the line. Emphasis stays on until
// an off mark comes, so every on mark needs its pair.
void WriteEmphasisMarkedLine(std::string_view line) {
  size_t from = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != kEmphasisOn && line[i] != kEmphasisOff) continue;
    print::WriteReportText(line.substr(from, i - from));
    print::SetEmphasis(line[i] == kEmphasisOn);
    from = i + 1;
  }
  print::WriteReportLine(line.substr(from));
}

void WriteReceivedInvoiceBook(bool selected, const TBookConditions& c, bool twoLines) {
  recfile::TRecordFile* file = ReceivedInvoiceFiles().Header;
  if (file == nullptr) return;
  gTwoLines = twoLines;
  // For marked invoices both dates are the working date, so BookSubtitle takes its single-day
  // form. The conditions in c are not applied to them.
  gSubtitle = BookSubtitle(selected ? common::WorkingDate() : c.DateFrom, selected ? common::WorkingDate() : c.DateTo);
  const std::string name = shell::GetListFolder() + shell::GetFileName(kBookFileCode);
  print::ReportOutput().ReportFileName = name;
  print::ReportOutput().AppendOutput = false;
  // A true result means there is no output to write to, and the run ends here.
  if (print::OpenReportOutput(BookPageHeader)) return;
  // The totals outlive a run, so they start from zero each time.
  gTotals = TBookTotals{};
  TReceivedInvoiceHeader h{};
  if (selected) {
    recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "Kniha faktur", file,
                                   reinterpret_cast<uint8_t*>(&h), PrintMarkedBookInvoice);
  } else {
    std::string key;
    int32_t number = 0;
    recfile::ClearKeyPosition(file, 1);
    while (recfile::ReadNextByKey(file, reinterpret_cast<uint8_t*>(&h), 1, number, key)) {
      if (!BookInvoicePasses(h, c)) continue;
      for (const std::string& l : BookInvoiceLines(h, gTwoLines, gTotals)) WriteEmphasisMarkedLine(l);
    }
  }
  // The key walk ends with a read that finds nothing; the status is cleared so that it does not
  // carry over into later file work.
  recfile::ResetEngineStatus();
  // Printed decides the ending: with no invoice the output is still closed, but the user gets a
  // warning and not the viewer.
  if (gTotals.Printed > 0) {
    for (const std::string& l : BookTotalLines(gTotals)) WriteEmphasisMarkedLine(l);
    print::SetCondenseCode(false);
  }
  print::CloseReportOutput();
  if (gTotals.Printed > 0) {
    recfile::ViewReportHook(name);
  } else {
    WarningHook(BoxedLineHook("Kniha přijatých faktur"_kam) +
                std::string("Nebyl nalezen ani jeden záznam splňující zadané podmínky."_kam));
  }
}

}  // namespace orb::invoices
