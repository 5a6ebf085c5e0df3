// A help file in the program's format for the tests: header, names, index,
// list order, and each topic compressed with the 15-character table.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/le.h"

namespace orb::ui::testing {

struct THelpTopicSpec {
  std::string name;  // Kamenický
  std::string text;  // Kamenický with control bytes; the end byte is added
  bool missing = false;
};

inline constexpr uint8_t kTable[15] = {' ', 'e', 'a', 'o', 'i', 'n', 't', 's', 'r', 'l', 'k', 'd', 'p', 'm', 13};

inline std::string Compress(const std::string& text) {
  std::vector<uint8_t> nib;
  for (char ch : text + std::string(1, '\0')) {
    const uint8_t b = uint8_t(ch);
    const uint8_t* at = std::find(kTable, kTable + 15, b);
    if (at != kTable + 15) {
      nib.push_back(uint8_t(at - kTable));
    } else {
      nib.push_back(15);
      nib.push_back(b & 0x0F);
      nib.push_back(b >> 4);
    }
  }
  if (nib.size() % 2) nib.push_back(0);
  std::string out;
  for (size_t i = 0; i < nib.size(); i += 2) out.push_back(char(nib[i] | (nib[i + 1] << 4)));
  return out;
}

inline void WriteHelpFile(const std::string& path, const std::vector<THelpTopicSpec>& topics,
                   const std::vector<uint16_t>& listOrder, uint8_t nameSize = 20, uint8_t width = 40) {
  const uint16_t n = uint16_t(topics.size());
  std::string f(28, '\0');
  std::memcpy(f.data(), "TPH2", 4);
  uint8_t* h = reinterpret_cast<uint8_t*>(f.data());
  PutLE16(h + 4, n);
  PutLE16(h + 6, 2000);
  PutLE16(h + 8, uint16_t(listOrder.size()));
  h[10] = nameSize;
  h[11] = width;
  std::memcpy(h + 12, kTable, 15);
  for (const auto& t : topics) {
    std::string e(nameSize, '\0');
    e[0] = char(t.name.size());
    std::memcpy(e.data() + 1, t.name.data(), t.name.size());
    f += e;
  }
  const size_t indexAt = f.size();
  f += std::string(6u * n, '\0');
  for (uint16_t o : listOrder) {
    char b[2];
    PutLE16(b, o);
    f.append(b, 2);
  }
  for (uint16_t i = 0; i < n; ++i) {
    uint8_t* e = reinterpret_cast<uint8_t*>(f.data()) + indexAt + 6u * i;
    if (topics[i].missing) {
      PutLE32(e, 0xFFFFFFFFu);
      PutLE16(e + 4, 0);
      continue;
    }
    std::string c = Compress(topics[i].text);
    PutLE32(e, uint32_t(f.size()));
    PutLE16(e + 4, uint16_t(c.size()));
    f += c;
  }
  std::ofstream(path, std::ios::binary) << f;
}

inline std::string Link(uint16_t target, const std::string& text) {
  std::string s("\x04");
  s.push_back(char(target & 0xFF));
  s.push_back(char(target >> 8));
  return s + "\x05" + text + "\x05";
}

}  // namespace orb::ui::testing
