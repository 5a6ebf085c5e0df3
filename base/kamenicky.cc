/*
 * Converts whole texts between Kamenický and UTF-8, character by character, through the header's
 * table.
 */
#include "base/kamenicky.h"

namespace orb {

std::string KamenickyToUtf8(std::string_view kam) {
  std::string out;
  out.reserve(kam.size() * 2);
  for (unsigned char b : kam) AppendUtf8(out, UnicodeFromKamenicky(b));
  return out;
}

std::string Utf8ToKamenicky(std::string_view s) {
  std::string out;
  size_t i = 0;
  while (i < s.size()) {
    const TUtf8Char d = DecodeUtf8(s.substr(i));
    const int k = d.status == TUtf8Char::kOk ? KamenickyFromUnicode(d.code) : -1;
    // A malformed sequence and a character outside the code page both become '?'.
    out += k < 0 ? '?' : char(k);
    i += d.length;
  }
  return out;
}

}  // namespace orb
