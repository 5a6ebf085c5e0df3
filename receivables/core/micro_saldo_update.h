// The write side of the mikrosaldo: the builders that turn a source record
// (a received or issued invoice header or line, a bank-statement line, an
// accounting-document row or sub-row, a saldokonto exchange difference)
// into a mikrosaldo entry, the ready-made hooks of the document importers,
// the refresh of the invoice an entry names and the removal of a period's
// exchange-difference entries. The entries are written by the mikrosaldo's
// own update (ledger::UpdateMicroSaldo).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "invoices/core/received_invoice_payment.h"
#include "records/invoices/document_line.h"
#include "records/invoices/received_invoice.h"
#include "records/ledger/accounting_documents.h"
#include "ledger/core/micro_saldo.h"
#include "records/bank/bank_documents.h"
#include "records/receivables/saldo_record.h"
#include "records/trade/document_header.h"

namespace orb::receivables {

using ledger::TMicroSaldoRecord;
// The update of one entry is the mikrosaldo's own (ledger/core/micro_saldo.h).
using ledger::kMsDelete;
using ledger::kMsInsert;
using ledger::kMsNone;
using ledger::kMsUpdate;
using ledger::LastMicroSaldoAction;
using ledger::ResolveMicroSaldoAction;
using ledger::UpdateMicroSaldo;

// ---- Builders ----
// lineNumber 0 builds the header entry (the line is not read); the
// received invoices' builder is theirs (invoices/core/received_invoice_payment.h).
using invoices::MakeMicroSaldoFromReceivedInvoice;
// header: the 1307-byte trade-document header image.
void MakeMicroSaldoFromIssuedInvoice(const uint8_t* header, const invoices::TDocumentLine* line, int lineNumber,
                                     TMicroSaldoRecord& out);
// Nothing while the mikrosaldo file is not open (false).
bool MakeMicroSaldoFromBankLine(const bank::TBankDocumentHeader& h, const bank::TBankDocumentLine& line, int lineNumber,
                                TMicroSaldoRecord& out);
// subRow may be null for sub-row number 0 (the row itself).
bool MakeMicroSaldoFromDocumentLine(const ledger::TAccountingDocumentHeader& row,
                                    const ledger::TAccountingDocumentLine* subRow, int subRowNumber,
                                    TMicroSaldoRecord& out);
// A type "R" entry from a saldokonto record.
void MakeMicroSaldoFromSaldo(const TSaldoRecord& s, TMicroSaldoRecord& out);

// The exchange-rate difference of a foreign-currency payment, as the bank
// and the accounting documents compute it.
struct TMicroSaldoExchangeDifference {
  uint8_t Side = 0;    // 1 MD, 0 DAL
  uint8_t Result = 0;  // 0 no difference, 1 or 2
  double Amount = 0;   // positive, rounded to hundredths
};
// The bank's computation of a bank line's difference, which the bank stores
// at start-up (it lies above the saldokonto); until it does: no difference,
// logged.
extern THook<TMicroSaldoExchangeDifference(const bank::TBankDocumentHeader& h, const bank::TBankDocumentLine& line)>
    BankLineExchangeDifferenceHook;
// The accounting documents' exchange record of a row and its sub-row
// (ledger::BuildDocumentExchangeRecord).
TMicroSaldoExchangeDifference DocumentLineMicroSaldoDifference(const ledger::TAccountingDocumentHeader& row,
                                                               const ledger::TAccountingDocumentLine& subRow);
// Side 1: result 1 adds the difference to MD, 2 subtracts it; side 0:
// result 1 subtracts it from DAL, 2 adds it.
void ApplyMicroSaldoExchangeDifference(const TMicroSaldoExchangeDifference& d, TMicroSaldoRecord& r);

// ---- Issued invoices (the header file of the trade documents' current pair) ----
// The entries of the new and the old state built from the header (line 0)
// or header and line into now and old (a missing old state is the new one,
// a missing new state the old one), the difference applied with the
// operation (1 add, 2 update, 3 delete); true when the mikrosaldo changed.
// Nothing while the mikrosaldo file is not open (false, the entries empty).
bool ApplyIssuedInvoiceMicroSaldo(const trade::TTradeDocumentHeader* newHeader, const invoices::TDocumentLine* newLine,
                                  const trade::TTradeDocumentHeader* oldHeader, const invoices::TDocumentLine* oldLine,
                                  int lineNumber, uint8_t operation, TMicroSaldoRecord& now, TMicroSaldoRecord& old);
// The issued invoice of that number and account (key 12) refreshed from
// the mikrosaldo: its prescribed and paid sums, the last payment date and
// the paid amount; false when no mikrosaldo is kept or there is no such
// invoice.
bool GetIssuedInvoiceBalance(std::string_view invoice, std::string_view account);
// The settled mark of an advance invoice set or cleared
// (trade::ChangeIssuedInvoiceSettledMark), the changed header applied to
// the mikrosaldo when one is kept.
void SetIssuedInvoiceSettledMark(double amount, std::string_view invoice, int32_t date, bool set);

// ---- Invoices named by an entry ----
// The issued invoice, else the received one.
void RefreshMicroSaldoInvoice(std::string_view invoice, std::string_view suAu);

// ---- Import hooks (action, new header, old header, new line, old line, line) ----
void MicroSaldoHookIssuedInvoice(uint8_t action, const void* newHeader, const void* oldHeader, const void* newLine,
                                 const void* oldLine, int lineNumber);
void MicroSaldoHookDocumentLine(uint8_t action, const void* newHeader, const void* oldHeader, const void* newLine,
                                const void* oldLine, int lineNumber);

// The period's type "R" entries (key 5) deleted, their invoices refreshed.
void ZeroMicroSaldoExchangeDifferences(std::string_view period, bool& stopped);
bool SamePeriodKeyPrefix(std::string_view a, std::string_view b);
// The opening state (PSMSALDO) copied in as type "M", then the
// balance-sheet-day exchange differences of !SALDO_K as type "R".
void TransferMicroSaldoExchangeDifferences(bool& abort);

// Stores the routines into the hooks of the ledger and the invoices.
void InstallMicroSaldoUpdateHooks();
void ResetMicroSaldoUpdateHooks();

}  // namespace orb::receivables
