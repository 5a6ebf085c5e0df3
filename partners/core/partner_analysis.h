// The partner analysis: over a chosen period it reads the issued invoices,
// delivery notes and cash sales (each with or without its archive) and
// writes into every customer record what it found: supplies in purchase
// and sale prices, margin, invoiced and paid values, first and last supply,
// average days to payment, interest on late payments, business cases,
// delivery notes, the share of the total sales and, on request, the ABC
// class. Missing document lines go to the error protocol "!CHYBY!".
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "partners/core/analysis_settings.h"
#include "partners/core/customers.h"
#include "recfile/record_file.h"
#include "records/invoices/document_line.h"
#include "records/trade/document_header.h"

namespace orb::partners {

// The six document sources, in the order they are processed.
enum TAnalysisSourceKind : uint8_t {
  askInvoices,
  askInvoiceArchive,
  askDeliveryNotes,
  askDeliveryArchive,
  askCashSales,
  askCashArchive,
};
inline constexpr int kAnalysisSources = 6;
inline constexpr size_t kTradeHeaderLength = sizeof(trade::TTradeDocumentHeader);
inline constexpr size_t kTradeLineLength = sizeof(invoices::TDocumentLine);

// Where the analysis reads the trade-document header and line images
// (records/trade, records/invoices).
namespace trade_layout {
using Header = trade::TTradeDocumentHeader;
using Line = invoices::TDocumentLine;
inline constexpr uint16_t kLineCount = offsetof(Header, POCRADK);
inline constexpr uint16_t kTotal = offsetof(Header, FAKTUKCS);  // with VAT
inline constexpr uint16_t kCustomerNumber = offsetof(Header, CISLODBE);
inline constexpr uint16_t kCustomerName = offsetof(Header, NAZODBE1);
inline constexpr uint16_t kDueDate = offsetof(Header, DENSPLAT);
inline constexpr uint16_t kIssueDate = offsetof(Header, DENODESL);
inline constexpr uint16_t kTaxDate = offsetof(Header, DENPOVIN);  // date of the taxable supply
inline constexpr uint16_t kExchangeRate = offsetof(Header, KURZ);
inline constexpr uint16_t kPaymentDate = offsetof(Header, DATUHRAD);
inline constexpr uint16_t kDocumentNumber = offsetof(Header, CISLOFA);  // key 1
inline constexpr uint16_t kLineInvoicedQuantity = offsetof(Line, FAKTMNOZ);
inline constexpr uint16_t kLineSaleValue = offsetof(Line, KCS);           // without VAT
inline constexpr uint16_t kLinePurchasePrice = offsetof(Line, NAKUPCEN);  // per invoicing unit
}  // namespace trade_layout

// The trade documents of one source as the analysis reads them: header
// images by slot, line images by document number and line number, and the
// amounts the trade-document module computes from a header.
class TPartnerAnalysisSource {
 public:
  virtual ~TPartnerAnalysisSource() = default;
  // False while the trade documents are not available at all.
  virtual bool Available() { return true; }
  // Entries in key 1 of the source's header file (0 when it is missing).
  virtual int32_t RecordCount(TAnalysisSourceKind kind) = 0;
  virtual bool Open(TAnalysisSourceKind kind) = 0;
  virtual void Close() = 0;
  // Slots of the open header file (records are 1 .. SlotCount() - 1).
  virtual int32_t SlotCount() = 0;
  // False when the record cannot be read.
  virtual bool ReadHeader(int32_t slot, std::string& image) = 0;
  // False when the line is missing.
  virtual bool ReadLine(std::string_view documentNumber, int line, std::string& image) = 0;
  virtual double InvoicedAmount(const std::string& header) = 0;
  virtual double InvoicePaidAmount(const std::string& header) = 0;
  // The link of a delivery note to the invoice that invoiced it (positive
  // when invoiced).
  virtual int32_t DeliveryNoteInvoiceLink(const std::string& header) = 0;
};

// The documents the analysis reads; the default offers none until the
// trade-document module installs its own.
extern THook<TPartnerAnalysisSource&()> PartnerAnalysisSourceHook;

// What the screens store (partners/screens/partner_analysis_dialog.cc, at the
// partners' start-up): the settings dialog (true when confirmed; it has then
// saved them) and the wait for a key after the run. Without them the dialog
// is not confirmed and no key is awaited. A protocol with findings is shown
// in the viewer.
struct TPartnerAnalysisScreen {
  std::function<bool(TPartnerAnalysisSettings&)> Dialog{[](TPartnerAnalysisSettings&) { return false; }};
  std::function<void()> WaitForKey{[] {}};
};
TPartnerAnalysisScreen& PartnerAnalysisScreen();

// The end of the run: the total time since the start (seconds of the day)
// and the wait for a key.
void ShowPartnerAnalysisTotalTime(uint32_t startTime);

// The result of the last run, for the callers and the tests.
struct TPartnerAnalysisResult {
  bool error = false;
  bool stopped = false;
  int32_t documentsCounted = 0;
  double totalInvoiced = 0;
  bool printRequested = false;  // "yes" to the report question
};

// The whole run on the open customer file (opened here when it is not).
TPartnerAnalysisResult RunPartnerAnalysis();
// The module procedure of the customer table: the run, and the list's
// next command 41 (print) when the user asks for the results.
void RunPartnerAnalysisCommand(recfile::TRecordFile* table);

// The check after every field of the dialog.
void CheckPartnerAnalysisForm(TPartnerAnalysisSettings& s, const int32_t (&recordCounts)[kAnalysisSources],
                              int32_t& recordsToProcess);

// Resets the analysis fields of every customer record.
bool ResetCustomerAnalysisFields();
// A customer built from a trade-document header, normalised.
TCustomerRecord CustomerFromDocument(const std::string& header);

// The protocol of the run: list folder + "!CHYBY!" + the period's list
// extension.
std::string PartnerAnalysisProtocolName();

// Stores the reset and save routines into the analysis hooks and the run
// into the customer table's module procedure.
void InitPartnerAnalysisUnit();

}  // namespace orb::partners
