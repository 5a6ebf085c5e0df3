// The import of accounting documents and the saldokonto's payment files.
#pragma once
#include <functional>

namespace orb::ledger {

// Runs the import; while the mikrosaldo is kept (InsMSaldo) the payment
// history and the invoice books are open around it (each only when it was
// not open) and closed again after it.
void ImportWithPaymentFiles(const std::function<void()>& import);

}  // namespace orb::ledger
