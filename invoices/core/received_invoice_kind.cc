/*
 * Maintains the list of received-invoice kinds, from a record's defaults and field access to its
 * file, marks and printed list. New and converted records both end in
 * NormalizeReceivedInvoiceKind, so they share one stored form. The file with its buffers and the
 * mark count are function-local statics shared by the callers. OpenReceivedInvoiceKindFile has to
 * come before a read by code, and the print header before the print lines, because it fixes their
 * column order.
 */
#include "invoices/core/received_invoice_kind.h"

#include <cstdio>
#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "codelists/core/code_list.h"
#include "codelists/core/normalisers.h"
#include "records/invoices/received_invoice_fields.h"
#include "common/page_header.h"
#include "common/report_hooks.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/file_names.h"
#include "common/codepage.h"
#include "common/number_text.h"

namespace orb::invoices {

namespace {

using codelists::Pad;

}  // namespace

void NormalizeReceivedInvoiceKind(TReceivedInvoiceKind& k) {
  DigitsOrZero(k.Code);
  k.Name = Pad(k.Name.view(), 30);
  k.OwnAccount = codelists::FormatBankAccountNumber(k.OwnAccount.view());
  k.OwnBankCode = BankCodeOrZero(k.OwnBankCode.view());
  k.Account = codelists::FormatBankAccountNumber(k.Account.view());
  k.BankCode = BankCodeOrZero(k.BankCode.view());
  // Padding to one character first turns an empty form into a blank before the upper-casing.
  k.PaymentForm = common::KamUpCaseText(Pad(k.PaymentForm.view(), 1));
  DigitsOrZero(k.VarSymbol);
  DigitsOrZero(k.ConstSymbol);
  DigitsOrZero(k.SpecSymbol);
  k.Text = Pad(k.Text.view(), 20);
  ZeroPaddedAccount(k.CreditAccount);
  DigitsOrZero(k.Reserved153);
  for (TReceivedInvoiceKindRow& r : k.Rows) {
    DigitsOrZero(r.CostCentre);
    DigitsOrZero(r.Performance);
    DigitsOrZero(r.Order);
    DigitsOrZero(r.Machine);
    DigitsOrZero(r.Plot);
    DigitsOrZero(r.Oj2);
    ZeroPaddedAccount(r.DebitAccount);
  }
  // The EUR coefficient follows the exchange rate.
  KindAccess(k, 294) = KindAccess(k, 322);
}

void InitReceivedInvoiceKind(TReceivedInvoiceKind& k) {
  // The reset also zeroes the access table, and 0 is full access, so just the exceptions need
  // setting below.
  k = TReceivedInvoiceKind{};
  for (TStr<16>* t : {&k.OwnAccount, &k.Account, &k.SpecSymbol}) *t = "0";
  for (TStr<4>* t : {&k.OwnBankCode, &k.BankCode, &k.ConstSymbol}) *t = "0";
  k.VarSymbol = "0";
  k.CreditAccount = "0";
  k.PaymentForm = "P";
  k.VatClass = 1;
  k.Currency = "0";
  // Read only: 294, 297, 300, 307, 309..311, 314, 320..323, 331..333,
  // 336..341; every other field full access.
  for (size_t o : {294, 297, 300, 307, 309, 310, 311, 314, 320, 321, 322, 323, 331, 332, 333}) KindAccess(k, o) = 1;
  for (size_t o = 336; o <= 341; ++o) KindAccess(k, o) = 1;
  // Brings the short "0" texts set above to their stored form and copies the access at 322 to 294,
  // so both stay read only.
  NormalizeReceivedInvoiceKind(k);
}

// Unlike the defaults, this leaves 294, 307, 310, 311, 320 to 323 and 336 to 341 open for editing.
// 294 and 322 both become 0, which agrees with the rule that normalisation enforces.
void SetFullItemAccess(TReceivedInvoiceKind& k) {
  std::memset(k.Access, 0, sizeof k.Access);
  for (size_t o : {297, 300, 309, 314, 331, 332, 333}) KindAccess(k, o) = 1;
}

// For a VAT payer just 325 and 326 can change: with VatClass 1 and 325 at 2, 325 becomes 1 and 326
// becomes 0, while a class outside 0 to 3 leaves 326 alone.
void AdjustKindItemAccess(TReceivedInvoiceKind& k, bool vatPayer) {
  if (vatPayer) {
    if (KindAccess(k, 325) == 2) KindAccess(k, 325) = 1;
    if (k.VatClass == 1) KindAccess(k, 326) = 0;
    else if (k.VatClass == 0 || k.VatClass == 2 || k.VatClass == 3) KindAccess(k, 326) = 1;
    return;
  }
  // For a firm that pays no VAT the stored class is overwritten with 0, so the caller's record
  // changes beyond its access table.
  k.VatClass = 0;
  KindAccess(k, 325) = 1;
  for (size_t o = 326; o <= 330; ++o) KindAccess(k, o) = 2;
}

void AdjustKindItemAccess(TReceivedInvoiceKind& k) { AdjustKindItemAccess(k, shell::UnitIsVatPayer()); }

bool ConvertReceivedInvoiceKind(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!codelists::CopyListRecord(oldImage, newImage, length, kReceivedInvoiceKindLength)) return false;
  NormalizeReceivedInvoiceKind(*reinterpret_cast<TReceivedInvoiceKind*>(newImage));
  return true;
}

