#include "records/codelists/code_list.h"

#include <algorithm>
#include <cstring>

namespace orb::codelists {

std::string Cut(std::string_view s, size_t n) { return std::string(s.substr(0, n)); }

std::string Pad(std::string_view s, size_t n) {
  std::string r(s.substr(0, n));
  r.resize(n, ' ');
  return r;
}

std::string Centre(std::string_view s, size_t n) {
  if (s.size() >= n) return std::string(s.substr(0, n));
  const size_t left = (n - s.size()) / 2;
  std::string r(left, ' ');
  r += s;
  r.resize(n, ' ');
  return r;
}

bool IsDeletedSlot(const uint8_t* record) {
  uint32_t link = 0;
  std::memcpy(&link, record, 4);
  return link != 0;
}

bool CopyListRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length, uint16_t recordLength) {
  if (IsDeletedSlot(oldImage)) return false;
  std::memset(newImage, 0, recordLength);
  std::memcpy(newImage, oldImage, std::min(length, recordLength));
  length = recordLength;
  return true;
}

}  // namespace orb::codelists
