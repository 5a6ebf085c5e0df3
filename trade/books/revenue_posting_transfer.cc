/*
 * Turns each issued invoice of the accounting period into pairs of mirrored linking records, one
 * pair for each line, VAT rate or rounding that has an amount. The walk hands every matching
 * header to TransferInvoice, which reads the lines by key, passes the pieces to WritePiece and
 * finally has the header stamped as processed. All pieces go through the one record buffer of the
 * link files. The error flag of the processing run is shared too: while it is set, no header gets
 * stamped.
 */
#include "trade/books/revenue_posting_transfer.h"

#include "trade/books/issued_invoice_books.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/kamenicky.h"
#include "closing/core/document_transfer.h"
#include "records/codelists/account_kinds.h"
#include "codelists/core/currencies.h"
#include "codelists/core/normalisers.h"
#include "invoices/core/document_reversal.h"
#include "invoices/core/received_transfer.h"
#include "invoices/core/vat_settings.h"
#include "ledger/core/link_files.h"
#include "records/ledger/link_record.h"
#include "print/core/report_output.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/file_names.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"
#include "common/amounts.h"
#include "common/currency.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "base/progress.h"

namespace orb::trade {

namespace {

using invoices::TDocumentLine;
using ledger::TLinkRecord;

constexpr int kCustomerIcoSet = 23;

template <size_t N>
void Put(char (&field)[N], std::string_view text) {
  closing::PutLinkText(field, text);
}

std::string Trim(std::string_view t) { return common::TrimText(t); }
double Round2(double x) {
  common::RoundToHundredths(x);
  return x;
}
// Blank text and text with anything but digits give 0; "12" gives 12. Quality and route codes set
// through SetPostingCode have at most two characters, so they fit the byte.
uint8_t NumberOf(std::string_view text) {
  int v = 0;
  for (char c : Trim(text)) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (c - '0');
  }
  return uint8_t(v);
}

const std::string& Title() {
  static const std::string t("[Vystavené faktury]"_kam);
  return t;
}

// Besides the protocol line this sets the run's error flag, which keeps MarkProcessed from
// stamping this invoice and later ones while the flag stands.
void InvoiceError(const TTradeDocumentHeader& h, std::string_view what) {
  print::WriteReportLine(std::string(" - faktura : ") + Trim(h.CISLOFA.view()) + std::string(what));
  closing::ProcessingRun().ProcessingErrors = true;
}

// Called once for each side of a pair, so the customer's number appears only on a side whose
// account belongs to the kind set; the other side gets eight zeros.
std::string IcoFor(const TTradeDocumentHeader& h, std::string_view account) {
  return codelists::AccountInKindSet(Trim(account), kCustomerIcoSet) ? h.ICOODBER.str() : "00000000";
}

// What the pieces of one invoice share in the foreign currency.
struct TCurrencyRun : closing::TForeignAmountRun {
  std::string code;
};

// The text of a piece's mirror. On a customer-side account (class 3) the
// customer's name and address before the line text; on any other account
// the line text with the stock item and warehouse it names.
std::string MirrorText(const TTradeDocumentHeader& h, const TDocumentLine& l) {
  const std::string lineText = Trim(l.TEXRADKU.view());
  if (l.SUAU.view().substr(0, 1) == "3")
    return Trim(h.NAZODBE1.view()) + " " + Trim(h.ADRESA1.view()) + " " + Trim(h.ADRESA2.view()) + ";" + lineText;
  // The stock item as the user knows it: without the fill of its stored
  // form.
  const std::string item = codelists::TruncateStockItemNumber(l.SKLPOLOZ.view());
  std::string reference;
  // Item "123" and warehouse "5" give "123/5"; a zero item leaves just "5", without the slash.
  for (const std::string& part : {Trim(item), Trim(l.SKLAD.view())}) {
    if (common::IsBlankOrZero(part)) continue;
    if (!reference.empty()) reference += "/";
    reference += part;
  }
  return lineText + " " + reference.substr(0, 21);
}

// One piece of the invoice (a line, a VAT or the rounding line) as a pair:
// the customer's account debited, the piece's account credited. A piece of
// no amount writes nothing.
void WritePiece(const TTradeDocumentHeader& h, const TDocumentLine& l, TCurrencyRun& cm, bool settleRemainder) {
  if (double(l.KCS) == 0) return;
  TLinkRecord& r = ledger::LinkFiles().Record;
  // The buffer still holds the previous piece, so it is cleared before any field is set.
  ledger::ClearLinkRecord(r);
  const shell::TInstallationRecord& ir = shell::InstallationRecord();
  r.OBDOBI = uint16_t(common::PeriodNumber(common::PeriodSettings.ucetniObdobi));
  Put(r.TYP, std::string{ir.DocKindLetters[1], ir.PlaceOfEntryCode, '+'});
  Put(r.DOKLAD, h.DOKLA143.view());
  // When STORNOFA holds a number other than zero, the pair is filed under that number instead of
  // the invoice's own.
  Put(r.FAKTURA, Trim(h.STORNOFA.view()).empty() || common::IsBlankOrZero(Trim(h.STORNOFA.view())) ? h.CISLOFA.view()
                                                                                                   : h.STORNOFA.view());
  Put(r.SUAU_R, h.SUAUODBE.view());
  Put(r.SUAU_S, l.SUAU.view());
  closing::PutLinkDimensions(r, l.ZAVSTRED.view(), l.VYKON.view(), l.STROJ.view(), l.POZSTAJ.view(), l.ZAKAZKA.view());
  Put(r.OJ2, common::RightAlignNumber(Trim(l.OJ2.view()), 6));
  Put(r.SKLAD, "    0");
  Put(r.TECHNOL, common::RightAlignWithFill(Trim(l.SKLPOLOZ.view()), '0', 15));
  r.QualityClass = NumberOf(l.JAKOST.view());
  r.SalesChannel = NumberOf(l.ODBCESTA.view());
  r.DATUM = h.DENODESL;
  r.DATUM_VYST = h.DENODESL;
  r.DENSPLAT = common::DayNumberToShortDate(h.DENSPLAT);
  // Only the debit side is filled in; the credit record comes from swapping the sides below.
  r.MD = double(l.KCS);
  r.DAL = 0.0;
  r.MNOZSTVI = l.MNOZSTVI;
  r.KUSY = l.KUSY;
  std::string text;
  for (std::string_view part : {h.NAZODBE1.view(), h.ADRESA1.view(), h.ADRESA2.view(), h.TEXTFAKT.view()}) {
    if (!text.empty()) text += ", ";
    text += Trim(part);
  }
  Put(r.TEXT, text);
  Put(r.VARSYMBOL, h.VARSYMB.view());
  r.ICO = IcoFor(h, h.SUAUODBE.view());
  if (cm.On) {
    r.CM_KOD = cm.code;
    r.CM_KURZ = cm.Rate;
    // Asked for once a pair: the mirror gets its foreign amount through the swap, so both records
    // agree.
    r.CM_MADATI = cm.Next(double(l.KCS), settleRemainder);
    r.CM_DAL = 0.0;
  }
  ledger::TLinkFilesState& s = ledger::LinkFiles();
  // The same buffer is written twice, so this record must be appended before the swap changes it.
  ledger::AppendLinkRecord(s.File, r);
  ledger::SwapLinkRecordSides(r);
  // A line's own invoice, when it names one ("0" names none), replaces the
  // document's; a zero would leave the number to its six-digit tail.
  if (!common::IsBlankOrZero(Trim(l.RCISLOFA.view()))) Put(r.FAKTURA, l.RCISLOFA.view());
  Put(r.TEXT, MirrorText(h, l));
  // After the swap SUAU_R holds the account of the piece, so the number is decided anew for that
  // account.
  r.ICO = IcoFor(h, std::string_view(r.SUAU_R, sizeof r.SUAU_R));
  ledger::AppendLinkRecord(s.File, r);
}

bool MarkProcessed(recfile::TRecordFile* file, const TTradeDocumentHeader& h, int32_t number) {
  // Leaving the header unstamped counts as success here. Only a refused update gives false, which
  // ends the walk.
  if (!shell::InstallationRecord().InsUlozPriznakZprac || closing::ProcessingRun().ProcessingErrors) return true;
  TTradeDocumentHeader stamped = h;
  stamped.DATUZ143 = common::WorkingDate();
  stamped.CISUZ143 = 255;
  NormalizeTradeDocumentHeader(stamped);
  if (recfile::UpdateRecord(file, HeaderBytes(h), HeaderBytes(stamped), number)) return true;
  recfile::ResetEngineStatus();
  return false;
}

// True means that the walk goes on, also after an invoice that was only reported as an error.
// False comes solely from a processed mark that could not be written.
bool TransferInvoice(const TTradeDocumentHeader& h, int32_t number) {
  if (h.LIKVI143 == 0) {
    InvoiceError(h, std::string(" není zaúčtována !"_kam));
    return true;
  }
  if (common::IsBlankOrZero(Trim(h.SUAUODBE.view()))) {
    InvoiceError(h, std::string(" - chybí SuAu !"_kam));
    return true;
  }
  invoices::TOpenTradeDocument doc;
  HeaderOf(doc.Header) = h;
  TCurrencyRun cm;
  TStr<3> code = h.KODMENY;
  // The test for a rate other than zero also protects the division below. An invoice of 2500 at
  // KURZ 25 gets a foreign total of 100.00, which the pieces together have to reach.
  if (common::IsForeignCurrency(code) && double(h.KURZ) != 0 && !codelists::IsEuroLegacyCurrency(Trim(code.view()))) {
    cm.On = true;
    cm.Rate = double(h.KURZ);
    cm.Total = Round2(double(h.FAKTUKCS) / cm.Rate);
    cm.code = code.str();
    closing::ConvertInvoiceCurrency(cm.code, h.CISLOFA.view(), 2);
  }
  // Capped at the capacity of the document, so a larger count in the header cannot index past its
  // lines.
  const int count = std::min<int>(h.POCRADK, invoices::kMaxDocumentLines);
  // The remainder of the foreign amounts goes to the last piece written:
  // the last line with an amount without VAT, else the VAT of the highest
  // rate present.
  const bool reduced = double(h.DPH_05PR) != 0, basic = double(h.DPH_23PR) != 0;
  // Indexed by line number from 1; element 0 is unused.
  std::vector<bool> found(size_t(count) + 1, false);
  int lastWritten = 0;
  for (int i = 1; i <= count; ++i) {
    TDocumentLine& l = doc.Lines[size_t(i - 1)];
    // The key is put into the record itself, which the read then uses for the search and fills
    // with the line found.
    l.CISRADKU = TradeDocumentLineKey(h.CISLOFA.view(), i);
    if (!recfile::ReadRecordByKey(CurrentTradeFiles().Lines, reinterpret_cast<uint8_t*>(&l), 1)) {
      recfile::ResetEngineStatus();
      InvoiceError(h, std::string(", chybí řádek : "_kam) + std::to_string(i));
      // The remaining lines are still transferred, but the error just reported keeps the header
      // from being stamped.
      continue;
    }
    found[size_t(i)] = true;
    if (double(l.KCS) != 0) lastWritten = i;
  }
  // A second pass is needed because the last line with an amount must be known before the first
  // piece is written.
  for (int i = 1; i <= count; ++i) {
    if (!found[size_t(i)]) continue;
    WritePiece(h, doc.Lines[size_t(i - 1)], cm, i == lastWritten && !reduced && !basic);
    if (progress::OnTop())
      progress::Step(closing::ProcessingRun().ProgressCounter, closing::ProcessingRun().ProgressTotal);
  }
  // AddVatLine works with the selected rates, so they are set for this invoice's dates before the
  // VAT pieces are built.
  invoices::SelectVatRatesForDocument(h.DENPOVIN, h.DENODESL);
  TDocumentLine work{};
  if (reduced) {
    invoices::AddVatLine(doc, 0, work);
    WritePiece(h, work, cm, !basic);
  }
  if (basic) {
    invoices::AddVatLine(doc, 1, work);
    WritePiece(h, work, cm, true);
  }
  if (double(h.ROZDILFAKT) != 0) {
    invoices::AddRoundingLine(doc, work);
    // The rounding piece never settles the remainder; that was left to a line or a VAT piece
    // before it.
    WritePiece(h, work, cm, false);
  }
  return MarkProcessed(CurrentTradeFiles().Header, h, number);
}

}  // namespace

