#include "base/kamenicky.h"

namespace orb {

std::string KamenickyToUtf8(std::string_view kam) {
  std::string out;
  out.reserve(kam.size() * 2);
  for (unsigned char b : kam) {
    char32_t c = UnicodeFromKamenicky(b);
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string Utf8ToKamenicky(std::string_view s) {
  std::string out;
  size_t i = 0;
  while (i < s.size()) {
    auto u = static_cast<unsigned char>(s[i]);
    char32_t c;
    int extra;
    if (u < 0x80) { c = u; extra = 0; }
    else if ((u & 0xE0) == 0xC0) { c = u & 0x1F; extra = 1; }
    else if ((u & 0xF0) == 0xE0) { c = u & 0x0F; extra = 2; }
    else if ((u & 0xF8) == 0xF0) { c = u & 0x07; extra = 3; }
    else { out += '?'; ++i; continue; }
    ++i;
    bool bad = false;
    for (int k = 0; k < extra; ++k, ++i) {
      if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) { bad = true; break; }
      c = (c << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    }
    int k = bad ? -1 : KamenickyFromUnicode(c);
    out += k < 0 ? '?' : char(k);
  }
  return out;
}

}  // namespace orb