void InitReceivedInvoiceKindFile(recfile::PRecordFile& file) {
  codelists::TCodeListSetup c;
  c.title = std::string("Druhy přijatých faktur"_kam);
  c.fileName = shell::GetFileName(kReceivedInvoiceKindFileCode);
  c.keyCount = 2;
  c.recordLength = kReceivedInvoiceKindLength;
  c.keyBuilder = BuildReceivedInvoiceKindKey;
  c.describeKeys = DescribeReceivedInvoiceKindKeys;
  c.convert = ConvertReceivedInvoiceKind;
  c.markCounter = CountReceivedInvoiceKindMark;
  c.markCounterReset = ResetReceivedInvoiceKindMarks;
  c.printHeader = PrintReceivedInvoiceKindListHeader;
  c.printLine = PrintReceivedInvoiceKindListLine;
  c.rowFilter = [](const uint8_t* r) { return codelists::RecordImageHasBrowseText(r, kReceivedInvoiceKindLength); };
  codelists::SetupCodeListFile(file, c);
}

namespace {
// Set by the print header and read by each line, so the rows keep the heading's column order
// through the print.
int gPrintOrder = 1;
}  // namespace

int32_t& ReceivedInvoiceKindMarkCount() {
  static int32_t count = 0;
  return count;
}

// In order 1 the code takes columns 2 to 4 and the name starts in 6; in order 2 the name starts in
// 2 and the code in 33. KindHeading has the same columns, so a width changed here must change
// there too.
std::string KindRowText(const TReceivedInvoiceKind& k, int order) {
  return order == 1 ? " " + k.Code.str() + " " + Pad(k.Name.view(), 30)
                    : " " + Pad(k.Name.view(), 30) + " " + k.Code.str();
}

std::string KindHeading(int order) {
  return order == 1 ? std::string(" DPF NÁZEV DRUHU PŘIJATÉ FAKTURY    "_kam)
                    : std::string(" NÁZEV DRUHU PŘIJATÉ FAKTURY    DPF "_kam);
}

std::string ReceivedInvoiceKindMarkText(int32_t count) {
  // The blank for 0 and for 5 or more keeps the text as wide as with a letter: 3 gives "   3
  // věty", 12 gives "  12 vět ".
  const char ending = count == 1 ? 'a' : (count >= 2 && count <= 4 ? 'y' : ' ');
  char b[8];
  std::snprintf(b, sizeof b, "%4d", int(count));
  return std::string(" Vybráno : "_kam) + b + std::string(" vět"_kam) + ending;
}

// The count follows every mark on the list's frame.
void CountReceivedInvoiceKindMark(bool marked) {
  int32_t& count = ReceivedInvoiceKindMarkCount();
  count += marked ? 1 : -1;
  codelists::ShowBrowseFrameInfo(ReceivedInvoiceKindFile().File, ReceivedInvoiceKindMarkText(count), count > 0);
}
void ResetReceivedInvoiceKindMarks() { ReceivedInvoiceKindMarkCount() = 0; }

void PrintReceivedInvoiceKindListHeader() {
  const recfile::TRecordFile* f = ReceivedInvoiceKindFile().File;
  // No file, or a key other than 2, prints the code first.
  gPrintOrder = f != nullptr && f->CurrentKey == 2 ? 2 : 1;
  common::PrintPageHeader("Druhy faktur", "", "", 70);
  common::SetEmphasis(true);
  common::WriteReportLine(KindHeading(gPrintOrder));
  common::SetEmphasis(false);
}

bool PrintReceivedInvoiceKindListLine(recfile::TRecordFile*, const uint8_t* record) {
  common::WriteReportLine(KindRowText(*reinterpret_cast<const TReceivedInvoiceKind*>(record), gPrintOrder));
  return true;
}

TReceivedInvoiceKindFile& ReceivedInvoiceKindFile() {
  static TReceivedInvoiceKindFile f;
  return f;
}

void OpenReceivedInvoiceKindFile() {
  TReceivedInvoiceKindFile& f = ReceivedInvoiceKindFile();
  // A second call on an open file returns here and keeps its buffers. An object left over but not
  // open is disposed and set up anew.
  if (f.File != nullptr && f.File->Magic == recfile::RecordFileOpenMagic) return;
  if (f.File != nullptr) recfile::DisposeRecordFile(f.File);
  f.Record = f.Saved = f.Work = TReceivedInvoiceKind{};
  InitReceivedInvoiceKindFile(f.File);
  if (!recfile::OpenRecordFile(f.File)) Halt(503);
}

void CloseReceivedInvoiceKindFile() {
  TReceivedInvoiceKindFile& f = ReceivedInvoiceKindFile();
  if (f.File == nullptr) return;
  if (!recfile::IsRecordFileClosed(f.File)) recfile::CloseRecordFile(f.File);
  recfile::DisposeRecordFile(f.File);
  f.Record = f.Saved = f.Work = TReceivedInvoiceKind{};
}

bool ReadReceivedInvoiceKind(std::string_view code, TReceivedInvoiceKind& k) {
  k = TReceivedInvoiceKind{};
  // The code zero-padded: "7" is stored as "  7" and read as such.
  k.Code =
      common::RightAlignNumberOrZero(common::IsBlankOrZero(code) ? std::string_view("0") : common::TrimText(code), 3);
  recfile::TRecordFile* f = ReceivedInvoiceKindFile().File;
  if (f == nullptr || f->Magic != recfile::RecordFileOpenMagic) return false;
  // The read goes into a copy, because a failed one must leave k as the empty kind with its code.
  TReceivedInvoiceKind read = k;
  if (!recfile::ReadRecordByMainKey(f, reinterpret_cast<uint8_t*>(&read))) {
    // A missing kind is an ordinary answer, so its error must not linger for the next check of the
    // engine status.
    recfile::ResetEngineStatus();
    return false;
  }
  k = read;
  return true;
}

}  // namespace orb::invoices
