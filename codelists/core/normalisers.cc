/*
 * Reads the account switch or the item length from the installation record at each call and passes
 * it on to the longer overload of the same name.
 */
#include "codelists/core/normalisers.h"

#include "records/codelists/code_list.h"
#include "records/shell/install_record.h"

namespace orb::codelists {

std::string FormatBankAccountNumber(std::string_view account) {
  // The extra argument selects the other overload; without it the function would call itself
  // endlessly.
  return FormatBankAccountNumber(account, shell::InstallationRecord().InsUpravitUcetBa != 0);
}

void SplitBankAccount(std::string_view account, std::string& prefix, std::string& number) {
  SplitBankAccount(account, prefix, number, shell::InstallationRecord().InsUpravitUcetBa != 0);
}

std::string TruncateStockItemNumber(std::string_view item) {
  return TruncateStockItemNumber(item, shell::InstallationRecord().LenMaskSklPol);
}

std::string BuildIban(std::string_view bankCode, std::string_view account, std::string_view country) {
  return BuildIban(bankCode, account, country, shell::InstallationRecord().InsUpravitUcetBa != 0);
}

}  // namespace orb::codelists
