// The IČ fill of the saldokonto: payments from the bank and the cash desk
// often arrive without the partner's IČ while the invoice they pay has it.
// For every supplier or customer entry with an IČ, the entries of the same
// account and invoice without one get it; each change is a protocol line.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "records/receivables/saldo_record.h"

namespace orb::receivables {

// Receives the protocol's lines, one call a line.
using TProtocolWriter = std::function<void(std::string_view line)>;

// The protocol's column heading and its rule of 54 box characters.
std::string CompanyIdProtocolHeading();
std::string CompanyIdProtocolRule();
// The protocol line of an entry that got its IČ.
std::string CompanyIdProtocolLine(const TSaldoRecord& r);

// Over the open period saldokonto, through its work buffers.
void FillSaldoCompanyIds(const TProtocolWriter& protocol);

}  // namespace orb::receivables
