// The conversion tables and the Kamenický code points proved against tools
// nobody here wrote: recode's KEYBCS2 (Kamenický), iconv's CP852 (Latin 2),
// WINDOWS-1250, CP437 and its ASCII transliteration. A missing tool fails.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/tool_run.h"
#include "common/codepage.h"

namespace orb::common {
namespace {

using orb::testing::RunTool;

std::u32string DecodeUtf8(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    auto u = uint8_t(s[i]);
    char32_t c;
    int extra;
    if (u < 0x80) {
      c = u;
      extra = 0;
    } else if ((u & 0xE0) == 0xC0) {
      c = u & 0x1F;
      extra = 1;
    } else if ((u & 0xF0) == 0xE0) {
      c = u & 0x0F;
      extra = 2;
    } else {
      c = u & 0x07;
      extra = 3;
    }
    ++i;
    for (int k = 0; k < extra && i < s.size(); ++k, ++i) c = (c << 6) | (uint8_t(s[i]) & 0x3F);
    out += c;
  }
  return out;
}

std::string EncodeUtf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
  return out;
}

std::string Hex(int b) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X", b & 0xFF);
  return buf;
}

std::string HexCp(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", unsigned(c));
  return buf;
}

std::string HighBytes(int from = 0x80) {
  std::string s;
  for (int b = from; b < 256; ++b) s += char(b);
  return s;
}

// The oracle's Unicode for Kamenický bytes 0x80..0xFF, by recode.
std::u32string RecodeKamenicky() {
  auto r = RunTool({"recode", "KEYBCS2..UTF-8"}, HighBytes());
  EXPECT_TRUE(r.started) << "recode is missing (install the recode package)";
  EXPECT_EQ(r.status, 0) << r.err;
  std::u32string u = DecodeUtf8(r.out);
  EXPECT_EQ(u.size(), 128u);
  u.resize(128);
  return u;
}

// One character encoded by iconv into a single-byte code page; nothing when
// the code page lacks it.
std::optional<uint8_t> IconvEncode(char32_t c, const std::string& charset) {
  auto r = RunTool({"iconv", "-f", "UTF-8", "-t", charset}, EncodeUtf8(c));
  EXPECT_TRUE(r.started) << "iconv is missing";
  if (r.status != 0 || r.out.size() != 1) return std::nullopt;
  return uint8_t(r.out[0]);
}

// One byte of a code page decoded by iconv; nothing when undefined there.
std::optional<char32_t> IconvDecode(uint8_t b, const std::string& charset) {
  auto r = RunTool({"iconv", "-f", charset, "-t", "UTF-8"}, std::string(1, char(b)));
  EXPECT_TRUE(r.started) << "iconv is missing";
  if (r.status != 0) return std::nullopt;
  std::u32string u = DecodeUtf8(r.out);
  if (u.size() != 1) return std::nullopt;
  return u[0];
}

// ASCII transliteration of one character by iconv in the C.UTF-8 locale.
std::string IconvTranslit(char32_t c) {
  auto r = RunTool({"iconv", "-f", "UTF-8", "-t", "ASCII//TRANSLIT"}, EncodeUtf8(c), {"LC_ALL=C.UTF-8"});
  EXPECT_TRUE(r.started) << "iconv is missing";
  return r.status == 0 ? r.out : std::string();
}

uint8_t Entry(int table, int code) { return uint8_t(CodeTable(table)[code - 0x80]); }

// The letters (and "§", "«", "»") that the tables carry over unchanged.
std::vector<int> KamenickyLetters() {
  std::vector<int> v;
  for (int c = 0x80; c <= 0xAB; ++c) v.push_back(c);
  for (int c : {0xAD, 0xAE, 0xAF}) v.push_back(c);
  return v;
}

class CodePageOracle : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { kam_ = new std::u32string(RecodeKamenicky()); }
  static void TearDownTestSuite() {
    delete kam_;
    kam_ = nullptr;
  }
  static char32_t Kam(int code) { return (*kam_)[code - 0x80]; }
  // Kamenický byte of a character by the oracle; -1 when Kamenický lacks it.
  static int KamOf(char32_t c) {
    for (int i = 0; i < 128; ++i)
      if ((*kam_)[i] == c) return 0x80 + i;
    return -1;
  }
  static std::u32string* kam_;
};
std::u32string* CodePageOracle::kam_ = nullptr;

