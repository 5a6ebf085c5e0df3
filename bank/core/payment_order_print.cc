/*
 * Turns payment orders into printable lines by writing values over the "@" marks of text forms.
 * The rows are split into groups; a group of one uses the single form and a larger one the
 * collective form, and both look up the payer's account, load the form it names and fill it in.
 * Building the lines is more than formatting: it also stamps the source invoices and raises the
 * sheet count in the run record. CreatePaymentOrderPrint builds all the lines first and only then
 * sends them to the report output.
 */
#include "bank/core/payment_order_print.h"

#include <fstream>

#include "base/kamenicky.h"
#include "base/progress.h"
#include "base/program_hooks.h"
#include "bank/core/statement_invoices.h"
#include "invoices/core/received_invoice.h"
#include "platform/file.h"
#include "records/shell/file_names.h"
#include "records/trade/document_header.h"
#include "print/core/report_output.h"
#include "records/shell/user_record.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/shared_texts.h"
#include "common/document_services.h"

namespace orb::bank {

namespace {

std::string Title() { return std::string("Příkaz k úhradě"_kam); }

// Longer texts are returned whole, never cut, so the width is a minimum.
std::string PadLeft(std::string_view text, char fill, size_t width) {
  std::string s(text);
  if (s.size() < width) s.insert(0, width - s.size(), fill);
  return s;
}

// Bank codes may be stored without their leading zeros: "100" becomes "0100".
std::string Code4(std::string_view code) { return PadLeft(common::TrimText(code), '0', 4); }

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The length test keeps a lone quote character from counting as both the opening and the closing
// one.
bool IsQuotedLine(const std::string& line) {
  const char q = common::TextSyntax.quoteChar;
  return line.size() >= 2 && line.front() == q && line.back() == q;
}

// Values are padded to fixed widths because they overwrite the form: each covers its mark and the
// columns after it, whatever the length of the stored number.
void FillRowVariables(std::vector<std::string>& lines, const TPaymentOrderRecord& r, const TPaymentOrderForm& form) {
  const std::string recipient =
      PadLeft(common::TrimText(FormatAccountWithPrefixDash(common::TrimText(r.UCETBANKY.view()))), ' ', 16);
  // The second picture supplies only its first character: with "0" the symbol 308 prints as 0308,
  // without a picture it is padded with blanks.
  const std::string padding = form.Pictures[1].empty() ? std::string(" ") : form.Pictures[1].substr(0, 1);
  const std::string specific = common::TrimText(r.SPECSYMB.view());
  FillFormVariable(lines, "UCET", recipient + "/" + Code4(r.KODBANKY.view()));
  FillFormVariable(lines, "XUCET", recipient);
  FillFormVariable(lines, "XKD", Code4(r.KODBANKY.view()));
  FillFormVariable(lines, "KCS", common::FormatRealByPicture(form.Pictures[0], "", double(r.CASTKA)));
  FillFormVariable(lines, "VARS", r.VARSYMB.view());
  FillFormVariable(lines, "KS", PadLeft(common::TrimText(r.KONSTSYMB.view()), padding[0], 4));
  // A specific symbol of "0" means none and prints as ten blanks, which also wipe out the mark.
  FillFormVariable(lines, "SPECIF", specific == "0" ? std::string(10, ' ') : PadLeft(specific, ' ', 10));
  FillFormVariable(lines, "CISFA", r.CISFAKT.view());
}

// Sets stop when the form contains the "@STOP" mark and never clears it; the callers then switch
// page breaks off.
void FillHeaderVariables(std::vector<std::string>& lines, const TPaymentOrderRecord& r, const TBankAccountRecord& a,
                         const TPaymentOrderForm& form, bool& stop) {
  const std::string missing = std::string("Není v číselníku !"_kam);
  const std::string payer = PadLeft(common::TrimText(r.CISUCTUV.view()), ' ', 16);
  // The call stands before the "||" so that the mark is blanked even if stop is already true. Five
  // blanks cover "@STOP" exactly.
  stop = FillFormVariable(lines, "STOP", "     ") || stop;
  FillFormVariable(lines, "BANKA", common::TrimText(a.NazevBanky.view()).empty() ? missing : a.NazevBanky.str());
  FillFormVariable(lines, "POBOCKA", common::TrimText(a.Pobocka.view()).empty() ? missing : a.Pobocka.str());
  FillFormVariable(lines, "UCETVRUB", payer + "/" + Code4(r.KODBANKYV.view()));
  FillFormVariable(lines, "XUCETVRUB", payer);
  FillFormVariable(lines, "XKV", Code4(r.KODBANKYV.view()));
  FillFormVariable(lines, "SPLAT", common::DateToText(form.Pictures[2], r.DATSPLAT.Get()));
}

// The single order passes its whole form and the row's amount here, the collective order its
// footer and the group's sum.
void FillFooterVariables(std::vector<std::string>& lines, double total, const TPaymentOrderForm& form,
                         const TPaymentOrderPrintRun& run) {
  FillFormVariable(lines, "OBEC", shell::UserRecord().Obec.view());
  FillFormVariable(lines, "DNE", common::DateToText(form.Pictures[3], run.IssueDate));
  FillFormVariable(lines, "CELKEM", common::FormatRealByPicture(form.Pictures[0], "", total));
}

// Adds nothing unless the print accompanies an export and the payer's account has Prenos set.
void AddExportNote(std::vector<std::string>& out, const TBankAccountRecord& a, const TPaymentOrderPrintRun& run) {
  if (!run.WithExport || a.Prenos == 0) return;
  out.push_back(common::HorizontalLine(80));
  out.push_back(std::string("Export příkazu do souboru -> "_kam) + run.ExportFileName);
  out.push_back(common::HorizontalLine(80));
  out.emplace_back(common::SharedText(52));
  out.emplace_back(common::SharedText(53));
  out.emplace_back();
}

// On false the user has already been warned, so the callers just return no lines.
bool PayerAccount(const TPaymentOrderRecord& r, TBankAccountRecord& a) {
  if (FindBankAccount(r.KODBANKYV.view(), r.CISUCTUV.view(), a)) return true;
  WarningHook(BoxedLineHook(Title()) + std::string("Záznam nebyl nalezen !"_kam));
  return false;
}

std::string FormName(std::string_view chosen, std::string_view fallback) {
  const std::string name = common::TrimText(chosen);
  return name.empty() ? std::string(fallback) : name;
}

}  // namespace

bool LoadPaymentOrderForm(std::string_view fileName, bool collective, TPaymentOrderForm& form) {
  form = TPaymentOrderForm{};
  const std::string path = shell::GetFormsFolder() + std::string(fileName);
  std::ifstream in(shell::NativePath(path), std::ios::binary);
  if (!in) {
    // The own warning appears only when the installed error dialog returns false.
    if (!common::SmallDialogSources().reportFileError(Title(), path, 2))
      WarningHook(BoxedLineHook(Title()) + std::string("Chyba souboru "_kam) + path);
    return false;
  }
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    // The file is read in binary mode, so the carriage return of DOS line ends has to be removed
    // here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  const char q = common::TextSyntax.quoteChar;
  size_t i = 1;  // line 1 is the form's description
  if (collective) {
    // Without a "!" line the header takes the rest of the file, and the template, footer and
    // pictures stay empty.
    for (; i < lines.size() && (lines[i].empty() || lines[i][0] != '!'); ++i) form.Header.push_back(lines[i]);
    ++i;  // the "!" line
    if (i < lines.size()) form.LineTemplate = lines[i++].substr(0, 255);
    for (; i < lines.size() && (lines[i].empty() || lines[i][0] != q); ++i) form.Footer.push_back(lines[i]);
  } else {
    // Lines past the 80th are still stepped over, so that the index reaches the pictures behind
    // the text.
    for (; i < lines.size() && (lines[i].empty() || lines[i][0] != q); ++i)
      if (form.Header.size() < 80) form.Header.push_back(lines[i].substr(0, 200));
  }
  // Pictures are assigned by position, and the first line that is not fully quoted ends them; the
  // remaining ones stay empty.
  for (int p = 0; p < 4 && i < lines.size() && IsQuotedLine(lines[i]); ++p, ++i) {
    form.Pictures[p] = lines[i];
    common::StripQuotes(form.Pictures[p]);
  }
  return true;
}

// Overwrites instead of inserting: "AB@KS CD" with the value "0308" becomes "AB0308CD". A value
// shorter than the mark leaves the end of the mark visible, so callers pad theirs.
bool FillFormVariable(std::vector<std::string>& lines, std::string_view name, std::string_view value) {
  const std::string mark = "@" + std::string(name);
  for (std::string& line : lines) {
    // The mark is found as plain text, so "@UCET" also matches the start of "@UCETVRUB"; of two
    // such names the longer must be filled first.
    const size_t p = line.find(mark);
    if (p == std::string::npos) continue;
    if (line.size() < p + value.size()) line.resize(p + value.size(), ' ');
    line.replace(p, value.size(), value);
    return true;
  }
  return false;
}

// For example "0000191234567890" becomes "000019-1234567890", 17 characters long; the zeros are
// kept.
std::string FormatAccountWithPrefixDash(std::string_view account) {
  if (account.size() != 16) return std::string(account);
  for (char c : account)
    if (c < '0' || c > '9') return std::string(account);
  return std::string(account.substr(0, 6)) + "-" + std::string(account.substr(6));
}

void MarkInvoicePaymentOrderPrinted(const TPaymentOrderRecord& row) {
  const int32_t today = common::WorkingDate();
  if (row.SOUBOR == 1) {
    // Remembers whether this call opened the tables, so that tables the caller had open are not
    // closed under it.
    const bool opened = !invoices::AreReceivedInvoiceFilesOpen();
    if (opened) {
      const std::string header = shell::GetFileName(invoices::kReceivedInvoiceHeaderFileCode);
      platform::TDosError error = platform::deNone;
      if (!platform::FileExists(header + ".DAT", error)) return;
      invoices::OpenReceivedInvoiceFiles(header, shell::GetFileName(invoices::kReceivedInvoiceLineFileCode));
    }
    invoices::TReceivedInvoiceHeader h{};
    int32_t at = 0;
    if (FindReceivedInvoice(row.CISFAKT.view(), h, at)) {
      // The update takes both the old and the new image, so the copy must be made before the date
      // changes.
      const invoices::TReceivedInvoiceHeader old = h;
      h.DATPRIKA = today;
      UpdateReceivedInvoice(old, h, at);
    }
    if (opened) invoices::CloseReceivedInvoiceFiles();
  } else if (row.SOUBOR == 2) {
    TIssuedInvoiceImage image{};
    int32_t at = 0;
    // The issued invoices are searched by a number right-aligned in 10, so the row's text is
    // brought to that form first.
    if (!trade::FindIssuedInvoice(common::RightAlignNumber(common::TrimText(row.CISFAKT.view()), 10), image, at))
      return;
    const TIssuedInvoiceImage old = image;
    trade::HeaderOf(image).DENPRIKA = today;
    trade::UpdateIssuedInvoice(old, image, at);
  }
}

std::vector<std::string> SinglePaymentOrderLines(const TPaymentOrderRecord& row, TPaymentOrderPrintRun& run) {
  std::vector<std::string> out;
  TBankAccountRecord a{};
  if (!PayerAccount(row, a)) return out;
  TPaymentOrderForm form;
  if (!LoadPaymentOrderForm(FormName(a.FormJednorazovy.view(), "PRIKAZ.F01"), false, form)) return out;
  bool stop = false;
  // The header goes first: it replaces "@UCETVRUB" and "@XUCETVRUB", which the row's "@UCET" and
  // "@XUCET" would otherwise match whenever the payer's marks come earlier in the form.
  FillHeaderVariables(form.Header, row, a, form, stop);
  FillRowVariables(form.Header, row, form);
  FillFooterVariables(form.Header, double(row.CASTKA), form, run);
  if (stop) print::ReportOutput().PageBreaksOff = true;
  // Added only after the account and the form were found; a note without an order would make the
  // result look printable to PaymentOrderPrintLines.
  AddExportNote(out, a, run);
  for (const std::string& l : form.Header) out.push_back(TrimRight(l));
  ++run.Sheets;
  MarkInvoicePaymentOrderPrinted(row);
  return out;
}

// Needs count of at least 1 and from + count within the rows. Payer and due date are taken from
// the first row, so the rows of a group must agree in them.
std::vector<std::string> CollectivePaymentOrderLines(const std::vector<TExportRow>& rows, size_t from, int count,
                                                     double sum, TPaymentOrderPrintRun& run) {
  std::vector<std::string> out;
  TBankAccountRecord a{};
  const TPaymentOrderRecord& first = rows[from].Row;
  if (!PayerAccount(first, a)) return out;
  TPaymentOrderForm form;
  if (!LoadPaymentOrderForm(FormName(a.FormHromadny.view(), "HRPRIKAZ.F01"), true, form)) return out;
  bool stop = false;
  FillHeaderVariables(form.Header, first, a, form, stop);
  FillFormVariable(form.Header, "SUMKCS", common::FormatRealByPicture(form.Pictures[0], "", sum));
  if (stop) print::ReportOutput().PageBreaksOff = true;
  AddExportNote(out, a, run);
  for (const std::string& l : form.Header) out.push_back(TrimRight(l));
  for (int k = 0; k < count; ++k) {
    // Filling destroys the marks, so each row starts from a fresh copy of the template.
    std::vector<std::string> line{form.LineTemplate};
    FillRowVariables(line, rows[from + size_t(k)].Row, form);
    out.push_back(TrimRight(line[0]));
    MarkInvoicePaymentOrderPrinted(rows[from + size_t(k)].Row);
    // Counts payments, not pages: a group of five raises Sheets by 5.
    ++run.Sheets;
  }
  FillFooterVariables(form.Footer, sum, form, run);
  for (const std::string& l : form.Footer) out.push_back(TrimRight(l));
  return out;
}

std::vector<std::string> PaymentOrderPrintLines(const std::vector<TExportRow>& rows, TPaymentOrderPrintRun& run) {
  std::vector<std::string> out;
  // The setting is forced into 1 to 100, so 0 prints every row as a single order.
  const int maximum = std::clamp(run.GroupRows, 1, 100);
  for (size_t i = 0; i < rows.size();) {
    double sum = 0;
    // At least one row is taken even if the count comes back as 0; otherwise the loop would never
    // advance.
    const int count = std::max(CountGroupRows(rows, i, maximum, sum), 1);
    std::vector<std::string> order =
        count == 1 ? SinglePaymentOrderLines(rows[i].Row, run) : CollectivePaymentOrderLines(rows, i, count, sum, run);
    if (!order.empty()) {
      // An order that could not be built leaves neither lines nor an empty page, and the loop goes
      // on behind its rows.
      out.insert(out.end(), order.begin(), order.end());
      out.emplace_back("\f");
    }
    i += size_t(count);
  }
  return out;
}

void CreatePaymentOrderPrint(const std::vector<TExportRow>& rows, TPaymentOrderPrintRun& run) {
  progress::Open("Vytváření příkazu"_kam);
  // The invoices are stamped during this call, before the first line reaches the output.
  const std::vector<std::string> lines = PaymentOrderPrintLines(rows, run);
  uint32_t done = 0;
  for (const std::string& line : lines) {
    progress::Step(done, uint32_t(lines.size()));
    // Leaving by break still passes through the closing of the progress display.
    if (print::ReportOutput().OutputFailed) break;
    // The "\f" lines are separators inside the list; they become a page change and are not written
    // as text.
    if (line == "\f") print::NewPage();
    else print::WriteReportLine(line);
  }
  progress::Close();
}

}  // namespace orb::bank
