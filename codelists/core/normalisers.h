// The forms of the identifying-number normalisers that take their switch
// from the installation record: the dash rule of bank accounts
// (InsUpravitUcetBa) and the stock-item number length (LenMaskSklPol); the
// code of a kind-tree node is in records/codelists/kind_tree.h.
#pragma once
#include <string>
#include <string_view>

#include "records/codelists/normalisers.h"
#include "records/codelists/kind_tree.h"

namespace orb::codelists {

std::string FormatBankAccountNumber(std::string_view account);
void SplitBankAccount(std::string_view account, std::string& prefix, std::string& number);
std::string TruncateStockItemNumber(std::string_view item);
std::string BuildIban(std::string_view bankCode, std::string_view account, std::string_view country);

}  // namespace orb::codelists
