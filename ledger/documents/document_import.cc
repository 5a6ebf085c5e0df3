/*
 * Brackets an import callback with opening and closing the payment files.
 */
#include "ledger/documents/document_import.h"

#include "receivables/core/micro_saldo_fill.h"
#include "records/shell/install_record.h"

namespace orb::ledger {

void ImportWithPaymentFiles(const std::function<void(const TImportedLineRecorder& record)>& import) {
  const bool payments = shell::InstallationRecord().InsMSaldo != 0;
  // Nothing is opened when InsMSaldo is zero; a failed open also gives the empty recorder, so the
  // import still runs.
  const bool paymentFilesOpen = payments && receivables::OpenImportPaymentFiles();
  import(paymentFilesOpen ? TImportedLineRecorder(receivables::RecordImportedDocumentPayments)
                          : TImportedLineRecorder());
  if (paymentFilesOpen) receivables::CloseImportPaymentFiles();
}

}  // namespace orb::ledger
