#include "trade/books/tax_record_sources.h"

#include <cstring>
#include <memory>

#include "records/invoices/document_line.h"
#include "invoices/core/document_reversal.h"
#include "invoices/core/invoice_arithmetic.h"
#include "ledger/core/tax_records.h"
#include "common/number_text.h"

namespace orb::trade {

namespace {

// The VAT line of a rate (kind 0, 1) or the rounding line (2) that the
// invoices build from the header, as a part of the payment split.
ledger::TIssuedInvoicePart IssuedInvoicePart(const uint8_t* header, int kind) {
  auto doc = std::make_unique<invoices::TOpenTradeDocument>();
  std::memcpy(doc->Header.data(), header, doc->Header.size());
  invoices::TDocumentLine line{};
  if (kind == 2) invoices::AddRoundingLine(*doc, line);
  else invoices::AddVatLine(*doc, kind, line);
  ledger::TIssuedInvoicePart p;
  p.account = line.SUAU.str();
  p.text = line.TEXRADKU.str();
  p.amount = line.KCS.ToDouble();
  return p;
}

}  // namespace

void InstallTaxRecordTradeSources() { ledger::TaxRecordSources().IssuedInvoicePart.Set(IssuedInvoicePart); }

}  // namespace orb::trade
