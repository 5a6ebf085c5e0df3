/*
 * Produces the notice of payments made to natural persons, grouped by tax office and supplier.
 * Payments from the received invoices, their year archive and the accounting documents are
 * gathered as items in a temporary sort file, whose index 1 puts the items of one supplier next to
 * each other. A first walk sums each supplier and enters those above the limit in index 2; a
 * second walk prints only the items whose supplier is found there. TPaymentNoticeWork carries the
 * file, the running sums and the cancel flag through these steps, and the error protocol must be
 * closed before the notice takes over the shared report output.
 */
#include "receivables/core/payment_notice.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/code_list.h"
#include "invoices/core/received_invoice.h"
#include "invoices/core/received_supplier.h"
#include "ledger/core/accounting_documents.h"
#include "partners/core/suppliers.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "recfile/rebuild.h"
#include "receivables/core/listing_text.h"
#include "receivables/core/micro_saldo_fill.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/user_record.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "common/currency.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "base/progress.h"

namespace orb::receivables {

namespace {

using codelists::Cut;
using codelists::Pad;

std::string K(std::string_view text) { return std::string(text); }

// Room for 25 characters of tax office, 25 of name and 10 of variable symbol.
constexpr int kIndexKeyLength = 60;
// The same key without the variable symbol: 25 characters of office and 25 of name, as
// NoticeSupplierKey builds it.
constexpr int kSupplierIndexKeyLength = 50;

std::string Title() { return K("Oznamovací povinnost"_kam); }

void Warn(std::string_view text) { WarningHook(HighlightedLineHook(Title()) + std::string(text)); }

// The result has a fixed width, so joined keys line up and a short office name cannot run into the
// supplier's name.
std::string Padded25(std::string_view text) { return Pad(Cut(common::TrimText(text), 25), 25); }

// Anything below a hundredth counts as zero: 0.009 does, 0.01 does not. The tolerance also absorbs
// the rounding noise of binary fractions.
bool ZeroAmount(double x) { return std::fabs(x) <= 0.0095; }

// Index 1: tax office, name line 1 and variable symbol as stored; index 2
// gets its keys by hand.
void BuildNoticeKey(std::string& result, const uint8_t* record, int keyNumber) {
  result.clear();
  if (keyNumber != 1) return;
  const TPaymentNoticeItem& r = *reinterpret_cast<const TPaymentNoticeItem*>(record);
  // Office and name lead, so all items of a supplier are neighbours in index 1. SumNoticeItem and
  // PrintNoticeItem both detect a new supplier just by comparing with the previous item and would
  // split a group without this order.
  result = r.TaxOffice.str() + r.Name1.str() + r.VarSymbol.str();
  if (result.size() > size_t(kIndexKeyLength)) result.resize(kIndexKeyLength);
}

void DescribeNoticeKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {kIndexKeyLength, 1, 0, 0};
  keys[2] = {kSupplierIndexKeyLength, 1, 0, 0};
}

bool CreateNoticeFile(TPaymentNoticeWork& w) {
  recfile::InitRecordFile(w.File);
  w.File->Description = K("Třídění - oznamovací povinnost"_kam);
  w.File->Name = shell::GetSortWorkFileName();
  w.File->CurrentKey = 1;
  w.File->IndexCount = 2;
  w.File->RecordLength = kPaymentNoticeItemLength;
  w.File->Temporary = 1;
  w.File->Shared = 0;
  w.File->KeyBuilder = BuildNoticeKey;
  w.File->DescribeKeys = DescribeNoticeKeys;
  // Files left under the same work name are removed first, so the sort starts empty.
  recfile::EraseRecordFileSet(w.File->Name);
  if (recfile::CreateAndOpenRecordFile(w.File)) return true;
  recfile::DisposeRecordFile(w.File);
  // The null pointer tells CloseNoticeFile that there is nothing left to release.
  w.File = nullptr;
  return false;
}

void CloseNoticeFile(TPaymentNoticeWork& w) {
  if (w.File == nullptr) return;
  if (!recfile::IsRecordFileClosed(w.File)) recfile::CloseRecordFile(w.File);
  recfile::DisposeRecordFile(w.File);
  w.File = nullptr;
}

bool AddNoticeItem(TPaymentNoticeWork& w, const TPaymentNoticeItem& item) {
  int32_t number = 0;
  std::string key;
  BuildNoticeKey(key, reinterpret_cast<const uint8_t*>(&item), 1);
  // The record is stored without keys and its number is then entered in index 1 by hand. Index 2
  // stays empty this way until the first walk fills it with the suppliers over the limit.
  if (!recfile::AddRecordOnly(w.File, reinterpret_cast<const uint8_t*>(&item), number) ||
      !recfile::AddKeyEntry(w.File, key, number, 1)) {
    recfile::ResetEngineStatus();
    return false;
  }
  // Only an item that got both its record and its key is counted; the progress display uses the
  // count as its total.
  ++w.ItemsAdded;
  return true;
}

bool Interrupted() { return progress::Interrupted(); }

// Every live received invoice of the open second pair that makes an item.
void ScanReceivedInvoices(TPaymentNoticeWork& w) {
  recfile::TRecordFile* file = invoices::SecondReceivedInvoiceFiles().Header;
  if (file == nullptr) return;
  const int32_t slots = recfile::FileSizeInRecords(file);
  invoices::TReceivedInvoiceHeader h{};
  // Slot 0 is not read as an invoice, so the walk starts at 1 and ends below the slot count.
  for (int32_t n = 1; n < slots; ++n) {
    progress::Show(uint32_t(n), uint32_t(std::max(slots - 1, 1)));
    if (!recfile::ReadRecordAt(file, reinterpret_cast<uint8_t*>(&h), n)) {
      // An unreadable slot is passed over, and its status is cleared so that the next read starts
      // without it.
      recfile::ResetEngineStatus();
      continue;
    }
    // A nonzero byte in Link marks a slot that holds no live invoice, though it can still be read.
    if (h.Link[0] != 0 || h.Link[1] != 0 || h.Link[2] != 0 || h.Link[3] != 0) continue;
    TPaymentNoticeItem item{};
    if (MakeNoticeItemFromReceivedInvoice(w, h, item)) AddNoticeItem(w, item);
  }
}

// A pair that is not there (no archive of the year yet) holds no payment;
// opening it would create it.
void ScanReceivedInvoiceFiles(TPaymentNoticeWork& w, std::string_view title, uint8_t headerCode, uint8_t lineCode) {
  platform::TDosError err{};
  if (!platform::FileExists(shell::GetFileName(headerCode) + ".DAT", err)) return;
  progress::Open(title);
  // The scan takes no file argument: it reads whatever the shared second pair holds, so opening,
  // scanning and closing must stay in this order.
  invoices::OpenSecondReceivedInvoiceFiles(shell::GetFileName(headerCode), shell::GetFileName(lineCode));
  ScanReceivedInvoices(w);
  invoices::CloseSecondReceivedInvoiceFiles();
  progress::Close();
}

// The documents of the open period's accounting-document files.
void CollectDocumentNoticePayments(TPaymentNoticeWork& w) {
  if (w.Cancelled) return;
  // The pointer is used unchecked; ScanDocumentFiles calls this only after the document files
  // opened with result 0.
  recfile::TRecordFile* file = ledger::DocumentWorkArea().HeaderFile;
  const int32_t slots = recfile::FileSizeInRecords(file);
  ledger::TAccountingDocumentHeader h{};
  for (int32_t n = 1; n < slots; ++n) {
    progress::Show(uint32_t(n), uint32_t(std::max(slots - 1, 1)));
    // The flag lives in the work record, so stopping here also ends the loop over the remaining
    // period files.
    w.Cancelled = Interrupted();
    if (w.Cancelled) return;
    if (!recfile::ReadRecordAt(file, ledger::Bytes(h), n)) {
      recfile::ResetEngineStatus();
      continue;
    }
    if (h.Link[0] != 0 || h.Link[1] != 0 || h.Link[2] != 0 || h.Link[3] != 0) continue;
    TPaymentNoticeItem item{};
    if (MakeNoticeItemFromDocument(h, item)) AddNoticeItem(w, item);
  }
}

void ScanDocumentFiles(TPaymentNoticeWork& w) {
  std::vector<TPeriodFileItem> files;
  uint32_t records = 0;
  bool stop = false;
  FindPeriodFiles(files, shell::GetWorkingFolder(), kPeriodFileDocuments, 0, records, stop);
  for (const TPeriodFileItem& f : files) {
    if (w.Cancelled) break;
    const std::string period = PeriodOfPeriodFileName(f.Name);
    // A file whose name yields no period cannot be opened through the period scope and is passed
    // over.
    if (period.empty()) continue;
    // The scope lasts to the end of the loop body, so the files are opened, scanned and closed
    // while their own period is in force.
    shell::TPeriodScope scope(period);
    progress::Open(K(" Prohledávám doklady : "_kam) + f.Name);
    // A document work area that is already allocated is left as it is, neither scanned nor closed
    // here.
    if (!ledger::IsDocumentWorkAreaAllocated()) {
      if (ledger::OpenAccountingDocumentFiles() == 0) CollectDocumentNoticePayments(w);
      ledger::CloseAccountingDocumentFiles();
    }
    recfile::ResetEngineStatus();
    progress::Close();
  }
}

// ---- Printing ----

std::string LongDate(int32_t d) { return common::DateToText(common::LongDatePicture(), d); }

std::string CentredIn(std::string_view text, size_t width) {
  std::string t = Cut(common::TrimText(text), width);
  // The text is cut to the width first, so the unsigned subtraction cannot wrap. An odd rest goes
  // to the right: 10 characters in 29 leave 9 blanks before and 10 after.
  const size_t left = (width - t.size()) / 2;
  return std::string(left, ' ') + t + std::string(width - t.size() - left, ' ');
}

void WriteProtocolHeader() {
  common::PrintPageHeader("", K("Dodavatelé, kteří nejsou v číselníku,"_kam), K("nemohou být zahrnuti do sestavy."_kam),
                          80);
  print::WriteReportLineEmphasized("FAKTURA  DODAVATEL");
}

void PrintNoticeTaxOfficeHeading(TPaymentNoticeWork& w, const TPaymentNoticeItem& r) {
  const std::string office = Padded25(r.TaxOffice.view());
  // An empty LastTaxOffice means that no heading was printed yet. A blank office cannot be
  // mistaken for it, because Padded25 turns it into 25 blanks.
  if (!w.LastTaxOffice.empty() && office == w.LastTaxOffice) return;
  // Every office after the first begins on a page of its own.
  if (!w.LastTaxOffice.empty()) print::NewPage();
  w.LastTaxOffice = office;
  const shell::TUserRecord& firm = shell::UserRecord();
  print::WriteReportLineEmphasized(firm.Nazev1.str() + K("      IČ : "_kam) + firm.Ico.str() + "           Datum : " +
                                   common::DateToText(common::ShortDatePicture(), common::WorkingDate()));
  print::WriteReportLineEmphasized(firm.Adresa.str());
  print::WriteReportLineEmphasized(firm.Psc.str() + "  " + firm.Obec.str());
  const std::string indent(45, ' ');
  print::WriteReportLine(indent + std::string(31, '*'));
  print::WriteReportLine(indent + K("*        Finanční úřad        *"_kam));
  // The two asterisks and 29 characters between them match the 31 of the frame lines.
  print::WriteReportLine(indent + "*" + CentredIn(r.TaxOffice.view(), 29) + "*");
  print::WriteReportLine(indent + std::string(31, '*'));
  print::WriteReportLine("");
  const TPaymentNoticeConditions c = PaymentNoticeConditions();
  print::WriteReportLineEmphasized(K("Věc : Oznámení uskutečněných úhrad fyzickým osobám."_kam));
  print::WriteReportLine(K("      Za období od : "_kam) + LongDate(c.DateFrom) + " do : " + LongDate(c.DateTo));
  print::WriteReportLine(K("      Celková uhrazená částka větší než "_kam) +
                         common::TrimText(common::FormatAmountForPrint(c.Limit)));
}

void PrintNoticeSupplierTotal(TPaymentNoticeWork& w) {
  // A zero total means no supplier is open, as before the first printed item, so no total line
  // appears above it.
  if (w.SupplierTotal == 0) return;
  print::WriteReportLine(std::string(80, '='));
  print::WriteReportLineEmphasized(K("Celkem za dodavatele "_kam) + w.Previous.Name1.str() + "  " +
                                   ListingAmount(w.SupplierTotal) + " " + common::CurrencyPrefix());
  print::WriteReportLine("");
  print::WriteReportLine("");
  w.SupplierTotal = 0;
}

void PrintNoticeItem(TPaymentNoticeWork& w, const TPaymentNoticeItem& r) {
  // A supplier is its office and its name: the same name under a second
  // office is a group of its own.
  if (NoticeSupplierKey(r) != NoticeSupplierKey(w.Previous)) {
    // The total line takes the supplier's name from w.Previous, so it must be printed before that
    // is overwritten.
    PrintNoticeSupplierTotal(w);
    w.Previous = r;
    w.SupplierTotal = r.Amount.ToDouble();
    w.NewSupplier = true;
  } else {
    w.SupplierTotal += r.Amount.ToDouble();
    w.NewSupplier = false;
  }
  // The headings appear once per supplier, and the tax office block only if the office changed
  // too. The flag is cleared once they are printed.
  if (w.NewSupplier) {
    PrintNoticeTaxOfficeHeading(w, r);
    print::WriteReportLine("");
    print::WriteReportLineEmphasized(r.Name1.str() + "  " + r.Address1.str() + K("  IČ : "_kam) + r.Ico.str());
    print::WriteReportLineEmphasized(r.Name2.str() + "  " + r.Address2.str() + K(" DIČ : "_kam) + r.Dic.str());
    print::WriteReportLine(std::string(80, '='));
    print::WriteReportLineEmphasized(K(" VAR.SYMBOL       DATUM   DŮVOD ÚHRADY                   ČÁSTKA"_kam));
    print::WriteReportLine(std::string(80, '-'));
    w.NewSupplier = false;
  }
  print::WriteReportLine(" " + r.VarSymbol.str() + "  " + LongDate(r.PaymentDate) + "   " + r.Reason.str() + "  " +
                         ListingAmount(r.Amount.ToDouble()));
}

// First pass: an item of a new supplier closes the one before; a closed
// supplier whose sum exceeds the limit gets its key in index 2.
void SumNoticeItem(TPaymentNoticeWork& w, const TPaymentNoticeItem& r) {
  // This needs the items in index 1 order, since it keeps the sum of one supplier only. An empty
  // item passed after the last real one closes that supplier, because its empty key differs from
  // the one before.
  const std::string key = NoticeSupplierKey(r);
  if (key == w.LastSupplierKey) {
    ++w.SupplierItemCount;
    w.SupplierSum += r.Amount.ToDouble();
    return;
  }
  // The limit itself does not qualify: with a limit of 5000, payments of 3000 and 2000 are left
  // out and 3000 and 2500 are taken. Rounding comes first so that a sum like 5000.0000001 does not
  // pass as higher. The count test keeps the initial empty state from being closed as a supplier.
  if (w.SupplierItemCount > 0 && RoundedToHundredths(w.SupplierSum) > PaymentNoticeConditions().Limit) {
    ++w.QualifyingSuppliers;
    // The number stored with the key is a running count and not a record number. That is enough,
    // as the printing pass only asks whether the key exists.
    recfile::AddKeyEntry(w.File, w.LastSupplierKey, w.QualifyingSuppliers, 2);
  }
  w.LastSupplierKey = key;
  w.SupplierItemCount = 1;
  w.SupplierSum = r.Amount.ToDouble();
}

// Walks index 1; false when the walk was interrupted.
template <typename TVisit>
bool WalkNoticeItems(TPaymentNoticeWork& w, TVisit visit) {
  w.RecordCounter = 1;
  const uint32_t total = uint32_t(std::max(w.ItemsAdded, uint16_t(1)));
  uint32_t step = 0;
  std::string key;
  int32_t number = 0;
  TPaymentNoticeItem item{};
  // When no start position can be set there is nothing to visit, and that counts as a completed
  // walk, not as an interruption.
  if (!recfile::ClearKeyPosition(w.File, 1)) return true;
  while (recfile::NextKeyEntry(w.File, key, number, 1)) {
    w.Cancelled = Interrupted();
    if (w.Cancelled) return false;
    progress::Step(step, total);
    if (recfile::ReadRecordAt(w.File, reinterpret_cast<uint8_t*>(&item), number)) visit(item);
    ++w.RecordCounter;
  }
  // Running off the end of the index is the normal way out, so the status it leaves is cleared.
  recfile::ResetEngineStatus();
  return true;
}

// The files named like data-file code 108 in the working folder, whatever
// their extension; nothing else is touched.
void DeleteCleanupFiles() {
  std::string stem = shell::GetFileName(kPaymentNoticeCleanupFileCode);
  const size_t slash = stem.find_last_of("/\\");
  // Only the bare name is compared, so the folder part has to go.
  if (slash != std::string::npos) stem.erase(0, slash + 1);
  stem = common::KamUpCaseText(stem);
  std::error_code ec;
  const std::filesystem::path folder(platform::NativeFileName(shell::GetWorkingFolder()));
  std::vector<std::filesystem::path> doomed;
  // With ec given, a folder that cannot be opened yields an empty walk instead of an exception.
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    if (!e.is_regular_file(ec)) continue;
    const std::string name = common::KamUpCaseText(e.path().filename().string());
    const size_t dot = name.find('.');
    // The name up to its first dot must equal the stem entirely, so a longer name that merely
    // begins with it is kept. A name without a dot is compared whole.
    if (name.substr(0, dot) == stem) doomed.push_back(e.path());
  }
  // Deleting waits until the listing is done, because removing entries during a directory walk
  // leaves open what the iterator still returns.
  for (const auto& p : doomed) std::filesystem::remove(p, ec);
}

}  // namespace

