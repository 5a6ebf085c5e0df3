// The VAT analyses of commands 293 and 294: the input-tax list DPH_PRIJ
// (received invoices and accounting and cash documents) and the output-tax
// list DPH_USKU (issued invoices and accounting and cash documents) of a
// range of periods, in document order or grouped by VAT document type,
// with an optional check of every document's VAT against its postings.
// Both are 132-column text reports in the list folder shown in the viewer.
#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

#include "invoices/core/received_invoice.h"
#include "records/ledger/accounting_documents.h"
#include "records/trade/document_header.h"

namespace orb::vat {

enum TVatListKind : uint8_t { vlkInput = 0, vlkOutput = 1 };

// The VAT document type codes 0..8 and 100.
char VatDocumentTypeLetter(int type);       // "?" for another code
std::string VatDocumentTypeName(int type);  // 16 characters, empty for another code
char VatAnalysisSourceLetter(int source);   // 0 "D", 1 "O", 2 "U"
// The type of a document as the lists count it.
int ReceivedInvoiceVatType(const invoices::TReceivedInvoiceHeader& h);
int AccountingDocumentInputVatType(const ledger::TAccountingDocumentHeader& h);

// What the dialog asks: the range and the options.
struct TVatAnalysisOptions {
  std::string from, to;         // "MM-RR"
  bool listDocument = false;    // InsVypisDoklad
  bool checkPosting = false;    // InsKontrUctDPH
  bool zeroRateDetail = false;  // InsRozbor0DPH (output list)
  bool typeSorted = false;      // InsVypisTypuDPH
  std::bitset<256> types;       // type codes the type-sorted mode takes
};

// The options as the station keeps them (installation settings); the type
// set from the list's ten flags.
TVatAnalysisOptions LoadVatAnalysisOptions(TVatListKind kind);
// Stores the four options and the ten flags of the list back.
void StoreVatAnalysisOptions(TVatListKind kind, const TVatAnalysisOptions& o);
// The range the dialog starts with: the current period, for a quarterly
// payer the months of its quarter.
void DefaultVatAnalysisRange(TVatAnalysisOptions& o);
// After every edit: "to" takes the year of "from" and is never a month
// before it; the posting check switches type sorting off.
void NormalizeVatAnalysisOptions(TVatAnalysisOptions& o);

// The ten boxes of the dialog's type tree in their order: type code, label
// and whether the list shows the box.
struct TVatTypeBox {
  int type;
  std::string_view label;  // Kamenický
};
// The boxes a list shows (nine of the ten).
std::array<TVatTypeBox, 9> VatTypeBoxes(TVatListKind kind);

// The selection rules of accounting and cash documents.
bool IsInputVatAccountingDocument(const ledger::TAccountingDocumentHeader& h, const TVatAnalysisOptions& o,
                                  bool taxRecords);
bool IsOutputVatAccountingDocument(const ledger::TAccountingDocumentHeader& h, const TVatAnalysisOptions& o,
                                   bool taxRecords);

// The type-sorting key: type, source, the number right-aligned in 10.
std::string VatTypeSortKey(int type, int source, std::string_view number);

// What a run did.
struct TVatAnalysisOutcome {
  bool opened = false;   // the list file was made
  bool printed = false;  // some document was printed
  bool aborted = false;
  int32_t misposted = 0;
  std::string fileName;
};

// The run after the dialog: selects, prints, shows the list in the viewer
// (at "[!]" when documents are mis-posted) and deletes it when nothing was
// printed or the run was aborted. The current period and the VAT rates are
// restored at the end.
TVatAnalysisOutcome RunVatAnalysis(TVatListKind kind, const TVatAnalysisOptions& o);

}  // namespace orb::vat
