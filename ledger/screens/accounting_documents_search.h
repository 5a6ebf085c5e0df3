// The text search of the accounting documents' list: a header passes when its
// stored bytes contain the search text of the browse list.
#pragma once
#include <cstdint>

namespace orb::ledger {

bool DocumentHeaderContainsSearchText(const uint8_t* record);

}  // namespace orb::ledger