// The values are read from the installation record at each call, so a change through
// StorePaymentNoticeConditions applies to the next item tested.
TPaymentNoticeConditions PaymentNoticeConditions() {
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  return {ins.PaymentDateFrom.Get(), ins.PaymentDateTo.Get(), ins.PaymentNoticeLimit.ToDouble()};
}

// Only the installation record in memory changes here; writing it to disk is not part of this
// step.
void StorePaymentNoticeConditions(const TPaymentNoticeConditions& c) {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  ins.PaymentDateFrom = c.DateFrom;
  ins.PaymentDateTo = c.DateTo;
  ins.PaymentNoticeLimit = c.Limit;
}

std::string NoticeSupplierKey(const TPaymentNoticeItem& item) {
  // An empty item gets an empty key and not 50 blanks, which lets it serve as the start and end
  // mark of the supplier groups.
  if (item.TaxOffice.view().empty() && item.Name1.view().empty()) return {};
  return Padded25(item.TaxOffice.view()) + Padded25(item.Name1.view());
}

bool MakeNoticeItemFromReceivedInvoice(TPaymentNoticeWork& w, const invoices::TReceivedInvoiceHeader& h,
                                       TPaymentNoticeItem& item) {
  partners::TSupplierRecord s{};
  if (!invoices::FindSupplierOfReceivedInvoice(h, s)) {
    // The line goes to the report output that is current at the time, so the error protocol must
    // be open while invoices are collected.
    print::WriteReportLine(" " + h.CISLOFA.str() + "  " + h.NAZEDODA.str());
    // This flag decides later whether the protocol is shown or deleted.
    w.ProtocolWritten = true;
    return false;
  }
  const TPaymentNoticeConditions c = PaymentNoticeConditions();
  // An item needs a supplier marked as a natural person, a paid amount that is not zero and a
  // payment date in the range; both end dates belong to it.
  if (s.FyzOsoba == 0 || ZeroAmount(invoices::ReceivedInvoicePaidAmount(h)) || h.DATUHRAD < c.DateFrom ||
      h.DATUHRAD > c.DateTo)
    return false;
  item = TPaymentNoticeItem{};
  // Office and first name line are trimmed before padding because they form the grouping key.
  // Items made from documents use the same form, so both sources of one supplier fall into one
  // group.
  item.TaxOffice = Padded25(s.FinUrad.view());
  // Right alignment puts shorter numbers first in index 1 and fills exactly the last 10 characters
  // of its key.
  item.VarSymbol = common::RightAlignNumber(common::TrimText(h.VARSYMB.view()), 10);
  item.Dic = Cut(s.DicDoda.view(), 16);
  item.Ico = Cut(s.IcoDoda.view(), 8);
  item.Name1 = Padded25(s.NazDoda1.view());
  item.Name2 = Pad(Cut(s.NazDoda2.view(), 25), 25);
  item.Address1 = Pad(Cut(s.Adresa1.view(), 25), 25);
  item.Address2 = Pad(Cut(s.Adresa2.view(), 25), 25);
  item.PostCode = Cut(s.Psc.view(), 5);
  item.PaymentDate = h.DATUHRAD;
  item.Amount = invoices::ReceivedInvoicePaidAmount(h);
  item.Reason = Pad(Cut(h.TEXTFAKT.view(), 20), 20);
  return true;
}

