// Little-endian field access for stored records and file headers.
#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace orb {

inline uint16_t GetLE16(const void* p) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  return uint16_t(b[0] | b[1] << 8);
}
inline uint32_t GetLE32(const void* p) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}
inline int16_t GetLEI16(const void* p) { return int16_t(GetLE16(p)); }
inline int32_t GetLEI32(const void* p) { return int32_t(GetLE32(p)); }

inline void PutLE16(void* p, uint16_t v) {
  uint8_t* b = static_cast<uint8_t*>(p);
  b[0] = uint8_t(v);
  b[1] = uint8_t(v >> 8);
}
inline void PutLE32(void* p, uint32_t v) {
  uint8_t* b = static_cast<uint8_t*>(p);
  for (int i = 0; i < 4; ++i) b[i] = uint8_t(v >> (8 * i));
}

// A little-endian integer field inside a packed record: reads and writes
// the bytes in file order whatever the host order.
#pragma pack(push, 1)
template <typename T>
struct TLE {
  uint8_t b[sizeof(T)] = {};
  TLE() = default;
  TLE(T v) { Set(v); }  // NOLINT
  T Get() const {
    using U = std::make_unsigned_t<T>;
    U u = 0;
    for (size_t i = 0; i < sizeof(T); ++i) u |= U(U(b[i]) << (8 * i));
    return T(u);
  }
  void Set(T v) {
    using U = std::make_unsigned_t<T>;
    U u = U(v);
    for (size_t i = 0; i < sizeof(T); ++i) b[i] = uint8_t(u >> (8 * i));
  }
  operator T() const { return Get(); }
  TLE& operator=(T v) {
    Set(v);
    return *this;
  }
};
#pragma pack(pop)

using le16 = TLE<uint16_t>;
using le32 = TLE<uint32_t>;
using lei16 = TLE<int16_t>;
using lei32 = TLE<int32_t>;

}  // namespace orb
