// What the document editor uses of other subsystems (business partners and
// their plants, bank and cash, the invoices' received-supplies dialog)
// through hooks that those modules fill at start-up, and what the documents
// compute of them: the partner taken into the header, the VAT table's work
// record. The editor's side dialogs built on them are in
// document_services_screen.h.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "ledger/core/accounting_documents.h"
#include "ledger/core/document_currency.h"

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
  // Bank and cash: the dialog " Výpočet kurzových rozdílů " over the
  // record and the posting's accounts and dimensions; true when confirmed.
  // Default: not available.
  THook<bool(TExchangeDifferenceRecord& r, TExchangeDifferencePosting& p)> ComputeExchangeRateDifferences;
  // Invoices: the "Přijatá plnění" dialog. Default: not available.
  THook<bool(TReceivedSuppliesWork& work)> EditReceivedSupplies;
  TDocumentServiceHooks();
};
extern TDocumentServiceHooks DocumentServices;
void ResetDocumentServices();

// The unit's VAT-payer switch of the installation (the one the invoices read).
bool UnitIsVatPayer();

// Any VAT base or tax of the header (groups K, 0, 1 and the zero rate).
bool HasVatAmounts(const TAccountingDocumentHeader& h);
// Whether the account is in the chart of accounts.
bool AccountExists(std::string_view account);

// The width of the zero-VAT type pick field (a program-wide setting of the
// invoices, 3 while the document editor runs).
uint8_t& ZeroVatTypeWidth();

// The chosen partner's name, address, tax office and numbers in the header.
void ApplyDocumentPartner(TAccountingDocumentHeader& h, const TDocumentPartner& p, bool supplier);

// The work record of the VAT table (F11) and its copy back.
TReceivedSuppliesWork VatTableWork(const TAccountingDocumentHeader& h, uint8_t mode);
void ApplyVatTableWork(TAccountingDocumentHeader& h, const TReceivedSuppliesWork& w);

}  // namespace orb::ledger
