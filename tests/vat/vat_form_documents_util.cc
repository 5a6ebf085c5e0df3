/*
 * Builds record images in memory and writes them with their keys into the invoice files that the
 * current settings name. Each Store function fills its headers, opens the files, adds the records
 * and closes the files again, so that the closing run can open them itself. An empty result means
 * success; otherwise the text names the step that failed. The records differ in kind, period or
 * VAT type, so that one wrongly counted shows up in the sums.
 */
#include "vat/vat_form_documents_util.h"

#include "invoices/core/received_invoice.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"

namespace orb::vat::test {

namespace {

template <typename T>
bool Add(recfile::TRecordFile* file, const T& record) {
  return recfile::AddRecordWithKeys(file, reinterpret_cast<const uint8_t*>(&record));
}

invoices::TReceivedInvoiceHeader Received(std::string_view number, std::string_view period, uint8_t kind) {
  invoices::TReceivedInvoiceHeader r{};
  r.CISLOFA = number;
  r.OBDOBI = period;
  r.TYPFAKT = kind;
  return r;
}

// The line number k only goes into the key, so lines of one document need different k. The reason
// decides which line of the return takes the amount.
invoices::TDocumentLine ZeroLine(std::string_view number, int k, uint8_t reason, double amount) {
  invoices::TDocumentLine l{};
  l.CISRADKU = trade::TradeDocumentLineKey(number, k);
  l.PRIZNAK = reason;
  l.KCS = amount;
  return l;
}

}  // namespace

std::string StoreFormReceivedInvoices() {
  invoices::TReceivedInvoiceHeader domestic = Received("101", "06-99", 1);
  domestic.ZAKL1DPH = 1000;
  domestic.ZAKL2DPH = 2000;
  domestic.CAST1DPH = 50;
  domestic.CAST2DPH = 440;
  invoices::TReceivedInvoiceHeader none = Received("102", "06-99", 0);
  none.ZAKL2DPH = 999;
  invoices::TReceivedInvoiceHeader later = Received("103", "07-99", 1);
  later.ZAKL2DPH = 5000;
  recfile::PRecordFile file = nullptr;
  invoices::InitReceivedInvoiceHeaderFile(file, shell::GetFileName(invoices::kReceivedInvoiceHeaderFileCode));
  if (!recfile::OpenRecordFile(file)) return "received invoices not opened";
  bool ok = true;
  // Takes copies, since normalizing changes the record. After a failed Add the rest are skipped,
  // yet the file is still closed below.
  for (invoices::TReceivedInvoiceHeader r : {domestic, none, later}) {
    invoices::NormalizeReceivedInvoiceHeader(r);
    ok = ok && Add(file, r);
  }
  recfile::CloseRecordFile(file);
  recfile::DisposeRecordFile(file);
  return ok ? "" : "received invoices not stored";
}

std::string StoreFormTradeDocuments(std::string_view period) {
  trade::OpenIssuedInvoiceFiles(shell::GetFileName(69), shell::GetFileName(70));
  trade::TTradeDocumentFilePair& f = trade::CurrentTradeFiles();
  trade::TTradeDocumentHeader h{};
  h.CISLOFA = "1999000001";
  h.OBDOBI = period;
  h.ZAKL05PR = 4000;
  h.ZAKL23PR = 10000;
  h.DPH_05PR = 200;
  h.DPH_23PR = 2200;
  // Matches the three zero-rate lines added below.
  h.POCRADK = 3;
  trade::TTradeDocumentHeader notVat{};
  notVat.CISLOFA = "1999000002";
  notVat.OBDOBI = period;
  notVat.TYPDOKLDPH = 6;
  notVat.ZAKL23PR = 77;
  const bool ok = Add(f.Header, h) && Add(f.Lines, ZeroLine(h.CISLOFA.view(), 1, 1, 3000)) &&
                  Add(f.Lines, ZeroLine(h.CISLOFA.view(), 2, 4, 1500)) &&
                  Add(f.Lines, ZeroLine(h.CISLOFA.view(), 3, 7, 700)) && Add(f.Header, notVat);
  trade::CloseIssuedInvoiceFiles();
  return ok ? "" : "issued documents not stored";
}

}  // namespace orb::vat::test
