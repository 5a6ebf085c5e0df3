/*
 * Stores a small set of March 2005 documents for tests that need a VAT period with data: received
 * invoices, issued invoices and one accounting document. Each step opens its files, adds its
 * records and closes the files again, and reports failure as a short text, where an empty string
 * means success. The public function runs the steps in turn and stops at the first failure.
 */
#include "vat/vat_documents_util.h"

#include "common/dates.h"
#include "invoices/core/received_invoice.h"
#include "ledger/core/accounting_documents.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"

namespace orb::vat::test {

namespace {

template <typename T>
bool Add(recfile::TRecordFile* file, const T& record) {
  // Hands over the raw bytes without a length, so T must be exactly the record type of the given
  // file.
  return recfile::AddRecordWithKeys(file, reinterpret_cast<const uint8_t*>(&record));
}

common::TDayNumber March(int day) { return common::DMYToDate(int16_t(day), 3, 2005); }

std::string StoreReceivedInvoices() {
  recfile::PRecordFile file = nullptr;
  invoices::InitReceivedInvoiceHeaderFile(file, shell::GetFileName(invoices::kReceivedInvoiceHeaderFileCode));
  if (!recfile::OpenRecordFile(file)) return "received invoices not opened";
  invoices::TReceivedInvoiceHeader r{};
  r.TYPFAKT = 1;
  r.CISLOFA = "101";
  r.DOKLA141 = "41";
  r.OBDOBI = "03-05";
  r.TEXTFAKT = "Material";
  r.DATUSKUT = March(10);
  r.ZAKL2DPH = 1000;
  r.CAST2DPH = 190;
  r.ZDPH_ZS_1 = 2000;
  r.HDPH_ZS_1 = 380;
  // The sum of both pairs: 1000 + 190 + 2000 + 380 = 3570.
  r.FAKTKCS = 3570;
  invoices::NormalizeReceivedInvoiceHeader(r);
  // TYPFAKT stays 0 and no base or tax is set, only the total.
  invoices::TReceivedInvoiceHeader none{};
  none.CISLOFA = "102";
  none.OBDOBI = "03-05";
  none.FAKTKCS = 500;
  invoices::NormalizeReceivedInvoiceHeader(none);
  const bool ok = Add(file, r) && Add(file, none);
  recfile::CloseRecordFile(file);
  recfile::DisposeRecordFile(file);
  return ok ? "" : "received invoices not stored";
}

invoices::TDocumentLine ZeroRateLine(std::string_view number, int k, uint8_t kind, double amount,
                                     std::string_view text) {
  invoices::TDocumentLine l{};
  // The number must equal the header's CISLOFA, or the line belongs to no invoice.
  l.CISRADKU = trade::TradeDocumentLineKey(number, k);
  l.PRIZNAK = kind;
  l.KCS = amount;
  l.TEXRADKU = text;
  return l;
}

std::string StoreIssuedInvoices() {
  trade::OpenIssuedInvoiceFiles(shell::GetFileName(69), shell::GetFileName(70));
  trade::TTradeDocumentFilePair& f = trade::CurrentTradeFiles();
  trade::TTradeDocumentHeader h{};
  h.CISLOFA = "2005000001";
  h.DOKLA143 = "143";
  h.OBDOBI = "03-05";
  h.TEXTFAKT = "Prodej";
  h.DENPOVIN = March(15);
  h.ZAKL23PR = 10000;
  h.DPH_23PR = 1900;
  // Matches the two lines added below, 500 and 4500.
  h.POCRADK = 2;
  trade::TTradeDocumentHeader notVat{};
  notVat.CISLOFA = "2005000002";
  notVat.OBDOBI = "03-05";
  notVat.TYPDOKLDPH = 6;
  // An amount easy to spot in a sum: 10077 means this document was counted, 10000 that it was not.
  notVat.ZAKL23PR = 77;
  const bool ok = Add(f.Header, h) && Add(f.Lines, ZeroRateLine(h.CISLOFA.view(), 1, 8, 500, "Zbozi do EU")) &&
                  Add(f.Lines, ZeroRateLine(h.CISLOFA.view(), 2, 1, 4500, "Osvobozeno")) && Add(f.Header, notVat);
  trade::CloseIssuedInvoiceFiles();
  return ok ? "" : "issued invoices not stored";
}

std::string StoreCashDocument() {
  if (ledger::OpenAccountingDocumentFiles() != 0) {
    ledger::CloseAccountingDocumentFiles();
    return "accounting documents not opened";
  }
  ledger::TAccountingDocumentHeader d{};
  d.DOKLAD = "7";
  d.TYPUNIVDOK = 7;
  // Tax without any base.
  d.DPH_23 = 100;
  d.SUAUR = "211000";
  d.TEXTPLATBY = "Hotovost";
  d.UCETOBDOBI = "03-05";
  d.DATUSKUTZP = March(20);
  ledger::NormalizeDocumentHeader(d);
  const bool ok = Add(ledger::DocumentWorkArea().HeaderFile, d);
  ledger::CloseAccountingDocumentFiles();
  return ok ? "" : "cash document not stored";
}

}  // namespace

std::string StoreVatPeriodDocuments() {
  // Records stored before a failure stay in their files.
  std::string failed = StoreReceivedInvoices();
  if (failed.empty()) failed = StoreIssuedInvoices();
  if (failed.empty()) failed = StoreCashDocument();
  return failed;
}

}  // namespace orb::vat::test
