/*
 * Hashes bytes in 64-byte blocks, with keyed hashes and hexadecimal text beside that. Update
 * gathers input in buffer_ and hands each full block to Block, which folds it into h_; Final sends
 * its padding the same way, then reads the digest out of h_. Final resets nothing, so each message
 * needs a fresh TSha256.
 */
#include "base/sha256.h"

#include <algorithm>
#include <cstring>

namespace orb {

namespace {

constexpr uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// n must lie between 1 and 31: at 0 or 32 one of the shifts would be by the full width, which is
// undefined.
constexpr uint32_t Rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

}  // namespace

TSha256::TSha256()
    : h_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19}, buffer_{} {}

void TSha256::Block(const uint8_t* p) {
  uint32_t w[64];
  for (int i = 0; i < 16; ++i)
    w[i] =
        uint32_t(p[4 * i]) << 24 | uint32_t(p[4 * i + 1]) << 16 | uint32_t(p[4 * i + 2]) << 8 | uint32_t(p[4 * i + 3]);
  for (int i = 16; i < 64; ++i) {
    const uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3], e = h_[4], f = h_[5], g = h_[6], h = h_[7];
  for (int i = 0; i < 64; ++i) {
    const uint32_t t1 = h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
    const uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    // Moving from h upwards lets each variable take its neighbour's old value; e in particular
    // needs d before d is overwritten.
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  h_[0] += a;
  h_[1] += b;
  h_[2] += c;
  h_[3] += d;
  h_[4] += e;
  h_[5] += f;
  h_[6] += g;
  h_[7] += h;
}

void TSha256::Update(std::string_view bytes) {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  size_t n = bytes.size();
  length_ += n;
  while (n > 0) {
    // With 60 bytes held and 10 arriving, take is 4, the block is hashed, and the other 6 start
    // the next one. used_ is below 64 here, so take is never 0 and the loop ends.
    const size_t take = std::min(n, sizeof buffer_ - used_);
    std::memcpy(buffer_ + used_, p, take);
    used_ += take;
    p += take;
    n -= take;
    if (used_ == sizeof buffer_) {
      Block(buffer_);
      used_ = 0;
    }
  }
}

TSha256Digest TSha256::Final() {
  // Read before the padding, because the Update calls below add to length_ as well.
  const uint64_t bits = length_ * 8;
  const uint8_t one = 0x80;
  Update(std::string_view(reinterpret_cast<const char*>(&one), 1));
  // Zeros run up to byte 56, leaving 8 for the bit count. A 3-byte message gets 0x80 and 52 zeros;
  // one of 56 bytes has no room left, so its zeros run on into a second block.
  const uint8_t zero = 0;
  while (used_ != 56) Update(std::string_view(reinterpret_cast<const char*>(&zero), 1));
  uint8_t tail[8];
  for (int i = 0; i < 8; ++i) tail[i] = uint8_t(bits >> (56 - 8 * i));
  Update(std::string_view(reinterpret_cast<const char*>(tail), 8));
  TSha256Digest out{};
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 4; ++j) out[size_t(4 * i + j)] = uint8_t(h_[i] >> (24 - 8 * j));
  return out;
}

TSha256Digest Sha256(std::string_view bytes) {
  TSha256 s;
  s.Update(bytes);
  return s.Final();
}

TSha256Digest HmacSha256(std::string_view key, std::string_view message) {
  uint8_t block[64] = {};
  // A key of up to 64 bytes is used as it is, with zeros after it; a longer one is replaced by its
  // 32-byte digest.
  if (key.size() > sizeof block) {
    const TSha256Digest k = Sha256(key);
    std::memcpy(block, k.data(), k.size());
  } else {
    std::memcpy(block, key.data(), key.size());
  }
  uint8_t inner[64], outer[64];
  for (size_t i = 0; i < sizeof block; ++i) {
    inner[i] = uint8_t(block[i] ^ 0x36);
    outer[i] = uint8_t(block[i] ^ 0x5c);
  }
  TSha256 in;
  in.Update(std::string_view(reinterpret_cast<const char*>(inner), sizeof inner));
  in.Update(message);
  const TSha256Digest first = in.Final();
  TSha256 out;
  out.Update(std::string_view(reinterpret_cast<const char*>(outer), sizeof outer));
  out.Update(std::string_view(reinterpret_cast<const char*>(first.data()), first.size()));
  return out.Final();
}

std::string HexText(const uint8_t* bytes, size_t n) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string t;
  t.reserve(2 * n);
  for (size_t i = 0; i < n; ++i) {
    // High half first, two digits even for small values: 0x05 gives "05".
    t += kDigits[bytes[i] >> 4];
    t += kDigits[bytes[i] & 15];
  }
  return t;
}

}  // namespace orb
