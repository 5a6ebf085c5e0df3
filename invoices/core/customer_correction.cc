/*
 * Looks a customer up in the open register and hands its price correction and discount ban to the
 * caller.
 */
#include "invoices/core/customer_correction.h"

#include <string>

#include "partners/core/customers.h"

namespace orb::invoices {

bool CustomerCorrectionFromRegister(std::string_view customerNumber, double& correction, bool& noDiscounts) {
  if (!partners::IsCustomerFileOpen()) return false;
  // The lookup leaves the customer found in the register's buffer.
  std::string name = partners::GetCustomerName(customerNumber);
  // A blank name counts as not found; on false both outputs keep the caller's values.
  if (name.find_first_not_of(' ') == std::string::npos) return false;
  const partners::TCustomerRecord& r = partners::CustomerFile().Record;
  correction = r.Prirazka.ToDouble();
  noDiscounts = r.ZakazSlevy != 0;
  return true;
}

}  // namespace orb::invoices
