// A help file in the program's format for the tests, and the character
// table of a compressed text the tests decompress by hand.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "ui/tools/help_file_maker.h"

namespace orb::ui::testing {

struct THelpTopicSpec {
  std::string name;  // Kamenický
  std::string text;  // Kamenický with control bytes; the end byte is added
  bool missing = false;
};

inline constexpr uint8_t kTable[15] = {' ', 'e', 'a', 'o', 'i', 'n', 't', 's', 'r', 'l', 'k', 'd', 'p', 'm', 13};

// The file as the program's help maker writes it (a missing topic has no
// text; its name stays).
inline void WriteHelpFile(const std::string& path, const std::vector<THelpTopicSpec>& topics,
                          const std::vector<uint16_t>& listOrder, uint8_t width = 40) {
  std::vector<THelpTopicText> texts;
  for (const THelpTopicSpec& t : topics) texts.push_back({t.name, t.missing ? std::string() : t.text});
  std::ofstream(path, std::ios::binary) << BuildHelpFile(texts, listOrder, width);
}

inline std::string Link(uint16_t target, const std::string& text) {
  std::string s("\x04");
  s.push_back(char(target & 0xFF));
  s.push_back(char(target >> 8));
  return s + "\x05" + text + "\x05";
}

}  // namespace orb::ui::testing