bool FindTransferInvoiceCurrency(std::string_view invoiceNumber, uint8_t kind, std::string& currency,
                                 std::string& period) {
  if (kind == 1) return invoices::FindReceivedInvoiceCurrency(invoiceNumber, currency, period);
  if (kind != 2) return false;
  const TIssuedInvoicePair pair;
  // Files that cannot be opened and a number that is not found both end without a header. The
  // answer is then false and the two results stay untouched.
  const auto h = pair.Open() ? ReadIssuedInvoice(invoiceNumber) : std::nullopt;
  if (!h) return false;
  currency = h->KODMENY.str();
  period = h->OBDOBI.str();
  return true;
}

uint32_t IssuedInvoiceHeaderCount() {
  const TIssuedInvoicePair pair;
  // One less than the file's record count. An empty file would give -1, which the next line turns
  // into 0 instead of a huge unsigned number.
  const int32_t n = pair.Open() ? recfile::FileSizeInRecords(CurrentTradeFiles().Header) - 1 : 0;
  return n > 0 ? uint32_t(n) : 0u;
}

bool TransferIssuedInvoices() {
  closing::BeginSourceSection(Title());
  // Remembered before opening, so that files the caller already had open are still open after the
  // run.
  const bool opened = CurrentTradeFiles().Header == nullptr;
  if (opened) OpenIssuedInvoiceFiles(shell::GetFileName(kFileFakturyH), shell::GetFileName(kFileFakturyR));
  const std::string period = common::PeriodSettings.ucetniObdobi;
  TTradeDocumentHeader h{};
  int32_t count = 0;
  // The walk reads each header into h, and both callbacks look at that same buffer; headers of
  // another period are passed over.
  const bool ok = closing::WalkSourceHeaders(
      CurrentTradeFiles().Header, HeaderBytes(h), [&] { return h.OBDOBI.view() == period; },
      [&](int32_t n) { return TransferInvoice(h, n); }, count);
  if (opened) CloseIssuedInvoiceFiles();
  closing::EndSourceSection(count);
  return ok;
}

}  // namespace orb::trade
