// The text filter of the bank's lists: the browse's search text anywhere in
// the record image.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/lists/browser_rows.h"

namespace orb::bank {

inline bool RecordContainsSearchText(const uint8_t* record, size_t length) {
  const std::string& text = ui::BrowseRowsState().TextFilterSearch;
  return std::string_view(reinterpret_cast<const char*>(record), length).find(text) != std::string_view::npos;
}

}  // namespace orb::bank
