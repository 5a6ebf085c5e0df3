// The one stored form of identifying numbers that many records keep as
// fixed-width texts: bank account numbers and bank codes, company
// identification numbers (IČ), postal codes, accounts and ten-digit codes,
// so that an index over such a field finds a value however it was typed;
// the entry pictures of the bank fields; and the IBAN of a domestic account.
//
// Pure text functions on Kamenický texts; the forms that take their switch
// from the installation record are in codelists/core/normalisers.h.
#pragma once
#include <string>
#include <string_view>

namespace orb::codelists {

std::string BankAccountMask();  // 16 x "#"
std::string BankCodeMask();     // "9999"

// Right-aligned in 16 with blanks; "0" when empty. With insertDash, an
// account of 11 to 15 characters without a dash gets one before its last
// ten characters.
std::string FormatBankAccountNumber(std::string_view account, bool insertDash);
// The key form: right-aligned in 16, no dash rules.
std::string NormalizeBankAccountKey(std::string_view account);
// Prefix padded with "0" to 6, number to 10.
void SplitBankAccount(std::string_view account, std::string& prefix, std::string& number, bool insertDash);
// Trimmed; dashes at both ends and those with fewer than five characters
// after them removed.
std::string StripBankAccountDashes(std::string_view text);

std::string NormalizeBankCode(std::string_view code);    // 4, zeros on the right
std::string NormalizeCompanyId(std::string_view id);     // 8, zeros on the left
std::string NormalizePostalCode(std::string_view code);  // 5, zeros on the right
std::string NormalizeAccount(std::string_view account);  // 6, zeros on the right
// The caller's 12-character field becomes "0" when it is empty; the result
// is its first ten characters without blanks, zeros on the right.
std::string NormalizeTenDigitNumber(std::string& code);
std::string TrimAndPad15(std::string_view text);
// A stock-item number shortened to its first `length` characters (1 ... 15;
// other lengths keep the text).
std::string TruncateStockItemNumber(std::string_view item, int length);

// ISO 13616: letters A..Z as "10".."35", anything else "00".
std::string IbanLetterValue(char c);
// ISO 7064 MOD 97-10 check digits of a BBAN in a country.
std::string IbanCheckDigits(std::string_view bban, std::string_view country);
std::string BuildIban(std::string_view bankCode, std::string_view account, std::string_view country, bool insertDash);

}  // namespace orb::codelists
