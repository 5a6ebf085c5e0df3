// A hand-made LZH archive for the tests that need a stored name no archiver
// writes (a drive, a leading backslash, a ".." part): one level-0 member
// stored with -lh0-, its header checksum and CRC right, then the end mark.
// Members are joined by dropping the end mark of all but the last.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/core/lzh_archive.h"

namespace orb::exchange::test {

inline std::string StoredLzhMember(const std::string& name, std::string_view data) {
  std::string body = "-lh0-";
  auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  body += le32(uint32_t(data.size())) + le32(uint32_t(data.size())) + le32(0x58B15280u);
  body += char(0x20);
  body += char(0);
  body += char(name.size());
  body += name;
  const uint16_t crc = LzhCrc16(0, data.data(), data.size());
  body += char(crc & 0xFF);
  body += char(crc >> 8);
  uint8_t sum = 0;
  for (char c : body) sum = uint8_t(sum + uint8_t(c));
  return std::string{char(body.size()), char(sum)} + body + std::string(data) + std::string(1, '\0');
}

}  // namespace orb::exchange::test
