// The import of accounting documents and the saldokonto's payment files.
#pragma once
#include <cstdint>
#include <functional>

namespace orb::ledger {

// What records the payments of one imported document line (its header and
// line images as stored) in the payment history; empty while the mikrosaldo
// is not kept.
using TImportedLineRecorder = std::function<bool(const uint8_t* header, const uint8_t* line)>;

// Runs the import; while the mikrosaldo is kept (InsMSaldo) the payment
// history and the invoice books are open around it (each only when it was
// not open) and closed again after it, and the import is handed the
// recorder of each imported line's payments.
void ImportWithPaymentFiles(const std::function<void(const TImportedLineRecorder& record)>& import);

}  // namespace orb::ledger
