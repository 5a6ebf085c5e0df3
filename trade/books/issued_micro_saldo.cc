// The issued invoices' side of the mikrosaldo.
#include "trade/books/issued_micro_saldo.h"

#include "ledger/core/accounting_documents_services.h"
#include "ledger/core/micro_saldo.h"
#include "receivables/core/micro_saldo_update.h"
#include "trade/core/document_store.h"

namespace orb::trade {

namespace {

// The entries of the new and the old state built and the difference
// applied by the receivables: 1 add, 2 update, 3 delete.
TIssuedMicroSaldoChange UpdateFromStore(const TTradeDocumentHeader* newHeader, const TDocumentLine* newLine,
                                        const TTradeDocumentHeader* oldHeader, const TDocumentLine* oldLine,
                                        int lineNumber, uint8_t operation) {
  TIssuedMicroSaldoChange change;
  if (!ledger::IsMicroSaldoOpen()) return change;
  ledger::TMicroSaldoRecord now{}, old{};
  change.Changed = receivables::ApplyIssuedInvoiceMicroSaldo(newHeader, newLine, oldHeader, oldLine, lineNumber,
                                                             operation, now, old);
  change.NewInvoice = now.FAKTURA.str();
  change.NewAccount = now.SuAu.str();
  change.OldInvoice = old.FAKTURA.str();
  change.OldAccount = old.SuAu.str();
  return change;
}

}  // namespace

bool RefreshIssuedInvoiceBalance(std::string_view account, std::string_view invoice) {
  return receivables::GetIssuedInvoiceBalance(invoice, account);
}

void InstallIssuedInvoiceMicroSaldo() { UpdateIssuedInvoiceMicroSaldo.Set(UpdateFromStore); }

}  // namespace orb::trade
