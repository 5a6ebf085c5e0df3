// Small services of the trade documents that other parts call: the name and
// address line of a supplier or customer for the stock movement documents,
// the repair that gives every line of a pair its header's IČ and partner
// number, and the start-up step that raises the open-file limit.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace orb::trade {

// kind 1 a supplier, 2 a customer (read from their open files by the
// number right-aligned in 6): the trimmed name and address parts joined by
// ", ", padded or cut to 80; 80 blanks for another kind or a partner not
// found.
std::string PartnerAddressLine(int kind, std::string_view number);

// "Oprava IČ + odběratele" over the current pair: every line whose IČ or
// partner number differs from its header's gets the header's, one report
// line each; nothing is written on consistent documents.
void CorrectCustomerIdNumbers(const std::function<void(std::string_view line)>& report);

// Raises the soft limit of open files towards 255 (the handle count the
// program was built for), never above the hard limit and never lower than
// it stands. The limit after the call.
long RaiseFileHandleLimit();

}  // namespace orb::trade