bool MakeNoticeItemFromDocument(const ledger::TAccountingDocumentHeader& h, TPaymentNoticeItem& item) {
  const TPaymentNoticeConditions c = PaymentNoticeConditions();
  const int32_t date = h.DATVYST.Get();
  // Here the document's own HLASENIFU mark decides and no supplier is looked up. Dic and PostCode
  // therefore stay empty in these items.
  if (h.HLASENIFU == 0 || date < c.DateFrom || date > c.DateTo) return false;
  item = TPaymentNoticeItem{};
  item.TaxOffice = Padded25(h.FINURAD.view());
  item.Name1 = Padded25(h.JMENO.view());
  item.Name2 = std::string(25, ' ');
  item.VarSymbol = common::RightAlignNumber(common::TrimText(h.VARSYMBOL.view()), 10);
  item.Ico = Cut(h.ICO.view(), 8);
  item.Address1 = Pad(Cut(h.ADRESA.view(), 25), 25);
  item.Address2 = std::string(25, ' ');
  item.PaymentDate = date;
  item.Reason = Pad(Cut(h.TEXTPLATBY.view(), 20), 20);
  // The paid amount of a document is its KC_DAL side; KC_MADATI plays no part.
  item.Amount = h.KC_DAL.ToDouble();
  return true;
}

