// The customer rules of the trade-document arithmetic, read from the
// customer register of the partners.
#pragma once
#include <string_view>

namespace orb::invoices {

// The customer rules from the customer register (open by the caller): the
// customer's PRIRAZKA and ZAKAZSLEVY; false when the customer is missing or
// the register is closed. The document arithmetic reads it.
bool CustomerCorrectionFromRegister(std::string_view customerNumber, double& correction, bool& noDiscounts);

}  // namespace orb::invoices
