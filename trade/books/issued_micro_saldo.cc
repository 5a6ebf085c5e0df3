// The issued invoices' side of the mikrosaldo.
#include "trade/books/issued_micro_saldo.h"

#include "ledger/core/accounting_documents_services.h"
#include "ledger/core/micro_saldo.h"
#include "receivables/core/micro_saldo_fill.h"
#include "receivables/core/micro_saldo_update.h"
#include "records/shell/file_names.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"

namespace orb::trade {

namespace {

constexpr uint8_t kIssuedHeaderFileCode = 69, kIssuedLineFileCode = 70;

const uint8_t* Bytes(const TTradeDocumentHeader* h) { return reinterpret_cast<const uint8_t*>(h); }

// The entries of the new and the old state built from the header (line 0)
// or its line, and the difference applied: 1 add, 2 update, 3 delete.
TIssuedMicroSaldoChange UpdateFromStore(const TTradeDocumentHeader* newHeader, const TDocumentLine* newLine,
                                        const TTradeDocumentHeader* oldHeader, const TDocumentLine* oldLine,
                                        int lineNumber, uint8_t operation) {
  TIssuedMicroSaldoChange change;
  if (!ledger::IsMicroSaldoOpen()) return change;
  ledger::TMicroSaldoRecord now{}, old{};
  if (newHeader != nullptr) receivables::MakeMicroSaldoFromIssuedInvoice(Bytes(newHeader), newLine, lineNumber, now);
  if (oldHeader != nullptr) receivables::MakeMicroSaldoFromIssuedInvoice(Bytes(oldHeader), oldLine, lineNumber, old);
  else old = now;
  if (newHeader == nullptr) now = old;
  receivables::UpdateMicroSaldo(operation, old, now);
  change.Changed = receivables::LastMicroSaldoAction() != receivables::kMsNone;
  change.NewInvoice = now.FAKTURA.str();
  change.NewAccount = now.SuAu.str();
  change.OldInvoice = old.FAKTURA.str();
  change.OldAccount = old.SuAu.str();
  return change;
}

}  // namespace

bool RefreshIssuedInvoiceBalance(std::string_view account, std::string_view invoice) {
  return GetIssuedInvoiceBalance(invoice, account);
}

void InstallIssuedInvoiceMicroSaldo() {
  UpdateIssuedInvoiceMicroSaldo.Set(UpdateFromStore);
  receivables::GetIssuedInvoiceBalanceHook.Set(GetIssuedInvoiceBalance);
  receivables::TIssuedInvoiceBooks& books = receivables::IssuedInvoiceBooks();
  books.Open.Set([] {
    OpenIssuedInvoiceFiles(shell::GetFileName(kIssuedHeaderFileCode), shell::GetFileName(kIssuedLineFileCode));
    return CurrentTradeFiles().Header != nullptr;
  });
  books.Close.Set(CloseIssuedInvoiceFiles);
  books.Header.Set([] { return static_cast<recfile::TRecordFile*>(CurrentTradeFiles().Header); });
  books.Lines.Set([] { return static_cast<recfile::TRecordFile*>(CurrentTradeFiles().Lines); });
}

}  // namespace orb::trade
