// The received-invoice tables: the normalisation every save passes through,
// the conversion of records stored in the earlier layout, the set-up,
// opening and closing of the two tables (the current pair and a second pair
// for moves between two sets of tables), the count and sum of the marked
// invoices, and the plain reads of one invoice by its number. What a
// browse of the headers adds (colours, text search, the delete of a whole
// invoice) is the invoices' own: invoices/core/received_invoice.h.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "recfile/record_file.h"
#include "records/invoices/received_invoice.h"

namespace orb::invoices {

// ---- The stored forms of invoice numbers and line keys ----
// The long (10) and the short (6) form of a number made complete from
// whichever of them is filled.
void CompleteAccountCode(std::string& longForm, std::string& shortForm);
// The 12-character line key and the 8-character one of the earlier layout
// made complete from whichever of them is filled.
void ConvertAccountCode(std::string& key12, std::string& key8);
std::string NormalizeOldLineKey(std::string_view key8);

// ---- Normalisation and conversion ----
void NormalizeReceivedInvoiceHeader(TReceivedInvoiceHeader& h);
void NormalizeReceivedInvoiceLine(TReceivedInvoiceLine& l);
bool ConvertReceivedInvoiceHeader(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
bool ConvertReceivedInvoiceLine(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);

// The delete test of the header table: the document lock with the
// accounting-closing and VAT-closing reasons of the invoice.
bool CanDeleteReceivedInvoice(const uint8_t* record);

// ---- The tables ----
// The marked-invoice summary and the entry form's remembered values, held
// while the current pair is open.
struct TReceivedInvoiceSelectionSummary {
  int32_t ExportSize = 0;
  int32_t Count = 0;
  double Sum = 0;
  std::string SupplierAccount, SupplierBankCode, SupplierSymbol;
  std::string OwnAccount, OwnBankCode;
  uint8_t LabelsTypFakt = 0;
  bool KindWithSeries = false;
};

struct TReceivedInvoiceFiles {
  recfile::PRecordFile Header = nullptr;
  recfile::PRecordFile Lines = nullptr;
  std::unique_ptr<TReceivedInvoiceSelectionSummary> Summary;
};
TReceivedInvoiceFiles& ReceivedInvoiceFiles();
TReceivedInvoiceFiles& SecondReceivedInvoiceFiles();

void InitReceivedInvoiceHeaderFile(recfile::PRecordFile& file, std::string_view name);
void InitReceivedInvoiceLineFile(recfile::PRecordFile& file, std::string_view name);
// Names of at most 79 characters; a table that cannot be opened or closed
// ends the program with 501.
void OpenReceivedInvoiceFiles(std::string_view headerName, std::string_view lineName);
void CloseReceivedInvoiceFiles();
void OpenSecondReceivedInvoiceFiles(std::string_view headerName, std::string_view lineName);
void CloseSecondReceivedInvoiceFiles();
bool AreReceivedInvoiceFilesOpen();

// Makes the current tables of the working folder open for one action: they
// are opened when they are not and closed again at the end.
class TReceivedInvoiceFilesScope {
 public:
  TReceivedInvoiceFilesScope();
  ~TReceivedInvoiceFilesScope();
  TReceivedInvoiceFilesScope(const TReceivedInvoiceFilesScope&) = delete;
  TReceivedInvoiceFilesScope& operator=(const TReceivedInvoiceFilesScope&) = delete;

 private:
  bool opened_ = false;
};

// ---- Reads of one invoice ----
// The header of that number (already in its stored form, right-aligned in
// 10) by key 1, in the open current tables or in the current tables opened
// for the read; false when there is none.
bool ReadReceivedInvoiceHeader(std::string_view number10, TReceivedInvoiceHeader& h);
// The header of that number (stored form) read by key 1 as stored, changed
// and rewritten against the record as read (a change by another station
// meanwhile makes the rewrite fail), then the table flushed; in the open
// current tables or in the current tables opened for it. False when the
// invoice is missing (reported) or the rewrite failed.
bool RewriteReceivedInvoiceHeader(std::string_view number10,
                                  const std::function<void(TReceivedInvoiceHeader& h)>& change);
// The open item's text of a received invoice: the invoice's text and the
// supplier's name (", " between, at most 50 characters) when the invoice of
// that number belongs to the account; empty otherwise.
std::string ReceivedInvoiceText(std::string_view account, std::string_view invoice);

// ---- The marked invoices ----
// The shared header buffer of the received-invoice module and whether it
// runs its payment-order step (the marked amount is then the balance).
TReceivedInvoiceHeader& ReceivedInvoiceHeaderBuffer();
bool& ReceivedInvoicePaymentOrderStep();

// The redraw of the list's frame after a mark changed the count and sum of
// the selection; the list stores it, the default draws nothing.
extern THook<void(recfile::TRecordFile* table)> ReceivedInvoiceSelectionChangedHook;

// The mark counter of the header table: the buffer's invoice added to or
// taken from the count, the sum and the export size.
void OnReceivedInvoiceMarked(bool marked);
void ResetReceivedInvoiceSelectionSummary();
void SetSelectionSum(double amount);
double GetSelectionSum();
int32_t ReceivedInvoiceExportSize();

// Writes a supplier's new IČ into its received invoices: every live header
// whose supplier account, bank code and specific symbol equal the given
// payment triple is normalised and updated. An all-zero triple matches no
// invoice (it is the triple of every invoice without bank data). Uses the
// open current pair or opens the current tables for the walk. The count of
// updated headers.
int SetReceivedInvoicesCompanyId(std::string_view newIco, std::string_view account, std::string_view bankCode,
                                 std::string_view symbol);

}  // namespace orb::invoices
