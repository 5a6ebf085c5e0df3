// What the document editor uses of other subsystems (business partners and
// their plants, bank and cash, the invoices' received-supplies dialog, the
// invoice payments and the currency dialogs of the documents) through hooks
// that those modules fill at start-up, and the editor's own side dialogs
// built on them: the partner pick, the VAT table (F11), the cash balance
// (F6) and the number-series record of the cash documents.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "ledger/screens/accounting_documents.h"
#include "ledger/screens/document_currency.h"
#include "ui/tools/number_series.h"

namespace orb::ledger {

// A business partner as the document takes it.
struct TDocumentPartner {
  std::string name;     // 22
  std::string address;  // 40, already joined
  std::string taxOffice;
  std::string companyNumber, taxNumber, partnerNumber;
  bool naturalPerson = false;
};

// The received-supplies work record of the VAT table.
struct TReceivedSuppliesWork {
  uint8_t mode = 1;
  bool locked = false;
  std::string country = "0 ";
  uint8_t subjectKind = 0;
  uint8_t declare = 0, documentType = 0, inputVatType = 0;
  double amount = 0, zeroBase = 0;
  double groupK[4]{}, group1[4]{}, group0[4]{};  // base reduced, tax reduced, base basic, tax basic
};

// The invoice a payment is matched to (bank and cash services).
struct TPaymentMatch {
  uint8_t kind = 0;  // 1 received, 2 issued
  std::string variableSymbol, invoiceNumber, advanceNumber, account, partnerName, text;
  double toPay = 0, rate = 0, currencyAmount = 0;
};

struct TDocumentServiceHooks {
  // Partners: the supplier list (supplier true) or the customer list; true
  // when the user chose one. Default: the pick is not available.
  THook<bool(bool supplier, TDocumentPartner& partner)> PickPartner;
  // Partners: the name of a plant (35, blanks when missing). Default:
  // blanks.
  THook<std::string(std::string_view code)> GetPlantName;
  // Bank and cash: the invoice of a variable symbol (module 2 is the
  // accounting documents). Default: no invoice found.
  THook<bool(std::string_view symbol, TPaymentMatch& match, bool byAmount, int32_t date)> MatchPaymentToInvoice;
  // Bank and cash: whether the statement files are open (their context).
  // Default: no bank files.
  THook<bool()> BankFilesOpen;
  // Bank and cash: the dialog " Výpočet kurzových rozdílů " over the
  // record and the posting's accounts and dimensions; true when confirmed.
  // Default: not available.
  THook<bool(TExchangeDifferenceRecord& r, TExchangeDifferencePosting& p)> ComputeExchangeRateDifferences;
  // Invoices: the "Přijatá plnění" dialog. Default: not available.
  THook<bool(TReceivedSuppliesWork& work)> EditReceivedSupplies;
  // The invoice payments of a document (its header and a line) and the
  // exchange-difference table of a foreign-currency document. Default:
  // not available.
  THook<void(TAccountingDocumentHeader& h)> PayInvoiceFromHeader;
  THook<void(TAccountingDocumentHeader& h, TAccountingDocumentLine& l)> PayInvoiceFromLine;
  THook<void(TAccountingDocumentHeader& h)> ShowExchangeDifferenceTable;
  TDocumentServiceHooks();
};
extern TDocumentServiceHooks DocumentServices;
void ResetDocumentServices();

// The unit's VAT-payer switch of the installation (the one the invoices read).
bool UnitIsVatPayer();
void PayInvoiceFromHeader(TAccountingDocumentHeader& h);
void PayInvoiceFromLine(int line);
void ShowExchangeDifferenceTable(TAccountingDocumentHeader& h);

// Any VAT base or tax of the header (groups K, 0, 1 and the zero rate).
bool HasVatAmounts(const TAccountingDocumentHeader& h);
// Whether the account is in the chart of accounts.
bool AccountExists(std::string_view account);

// The width of the zero-VAT type pick field (a program-wide setting of the
// invoices, 3 while the document editor runs).
uint8_t& ZeroVatTypeWidth();

// The keyboard macro of the document mode (3001.. cash, 4001.. accounting;
// step 1 list, 2 new, 3 edit, 4 copy); 0 in other modes.
int DocumentMacroNumber(int step);
void PlayEditorMacro();

// F3 in fields 21..24 in mode 1: the supplier list for a DAL-side
// document, the customer list for an MD-side one, nothing without an
// amount; the chosen partner's name, address, tax office and numbers go
// into the header.
void PickDocumentPartner();
void ApplyDocumentPartner(TAccountingDocumentHeader& h, const TDocumentPartner& p, bool supplier);

// F11: the VAT table of an input document (refused for type 7 and other
// sides); the confirmed values copied back into the header.
void EditDocumentVatTable(TAccountingDocumentHeader& h, bool existing);
// The work record of the VAT table and its copy back.
TReceivedSuppliesWork VatTableWork(const TAccountingDocumentHeader& h, uint8_t mode);
void ApplyVatTableWork(TAccountingDocumentHeader& h, const TReceivedSuppliesWork& w);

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
