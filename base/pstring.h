// Pascal short strings: string[N] is a length byte followed by N bytes.
// Texts are Kamenický bytes, one byte a character.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace orb {

#pragma pack(push, 1)
template <size_t N>
struct TStr {
  static_assert(N >= 1 && N <= 255);
  uint8_t len = 0;
  char s[N] = {};

  TStr() = default;
  TStr(std::string_view v) { Assign(v); }  // NOLINT: implicit like Pascal assignment
  TStr(const char* v) { Assign(v); }       // NOLINT

  // Assignment cuts the text at N characters, as Pascal does.
  void Assign(std::string_view v) {
    len = uint8_t(std::min(v.size(), N));
    // GCC 12 at -O2 follows a temporary std::string's short-text buffer into
    // this copy and warns of reading past it; len never exceeds v.size(), and
    // a text longer than that buffer never sits in it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overread"
    std::memmove(s, v.data(), len);  // the text may be this string's own
#pragma GCC diagnostic pop
    if (len < N) std::memset(s + len, 0, N - len);
  }
  TStr& operator=(std::string_view v) {
    Assign(v);
    return *this;
  }
  TStr& operator=(const char* v) {
    Assign(v);
    return *this;
  }

  static constexpr size_t capacity() { return N; }
  size_t size() const { return std::min<size_t>(len, N); }
  bool empty() const { return size() == 0; }
  std::string_view view() const { return {s, size()}; }
  std::string str() const { return std::string(view()); }
  operator std::string_view() const { return view(); }
  char operator[](size_t i) const { return s[i]; }
  char& operator[](size_t i) { return s[i]; }

  friend bool operator==(const TStr& a, const TStr& b) { return a.view() == b.view(); }
  friend bool operator==(const TStr& a, std::string_view b) { return a.view() == b; }
};
#pragma pack(pop)

}  // namespace orb
