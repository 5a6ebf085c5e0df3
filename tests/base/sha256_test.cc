// SHA-256 and HMAC-SHA-256 against python3's hashlib and hmac (the oracle
// reads the cases on its standard input and prints its digests), and the
// published HMAC-SHA-256 cases of RFC 4231.
#include "base/sha256.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tool_run.h"

namespace orb {
namespace {

using orb::testing::RunTool;

std::string Hex(const TSha256Digest& d) { return HexText(d.data(), d.size()); }

TEST(Sha256, Rfc4231Cases) {
  struct TCase {
    std::string key, data, mac;
  } cases[] = {
      {std::string(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {std::string(20, '\xaa'), std::string(50, '\xdd'),
       "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
  };
  // The 131-byte key exceeds the 64-byte block, so HMAC hashes it first; the other keys are used
  // as they are.
  for (const TCase& c : cases) EXPECT_EQ(Hex(HmacSha256(c.key, c.data)), c.mac) << c.data;
  EXPECT_EQ(Hex(Sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Hex(Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// Lengths around the block and padding edges (55, 56, 63, 64, 65 ...) and
// keys shorter and longer than a block.
TEST(Sha256, AgreesWithPythonsHashlibAndHmac) {
  // The fixed seed gives the same keys and data on every run.
  std::mt19937 gen(93);
  std::vector<std::pair<std::string, std::string>> cases;
  // Padding adds one byte and an 8-byte length: 55 + 9 = 64 still fills one block, while 56 needs
  // a second. 119 and 120 are the same edge one block later.
  for (size_t n : {0, 1, 3, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 1000}) {
    std::string key(size_t(gen() % 150), '\0'), data(n, '\0');
    for (char& c : key) c = char(gen());
    for (char& c : data) c = char(gen());
    cases.emplace_back(key, data);
  }
  std::ostringstream in;
  // Hex keeps random newlines and spaces out of the line format. The separating space is written
  // even when key and data are both empty, so the script does not skip that case as a blank line.
  for (const auto& [key, data] : cases)
    in << HexText(reinterpret_cast<const uint8_t*>(key.data()), key.size()) << ' '
       << HexText(reinterpret_cast<const uint8_t*>(data.data()), data.size()) << '\n';
  const auto r = RunTool({"python3", "-c",
                          "import sys, hashlib, hmac\n"
                          "for line in sys.stdin.read().split('\\n'):\n"
                          "  if not line: continue\n"
                          "  k, _, d = line.partition(' ')\n"
                          "  k, d = bytes.fromhex(k), bytes.fromhex(d)\n"
                          "  print(hashlib.sha256(d).hexdigest(), hmac.new(k, d, hashlib.sha256).hexdigest())\n"},
                         in.str());
  // A missing python3 fails the test rather than skipping it.
  ASSERT_TRUE(r.started) << "python3 is needed for this test";
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream out(r.out);
  // The script prints one line per case in input order, so walking the cases again pairs each with
  // its own digests.
  for (const auto& [key, data] : cases) {
    std::string digest, mac;
    ASSERT_TRUE(out >> digest >> mac);
    EXPECT_EQ(Hex(Sha256(data)), digest) << data.size();
    EXPECT_EQ(Hex(HmacSha256(key, data)), mac) << data.size() << " " << key.size();
    // Fed in pieces, the hash is the same.
    TSha256 s;
    // 7 does not divide 64, so pieces straddle block edges: the tenth covers bytes 63 to 69. The
    // last piece may be shorter, and empty data reaches Final without any Update.
    for (size_t at = 0; at < data.size(); at += 7) s.Update(std::string_view(data).substr(at, 7));
    EXPECT_EQ(Hex(s.Final()), digest);
  }
}

}  // namespace
}  // namespace orb
