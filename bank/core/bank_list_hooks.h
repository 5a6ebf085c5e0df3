// What the bank's tables ask of the list screens that browse them. The
// tables are set up with the computation (their mark counters and row
// filters are slots of the set-up), while the search text of a browse's
// text filter and the frame of its window belong to the screen: the bank
// screens store both at start-up (bank_init.cc). Without a browse every
// record passes the filter and no frame is drawn.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/hooks.h"
#include "recfile/record_file.h"

namespace orb::bank {

struct TBankListHooks {
  // True when the record image holds the search text of the browse's text
  // filter anywhere in its length.
  THook<bool(const uint8_t* record, size_t length)> ContainsSearchText{[](const uint8_t*, size_t) { return true; }};
  // The selection's text on the frame of the table's browse window (shown
  // or taken away).
  THook<void(recfile::TRecordFile* table, std::string_view text, bool show)> ShowFrameInfo{
      [](recfile::TRecordFile*, std::string_view, bool) {}};
};
TBankListHooks& BankListHooks();

}  // namespace orb::bank
