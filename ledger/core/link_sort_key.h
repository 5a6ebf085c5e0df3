// The key of a linking file's one index. It is not fixed: the current month
// type says which posting or report the file is about to serve (accounts for
// the general ledger, an analytic level of the result statements, saldokonto,
// journal, account-card, sales-analysis and stock orders), and the key of a
// record that does not take part in that order comes out empty, which keeps
// the record out of the index.
#pragma once
#include <cstdint>
#include <string>

#include "records/ledger/link_record.h"

namespace orb::ledger {

inline constexpr size_t kLinkKeyLength = 55;

// The key of a record under a month type, at most 55 characters.
std::string LinkSortKey(const TLinkRecord& r, uint8_t monthType);
// The record file's key procedure: LinkSortKey under the current month type.
void BuildLinkSortKey(std::string& result, const uint8_t* record, int keyNumber);

}  // namespace orb::ledger
