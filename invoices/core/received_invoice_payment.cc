/*
 * Carries changes of received invoices into the mikrosaldo and brings the resulting totals back
 * into the stored headers. UpdateReceivedInvoiceMicroSaldo builds an old and a new entry in the
 * shared mikrosaldo buffers, posts them and refreshes the invoices concerned. A refresh reads the
 * header by number and supplier account, sums the entries and rewrites the header if something
 * changed. The exchange difference takes the same read and write path, while the payment lookup
 * and the browse title change nothing stored.
 */
#include "invoices/core/received_invoice_payment.h"

#include <algorithm>
#include <cstring>

#include "base/kamenicky.h"
#include "ledger/core/micro_saldo.h"
#include "records/invoices/received_invoice_fields.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/program_log.h"
#include "records/shell/services.h"
#include "common/amount_pictures.h"
#include "common/number_text.h"
#include "common/shell_values.h"

namespace orb::invoices {

namespace {

std::string Trimmed(std::string_view s) { return common::TrimText(s); }
bool Filled(std::string_view s) { return !common::IsBlankOrZero(common::TrimText(s)); }

}  // namespace

void MakeMicroSaldoFromReceivedInvoice(const TReceivedInvoiceHeader& h, const TReceivedInvoiceLine* line,
                                       int lineNumber, ledger::TMicroSaldoRecord& r) {
  ledger::InitMicroSaldoRecord(r);
  r.DRUH = ledger::mskSaldo;
  // A cancelling invoice is booked under the number it cancels: 120 cancelling 95 gives FAKTURA
  // 95, while KLIC below stays 120, so the entry can still be traced to its own invoice.
  const std::string own = Filled(h.STORNOFA.view()) ? Trimmed(h.STORNOFA.view()) : Trimmed(h.CISLOFA.view());
  if (lineNumber == 0 || line == nullptr) {
    r.FAKTURA.Assign(own);
    r.SuAu.Assign(h.SUAUDODA.view());
    r.DAL = double(h.FAKTKCS);
    r.TEXT.Assign(h.TEXTFAKT.view());
    // A missing line falls back to the header's entry, so RADEK must be 0 whatever number was
    // passed.
    lineNumber = 0;
  } else {
    r.FAKTURA.Assign(Filled(line->RCISLOFA.view()) ? Trimmed(line->RCISLOFA.view()) : own);
    r.SuAu.Assign(line->SUAUB.view());
    r.MD = double(line->KCS);
    r.TEXT.Assign(Trimmed(line->TEXTRADKU.view()).empty() ? h.TEXTFAKT.view() : line->TEXTRADKU.view());
  }
  r.OBDOBI.Assign(h.OBDOBI.view());
  r.ICO.Assign(h.ICO.view());
  r.DOKLAD.Assign(h.DOKLA141.view());
  r.DATUM = h.DENVYSTA;
  r.KLIC.Assign(Trimmed(h.CISLOFA.view()));
  r.TYP = 'D';
  r.RADEK = lineNumber;
  // UpdateReceivedInvoiceMicroSaldo compares FAKTURA with a number right-aligned to 10, so the
  // numbers trimmed above must be normalised before they leave.
  ledger::NormalizeMicroSaldoRecord(r);
}

bool SumMicroSaldoForInvoice(std::string_view number, std::string_view suau, TMicroSaldoTotals& totals) {
  if (ledger::MicroSaldo().File == nullptr) return false;
  const ledger::TMicroSaldoSums s = ledger::SumMicroSaldoForInvoice(1, number, suau, ledger::MicroSaldo().File, 1);
  totals.Prescribed = s.Credit;
  totals.Paid = s.Debit;
  totals.LastPaymentDate = s.LastDate;
  return true;
}

namespace {

// Reads the header of an invoice number and SuAu by key 13 into image.
bool ReadBySupplier(std::string_view number, std::string_view suau, TReceivedInvoiceHeader& image, int32_t& at) {
  if (!AreReceivedInvoiceFilesOpen()) return false;
  image = TReceivedInvoiceHeader{};
  // The key has to match the stored form, so the number is right-aligned and the account
  // zero-padded before the read.
  image.CISLOFA = common::RightAlignNumber(common::TrimText(number), 10);
  image.SUAUDODA = suau;
  ZeroPaddedAccount(image.SUAUDODA);
  if (recfile::ReadRecordByKeyRef(ReceivedInvoiceFiles().Header, reinterpret_cast<uint8_t*>(&image), 13, at))
    return true;
  recfile::ResetEngineStatus();
  return false;
}

// Normalises and writes a changed image; an update refused because
// another station changed the header leaves it as stored and goes to the
// program log.
void WriteWhenChanged(const TReceivedInvoiceHeader& stored, TReceivedInvoiceHeader& image, int32_t at) {
  // The comparison comes before the normalisation, so a header is not rewritten merely because
  // normalising would alter it.
  if (std::memcmp(&stored, &image, sizeof image) == 0) return;
  NormalizeReceivedInvoiceHeader(image);
  if (!recfile::UpdateRecord(ReceivedInvoiceFiles().Header, reinterpret_cast<const uint8_t*>(&stored),
                             reinterpret_cast<const uint8_t*>(&image), at)) {
    shell::WriteProgramLogLine(std::string("Dodavatelské faktury: chyba "_kam) +
                               std::to_string(recfile::EngineStatus().error) + " " + image.CISLOFA.str());
    recfile::ResetEngineStatus();
  }
}

}  // namespace

// True means that the header was found, also when no totals could be summed or the update was
// refused and logged.
bool RefreshReceivedInvoicePayment(std::string_view number, std::string_view suau) {
  if (!common::InsMSaldoHook()) return false;
  TReceivedInvoiceHeader image;
  int32_t at = 0;
  if (!ReadBySupplier(number, suau, image, at)) return false;
  const TReceivedInvoiceHeader stored = image;
  TMicroSaldoTotals totals;
  if (!SumMicroSaldoForInvoice(image.CISLOFA.view(), image.SUAUDODA.view(), totals)) return true;
  image.SUM_UHRADA = totals.Paid;
  image.SUMPREDPIS = totals.Prescribed;
  image.DATUHRAD = totals.LastPaymentDate;
  // Whatever the entries no longer prescribe counts as settled. An amount of 1000 with 1000
  // prescribed and 400 paid gives 400; with the prescription brought down to 0 and no payment it
  // gives 1000.
  image.UHRADKCS = double(image.FAKTKCS) - double(image.SUMPREDPIS) + double(image.SUM_UHRADA);
  WriteWhenChanged(stored, image, at);
  return true;
}

bool FindReceivedInvoicePayment(std::string_view number, ledger::TInvoicePayment& out) {
  out = ledger::TInvoicePayment{};
  TReceivedInvoiceHeader h{};
  if (!ReadReceivedInvoiceHeader(
          common::RightAlignNumber(common::TrimText(number.substr(0, std::min<size_t>(number.size(), 10))), 10), h))
    return false;
  out.paid = double(h.UHRADKCS);
  out.paidInCurrency = double(h.UHRMENY);
  out.paymentDate = h.DATUHRAD;
  return true;
}

// Does not need the mikrosaldo, just the open invoice tables. True means found, as in
// RefreshReceivedInvoicePayment, not that the amount was written.
bool SetReceivedInvoiceExchangeDifference(std::string_view number, std::string_view suau, double amount) {
  TReceivedInvoiceHeader image;
  int32_t at = 0;
  if (!ReadBySupplier(number, suau, image, at)) return false;
  const TReceivedInvoiceHeader stored = image;
  image.KURZROZD = amount;
  WriteWhenChanged(stored, image, at);
  return true;
}

void UpdateReceivedInvoiceMicroSaldo(uint8_t action, const TReceivedInvoiceHeader* oldHeader,
                                     const TReceivedInvoiceHeader* newHeader, const TReceivedInvoiceLine* oldLine,
                                     const TReceivedInvoiceLine* newLine, int lineNumber) {
  if (!common::InsMSaldoHook()) return;
  ledger::TMicroSaldoState& ms = ledger::MicroSaldo();
  if (ms.File == nullptr || !ms.Record || !ms.Old) return;
  // A delete names only the stored state: it is built as both.
  const TReceivedInvoiceHeader* nh = newHeader != nullptr ? newHeader : oldHeader;
  const TReceivedInvoiceLine* nl = newLine != nullptr ? newLine : oldLine;
  if (nh == nullptr) return;
  // An insert has no old header, so the new one stands in for it.
  const TReceivedInvoiceHeader* oh = oldHeader != nullptr ? oldHeader : nh;
  ledger::TMicroSaldoRecord& now = *ms.Record;
  ledger::TMicroSaldoRecord& old = *ms.Old;
  MakeMicroSaldoFromReceivedInvoice(*nh, nl, lineNumber, now);
  // Without an old line this builds the header's entry, which bears the invoice's own number
  // unless it cancels another.
  MakeMicroSaldoFromReceivedInvoice(*oh, oldLine, lineNumber, old);
  ledger::UpdateMicroSaldo(action, old, now);
  if (ledger::LastMicroSaldoAction() == ledger::kMsNone) return;
  // The invoice's totals follow its entries; a line booked to another
  // invoice refreshes that one too.
  const std::string own = common::RightAlignNumber(Trimmed(nh->CISLOFA.view()), 10);
  // When this invoice cancels another, now.FAKTURA names the cancelled one, and that is the header
  // refreshed.
  if (lineNumber == 0) {
    RefreshReceivedInvoicePayment(now.FAKTURA.view(), nh->SUAUDODA.view());
    return;
  }
  // A line under the invoice's own number is left to the refresh made when the whole invoice is
  // saved or deleted. A line moved from invoice 95 to 96 refreshes both, so that 95 loses the
  // amount and 96 gains it.
  if (now.FAKTURA.view() != own) RefreshReceivedInvoicePayment(now.FAKTURA.view(), now.SuAu.view());
  if (old.FAKTURA.view() != own) RefreshReceivedInvoicePayment(old.FAKTURA.view(), old.SuAu.view());
}

std::string InvoiceCountEnding(int32_t count) {
  if (count == 1) return "a";
  if (count < 5) return "y";
  return " ";
}

std::string ReceivedInvoiceBrowseTitle(uint16_t currentKey, int32_t count, double sum) {
  const bool unpaidKey = currentKey == 6 || currentKey == 11 || currentKey == 12;
  // Keys 6, 11 and 12 show their own heading until an invoice is marked; under other keys an empty
  // selection gives no text.
  if (unpaidKey && count == 0) return std::string(" <<<     Seznam neuhrazených faktur     >>> "_kam);
  if (count <= 0) return {};
  std::string countText = std::to_string(count);
  // The count is left-aligned in four places, 12 becoming "12  ", so the text after it stays put
  // up to 9999.
  if (countText.size() < 4) countText.append(4 - countText.size(), ' ');
  std::string t = std::string(" Výběr : "_kam) + countText + " faktur" + InvoiceCountEnding(count) + " za " +
                  common::FormatRealByPicture(common::AmountPrintPicture(), common::AmountPrintPicture(), sum) +
                  std::string(" Kč "_kam);
  // A text made too long by its amount loses its end, not its count.
  if (t.size() > 60) t.resize(60);
  return t;
}

}  // namespace orb::invoices
