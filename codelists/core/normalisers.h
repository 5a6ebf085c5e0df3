// The forms of the identifying-number normalisers that take their switch
// from the installation record: the dash rule of bank accounts
// (InsUpravitUcetBa) and the stock-item number length (LenMaskSklPol); and
// the code of a kind-tree node.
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

// The code of the tree's root node.
inline constexpr std::string_view kRootCode = "0";
// A node's code without its blanks, padded to the code width; the root's
// code when nothing is left.
std::string NormalizeTreeCode(std::string_view code);

}  // namespace orb::codelists
