#include "ui/number_text.h"

#include "base/kamenicky.h"

namespace orb::ui {

char KamUpCase(char c) {
  auto b = static_cast<uint8_t>(c);
  if (b >= 'a' && b <= 'z') return char(b - 32);
  if (b < 0x80) return c;
  char32_t u = UnicodeFromKamenicky(b);
  char32_t up = u;
  if (u >= 0xE0 && u <= 0xFE && u != 0xF7) up = u - 0x20;
  else if ((u >= 0x100 && u <= 0x137) || (u >= 0x14A && u <= 0x177)) up = (u & 1) ? u - 1 : u;
  else if ((u >= 0x139 && u <= 0x148) || (u >= 0x179 && u <= 0x17E)) up = (u & 1) ? u : u - 1;
  if (up == u) return c;
  int k = KamenickyFromUnicode(up);
  return k < 0 ? c : char(k);
}

std::string KamUpCaseText(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = KamUpCase(c);
  return r;
}

}  // namespace orb::ui
