#include "ui/tools/help_file_maker.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/le.h"
#include "ui/tools/help_viewer.h"

namespace orb::ui {

namespace {

bool Exists(const THelpTopicText& t) { return !t.text.empty(); }

// The 15 bytes the texts (with their end bytes) hold most often, the most
// frequent first; a byte not among them costs three codes instead of one.
std::array<uint8_t, 15> CharacterTable(const std::vector<THelpTopicText>& topics) {
  std::array<size_t, 256> count{};
  for (const THelpTopicText& t : topics) {
    if (!Exists(t)) continue;
    for (char c : t.text) ++count[uint8_t(c)];
    ++count[0];
  }
  std::array<uint8_t, 256> bytes;
  for (int i = 0; i < 256; ++i) bytes[size_t(i)] = uint8_t(i);
  std::stable_sort(bytes.begin(), bytes.end(), [&count](uint8_t a, uint8_t b) { return count[a] > count[b]; });
  std::array<uint8_t, 15> table;
  std::copy(bytes.begin(), bytes.begin() + 15, table.begin());
  return table;
}

std::string Compress(const std::array<uint8_t, 15>& table, const std::string& text) {
  std::vector<uint8_t> codes;
  for (char ch : text + std::string(1, '\0')) {
    const uint8_t b = uint8_t(ch);
    const auto at = std::find(table.begin(), table.end(), b);
    if (at != table.end()) {
      codes.push_back(uint8_t(at - table.begin()));
    } else {
      codes.push_back(15);
      codes.push_back(b & 0x0F);
      codes.push_back(uint8_t(b >> 4));
    }
  }
  if (codes.size() % 2) codes.push_back(0);
  std::string out;
  for (size_t i = 0; i < codes.size(); i += 2) out.push_back(char(codes[i] | (codes[i + 1] << 4)));
  return out;
}

}  // namespace

std::string BuildHelpFile(const std::vector<THelpTopicText>& topics, const std::vector<uint16_t>& listOrder,
                          uint8_t width) {
  const uint16_t n = uint16_t(std::min<size_t>(topics.size(), 0xFFFF));
  size_t nameSize = 2, buffer = 1;
  for (uint16_t i = 0; i < n; ++i) {
    nameSize = std::max(nameSize, std::min<size_t>(topics[i].name.size(), 254) + 1);
    if (Exists(topics[i])) buffer = std::max(buffer, topics[i].text.size() + 1);
  }
  const std::array<uint8_t, 15> table = CharacterTable(topics);
  std::string f(sizeof(THelpHeader), '\0');
  THelpHeader& h = *reinterpret_cast<THelpHeader*>(f.data());
  std::memcpy(h.id, kHelpFileId, 4);
  PutLE16(h.topics, n);
  PutLE16(h.bufferSize, uint16_t(std::min<size_t>(buffer, 0xFFFF)));
  PutLE16(h.listCount, uint16_t(listOrder.size()));
  h.nameSize = uint8_t(nameSize);
  h.width = width;
  std::copy(table.begin(), table.end(), h.charTable);
  for (uint16_t i = 0; i < n; ++i) {
    std::string e(nameSize, '\0');
    const size_t len = std::min(topics[i].name.size(), nameSize - 1);
    e[0] = char(len);
    std::memcpy(e.data() + 1, topics[i].name.data(), len);
    f += e;
  }
  const size_t indexAt = f.size();
  f += std::string(6u * n, '\0');
  for (uint16_t topic : listOrder) {
    char b[2];
    PutLE16(b, topic);
    f.append(b, 2);
  }
  for (uint16_t i = 0; i < n; ++i) {
    std::string c = Exists(topics[i]) ? Compress(table, topics[i].text) : std::string();
    uint8_t* e = reinterpret_cast<uint8_t*>(f.data()) + indexAt + 6u * i;
    if (!Exists(topics[i]) || c.size() > 0xFFFF) {
      PutLE32(e, 0xFFFFFFFFu);
      PutLE16(e + 4, 0);
      continue;
    }
    PutLE32(e, uint32_t(f.size()));
    PutLE16(e + 4, uint16_t(c.size()));
    f += c;
  }
  return f;
}

}  // namespace orb::ui