TEST_F(CodePageOracle, KamenickyCodePointsAgreeWithRecodeAndCp437) {
  // Above the letters Kamenický keeps the PC's code page 437. Six of those
  // glyphs have two Unicode names; recode picks the other one of each pair,
  // our table the one of code page 437.
  const std::map<int, char32_t> kRecodeAliases = {{0xE1, 0x03B2}, {0xE6, 0x03BC}, {0xED, 0x2205},
                                                  {0xF8, 0x2218}, {0xF9, 0x00B7}, {0xFA, 0x2219}};
  for (int c = 0x80; c < 0x100; ++c) {
    auto alias = kRecodeAliases.find(c);
    char32_t want = alias == kRecodeAliases.end() ? kKamenickyUnicode[c - 0x80] : alias->second;
    EXPECT_EQ(HexCp(Kam(c)), HexCp(want)) << "Kamenický " << Hex(c);
  }
  auto r = RunTool({"iconv", "-f", "CP437", "-t", "UTF-8"}, HighBytes(0xB0));
  ASSERT_TRUE(r.started) << "iconv is missing";
  ASSERT_EQ(r.status, 0) << r.err;
  std::u32string cp437 = DecodeUtf8(r.out);
  ASSERT_EQ(cp437.size(), 80u);
  for (int c = 0xB0; c < 0x100; ++c)
    EXPECT_EQ(HexCp(kKamenickyUnicode[c - 0x80]), HexCp(cp437[c - 0xB0])) << "Kamenický " << Hex(c);
}

TEST_F(CodePageOracle, KamenickyToLatin2AndWindowsKeepEveryLetter) {
  for (int c : KamenickyLetters()) {
    auto l2 = IconvEncode(Kam(c), "CP852");
    ASSERT_TRUE(l2) << "Latin 2 lacks " << HexCp(Kam(c));
    EXPECT_EQ(Hex(Entry(3, c)), Hex(*l2)) << "table 3, Kamenický " << Hex(c);
    if (c == 0xAC) continue;  // "¼" is not in Windows 1250: a blank there
    auto win = IconvEncode(Kam(c), "WINDOWS-1250");
    ASSERT_TRUE(win) << "Windows 1250 lacks " << HexCp(Kam(c));
    EXPECT_EQ(Hex(Entry(6, c)), Hex(*win)) << "table 6, Kamenický " << Hex(c);
  }
}

TEST_F(CodePageOracle, KamenickyToLatin2KeepsEverySharedCharacter) {
  // Beyond the letters too, whatever Latin 2 also has stays the same
  // character; only the non-breaking space becomes a plain blank.
  for (int c = 0xAC; c < 0x100; ++c) {
    auto l2 = IconvEncode(Kam(c), "CP852");
    if (!l2) continue;
    uint8_t want = c == 0xFF ? 0x20 : *l2;
    EXPECT_EQ(Hex(Entry(3, c)), Hex(want)) << "table 3, Kamenický " << Hex(c);
  }
}

TEST_F(CodePageOracle, Latin2ToKamenickyKeepsEveryCharacterKamenickyHas) {
  int shared = 0;
  for (int b = 0x80; b < 0x100; ++b) {
    auto c = IconvDecode(uint8_t(b), "CP852");
    ASSERT_TRUE(c) << "Latin 2 " << Hex(b);
    int k = KamOf(*c);
    if (k < 0) continue;
    ++shared;
    EXPECT_EQ(Hex(Entry(4, b)), Hex(k)) << "table 4, Latin 2 " << Hex(b) << " " << HexCp(*c);
  }
  EXPECT_GT(shared, 47);  // at least every letter
}

TEST_F(CodePageOracle, WindowsToKamenickyKeepsEveryLetter) {
  std::set<int> letters;
  for (int c : KamenickyLetters()) letters.insert(c);
  std::set<int> seen;
  for (int b = 0x80; b < 0x100; ++b) {
    auto c = IconvDecode(uint8_t(b), "WINDOWS-1250");
    if (!c) continue;  // unused in Windows 1250
    int k = KamOf(*c);
    if (k < 0 || !letters.count(k)) continue;
    seen.insert(k);
    EXPECT_EQ(Hex(Entry(7, b)), Hex(k)) << "table 7, Windows " << Hex(b) << " " << HexCp(*c);
  }
  // Windows 1250 has every one of them.
  EXPECT_EQ(seen.size(), letters.size());
}

TEST_F(CodePageOracle, AsciiTablesDropTheDiacritics) {
  for (int c = 0x80; c <= 0xAB; ++c) {
    std::string t = IconvTranslit(Kam(c));
    ASSERT_EQ(t.size(), 1u) << HexCp(Kam(c));
    EXPECT_EQ(Hex(Entry(1, c)), Hex(t[0])) << "table 1, Kamenický " << Hex(c);
  }
  // Table 2 keeps two choices of its own: "×" to "X" and "ţ" to "i".
  int letters = 0;
  for (int b = 0x80; b < 0x100; ++b) {
    auto c = IconvDecode(uint8_t(b), "CP852");
    ASSERT_TRUE(c);
    std::string t = IconvTranslit(*c);
    if (t.size() != 1 || !std::isalpha(uint8_t(t[0]))) continue;
    ++letters;
    char want = b == 0x9E ? 'X' : b == 0xEE ? 'i' : t[0];
    EXPECT_EQ(Hex(Entry(2, b)), Hex(want)) << "table 2, Latin 2 " << Hex(b) << " " << HexCp(*c);
  }
  EXPECT_GT(letters, 60);
}

}  // namespace
}  // namespace orb::common
