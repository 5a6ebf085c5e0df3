// The fixed-width text a key of the invoice records is built from.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace orb::invoices {

// The text cut to n characters and filled with blanks to n.
inline std::string PaddedKeyText(std::string_view text, size_t n) {
  std::string t(text.substr(0, n));
  t.resize(n, ' ');
  return t;
}

}  // namespace orb::invoices
