/*
 * Builds the posting texts of issued invoices and prints them to a list file, which is then shown
 * in the viewer. WriteIssuedInvoiceDocuments picks the invoices from the marks or the conditions,
 * and PrintOne loads the lines of each and has it laid out as a summary entry or a separate
 * document. Both layouts share FormatRevenueLine for the invoice's own lines and for the VAT and
 * rounding lines. The VAT rates are selected for the document before any line is formatted, and
 * the file-level gRun carries the line file, layout type and count through a run.
 */
#include "trade/screens/revenue_posting_documents.h"

#include <algorithm>
#include <cmath>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/core/dimension_texts.h"
#include "invoices/core/document_reversal.h"
#include "invoices/core/received_book.h"
#include "invoices/screens/received_posting_documents.h"
#include "invoices/core/vat_settings.h"
#include "print/core/report_output.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/rebuild.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "trade/core/document_header.h"
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"
#include "common/amount_pictures.h"
#include "common/date_text.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/shell_values.h"
#include "base/progress.h"
#include "common/document_services.h"

namespace orb::trade {

namespace {

using codelists::Cut;
using codelists::Pad;
using invoices::kEmphasisOff;
using invoices::kEmphasisOn;
using invoices::TDocumentLine;

constexpr int kRevenueListFileCode = 13;
constexpr int kIssuedInvoiceFooterKind = 1;

std::string Emphasised(std::string_view t) { return std::string(1, kEmphasisOn) + std::string(t) + kEmphasisOff; }
// Repeats only the first byte, so the character must be passed in the single-byte encoding that
// _kam yields; a plain UTF-8 line character would be broken.
std::string Rule(std::string_view ch, int n) { return std::string(size_t(n), ch[0]); }
// A zero date becomes ten blanks, the width of dd.mm.rrrr, so the columns after it stay in place.
std::string Date4(int32_t d) { return d == 0 ? std::string(10, ' ') : common::DateToText("dd.mm.rrrr", d); }

bool QualityUsed() { return shell::InstallationRecord().PovinyJaTri != 0; }
bool RoutesUsed() { return shell::InstallationRecord().PovinyOdCes != 0; }

// The dimension levels in the order of the documents: cost centre,
// performance, order, machine, plot, OJ2.
constexpr int kLevels[6] = {3, 4, 5, 6, 7, 8};
// Level 8 and any value not listed fall to OJ2; the callers pass only the levels in kLevels.
std::string LineCode(const TDocumentLine& l, int level) {
  switch (level) {
    case 3: return l.ZAVSTRED.str();
    case 4: return l.VYKON.str();
    case 5: return l.ZAKAZKA.str();
    case 6: return l.STROJ.str();
    case 7: return l.POZSTAJ.str();
    default: return l.OJ2.str();
  }
}
// Skips unused levels by the same test and in the same order as FormatRevenueLine, so each heading
// has its code in the lines below.
std::string DimensionHeadings() {
  std::string t;
  for (int level : kLevels)
    if (codelists::IsDimensionUsed(level)) t += codelists::GetDimensionShortHeading(level) + " ";
  return t;
}
std::string StockHeading() {
  return std::string(" SKLAD. POLOŽKA "_kam) + (QualityUsed() ? "JT " : "") + (RoutesUsed() ? "O " : "");
}
std::string LineTail() {
  return std::string(" KUSY ") + std::string("  MNOŽSTVÍ "_kam) + "  SUAU " + "            DAL ";
}

std::string InvoiceLine(const TTradeDocumentHeader& h, bool withDocument) {
  std::string t = withDocument ? h.DOKLA143.str() + " " : std::string();
  return t + h.CISLOFA.str() + " " + h.TEXTFAKT.str() + " " + Date4(h.DENSPLAT) + " " + h.NAZODBE1.str() + " " +
         h.SUAUODBE.str() + " " + common::FormatAmountForPrint(double(h.FAKTUKCS));
}

}  // namespace

// Recomputes the line in place before reading its amounts, so the caller's line may change; that
// is why the parameter is not const.
std::string FormatRevenueLine(TDocumentLine& l, bool nameFirst) {
  RecomputeTradeDocumentLine(l);
  std::string fields;
  for (int level : kLevels)
    if (codelists::IsDimensionUsed(level)) fields += LineCode(l, level) + " ";
  fields += common::ZeroFillRight(common::TrimText(l.SKLPOLOZ.view()), 15) + " ";
  if (QualityUsed()) fields += l.JAKOST.str() + " ";
  if (RoutesUsed()) fields += l.ODBCESTA.str() + " ";
  fields += common::FormatNumberPicture("#####", std::round(double(l.KUSY))) + " ";
  fields += common::FormatNumberPicture(common::QuantityPrintPicture(10), double(l.MNOZSTVI)) + " ";
  fields += l.SUAU.str() + " ";
  fields += common::FormatAmountForPrint(double(l.KCS)) + " ";
  // The name gets what is left of 75 columns after the dimension headings, 3 columns for quality
  // and 2 for route. With headings of 20 characters and both in use that is 75 - 20 - 3 - 2 = 50.
  // The lower bound of 0 matters because a negative width would turn into a huge size_t below.
  const int width =
      std::max(0, 75 - int(DimensionHeadings().size()) - (QualityUsed() ? 3 : 0) - (RoutesUsed() ? 2 : 0));
  // A line without an account gets a blank name of the same width, with no lookup in the chart of
  // accounts.
  const std::string name =
      Pad(Cut(common::TrimText(l.SUAU.view()).empty() ? std::string()
                                                      : codelists::GetAccountName(l.SUAU.view()) + std::string(14, ' '),
              size_t(width)),
          size_t(width));
  // The limit of 132 is the width of the rules. With the name last, an overlong line loses the end
  // of the name; with the name first, it loses the end of the fields, where the amount stands.
  return Cut(nameFirst ? name + " " + fields : fields + " " + name, 132);
}

// Relies on the caller having selected the VAT rates for this document. A negative indent counts
// as 0. The closing empty line is added even when there is no VAT or rounding, and so separates
// the entries of the summary.
std::vector<std::string> RevenueVatAndRoundingLines(invoices::TOpenTradeDocument& doc, int indent, bool nameFirst) {
  std::vector<std::string> out;
  const TTradeDocumentHeader& h = HeaderOf(doc.Header);
  const std::string pad(size_t(std::max(0, indent)), ' ');
  TDocumentLine work{};
  if (double(h.ZAKL05PR) != 0) {
    invoices::AddVatLine(doc, 0, work);
    out.push_back(pad + FormatRevenueLine(work, nameFirst));
  }
  if (double(h.ZAKL23PR) != 0) {
    invoices::AddVatLine(doc, 1, work);
    out.push_back(pad + FormatRevenueLine(work, nameFirst));
  }
  if (double(h.ROZDILFAKT) != 0) {
    invoices::AddRoundingLine(doc, work);
    out.push_back(pad + FormatRevenueLine(work, nameFirst));
  }
  out.push_back("");
  return out;
}

std::vector<std::string> RevenueSummaryLines(invoices::TOpenTradeDocument& doc) {
  const TTradeDocumentHeader& h = HeaderOf(doc.Header);
  invoices::SelectVatRatesForDocument(h.DENPOVIN, h.DENODESL);
  std::vector<std::string> out;
  out.push_back(Emphasised(std::string("DOKLAD    FAKTURA POPIS                DAT.SPLATN ") +
                           std::string("ODBĚRATEL                   SUAU              MD"_kam)));
  out.push_back(InvoiceLine(h, true));
  out.push_back(Emphasised(DimensionHeadings() + " " + StockHeading() + LineTail()));
  // POCRADK comes from the stored header, so it is capped at the array size before it is used as
  // an index.
  for (int n = 1; n <= std::min<int>(h.POCRADK, invoices::kMaxDocumentLines); ++n)
    out.push_back(FormatRevenueLine(doc.Lines[size_t(n - 1)], false));
  for (std::string& l : RevenueVatAndRoundingLines(doc, 0, false)) out.push_back(std::move(l));
  return out;
}

std::vector<std::string> RevenuePostingDocumentLines(invoices::TOpenTradeDocument& doc) {
  const TTradeDocumentHeader& h = HeaderOf(doc.Header);
  std::vector<std::string> out;
  // An empty result tells PrintOne to leave out the footer and the page break. The summary has no
  // such test and lists an invoice without lines too.
  if (h.POCRADK == 0) return out;
  invoices::SelectVatRatesForDocument(h.DENPOVIN, h.DENODESL);
  const std::string rule = Rule("─"_kam, 132);
  const std::string title = std::string("Ú Č T O V Ý   P Ř E D P I S - tržby"_kam);
  out.push_back("");
  out.push_back(rule);
  out.push_back("");
  // Centred by the bare title, before the emphasis marks are added: 35 characters give (132 - 35)
  // / 2 = 48 leading blanks.
  out.push_back(std::string(size_t((132 - int(title.size())) / 2), ' ') + Emphasised(title));
  out.push_back("");
  out.push_back("Podnik : " + common::FirmNameLinesHook().line1 + std::string(76, ' ') +
                " Doklad : " + h.DOKLA143.str());
  out.push_back(rule);
  out.push_back(Emphasised(std::string("   FAKTURA POPIS                DAT.SPLATN ") +
                           std::string("ODBĚRATEL                   SUAU              MD"_kam)));
  out.push_back(InvoiceLine(h, false));
  out.push_back(rule);
  const std::string headings = DimensionHeadings();
  out.push_back(Emphasised(std::string("TRŽBY"_kam) +
                           std::string(size_t(std::max(0, 75 - 5 - int(headings.size()))), ' ') + headings + " " +
                           StockHeading() + LineTail()));
  for (int n = 1; n <= std::min<int>(h.POCRADK, invoices::kMaxDocumentLines); ++n)
    out.push_back(FormatRevenueLine(doc.Lines[size_t(n - 1)], true));
  for (std::string& l : RevenueVatAndRoundingLines(doc, 0, true)) out.push_back(std::move(l));
  out.push_back(rule);
  out.push_back(std::string(" Datum zaúčtování : "_kam) + Date4(h.DENODESL));
  return out;
}

namespace {

// State of one print run, kept at file level because the callback for the marked records captures
// nothing and PrintOne receives only the header.
struct TRevenueRun {
  recfile::TRecordFile* lines = nullptr;
  uint8_t type = 0;
  int32_t printed = 0;
};
TRevenueRun gRun;

// Works on its own copy of the header and lines, so the recomputing done while formatting does not
// touch the caller's record.
void PrintOne(const TTradeDocumentHeader& h) {
  invoices::TOpenTradeDocument doc;
  HeaderOf(doc.Header) = h;
  ReadTradeDocumentLines(gRun.lines, h, doc.Lines.data());
  recfile::ResetEngineStatus();
  const std::vector<std::string> lines = gRun.type == 0 ? RevenueSummaryLines(doc) : RevenuePostingDocumentLines(doc);
  for (const std::string& l : lines) invoices::WriteEmphasisMarkedLine(l);
  if (gRun.type != 0 && !lines.empty()) {
    common::PrintDocumentFooter(kIssuedInvoiceFooterKind);
    print::NewPage();
  }
  ++gRun.printed;
}

void RevenuePageHeader() { common::PrintPageHeaderWide(std::string("TRŽBY A OSTATNÍ VÝNOSY "_kam), "", ""); }

}  // namespace

void WriteIssuedInvoiceDocuments(recfile::TRecordFile* header, recfile::TRecordFile* lines) {
  if (header == nullptr) return;
  const invoices::TPostingDocumentConditions& c = invoices::RevenueDocumentConditions();
  const invoices::TPostingDateRange& d = invoices::PostingDocumentDates();
  // Starts each run from a fresh state; otherwise the count printed under the summary would
  // include earlier runs.
  gRun = TRevenueRun{};
  gRun.lines = lines;
  gRun.type = c.Type;
  const std::string name = shell::GetListFolder() + shell::GetFileName(kRevenueListFileCode);
  print::ReportOutput().ReportFileName = name;
  print::ReportOutput().AppendOutput = false;
  // A true result means the output could not be used, and the run ends before anything is written.
  // Only the summary gets a running page header, as each separate document brings its own title.
  if (print::OpenReportOutput(c.Type == 0 ? RevenuePageHeader : print::EmptyProcedure)) return;
  if (c.Type != 0) {
    print::WriteReportCode38();
    print::SetCondenseCode(true);
  }
  TTradeDocumentHeader h{};
  // Marks take precedence: once an invoice is marked, the number and date conditions are not
  // consulted.
  if (recfile::SelectedRecordCount(recfile::SelectionState.Selection) > 0) {
    recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "Tisk dokladu"_kam, header, HeaderBytes(h),
                                   [](recfile::TRecordFile*, uint8_t* r) {
                                     PrintOne(*reinterpret_cast<TTradeDocumentHeader*>(r));
                                     return true;
                                   });
  } else {
    progress::Open(std::string("Tisk dokladu"_kam));
    const uint32_t total = uint32_t(recfile::FileSizeInRecords(header));
    uint32_t done = 0;
    std::string key;
    int32_t number = 0;
    recfile::ClearKeyPosition(header, 9);
    while (recfile::ReadNextByKey(header, HeaderBytes(h), 9, number, key)) {
      progress::Show(++done, total);
      // An interruption only ends the walk; the report is still finished, closed and shown with
      // the invoices printed so far.
      if (progress::AskInterruptOnKey()) break;
      // The numbers are compared as text, which follows numeric order only at equal width:
      // unaligned, 99 would sort after 100. The bounds must therefore be in the same six-character
      // form.
      const std::string doc = common::RightAlignNumber(common::TrimText(h.DOKLA143.view()), 6);
      if (doc < c.NumberFrom || doc > c.NumberTo) continue;
      // The dates filter only when both ends are set, and both ends are included. With a start
      // date but a zero end date, invoices of any date pass.
      if (d.From != 0 && d.To != 0 && (h.DATVY143 < d.From || h.DATVY143 > d.To)) continue;
      PrintOne(h);
    }
    progress::Close();
  }
  recfile::ResetEngineStatus();
  if (c.Type != 0) {
    print::WriteReportCode37();
  } else {
    // Only the summary closes with a count. It includes the invoices without lines, since PrintOne
    // counts each invoice it is given.
    print::WriteReportLine(Rule("═"_kam, 132));
    print::WriteReportLine(" Celkem : " + std::to_string(gRun.printed) + " faktur ");
  }
  print::SetCondenseCode(false);
  print::CloseReportOutput();
  // The viewer opens the list by name, so the output has to be closed first.
  recfile::ViewReportHook(name);
}

}  // namespace orb::trade
