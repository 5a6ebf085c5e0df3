// SHA-256 (FIPS 180-4) and HMAC-SHA-256 (RFC 2104), for keyed one-way
// hashes of short secrets (the users' codes). Digests are 32 bytes.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orb {

using TSha256Digest = std::array<uint8_t, 32>;

class TSha256 {
 public:
  TSha256();
  void Update(std::string_view bytes);
  TSha256Digest Final();

 private:
  void Block(const uint8_t* p);
  uint32_t h_[8];
  uint8_t buffer_[64];
  size_t used_ = 0;
  uint64_t length_ = 0;
};

TSha256Digest Sha256(std::string_view bytes);
TSha256Digest HmacSha256(std::string_view key, std::string_view message);
// Lower-case hexadecimal digits of bytes.
std::string HexText(const uint8_t* bytes, size_t n);

}  // namespace orb
