// A saldokonto record as the closing's linking postings read it: the
// balance-day differences of the period processing and the corrections
// made outside accounting.
#pragma once
#include "closing/core/saldo_link_postings.h"
#include "receivables/core/saldo_exchange_differences.h"
#include "records/receivables/saldo_record.h"

namespace orb::receivables {

// The fields of a saldokonto record the postings read.
closing::TSaldoEntry SaldoLinkEntryOf(const TSaldoRecord& r);
// The posting parameters of the closing settings as the postings read them.
closing::TBalanceDayParams BalanceDayParamsOf(const TExchangePostingParams& p);

}  // namespace orb::receivables
