/*
 * Prints the cost posting of received invoices into a list file and hands its name to the report
 * viewer. PrintReceivedInvoicePostingDocuments first runs the conditions dialog, whose answers
 * stay in function-local statics for the next run, then visits either the marked invoices or the
 * headers in the order of key 9. PrintOne reads the lines of an invoice and has one of two
 * builders make plain strings, which only then go to the report. The file-level gRun carries the
 * lines file, the type and the count between these steps, so it has to be set before the first
 * invoice is printed.
 */
#include "invoices/screens/received_posting_documents.h"

#include "base/kamenicky.h"
#include "base/progress.h"
#include "base/program_hooks.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/core/dimension_texts.h"
#include "invoices/core/received_book.h"
#include "print/core/report_output.h"
#include "recfile/rebuild.h"
#include "recfile/engine_status.h"
#include "recfile/error_report.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "common/amount_pictures.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/shell_values.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "platform/console.h"
#include "common/document_services.h"
#include "ui/kit/colors.h"

namespace orb::invoices {

namespace {

using codelists::Cut;
using codelists::Pad;

constexpr int kCostListFileCode = 12;
constexpr int kReceivedFooterKind = 0;

// A rule of n line characters (one byte each in the code page).
std::string Repeat(std::string_view ch, int n) { return std::string(size_t(n), ch[0]); }
std::string Amount(double v) { return common::FormatAmountForPrint(v); }
// A zero date becomes ten blanks, the width of "dd.mm.rrrr", so that the columns to its right keep
// their place.
std::string Date4(int32_t d) { return d == 0 ? std::string(10, ' ') : common::DateToText("dd.mm.rrrr", d); }

// The dimension levels in the order of the documents: cost centre,
// performance, order, machine, plot, OJ2.
constexpr int kLevels[6] = {3, 4, 5, 6, 7, 8};
// Everything outside 3 to 7 falls to OJ2, so a new level in kLevels needs its own case here or it
// would print the OJ2 code.
std::string_view LineCode(const TReceivedInvoiceLine& l, int level) {
  switch (level) {
    case 3: return l.ZAVSTRED.view();
    case 4: return l.VYKON.view();
    case 5: return l.ZAKAZKA.view();
    case 6: return l.STROJ.view();
    case 7: return l.POZSTAJ.view();
    default: return l.OJ2.view();
  }
}
// Each dimension in use adds its short heading and one blank. The length of this string is also
// the width of the dimension columns, which the builders below subtract from the space for the
// account name.
std::string DimensionHeadings() {
  std::string t;
  for (int level : kLevels)
    if (codelists::IsDimensionUsed(level)) t += codelists::GetDimensionShortHeading(level) + " ";
  return t;
}
// Must walk the same levels under the same condition as DimensionHeadings: each code is padded to
// the size of its heading plus one blank, which is what puts it under that heading.
std::string DimensionCodes(const TReceivedInvoiceLine& l) {
  std::string t;
  for (int level : kLevels)
    if (codelists::IsDimensionUsed(level))
      t += Pad(LineCode(l, level), codelists::GetDimensionShortHeading(level).size()) + " ";
  return t;
}
// Bytes equal columns here because the texts are in a one-byte code page; with a multi-byte
// encoding the widths below would be wrong.
int Width(const std::string& t) { return int(t.size()); }
// A blank account is answered with an empty name without asking the chart of accounts; the callers
// decide what to print in its place.
std::string AccountName(std::string_view account) {
  return common::TrimText(account).empty() ? std::string() : common::TrimText(codelists::GetAccountName(account));
}

}  // namespace

TPostingDateRange& PostingDocumentDates() {
  static TPostingDateRange d;
  return d;
}
TPostingDocumentConditions& CostDocumentConditions() {
  static TPostingDocumentConditions c;
  return c;
}
TPostingDocumentConditions& RevenueDocumentConditions() {
  static TPostingDocumentConditions c;
  return c;
}
// Assigning {} brings back the member defaults: no dates, numbers from "     0" to "999999", and
// the summary type.
void ResetPostingDocumentConditions() {
  PostingDocumentDates() = {};
  CostDocumentConditions() = {};
  RevenueDocumentConditions() = {};
}

// Works in place and can be repeated without further change. A "to" date without a "from" is
// cleared: From 0 and To set gives 0 and 0, which filters nothing.
void NormalizePostingDocumentConditions(TPostingDateRange& d, TPostingDocumentConditions& c) {
  // An empty "to" stays empty: a range with only "from" does not filter.
  if (d.From == 0 || (d.To != 0 && d.To < d.From)) d.To = d.From;
  // The numbers are compared as text, which agrees with their numeric order only after both are
  // aligned to 6 characters. From "12" and to "5" become "    12" and "     5"; the first is
  // greater, so "to" becomes "    12" and one number remains. Unaligned, "12" would sort before
  // "5".
  const std::string from = common::TrimText(c.NumberFrom), to = common::TrimText(c.NumberTo);
  c.NumberFrom = common::RightAlignNumber(from.empty() ? std::string("0") : from, 6);
  c.NumberTo = common::RightAlignNumber(to.empty() ? std::string("999999") : to, 6);
  if (c.NumberFrom > c.NumberTo) c.NumberTo = c.NumberFrom;
}

// Both texts are 20 characters long, so switching from one to the other leaves no remains of the
// longer one on the screen.
std::string PostingDocumentTypeText(uint8_t type) {
  return type == 0 ? std::string("Souhrnný doklad     "_kam) : std::string("Samostatné doklady  "_kam);
}

std::string_view PostingDocumentGroupCaption(int group) {
  switch (group) {
    case 0: return " Datum zaúčtování "_kam;
    case 1: return " čísla dokladu "_kam;
    case 2: return " Typ výpisu "_kam;
    default: return {};
  }
}

// The numbers follow the order in which the dialog adds its fields: 0 and 1 are the dates, 2 and 3
// the document numbers, 4 the type. Adding or moving a field there means changing the cases here.
std::string_view PostingDocumentFieldHint(int field) {
  switch (field) {
    case 2:
    case 3: return "Číslo dokladu zaúčtování faktury"_kam;
    case 4: return "Typ dokladu - změna klávesou mezerník"_kam;
    default: return {};
  }
}

// The user edits copies (v and type), and the stored conditions are written only after the print
// button, so leaving the dialog keeps the former ones. With marked invoices the hidden ranges go
// back with their old values and are there again for the next run without marks.
bool BuildPostingDocumentsDialog(TPostingDocumentConditions& c, bool marked) {
  TPostingDateRange& d = PostingDocumentDates();
  struct {
    int32_t from, to;
    std::string numberFrom, numberTo, type;
  } v{d.From, d.To, common::TrimText(c.NumberFrom), common::TrimText(c.NumberTo), PostingDocumentTypeText(c.Type)};
  uint8_t type = c.Type;
  auto setup = [&v, &type, marked](ui::TEntryScreen& s, void*, int& column, int& row) {
    ui::AddDateField(s, " Od : ", 3, 4, "dd.mm.rrrr", 3, 11, 0, 0, 0x7FFFFFFF, v.from);
    ui::AddDateField(s, " Do : ", 3, 21, "dd.mm.rrrr", 3, 27, 0, 0, 0x7FFFFFFF, v.to);
    ui::AddStringField(s, " Od :", 6, 4, "999999", 6, 11, 6, 0, nullptr, v.numberFrom);
    ui::AddStringField(s, " Do : ", 6, 21, "999999", 6, 27, 6, 0, nullptr, v.numberTo);
    // The type is a switch of two values: a non-zero step turns 0 into 1 and 1 into 0, while step
    // 0 only supplies the text of the present value.
    ui::AddCustomField(
        s, "", 9, 5, std::string(23, 'X'), 9, 5, 0, 1,
        [&type](void*, int, int step, std::string& text) {
          if (step != 0) type = uint8_t(1 - type);
          text = PostingDocumentTypeText(type);
        },
        &type);
    // Marked invoices are printed whatever the ranges.
    if (marked) ui::HideFieldRange(s, 0, 3, true);
    // The screen is drawn wide enough for the frames' right sides.
    s.forceVirtual = 1;
    // Equal to kRight below, the column of the frames' right side; the two have to change
    // together.
    s.minVirtualColumns = 38;
    s.afterDraw = [marked](ui::TEntryScreen& sc) {
      const uint8_t attr = ui::ColorSets().DialogColors[0];
      // Each group in a single frame from column 2 to 38 round its row of
      // fields, its caption centred in the top line; the sides leave the
      // fields as they are drawn.
      auto at = [&sc, attr](int column, int row, const std::string& text) {
        platform::FastWrite(ui::EntryScreenColumn(sc, column), ui::EntryScreenRow(sc, row), text, attr);
      };
      constexpr int kLeft = 2, kRight = 38, kInner = kRight - kLeft - 1;
      // With marked invoices only group 2, the type, gets a frame, since the fields of groups 0
      // and 1 are hidden.
      for (int g = marked ? 2 : 0; g < 3; ++g) {
        // The frames start at rows 2, 5 and 8, one row above the field rows 3, 6 and 9, and are
        // three rows high, so they touch without overlapping.
        const int top = 2 + 3 * g;
        const std::string caption(PostingDocumentGroupCaption(g));
        // An odd remainder goes to the right. The 18 characters of the date caption in the 35
        // inner columns give 8 line characters before and 35 - 8 - 18 = 9 after; with both corners
        // that makes 37, columns 2 to 38.
        const int before = (kInner - int(caption.size())) / 2;
        at(kLeft, top,
           Repeat("┌"_kam, 1) + Repeat("─"_kam, before) + caption +
               Repeat("─"_kam, kInner - before - int(caption.size())) + Repeat("┐"_kam, 1));
        at(kLeft, top + 1, Repeat("│"_kam, 1));
        at(kRight, top + 1, Repeat("│"_kam, 1));
        at(kLeft, top + 2, Repeat("└"_kam, 1) + Repeat("─"_kam, kInner) + Repeat("┘"_kam, 1));
      }
    };
    s.preEdit = [](ui::TEntryScreen& sc) {
      // Without a current field the number is -1, which yields an empty hint.
      MessageLineHook(std::string(PostingDocumentFieldHint(sc.current != nullptr ? sc.current->number : -1)));
    };
    column = 3;
    row = 11;
  };
  ui::TButtonBar bar;
  ui::ButtonsPrintConditionsBack(bar);
  const bool print = ui::RunDialog(nullptr, setup, bar, 44, 13, "Doklady");
  // Clears the last field's hint on both ways out, hence before the test of the answer.
  MessageLineHook("");
  if (!print) return false;
  d.From = v.from;
  d.To = v.to;
  c.NumberFrom = v.numberFrom;
  c.NumberTo = v.numberTo;
  c.Type = type;
  NormalizePostingDocumentConditions(d, c);
  return true;
}

bool AskCostDocumentConditions() {
  return BuildPostingDocumentsDialog(CostDocumentConditions(),
                                     recfile::SelectedRecordCount(recfile::SelectionState.Selection) > 0);
}

// The first line carries the invoice itself and the later ones start with blanks in its place.
// That part takes 6+1+10+1+15+1+6+1 = 41 columns, then an amount of 15 and a blank, which makes
// the 57 blanks. An invoice without lines yields nothing, not even the closing rule.
std::vector<std::string> CostSummaryLines(const TReceivedInvoiceHeader& h,
                                          const std::vector<TReceivedInvoiceLine>& lines) {
  std::vector<std::string> out;
  if (lines.empty()) return out;
  // The account name gives up what the dimensions take: headings 12 wide leave it 44 columns. The
  // lower bound of 0 matters because a negative width would turn into a huge size_t.
  const int nameWidth = std::max(0, 56 - Width(DimensionHeadings()));
  for (size_t i = 0; i < lines.size(); ++i) {
    const TReceivedInvoiceLine& l = lines[i];
    std::string t = i == 0 ? Pad(h.DOKLA141.view(), 6) + " " + Pad(h.CISLOFA.view(), 10) + " " +
                                 Pad(Cut(h.TEXTFAKT.view(), 15), 15) + " " + Pad(h.SUAUDODA.view(), 6) + " " +
                                 Amount(double(h.FAKTKCS)) + " "
                           : std::string(57, ' ');
    t += DimensionCodes(l) + Pad(l.SUAUB.view(), 6) + " " + Amount(double(l.KCS)) + " " +
         Cut(AccountName(l.SUAUB.view()), size_t(nameWidth));
    out.push_back(t);
  }
  out.push_back(Repeat("─"_kam, 132));
  return out;
}

// Unlike the summary, this builds a full document even when the invoice has no lines; only the
// cost rows are then absent.
std::vector<std::string> CostPostingDocumentLines(const TReceivedInvoiceHeader& h,
                                                  const std::vector<TReceivedInvoiceLine>& lines) {
  const std::string headings = DimensionHeadings();
  const std::string rule = Repeat("─"_kam, 80);
  // The emphasis characters sit inside the strings but are not counted in any of the column sums.
  std::vector<std::string> out = {"", rule, "",
                                  std::string(20, ' ') + std::string(1, kEmphasisOn) +
                                      std::string("Ú Č T O V Ý   P Ř E D P I S - náklady"_kam) +
                                      std::string(1, kEmphasisOff),
                                  ""};
  out.push_back("Podnik : " + common::FirmNameLinesHook().line1 + std::string(25, ' ') +
                " Doklad : " + h.DOKLA141.str());
  out.push_back(rule);
  out.push_back(std::string(1, kEmphasisOn) +
                "   FAKTURA POPIS               DAT.SPLATN DODAVATEL         SUAU             DAL" +
                std::string(1, kEmphasisOff));
  out.push_back(Pad(h.CISLOFA.view(), 10) + " " + Pad(Cut(h.TEXTFAKT.view(), 19), 19) + " " + Date4(h.DENSPLAT) + " " +
                Pad(Cut(h.NAZEDODA.view(), 15), 15) + " " + Pad(h.SUAUDODA.view(), 6) + " " +
                Amount(double(h.FAKTKCS)));
  out.push_back(rule);
  out.push_back(std::string(1, kEmphasisOn) + std::string("NÁKLADY"_kam) +
                std::string(size_t(std::max(0, 50 - Width(headings))), ' ') + headings + "   SUAU              MD" +
                std::string(1, kEmphasisOff));
  // Seven columns more than the 50 in the heading, for the word "NÁKLADY" that stands there. With
  // headings 12 wide the name has 45, and 45+1+12+6+1 plus an amount of 15 ends at column 80, the
  // length of the rule.
  const size_t nameWidth = size_t(std::max(0, 57 - Width(headings)));
  for (const TReceivedInvoiceLine& l : lines) {
    std::string name = AccountName(l.SUAUB.view());
    // An account without a name gets a row of dots of the full width, so the codes after it stay
    // in their columns.
    name = name.empty() ? std::string(nameWidth, '.') : Pad(Cut(name, nameWidth), nameWidth);
    out.push_back(name + " " + DimensionCodes(l) + Pad(l.SUAUB.view(), 6) + " " + Amount(double(l.KCS)));
  }
  out.push_back(rule);
  out.push_back(std::string(" Datum zaúčtování : "_kam) + Date4(h.DATLIKVI));
  return out;
}

namespace {

// The state of one print run. It lives outside the functions because the callback for marked
// invoices captures nothing and PrintOne receives only the header.
struct TCostRun {
  recfile::TRecordFile* lines = nullptr;
  uint8_t type = 0;
  int32_t printed = 0;
  bool fromSelection = false;
};
TCostRun gRun;

// Fetches each line by its own key, built from the invoice number and the line number from 1 up;
// the record serves as both key and buffer. A line that cannot be read raises a warning and is
// left out, so the result may be shorter than the header's count.
std::vector<TReceivedInvoiceLine> ReadLines(const TReceivedInvoiceHeader& h) {
  std::vector<TReceivedInvoiceLine> out;
  for (int n = 1; n <= ReceivedInvoiceLineCount(h); ++n) {
    TReceivedInvoiceLine l{};
    l.CISRADKU = ReceivedInvoiceLineKey(h.CISLOFA.view(), n);
    if (gRun.lines != nullptr && recfile::ReadRecordByKey(gRun.lines, reinterpret_cast<uint8_t*>(&l), 1)) {
      out.push_back(l);
    } else {
      recfile::ResetEngineStatus();
      WarningHook("Záznam nebyl nalezen !"_kam);
    }
  }
  recfile::ResetEngineStatus();
  return out;
}

// The summary flows on from invoice to invoice, while a separate document closes with its footer
// and a new page. An invoice is counted even when it has no lines and so adds nothing to the
// summary.
void PrintOne(const TReceivedInvoiceHeader& h) {
  const std::vector<TReceivedInvoiceLine> lines = ReadLines(h);
  if (gRun.type == 0) {
    for (const std::string& l : CostSummaryLines(h, lines)) WriteEmphasisMarkedLine(l);
  } else {
    for (const std::string& l : CostPostingDocumentLines(h, lines)) WriteEmphasisMarkedLine(l);
    common::PrintDocumentFooter(kReceivedFooterKind);
    print::NewPage();
  }
  ++gRun.printed;
}

// Heads the pages of the summary only; its column titles must follow the layout of
// CostSummaryLines.
void CostPageHeader() {
  common::PrintPageHeaderWide("N Á K L A D Y   A   Z Ú Č T O V A C Í   V Z T A H Y"_kam, "", "");
  print::WriteReportLineEmphasized("DOKLAD    FAKTURA POPIS             SUAU             DAL" + DimensionHeadings() +
                                   std::string("   SUAU              MD Text účtu"_kam));
}

}  // namespace

void PrintReceivedInvoicePostingDocuments(recfile::TRecordFile* header) {
  if (header == nullptr || !AskCostDocumentConditions()) return;
  const TPostingDocumentConditions& c = CostDocumentConditions();
  const TPostingDateRange& d = PostingDocumentDates();
  // Starts from a fresh state, otherwise the count of the previous run would go on growing.
  gRun = TCostRun{};
  gRun.lines = ReceivedInvoiceFiles().Lines;
  gRun.type = c.Type;
  const std::string name = shell::GetListFolder() + shell::GetFileName(kCostListFileCode);
  print::ReportOutput().ReportFileName = name;
  print::ReportOutput().AppendOutput = false;
  // Separate documents bring their own headings and page breaks, so they get an empty page header.
  // A true result ends the run before anything is written.
  if (print::OpenReportOutput(c.Type == 0 ? CostPageHeader : print::EmptyProcedure)) return;
  if (c.Type != 0) print::WriteReportCode38();
  TReceivedInvoiceHeader h{};
  const int32_t marks = recfile::SelectedRecordCount(recfile::SelectionState.Selection);
  // Marks take precedence over the ranges, which are not tested at all here. A marked invoice
  // whose VETYB141 is 0 is passed over.
  if (marks > 0) {
    gRun.fromSelection = true;
    recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "Tisk dokladů"_kam, header,
                                   reinterpret_cast<uint8_t*>(&h), [](recfile::TRecordFile*, uint8_t* r) {
                                     const auto& inv = *reinterpret_cast<TReceivedInvoiceHeader*>(r);
                                     if (inv.VETYB141 != 0) PrintOne(inv);
                                     return true;
                                   });
  } else {
    // The walk of the document numbers shows its progress; Esc ends it.
    progress::Open(std::string("Tisk dokladů"_kam));
    const uint32_t total = uint32_t(recfile::FileSizeInRecords(header));
    uint32_t done = 0;
    std::string key;
    int32_t number = 0;
    // Puts the walk at the start of key 9; without it reading could go on from an earlier
    // position.
    recfile::ClearKeyPosition(header, 9);
    while (recfile::ReadNextByKey(header, reinterpret_cast<uint8_t*>(&h), 9, number, key)) {
      progress::Show(++done, total);
      if (progress::AskInterruptOnKey()) break;
      const std::string doc = h.DOKLA141.str();
      // A comparison of texts, which relies on the stored number being aligned in 6 like the
      // normalised limits: "   120" lies between "     5" and "   200".
      if (doc < c.NumberFrom || doc > c.NumberTo) continue;
      // Both ends belong to the range, and it counts only when both dates are given.
      if (d.From != 0 && d.To != 0 && (h.DATLIKVI < d.From || h.DATLIKVI > d.To)) continue;
      PrintOne(h);
    }
    progress::Close();
  }
  // The walk ends with a read that finds nothing more; the status it leaves must not reach later
  // file work.
  recfile::ResetEngineStatus();
  if (c.Type != 0) {
    print::WriteReportCode37();
  } else {
    print::SetCondenseCode(true);
    print::WriteReportLine("Celkem : " + std::to_string(gRun.fromSelection ? marks : gRun.printed) + " faktur ");
    print::SetCondenseCode(false);
  }
  // The file is closed before the viewer gets its name, so that it opens the complete list.
  print::CloseReportOutput();
  recfile::ViewReportHook(name);
}

}  // namespace orb::invoices
