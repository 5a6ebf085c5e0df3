// The document editor's side dialogs built on the services of other
// subsystems (document_services.h): the invoice payments of the header and
// of a line, the exchange-difference table, the keyboard macros of the
// document mode, the partner pick, the VAT table (F11), the cash balance
// (F6) and the number-series record of the cash documents.
#pragma once
#include <cstdint>
#include <string>

#include "ledger/core/accounting_documents.h"
#include "ledger/core/document_services.h"
#include "ui/tools/number_series.h"

namespace orb::ledger {

// The invoice payments of the document's header and of line n (1..99), and
// the exchange-difference table of a foreign-currency document.
void PayInvoiceFromHeader(TAccountingDocumentHeader& h);
void PayInvoiceFromLine(int line);
void ShowExchangeDifferenceTable(TAccountingDocumentHeader& h);

// The keyboard macro of the document mode (3001.. cash, 4001.. accounting;
// step 1 list, 2 new, 3 edit, 4 copy); 0 in other modes.
int DocumentMacroNumber(int step);
void PlayEditorMacro();

// F3 in fields 21..24 in mode 1: the supplier list for a DAL-side
// document, the customer list for an MD-side one, nothing without an
// amount; the chosen partner's name, address, tax office and numbers go
// into the header.
void PickDocumentPartner();

// F11: the VAT table of an input document (refused for type 7 and other
// sides); the confirmed values copied back into the header.
void EditDocumentVatTable(TAccountingDocumentHeader& h, bool existing);

// F6 on the cash account: the balance with its progress window and the
// dialog "Výpis stavu pokladny"; the result in the work area.
uint8_t ShowCashBalance();

// The cash documents' number series (kind 3000) in the register record:
// the account in series 1, the last number in series 2, the name in the
// description and the deduction group, the series code, the series value
// and the VAT document type in the module's bytes.
struct TDocumentNumberSeries {
  std::string account, lastNumber, name, code;
  uint8_t deductionGroup = 0, vatDocumentType = 0;
  int32_t value = 0;
};
TDocumentNumberSeries ReadDocumentNumberSeries(const ui::TNumberSeries& r);
inline constexpr int32_t kCashSeriesKind = 3000;
// The save of a new cash document: the station's series takes its account,
// number, name, the deduction group of a DAL-side document, the series code
// and value chosen with F5 and the VAT document type.
void UpdateCashDocumentSeries(const TDocumentWorkArea& w);
void StoreDocumentNumberSeries(const TDocumentNumberSeries& s, ui::TNumberSeries& r);

}  // namespace orb::ledger
