#include "trade/books/tax_record_sources.h"

#include <cstring>
#include <memory>

#include "invoices/core/document_line.h"
#include "invoices/core/document_reversal.h"
#include "invoices/core/invoice_arithmetic.h"
#include "ledger/core/tax_records.h"
#include "records/shell/file_names.h"
#include "trade/core/document_files.h"
#include "common/number_text.h"

namespace orb::trade {

namespace {

ledger::TTaxSourceAccess IssuedInvoices(uint8_t headerCode, uint8_t lineCode) {
  return {[headerCode, lineCode](ledger::TTaxSourceFiles& f) {
            OpenIssuedInvoiceFiles(shell::GetFileName(headerCode), shell::GetFileName(lineCode));
            f.header = CurrentTradeFiles().Header;
            f.lines = CurrentTradeFiles().Lines;
            return f.header != nullptr && f.lines != nullptr;
          },
          CloseIssuedInvoiceFiles};
}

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

void InstallTaxRecordTradeSources() {
  ledger::SetTaxRecordSource(ledger::tsIssuedInvoices, IssuedInvoices(kFileFakturyH, kFileFakturyR));
  ledger::SetTaxRecordSource(ledger::tsIssuedArchive, IssuedInvoices(kFileFaktArchiveH, kFileFaktArchiveR));
  ledger::TaxRecordSources().IssuedInvoicePart.Set(IssuedInvoicePart);
}

}  // namespace orb::trade