bool CollectNoticePayments(TPaymentNoticeWork& w) {
  w.ItemsAdded = 0;
  // The supplier file is needed for the invoice scans only. It is closed below only if the opening
  // here succeeded.
  const bool suppliers = partners::OpenSupplierFile();
  ScanReceivedInvoiceFiles(w, K("Prohledávám soubor přijatých faktur"_kam), invoices::kReceivedInvoiceHeaderFileCode,
                           invoices::kReceivedInvoiceLineFileCode);
  ScanReceivedInvoiceFiles(w, K("Prohledávám archív přijatých faktur"_kam),
                           invoices::kReceivedInvoiceYearHeaderFileCode, invoices::kReceivedInvoiceYearLineFileCode);
  if (suppliers) partners::CloseSupplierFile();
  ScanDocumentFiles(w);
  return recfile::UsedRecordCount(w.File) > 0;
}

void WritePaymentNotice() {
  TPaymentNoticeWork w;
  if (!CreateNoticeFile(w)) {
    Warn(K("Nelze otevřít soubor pro třídění!"_kam));
    return;
  }
  print::TReportOutputState& out = print::ReportOutput();
  const std::string protocol = shell::GetErrorProtocolName();
  out.ReportFileName = protocol;
  out.AppendOutput = false;
  // OpenReportOutput returns true on failure, hence the negation. The protocol is opened before
  // collecting because the invoice scan writes unknown suppliers into it, and closed before the
  // same output state is set up for the notice.
  const bool protocolOpen = !print::OpenReportOutput(WriteProtocolHeader);
  const bool collected = CollectNoticePayments(w);
  if (protocolOpen) print::CloseReportOutput();
  if (!collected) {
    Warn(K("Nenašel jsem vyhovující doklad !"_kam));
    CloseNoticeFile(w);
    return;
  }
  if (w.ProtocolWritten) recfile::ViewReportHook(protocol);
  else platform::DeleteFile(protocol);

  const std::string notice = shell::GetListFolder() + shell::GetFileName(kPaymentNoticeListFileCode);
  out.ReportFileName = notice;
  out.AppendOutput = false;
  if (print::OpenReportOutput(print::EmptyProcedure)) {
    CloseNoticeFile(w);
    return;
  }
  progress::Open(K("Součtování částek za dodavatele"_kam));
  if (WalkNoticeItems(w, [&w](const TPaymentNoticeItem& r) { SumNoticeItem(w, r); }))
    SumNoticeItem(w, TPaymentNoticeItem{});
  progress::Close();
  if (!w.Cancelled) {
    progress::Open(K("Tisk oznamovací povinnosti"_kam));
    w.SupplierTotal = 0;
    // The printing pass compares with Previous from its first item on, so leftovers here would
    // attach that item to a wrong group.
    w.Previous = TPaymentNoticeItem{};
    w.Current = TPaymentNoticeItem{};
    w.NewSupplier = false;
    w.LastTaxOffice.clear();
    WalkNoticeItems(w, [&w](const TPaymentNoticeItem& r) {
      int32_t number = 0;
      if (recfile::FindKeyExact(w.File, NoticeSupplierKey(r), number, 2)) PrintNoticeItem(w, r);
      else recfile::ResetEngineStatus();
    });
    w.Current = TPaymentNoticeItem{};
    // The last supplier has no successor that would trigger its total, so it is printed here.
    PrintNoticeSupplierTotal(w);
    progress::Close();
  }
  CloseNoticeFile(w);
  print::CloseReportOutput();
  DeleteCleanupFiles();
  // The output is already closed at this point, so the partly printed notice of a cancelled run
  // can be deleted and is not shown.
  if (w.Cancelled) platform::DeleteFile(notice);
  else recfile::ViewReportHook(notice);
}

}  // namespace orb::receivables
