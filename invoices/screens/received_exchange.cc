/*
 * Describes received invoices to the general document exchange and starts its export, import and
 * browse. ReceivedInvoiceExchangeKind gathers the tables, key rules and row texts in one
 * structure, which each of the three runs hands to the exchange. Records arrive in the callbacks
 * as raw bytes and are viewed as headers or lines. Export and import work on the open working
 * tables, while the browse uses tables that are only set up.
 */
#include "invoices/screens/received_exchange.h"

#include "base/kamenicky.h"
#include "common/amounts.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "exchange/screens/document_exchange_run.h"
#include "invoices/core/received_dbf.h"
#include "invoices/core/received_dbf_form.h"
#include "invoices/core/received_invoice.h"
#include "invoices/core/received_invoice_payment.h"
#include "invoices/screens/received_module.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/install_record.h"
#include "shell/main/dispatcher.h"

namespace orb::invoices {

namespace {

using H = TReceivedInvoiceHeader;
using L = TReceivedInvoiceLine;
// These views copy nothing: a write through them changes the caller's record buffer. The caller
// must know whether the bytes are a header or a line.
H& HeaderOf(uint8_t* r) { return *reinterpret_cast<H*>(r); }
const H& HeaderOf(const uint8_t* r) { return *reinterpret_cast<const H*>(r); }
L& LineOf(uint8_t* r) { return *reinterpret_cast<L*>(r); }
const L& LineOf(const uint8_t* r) { return *reinterpret_cast<const L*>(r); }

// Pads or cuts to exactly n characters, so "ABC" with n 5 gets two blanks and with n 2 becomes
// "AB".
std::string Fit(std::string_view s, size_t n) {
  std::string t(s);
  t.resize(n, ' ');
  return t;
}

// Keeps the three key fields of a line in step. The key is brought to 12 characters first, so the
// cuts below stay in range: "202400123401" gives RCISLOFA "2024001234" and RCISLOFA6 "001234".
void SetLineKey(L& l, std::string_view key) {
  const std::string k = Fit(key, 12);
  l.CISRADKU = k;
  l.RCISLOFA = k.substr(0, 10);
  l.RCISLOFA6 = k.substr(4, 6);
}

// A table set up with the working tables' layout but not opened: what the
// browse needs without the working tables.
struct TSetUpOnly {
  recfile::PRecordFile headers = nullptr, lines = nullptr;
  TSetUpOnly() {
    InitReceivedInvoiceHeaderFile(headers, shell::GetFileName(kReceivedInvoiceHeaderFileCode));
    InitReceivedInvoiceLineFile(lines, shell::GetFileName(kReceivedInvoiceLineFileCode));
  }
  // The object owns both tables, so an exchange kind built on them must not be used after it is
  // gone.
  ~TSetUpOnly() {
    recfile::DisposeRecordFile(headers);
    recfile::DisposeRecordFile(lines);
  }
};

}  // namespace

// The table pointers are only borrowed and must outlive the returned structure's use.
exchange::TDocumentExchangeKind ReceivedInvoiceExchangeKind(recfile::TRecordFile* headers,
                                                            recfile::TRecordFile* lines) {
  exchange::TDocumentExchangeKind k;
  // The import's command number, set for the export and the browse as well.
  k.command = 19;
  k.headers = headers;
  k.lines = lines;
  // Same layout and file name as the working table, but placed in the exchange folder, which keeps
  // the two files apart.
  k.setupHeaders = [](recfile::PRecordFile& f) {
    InitReceivedInvoiceHeaderFile(f, exchange::InExchangeFolder(shell::GetFileName(kReceivedInvoiceHeaderFileCode)));
  };
  k.setupLines = [](recfile::PRecordFile& f) {
    InitReceivedInvoiceLineFile(f, exchange::InExchangeFolder(shell::GetFileName(kReceivedInvoiceLineFileCode)));
  };
  k.deviceKind = kReceivedInvoiceDeviceKind;
  k.copyDocument = CopyReceivedInvoiceToExchange;
  k.lineCount = [](const uint8_t* h) { return ReceivedDbfLineCount(HeaderOf(h)); };
  k.lineKey = [](const uint8_t* h, int32_t n) { return ReceivedDbfLineKey(HeaderOf(h), n); };
  k.setLineKey = [](uint8_t* l, std::string_view key) { SetLineKey(LineOf(l), key); };
  k.lineBelongs = [](const uint8_t* h, const uint8_t* l) {
    return ReceivedLineBelongsToInvoice(HeaderOf(h), LineOf(l));
  };
  // Both number fields must change together; the short one holds the last six of the ten
  // characters, so "2024001234" gives "001234".
  k.setHeaderNumber = [](uint8_t* h, std::string_view number) {
    const std::string n = common::RightAlignNumber(number, 10);
    HeaderOf(h).CISLOFA = n;
    HeaderOf(h).CISLOFA6 = n.substr(4, 6);
  };
  k.renumber = shell::InstallationRecord().PrecislovatDofa != 0;
  k.headerKeyNo = 1;
  k.rowHeading = std::string("FAKTURA VAR.SYMBOL TEXT FAKTURY         DODAVATEL                     ČÁSTKA"_kam);
  k.rowText = ReceivedInvoiceExchangeRow;
  return k;
}

// The columns take 10, 10, 20 and 21 characters with a blank after each of the first three, then
// 12 for the amount with two decimals. Longer texts are cut so that the amount keeps its place.
std::string ReceivedInvoiceExchangeRow(const uint8_t* header) {
  const H& h = HeaderOf(header);
  // The columns of the heading, the amount right-aligned under "ČÁSTKA".
  return Fit(h.CISLOFA.view(), 10) + " " + Fit(h.VARSYMB.view(), 10) + " " + Fit(h.TEXTFAKT.view(), 20) + " " +
         Fit(h.NAZEDODA.view(), 21) + common::RealToDecimalText(h.FAKTKCS.ToDouble(), 12, 2);
}

// The export date is set only after the copy has succeeded, so an invoice that could not be sent
// keeps its earlier date. A failed write of the date also gives false, although the copy is
// already in the exchange tables.
bool CopyReceivedInvoiceToExchange(uint8_t* header, int32_t number, exchange::TExchangeTables& x) {
  TReceivedInvoiceFiles& f = ReceivedInvoiceFiles();
  const exchange::TDocumentExchangeKind k = ReceivedInvoiceExchangeKind(f.Header, f.Lines);
  if (!exchange::CopyDocumentToExchange(k, header, x)) return false;
  HeaderOf(header).DATEXPRT = common::WorkingDate();
  const bool ok = recfile::WriteRecordAt(f.Header, header, number);
  recfile::ResetEngineStatus();
  return ok;
}

// A null table means the open header table; the lines come from the open pair in either case.
void ExportReceivedInvoices(recfile::TRecordFile* headers) {
  TReceivedInvoiceFiles& f = ReceivedInvoiceFiles();
  exchange::ExportDocuments(ReceivedInvoiceExchangeKind(headers != nullptr ? headers : f.Header, f.Lines));
}

void ImportReceivedInvoices() {
  TReceivedInvoiceFiles& f = ReceivedInvoiceFiles();
  if (f.Header == nullptr || f.Lines == nullptr) return;
  exchange::TDocumentExchangeKind k = ReceivedInvoiceExchangeKind(f.Header, f.Lines);
  // With the mikrosaldo kept, its file is open for the run and every
  // stored invoice and line enters it.
  const bool microSaldo = TDocumentDbfImportScope::MicroSaldoKept();
  // Declared before the run so that it stays alive until the import has ended; it gets the same
  // mikrosaldo decision as the callback below.
  TDocumentDbfImportScope scope([](const uint8_t* h) { return HeaderOf(h).CISLOFA.str(); }, k.lineCount,
                                TDocumentDbfImportScope::TAfterImport(), microSaldo);
  if (microSaldo)
    k.afterImport = [](int kind, const uint8_t* h, const uint8_t* l, int32_t n) {
      // Kind 3 passes the header and line as the second and fourth arguments with the third and
      // fifth null; the other kinds do the reverse. When l is null, both line arguments are null.
      const bool gone = kind == 3;
      UpdateReceivedInvoiceMicroSaldo(uint8_t(kind), gone ? &HeaderOf(h) : nullptr, gone ? nullptr : &HeaderOf(h),
                                      gone && l ? &LineOf(l) : nullptr, !gone && l ? &LineOf(l) : nullptr, n);
    };
  exchange::ImportDocuments(k);
}

// The tables are declared first because the kind keeps pointers to them during the browse.
void BrowseReceivedInvoiceExchange() {
  TSetUpOnly tables;
  exchange::BrowseExchangeDiskette(ReceivedInvoiceExchangeKind(tables.headers, tables.lines));
}

void RegisterReceivedInvoiceExchange() {
  shell::RegisterModuleEntry("ImportReceivedInvoices", [](const shell::TCommandCall&) { ImportReceivedInvoices(); });
  shell::RegisterModuleEntry("BrowseReceivedInvoiceExchange",
                             [](const shell::TCommandCall&) { BrowseReceivedInvoiceExchange(); });
}

}  // namespace orb::invoices
