#include "base/kamenicky.h"

#include <gtest/gtest.h>

namespace orb {
namespace {

TEST(Kamenicky, LiteralBecomesKamenickyBytes) {
  constexpr std::string_view s = "Čž"_kam;
  static_assert(s.size() == 2);
  EXPECT_EQ(uint8_t(s[0]), 0x80);
  EXPECT_EQ(uint8_t(s[1]), 0x91);
  EXPECT_EQ(KamenickyToUtf8("Přístup zakázán"_kam), "Přístup zakázán");
  EXPECT_EQ(Utf8ToKamenicky("Přístup zakázán"), "Přístup zakázán"_kam);
}

TEST(Kamenicky, EveryByteRoundTrips) {
  for (int b = 0; b < 256; ++b) {
    std::string one(1, char(b));
    EXPECT_EQ(Utf8ToKamenicky(KamenickyToUtf8(one)), one) << b;
  }
}

}  // namespace
}  // namespace orb
