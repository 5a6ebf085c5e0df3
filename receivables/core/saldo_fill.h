// "Doplnění údajů z knihy faktur": carried-over saldokonto entries completed
// from their received or issued invoices (variable symbol, IČ, dates, text,
// currency and rate), payments of foreign-currency invoices given the
// invoice's currency and a rate derived from the payment and its exchange
// difference. Every change is written to a protocol, handed to the
// correction-transfer hook (so that processing the period again keeps it)
// and marked on the entry.
#pragma once
#include <optional>
#include <string>

#include "base/hooks.h"
#include "records/receivables/saldo_record.h"

namespace orb::receivables {

// What the fill reads of an invoice.
struct TSaldoInvoiceData {
  std::string VarSymbol, CompanyId, Currency, Text;
  int32_t DueDate = 0, OtherDate = 0;  // due date; the registration (received) or dispatch (issued) date
  double Rate = 0;
};

// The two protocol lines of every changed field.
void WriteSaldoChangeProtocol(const TSaldoRecord& old, const TSaldoRecord& now);
// Completes one D or O entry from its invoice, or sets the text of others.
void FillSaldoRecordFromInvoice(TSaldoRecord& r);
// The walk over the open period saldokonto; false when a read or an update
// failed. Lines go to the report output.
bool FillSaldoRecordsFromInvoices();
// The walk with the currencies open (opened here when they are not).
bool FillSaldoFromInvoices();
// The protocol of the list command: list folder + "_SALDO" + the period's
// list extension.
std::string SaldoFillProtocolName();
// The browse's list command: asks, runs the walk into the protocol file,
// says when it is done and shows the protocol.
void FillSaldoFromInvoicesCommand();

}  // namespace orb::receivables
