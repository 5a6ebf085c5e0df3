// The debtors report: the customers by the amount they owe on overdue
// issued invoices, the largest first, with their options in ORB.INI.
#include <algorithm>
#include <cmath>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "partners/core/customers.h"
#include "print/core/report_output.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/rebuild.h"
#include "recfile/record_ops.h"
#include "receivables/core/listing_text.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "trade/core/document_files.h"
#include "trade/books/receivable_reports.h"
#include "trade/core/record_helpers.h"

namespace orb::trade {

// The default accepts the options unchanged, so without a dialog installed DebtorsReport saves and
// prints with what it loaded.
THook<bool(TDebtorsOptions&)> DebtorsDialogHook{[](TDebtorsOptions&) { return true; }};

namespace {

using receivables::PadLeftWith;
using receivables::PadRightWith;

// These are the names under which the choices stand in ORB.INI, used for both reading and writing.
// After a rename the stored choices are no longer found and the defaults apply.
const std::string kSection = std::string("Dlužníci"_kam);
const std::string kItemsKey = std::string("Výpis položek"_kam);
const std::string kFromKey = std::string("Zbývá od"_kam);
const std::string kToKey = std::string("Zbývá do"_kam);

// Cuts first and then pads, so the result has exactly the given width. Both the sort keys and the
// report columns depend on that.
std::string Fit(std::string_view s, size_t width) {
  return PadRightWith(std::string(s.substr(0, std::min(s.size(), width))), width);
}
std::string A15(double x) { return receivables::ListingAmount(x); }
// Whole hundredths let amounts be compared without the tiny errors of binary fractions.
int64_t Cents(double x) { return std::llround(x * 100.0); }
bool Filled(std::string_view ico) { return !common::TrimText(ico).empty() && !common::IsBlankOrZero(ico); }

// The state of one report run. Key builders, group callbacks and the page header receive no
// context of their own, so they reach it through gRun. PrintDebtorsReport resets it at the start;
// the two work files exist only between CreateDebtorSortFiles and DisposeDebtorSortFiles.
struct TDebtorsRun {
  recfile::PRecordFile Invoices = nullptr;   // B: one record per overdue invoice
  recfile::PRecordFile Customers = nullptr;  // C: one record per customer
  TDebtorsOptions Options;
  double Paid = 0, Invoiced = 0, Remaining = 0;
  uint32_t Collected = 0;
  bool Abort = false;
};
TDebtorsRun gRun;

// Puts the invoices of one IČ side by side, and those with a blank IČ by name, which the grouping
// in SumDebtors needs. The 8 + 50 characters must match the length 58 in InvoiceKeys.
std::string InvoiceKey(const TReceivableSortRecord& r) { return Fit(r.ICO.view(), 8) + Fit(r.NAZEV.view(), 50); }
// The descending amount brings the largest debt first, and equal amounts follow by name. The 6
// bytes and 50 characters must match the length 56 in CustomerKeys.
std::string CustomerKey(const TReceivableSortRecord& r) {
  return recfile::DescendingKey(recfile::RealKey(r.ZBYVA), 6) + Fit(r.NAZEV.view(), 50);
}

void InvoiceKeyBuilder(std::string& result, const uint8_t* record, int keyNumber) {
  result = keyNumber == 1 ? InvoiceKey(*reinterpret_cast<const TReceivableSortRecord*>(record)) : std::string();
}
void CustomerKeyBuilder(std::string& result, const uint8_t* record, int keyNumber) {
  result = keyNumber == 1 ? CustomerKey(*reinterpret_cast<const TReceivableSortRecord*>(record)) : std::string();
}
void InvoiceKeys(recfile::TKeyDescriptors& keys) {
  keys[1].length = 58;
  // Several invoices of one customer have the same IČ and name, hence the same key.
  keys[1].duplicates = 1;
}
void CustomerKeys(recfile::TKeyDescriptors& keys) {
  keys[1].length = 56;
  keys[1].duplicates = 1;
}

// C's name: the "S" of "SORT__" replaced by "X".
std::string CustomerSortFileName() {
  std::string name = shell::GetSortWorkFileName();
  // The last match is taken, so the same text earlier in the path is left alone. The new name
  // keeps the two work files apart, as both are open at once.
  const size_t at = name.rfind("SORT__");
  if (at != std::string::npos) name[at] = 'X';
  return name;
}

bool CreateDebtorSortFiles() {
  if (!CreateReceivableSortFile(gRun.Invoices, shell::GetSortWorkFileName(), 1, InvoiceKeyBuilder, InvoiceKeys))
    return false;
  if (CreateReceivableSortFile(gRun.Customers, CustomerSortFileName(), 1, CustomerKeyBuilder, CustomerKeys))
    return true;
  // Without the second file the run cannot go on, and the caller returns at once without
  // disposing, so the first file has to be released here.
  DisposeReceivableSortFile(gRun.Invoices);
  return false;
}

void DisposeDebtorSortFiles() {
  DisposeReceivableSortFile(gRun.Invoices);
  DisposeReceivableSortFile(gRun.Customers);
}

// Returns false only when the user interrupts. With no invoice file open it returns true and
// Collected stays 0, which the caller reports as nothing found.
bool CollectOverdueInvoices() {
  recfile::TRecordFile* file = CurrentTradeFiles().Header;
  if (file == nullptr) return true;
  // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
  // total.
  const uint32_t total = uint32_t(std::max<int32_t>(recfile::UsedRecordCount(file), 0));
  uint32_t read = 0;
  const int32_t today = common::WorkingDate();
  progress::Open(std::string("Prohledávám soubor vystavených faktur"_kam));
  std::string key;
  int32_t number = 0;
  TTradeDocumentHeader h{};
  if (recfile::ClearKeyPosition(file, 1)) {
    while (recfile::NextKeyEntry(file, key, number, 1)) {
      progress::Step(read, total);
      if (progress::Interrupted()) {
        gRun.Abort = true;
        break;
      }
      if (!recfile::ReadRecordAt(file, HeaderBytes(h), number)) {
        // An unreadable record is skipped, and the status is reset so that its error does not
        // carry over to the next file operation.
        recfile::ResetEngineStatus();
        continue;
      }
      const double remaining = InvoiceRemainingAmount(h);
      // An invoice due today is not yet overdue: the due date must lie before the working date.
      // Settled invoices are left out as well.
      if (!(h.DENSPLAT < today) || common::IsZeroAmount(remaining)) continue;
      TReceivableSortRecord r = IssuedSortRecord(h);
      r.ICO = h.ICOODBER.view();
      r.FAKTUROVANO = InvoicedAmount(h);
      ++gRun.Collected;
      recfile::AddRecordWithKeys(gRun.Invoices, SortRecordBytes(r));
      recfile::ResetEngineStatus();
    }
  }
  recfile::ResetEngineStatus();
  progress::Close();
  return !gRun.Abort;
}

// The IČ decides when both records have one, so invoices with the same IČ but differently spelled
// names make one debtor. If either IČ is blank or zero, the names must match.
bool SameDebtor(const TReceivableSortRecord& a, const TReceivableSortRecord& b) {
  if (Filled(a.ICO.view()) && Filled(b.ICO.view())) return a.ICO == b.ICO;
  return a.NAZEV == b.NAZEV;
}

// Walks the invoices in key order and writes one record per debtor into the customer file. That
// record starts as a copy of an invoice record, so its name, IČ and customer number come from
// there, and PrintDebtor later uses them to find the invoices again.
void SumDebtors() {
  TReceivableSortRecord current{}, group{};
  TGroupWalk walk;
  walk.SameGroup = SameDebtor;
  walk.Accumulate = [](TReceivableSortRecord& c, TReceivableSortRecord& g) {
    g.FAKTUROVANO = double(g.FAKTUROVANO) + double(c.FAKTUROVANO);
    g.UHRAZENO = double(g.UHRAZENO) + double(c.UHRAZENO);
    g.ZBYVA = double(g.ZBYVA) + double(c.ZBYVA);
  };
  walk.StartGroup = [](TReceivableSortRecord& c, TReceivableSortRecord& g) { g = c; };
  walk.EndGroup = [](TReceivableSortRecord&, TReceivableSortRecord& g) {
    // Rounding has to come before the record is added, because CustomerKey is built from ZBYVA and
    // would otherwise sort by the leftovers of the addition.
    g.ZBYVA = receivables::RoundedToHundredths(double(g.ZBYVA));
    recfile::AddRecordWithKeys(gRun.Customers, SortRecordBytes(g));
    recfile::ResetEngineStatus();
  };
  walk.EachRecord = [](TReceivableSortRecord&, TReceivableSortRecord&) {};
  WalkSortedGroups(gRun.Invoices, std::string("Třídění 2"_kam), current, group, walk, gRun.Abort);
}

std::string Amounts(const TReceivableSortRecord& r) {
  return A15(double(r.FAKTUROVANO)) + A15(double(r.UHRAZENO)) + A15(double(r.ZBYVA));
}

std::string DebtorColumnTitles() {
  return std::string(" ODBĚRATEL"_kam) + std::string(42, ' ') +
         std::string("IČ         FAKTUROVÁNO       UHRAZENO ZBÝVÁ K ÚHRADĚ POZNÁMKA"_kam);
}

// The days column is the working date minus the due date. It is at least 1, since
// CollectOverdueInvoices took only earlier due dates; an invoice due 30 days ago shows 30.
void PrintDebtorInvoice(const TReceivableSortRecord& r) {
  print::WriteReportLine(std::string(10, ' ') + Fit(r.VARSYMB.view(), 10) + " " + Fit(r.CISLOFA.view(), 10) + " " +
                         common::DateToText(common::ShortDatePicture(), r.DENSPLAT) + " " +
                         PadLeftWith(std::to_string(int64_t(common::WorkingDate()) - r.DENSPLAT), 3) + " " +
                         Fit(r.TEXTFAKT.view(), 18) + Amounts(r));
}

void PrintDebtor(const TReceivableSortRecord& s) {
  const double remaining = double(s.ZBYVA);
  // Both limits are inclusive and compared in hundredths. With a lower limit of 1.00, a debt of
  // 0.99 gives 99 < 100 and is left out, while 1.00 is printed. Returning before the additions
  // keeps the totals to the printed customers.
  if (Cents(remaining) < Cents(gRun.Options.RemainingFrom) || Cents(remaining) > Cents(gRun.Options.RemainingTo))
    return;
  gRun.Paid += double(s.UHRAZENO);
  gRun.Invoiced += double(s.FAKTUROVANO);
  gRun.Remaining += remaining;
  if (!gRun.Options.ItemList) {
    print::WriteReportLine(" " + Fit(s.NAZEV.view(), 50) + " " + Fit(s.ICO.view(), 8) + Amounts(s));
    return;
  }
  print::TReportOutputState& out = print::ReportOutput();
  // Starts a new page when fewer than 6 lines are left, so that a customer's heading is not parted
  // from its first invoices. With 66 lines, 59 used and 2 for the footer, 5 remain and the page
  // changes. A page length of 0 skips the test.
  if (out.PageLength > 0 && int(out.PageLength) - int(out.LineCounter) - int(out.FooterLines) < 6) print::NewPage();
  std::string name = Fit(s.NAZEV.view(), 50);
  partners::TCustomerRecord customer{};
  // The lookup must precede the use of CustomerFile().Record, which is copied right after it. For
  // an unknown customer the name from the invoice stays and the zeroed record leaves address,
  // phones and fax empty.
  const bool known = !common::TrimText(partners::GetCustomerName(s.CISLODBE.view())).empty();
  if (known) {
    customer = partners::CustomerFile().Record;
    name = Fit(common::TrimText(customer.NazOdbe1.view()) + " " + common::TrimText(customer.NazOdbe2.view()), 50);
  }
  print::WriteReportLineEmphasized(DebtorColumnTitles());
  print::WriteReportLine(" " + name + " " + Fit(s.ICO.view(), 8) + Amounts(s) + " == ");
  // The 1 + 50 + 9 characters before the rule equal the 1 + 50 + 1 + 8 before the amounts one line
  // up, so the rule begins under them.
  print::WriteReportLine(
      " " + Fit(common::TrimText(customer.Adresa1.view()) + " " + common::TrimText(customer.Adresa2.view()), 50) +
      std::string(9, ' ') + std::string(44, char(0xC4)));
  std::string phones;
  for (const auto* t : {&customer.STelefon, &customer.OTelefon})
    if (!common::TrimText(t->view()).empty()) phones += (phones.empty() ? "" : ", ") + common::TrimText(t->view());
  const std::string fax = common::TrimText(customer.Fax.view());
  if (!phones.empty() || !fax.empty()) {
    print::WriteReportTextEmphasized(" TEL : ");
    print::WriteReportText(phones);
    print::WriteReportTextEmphasized(" FAX : ");
    print::WriteReportLine(fax);
  }
  print::WriteReportLineEmphasized(std::string(10, ' ') +
                                   std::string("VAR.SYMBOL    FAKTURA  SPLATNÁ  DNY TEXT FAKTURY      "_kam) +
                                   std::string("FAKTUROVÁNO       UHRAZENO          ZBÝVÁ"_kam));
  // The customer record still carries the IČ and name of an invoice, so its key leads back into
  // the invoice file. From there the walk goes on until SameDebtor fails, using the same test that
  // formed the sum.
  std::string key = InvoiceKey(s);
  int32_t number = 0;
  if (recfile::FindKeyExact(gRun.Invoices, key, number, 1)) {
    TReceivableSortRecord r{};
    do {
      if (!recfile::ReadRecordAt(gRun.Invoices, SortRecordBytes(r), number)) break;
      if (!SameDebtor(r, s)) break;
      PrintDebtorInvoice(r);
    } while (recfile::NextKeyEntry(gRun.Invoices, key, number, 1));
  }
  // Running past the last key or a failed read may leave a status behind, which must not affect
  // the walk over the customers.
  recfile::ResetEngineStatus();
  print::WriteReportLine(std::string(132, char(0xC4)));
}

// Uses the group walk only to visit the customers in key order, largest debt first: no two records
// form a group and the group callbacks do nothing. After an interruption the totals are not
// printed, as they would be partial.
void PrintDebtors() {
  TReceivableSortRecord current{}, group{};
  TGroupWalk walk;
  walk.SameGroup = [](const TReceivableSortRecord&, const TReceivableSortRecord&) { return false; };
  walk.Accumulate = walk.StartGroup = walk.EndGroup = [](TReceivableSortRecord&, TReceivableSortRecord&) {};
  walk.EachRecord = [](TReceivableSortRecord& c, TReceivableSortRecord&) { PrintDebtor(c); };
  WalkSortedGroups(gRun.Customers, std::string("Třídění 3"_kam), current, group, walk, gRun.Abort);
  if (gRun.Abort) return;
  print::WriteReportLine(std::string(132, common::SeparatorChar()));
  // The 60 blanks bring the totals under the amount columns of the customer lines.
  print::WriteReportLine(std::string(60, ' ') + A15(gRun.Invoiced) + A15(gRun.Paid) + A15(gRun.Remaining));
}

std::string AmountText(double x) { return common::TrimText(common::RealToText2(x)); }

void DebtorsPageHeader() {
  const TDebtorsOptions& o = gRun.Options;
  common::PrintPageHeaderWide(
      std::string("Odběratelé podle výše pohledávek po splatnosti."_kam),
      std::string("Hodnota neuhrazených faktur od "_kam) + AmountText(o.RemainingFrom) + " do " +
          AmountText(o.RemainingTo),
      o.ItemList ? std::string("Položkový výpis."_kam) : std::string("Součty za odběratele."_kam));
  // In the itemised listing PrintDebtor writes these titles above every customer, so the page
  // header adds them only for the summary.
  if (!o.ItemList) print::WriteReportTitleLine(DebtorColumnTitles());
}

}  // namespace

std::string DebtorsIniFileName() { return shell::GetIniFolder() + "ORB.INI"; }

namespace {
// The defaults are an itemised listing and debts from 1.00 to 999999999.99. The numeric ones pass
// through the same text form that WriteOptions stores.
void ReadOptions(common::TIniFile& ini, TDebtorsOptions& o) {
  o.ItemList = common::IsYesText(common::ReadIniValue(ini, kSection, kItemsKey, "ANO"));
  o.RemainingFrom = common::TextToReal(common::ReadIniValue(ini, kSection, kFromKey, common::RealToText2(1.00)));
  o.RemainingTo = common::TextToReal(common::ReadIniValue(ini, kSection, kToKey, common::RealToText2(999999999.99)));
}
void WriteOptions(common::TIniFile& ini, const TDebtorsOptions& o) {
  common::WriteIniValue(ini, kSection, kItemsKey, common::YesNoText(o.ItemList));
  common::WriteIniValue(ini, kSection, kFromKey, common::RealToText2(o.RemainingFrom));
  common::WriteIniValue(ini, kSection, kToKey, common::RealToText2(o.RemainingTo));
}
}  // namespace

void LoadDebtorsOptions(TDebtorsOptions& o) {
  common::TIniFile ini;
  common::LoadIniFile(ini, DebtorsIniFileName());
  ReadOptions(ini, o);
  // The file is saved although no option was changed, so whatever the reads put into ini reaches
  // the disk.
  common::SaveIniFile(ini);
}

void SaveDebtorsOptions(const TDebtorsOptions& o) {
  common::TIniFile ini;
  // ORB.INI is loaded before writing so that its other sections and keys are kept.
  common::LoadIniFile(ini, DebtorsIniFileName());
  WriteOptions(ini, o);
  common::SaveIniFile(ini);
}

// Collects the overdue invoices, sums them by customer and prints the sums, with two temporary
// sort files between the steps. Once both files exist, every outcome passes through
// DisposeDebtorSortFiles at the end; the early return needs no disposal, as a failed creation has
// released its own.
TReceivablesOutcome PrintDebtorsReport(const TDebtorsOptions& o) {
  gRun = TDebtorsRun{};
  gRun.Options = o;
  if (!CreateDebtorSortFiles()) return TReceivablesOutcome::OutputFailed;
  TReceivablesOutcome outcome = TReceivablesOutcome::Done;
  if (!CollectOverdueInvoices()) {
    outcome = TReceivablesOutcome::Aborted;
  } else if (gRun.Collected == 0) {
    WarningHook(std::string("Nenašel jsem vyhovující doklad !"_kam));
    outcome = TReceivablesOutcome::NothingFound;
  } else {
    const std::string file = shell::GetListFolder() + shell::GetFileName(18);
    print::ReportOutput().ReportFileName = file;
    // A true result means that the output could not be opened.
    if (print::OpenReportOutput(DebtorsPageHeader)) {
      outcome = TReceivablesOutcome::OutputFailed;
    } else {
      SumDebtors();
      if (!gRun.Abort) PrintDebtors();
      print::CloseReportOutput();
      // The output is closed before this point, so an interrupted listing can be deleted and only
      // a finished one is shown.
      if (gRun.Abort) {
        shell::DeleteFilesByMask(file);
        outcome = TReceivablesOutcome::Aborted;
      } else {
        recfile::ViewReportHook(file);
      }
    }
  }
  DisposeDebtorSortFiles();
  return outcome;
}

// The options are saved and the report printed only when the dialog is accepted. The work area is
// freed in either case.
void DebtorsReport() {
  AllocReceivablesWork();
  TDebtorsOptions o;
  LoadDebtorsOptions(o);
  if (DebtorsDialogHook(o)) {
    SaveDebtorsOptions(o);
    PrintDebtorsReport(o);
  }
  FreeReceivablesWork();
}

}  // namespace orb::trade
