/*
 * Turns the received invoices of the current accounting period into linking records.
 * TransferReceivedInvoices walks the headers, and for each one of the period TransferInvoice sets
 * the processed mark where that is switched on, reads the posting lines by key and has
 * WriteLinePair append two mirrored records; the reverse-charge pairs come last. Line pairs are
 * built in the shared record of ledger::LinkFiles, so one pair must be finished before the next
 * begins. Routines that read the invoice tables hold a scope, which leaves tables alone that
 * OpenReceivedInvoicesForTransfer has opened before.
 */
#include "invoices/core/received_transfer.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "closing/core/document_transfer.h"
#include "records/codelists/account_kinds.h"
#include "codelists/core/currencies.h"
#include "invoices/core/received_invoice.h"
#include "invoices/core/received_invoice_vat.h"
#include "invoices/core/vat_settings.h"
#include "ledger/core/link_files.h"
#include "records/ledger/link_record.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/file_names.h"
#include "common/amounts.h"
#include "common/currency.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"

namespace orb::invoices {

namespace {

using ledger::TLinkRecord;

// The IČ of a linking record goes with the suppliers' accounts only.
constexpr int kSupplierIcoSet = 24;

using closing::PutLinkText;

const std::string& Title() {
  static const std::string t("[Přijaté faktury]"_kam);
  return t;
}

// The text passed in brings its own leading blank or comma, because it is joined directly to the
// trimmed number: invoice 123 without lines gives " - faktura : 123 není zaúčtována !".
void InvoiceError(const TReceivedInvoiceHeader& h, std::string_view what) {
  closing::WriteSourceError(std::string(" - faktura : ") + common::TrimText(h.CISLOFA.view()) + std::string(what));
}

// Accounts outside the set get eight zeros. WriteLinePair asks once for each side, since the two
// accounts of a pair can differ in this.
std::string IcoFor(const TReceivedInvoiceHeader& h, std::string_view account) {
  return codelists::AccountInKindSet(common::TrimText(account), kSupplierIcoSet) ? h.ICO.str() : "00000000";
}

// The fields every pair of the invoice shares: type, document, invoice,
// text, variable symbol and dates.
TLinkRecord InvoiceBase(const TReceivedInvoiceHeader& h) {
  TLinkRecord r;
  ledger::ClearLinkRecord(r);
  const shell::TInstallationRecord& ir = shell::InstallationRecord();
  // The period is taken from the settings and not from the header; the walk lets through only
  // headers whose OBDOBI equals it.
  r.OBDOBI = uint16_t(common::PeriodNumber(common::PeriodSettings.ucetniObdobi));
  PutLinkText(r.TYP, std::string{ir.DocKindLetters[0], ir.PlaceOfEntryCode, '+'});
  PutLinkText(r.DOKLAD, h.DOKLA141.view());
  PutLinkText(r.FAKTURA, h.CISLOFA.view());
  PutLinkText(r.TEXT, common::TrimText(h.TEXTFAKT.view()) + ", " + common::TrimText(h.NAZEDODA.view()));
  PutLinkText(r.VARSYMBOL, h.VARSYMB.view());
  r.DATUM = h.DATLIKVI;
  r.DATUM_VYST = h.DENVYSTA;
  // DENSPLAT is held in the header as a day number and has to be converted, while the two dates
  // above are copied as they are.
  r.DENSPLAT = common::DayNumberToShortDate(h.DENSPLAT);
  return r;
}

// One cost posting line as a pair: the supplier's account credited, the
// line's account debited.
void WriteLinePair(const TReceivedInvoiceHeader& h, const TReceivedInvoiceLine& l, closing::TForeignAmountRun& cm,
                   bool last) {
  TLinkRecord& r = ledger::LinkFiles().Record;
  // The whole shared record is replaced, so nothing of the pair before remains in it.
  r = InvoiceBase(h);
  const std::string cancelled = common::TrimText(h.STORNOFA.view());
  // A filled STORNOFA takes the place of the invoice's own number in both records, unless RCISLOFA
  // of the line replaces it again in the second.
  if (!common::IsBlankOrZero(cancelled)) PutLinkText(r.FAKTURA, h.STORNOFA.view());
  PutLinkText(r.SUAU_R, h.SUAUDODA.view());
  PutLinkText(r.SUAU_S, l.SUAUB.view());
  closing::PutLinkDimensions(r, l.ZAVSTRED.view(), l.VYKON.view(), l.STROJ.view(), l.POZSTAJ.view(), l.ZAKAZKA.view());
  PutLinkText(r.OJ2, common::RightAlignNumber(common::TrimText(l.OJ2.view()), 6));
  PutLinkText(r.SKLAD, "    0");
  r.MD = 0.0;
  r.DAL = double(l.KCS);
  r.ICO = IcoFor(h, h.SUAUDODA.view());
  if (cm.On) {
    r.CM_KOD = h.KODMENY.str();
    r.CM_KURZ = double(h.KURZ);
    r.CM_MADATI = 0.0;
    r.CM_DAL = cm.Next(double(l.KCS), last);
  }
  ledger::TLinkFilesState& s = ledger::LinkFiles();
  ledger::AppendLinkRecord(s.File, r);
  // What differs between the two records must be set after the swap. A line of 100 gives first the
  // supplier's account with DAL 100, then the line's account with MD 100.
  ledger::SwapLinkRecordSides(r);
  if (!common::IsBlankOrZero(common::TrimText(l.RCISLOFA.view()))) PutLinkText(r.FAKTURA, l.RCISLOFA.view());
  // SUAU_R now holds the line's account, so the IČ is decided again for it. The view is given the
  // length of the field, as a fixed-width field need not end in a zero.
  r.ICO = IcoFor(h, std::string_view(r.SUAU_R, sizeof r.SUAU_R));
  ledger::AppendLinkRecord(s.File, r);
}

bool MarkProcessed(const TReceivedInvoiceHeader& h, int32_t number) {
  // With the mark switched off, or once the run has errors, nothing is written and the answer is
  // still true: false is kept for a write that failed.
  if (!shell::InstallationRecord().InsUlozPriznakZprac || closing::ProcessingRun().ProcessingErrors) return true;
  TReceivedInvoiceHeader stamped = h;
  stamped.CISUZ141 = 255;
  stamped.DATUZ141 = common::WorkingDate();
  NormalizeReceivedInvoiceHeader(stamped);
  // The update gets the header as it was read next to the stamped copy, so the caller's header
  // must not be changed before this point.
  if (recfile::UpdateRecord(ReceivedInvoiceFiles().Header, reinterpret_cast<const uint8_t*>(&h),
                            reinterpret_cast<const uint8_t*>(&stamped), number))
    return true;
  recfile::ResetEngineStatus();
  return false;
}

// One invoice; false when its processed mark could not be written.
bool TransferInvoice(const TReceivedInvoiceHeader& h, int32_t number) {
  const int count = ReceivedInvoiceLineCount(h);
  if (count == 0) {
    // An invoice without posting lines is only reported; the result stays true because no mark has
    // failed.
    InvoiceError(h, std::string(" není zaúčtována !"_kam));
    return true;
  }
  bool ok = true;
  // Without a supplier's account the invoice gets no mark, but its line pairs are still written
  // below.
  if (common::IsBlankOrZero(common::TrimText(h.SUAUDODA.view()))) InvoiceError(h, std::string(",  chybí SuAu !"_kam));
  else ok = MarkProcessed(h, number);
  closing::TForeignAmountRun cm;
  TStr<3> code = h.KODMENY;
  // Foreign amounts are carried only with a non-zero rate and a currency outside the euro legacy
  // ones; otherwise the run stays off and WriteLinePair skips the CM fields. The check works on a
  // copy of the code, so the header stays as read.
  if (common::IsForeignCurrency(code) && double(h.KURZ) != 0 &&
      !codelists::IsEuroLegacyCurrency(common::TrimText(code.view()))) {
    cm.On = true;
    cm.Rate = double(h.KURZ);
    cm.Total = double(h.HODMENY);
  }
  for (int i = 1; i <= count; ++i) {
    TReceivedInvoiceLine l{};
    l.CISRADKU = ReceivedInvoiceLineKey(h.CISLOFA.view(), i);
    if (!recfile::ReadRecordByMainKey(ReceivedInvoiceFiles().Lines, reinterpret_cast<uint8_t*>(&l))) {
      // A missing line is reported and passed over, and the lines after it are still transferred.
      recfile::ResetEngineStatus();
      InvoiceError(h, std::string(" chybí řádek : "_kam) + std::to_string(i));
      continue;
    }
    WriteLinePair(h, l, cm, i == count);
  }
  // The base is built anew from the header, so accounts and invoice numbers of the last line pair
  // do not get into these records.
  if (h.PRIZNATDPH)
    closing::WriteReverseChargePairs(InvoiceBase(h), ReceivedInvoiceReducedVat(h), ReceivedInvoiceBasicVat(h));
  return ok;
}

// Opens the current pair for the time of a caller that found it closed.
using TReceivedFilesScope = TReceivedInvoiceFilesScope;

// Remembers that the open call below found the tables closed, so that the close call ends only
// what it opened itself.
bool gOpenedForTransfer = false;

}  // namespace

bool TransferReceivedInvoices() {
  closing::BeginSourceSection(Title());
  const TReceivedFilesScope files;
  const std::string& period = common::PeriodSettings.ucetniObdobi;
  // The one header buffer of the walk: the period test and the transfer both read from it, so it
  // has to outlive the call.
  TReceivedInvoiceHeader h{};
  int32_t count = 0;
  const bool ok = closing::WalkSourceHeaders(
      ReceivedInvoiceFiles().Header, reinterpret_cast<uint8_t*>(&h), [&] { return h.OBDOBI.view() == period; },
      [&](int32_t n) {
        const bool marked = TransferInvoice(h, n);
        closing::StepSourceProgress();
        return marked;
      },
      count);
  closing::EndSourceSection(count);
  return ok;
}

bool FindReceivedInvoiceCurrency(std::string_view invoiceNumber, std::string& currency, std::string& period) {
  const TReceivedFilesScope files;
  TReceivedInvoiceHeader h{};
  // The main key holds the number right-aligned to 10 characters. When no record is found, both
  // output strings keep their former values.
  h.CISLOFA = common::RightAlignNumber(common::TrimText(invoiceNumber), 10);
  if (!recfile::ReadRecordByMainKey(ReceivedInvoiceFiles().Header, reinterpret_cast<uint8_t*>(&h))) {
    recfile::ResetEngineStatus();
    return false;
  }
  currency = h.KODMENY.str();
  period = h.OBDOBI.str();
  return true;
}

// The selection made here replaces the program-wide current setting and stays in force after the
// call. The accounts can be read after the file is closed, because they are held in memory.
bool PeriodReverseChargeAccounts(std::string& reduced, std::string& basic) {
  const std::string& period = common::PeriodSettings.ucetniObdobi;
  const int32_t found = common::IsPeriodMonthZero(period) ? 0 : SelectVatRatesForDate(common::PeriodStartDate(period));
  CloseVatSettingsFile();
  if (found == 0) {
    WriteProgramLogLine(std::string("Účty DPH pro přenesenou daňovou povinnost - žádné nastavení DPH pro období "_kam) +
                        period);
    return false;
  }
  reduced = CurrentVatSetting().BuyerReduced;
  basic = CurrentVatSetting().BuyerBasic;
  return true;
}

uint32_t ReceivedInvoiceHeaderCount() {
  const TReceivedFilesScope files;
  // One is taken off the file size, and a negative result becomes 0 before the unsigned
  // conversion: size 43 gives 42, size 0 gives 0.
  const int32_t n = recfile::FileSizeInRecords(ReceivedInvoiceFiles().Header) - 1;
  return n > 0 ? uint32_t(n) : 0u;
}

void OpenReceivedInvoicesForTransfer() {
  gOpenedForTransfer = !AreReceivedInvoiceFilesOpen();
  if (gOpenedForTransfer)
    OpenReceivedInvoiceFiles(shell::GetFileName(kReceivedInvoiceHeaderFileCode),
                             shell::GetFileName(kReceivedInvoiceLineFileCode));
}

void CloseReceivedInvoicesForTransfer() {
  if (gOpenedForTransfer) CloseReceivedInvoiceFiles();
  gOpenedForTransfer = false;
}

void InstallReceivedTransfer() { closing::TransferHooks.ReverseChargeVatAccounts.Set(PeriodReverseChargeAccounts); }

}  // namespace orb::invoices
