// The 6-byte real against Free Pascal's own real48 (its System unit's
// conversion to double), compiled at test time. A missing compiler fails.
//
// Free Pascal converts real48 to double only (there is no double -> real48
// conversion in its run time), so the encoding direction is proved through
// the decoder: the 6-byte real chosen for a double must be, by Free Pascal's
// values, at least as near as both of its neighbours, and the even one of
// two equally near.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/real48.h"
#include "base/tool_run.h"

namespace orb {
namespace {

using orb::testing::RunTool;
using orb::testing::TTempDir;

constexpr const char* kDecoder = R"(program r48;
{$mode objfpc}
{ Reads lines "R <12 hex digits: the six bytes in storage order>" and writes
  the bits of each value as a double, 16 hex digits a line. }
var
  r6: real48;
  b: array[0..5] of byte absolute r6;
  d: double;
  q: qword absolute d;
  line: string;
  i, code: integer;
  v: longint;
begin
  while not eof(input) do
  begin
    readln(line);
    if (length(line) < 14) or (line[1] <> 'R') then continue;
    for i := 0 to 5 do
    begin
      val('$' + copy(line, 3 + i * 2, 2), v, code);
      b[i] := v;
    end;
    d := r6;
    writeln(hexstr(q, 16));
  end;
end.
)";

using TBytes = std::array<uint8_t, 6>;

uint64_t BitsOf(double d) {
  uint64_t q;
  std::memcpy(&q, &d, sizeof q);
  return q;
}

std::string HexBytes(const TBytes& b) {
  std::string s;
  char buf[4];
  for (uint8_t x : b) {
    std::snprintf(buf, sizeof buf, "%02X", x);
    s += buf;
  }
  return s;
}

class Real48Oracle : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TTempDir;
    ASSERT_TRUE(dir_->ok());
    const std::string src = dir_->path() + "/r48.pas";
    std::ofstream(src) << kDecoder;
    auto r = RunTool({"fpc", "-v0", "-l-", "-FE" + dir_->path(), "-FU" + dir_->path(), src}, "");
    ASSERT_TRUE(r.started) << "the Free Pascal compiler (fpc) is missing: install fp-compiler";
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    exe_ = new std::string(dir_->path() + "/r48");
  }
  static void TearDownTestSuite() {
    delete exe_;
    exe_ = nullptr;
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override { ASSERT_NE(exe_, nullptr) << "the Free Pascal decoder was not built"; }

  // Free Pascal's doubles for the patterns, as bits.
  static std::vector<uint64_t> Decode(const std::vector<TBytes>& patterns) {
    std::string in;
    for (const auto& p : patterns) in += "R " + HexBytes(p) + "\n";
    auto r = RunTool({*exe_}, in);
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<uint64_t> out;
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) out.push_back(std::stoull(line, nullptr, 16));
    EXPECT_EQ(out.size(), patterns.size());
    out.resize(patterns.size());
    return out;
  }

  static TTempDir* dir_;
  static std::string* exe_;
};
TTempDir* Real48Oracle::dir_ = nullptr;
std::string* Real48Oracle::exe_ = nullptr;

TReal48 Of(const TBytes& b) {
  TReal48 r;
  r.b = b;
  return r;
}

TEST_F(Real48Oracle, DecodingAgreesForEdgeAndRandomPatterns) {
  std::vector<TBytes> patterns;
  // Every exponent with the smallest and the largest mantissa, both signs;
  // exponent 0 (zero) with whatever mantissa and sign bits.
  for (int e = 0; e < 256; ++e)
    for (uint8_t top : {0x00, 0x7F, 0x80, 0xFF})
      for (uint8_t low : {0x00, 0x01, 0xFF}) patterns.push_back({uint8_t(e), low, low, low, low, top});
  patterns.push_back({0x81, 0, 0, 0, 0, 0});                 // 1.0
  patterns.push_back({0x87, 0, 0, 0, 0, 0x48});              // 100.0
  patterns.push_back({0x82, 0, 0, 0, 0, 0xA0});              // -2.5
  patterns.push_back({0x7A, 0x71, 0x3D, 0x0A, 0xD7, 0x23});  // 0.01
  std::mt19937_64 rng(20261221);
  for (int i = 0; i < 50000; ++i) {
    uint64_t x = rng();
    TBytes b;
    for (int k = 0; k < 6; ++k) b[k] = uint8_t(x >> (8 * k));
    patterns.push_back(b);
  }
  const std::vector<uint64_t> fpc = Decode(patterns);
  int wrong = 0;
  for (size_t i = 0; i < patterns.size() && wrong < 20; ++i) {
    uint64_t ours = BitsOf(Of(patterns[i]).ToDouble());
    if (ours != fpc[i]) {
      ++wrong;
      ADD_FAILURE() << HexBytes(patterns[i]) << ": ours " << std::hex << ours << ", Free Pascal " << fpc[i];
    }
  }
}

// The 6-byte real next to r in magnitude (step +1 or -1 of the 47-bit
// exponent and mantissa), keeping the sign; false when it leaves the range.
bool Neighbour(const TBytes& r, int step, TBytes& out) {
  uint64_t mag = 0;
  for (int k = 0; k < 5; ++k) mag |= uint64_t(r[1 + k] & (k == 4 ? 0x7F : 0xFF)) << (8 * k);
  mag |= uint64_t(r[0]) << 39;
  mag += step;
  uint64_t exp = mag >> 39;
  if (exp < 1 || exp > 255) return false;
  out[0] = uint8_t(exp);
  for (int k = 0; k < 5; ++k) out[1 + k] = uint8_t(mag >> (8 * k));
  out[5] = uint8_t((out[5] & 0x7F) | (r[5] & 0x80));
  return true;
}

TEST_F(Real48Oracle, EncodingPicksTheNearestByFreePascalsValues) {
  std::mt19937_64 rng(48);
  std::vector<double> values;
  for (int i = 0; i < 4000; ++i) {
    // Random doubles well inside the 6-byte range...
    double m = 1.0 + double(rng() >> 11) / double(uint64_t(1) << 53);
    int e = int(rng() % 200) - 100;
    values.push_back((rng() & 1 ? -1 : 1) * std::ldexp(m, e));
    // ...and exact halves between two 6-byte reals, where ties go to even.
    TReal48 p;
    uint64_t x = rng();
    for (int k = 0; k < 6; ++k) p.b[k] = uint8_t(x >> (8 * k));
    p.b[0] = uint8_t(29 + rng() % 200);
    double v = p.ToDouble();
    values.push_back(v + std::copysign(std::ldexp(1.0, int(p.b[0]) - 129 - 40), v));
  }
  for (double v : {0.01, 0.1, 1.0 / 3, 123456.789, -0.005, 1e-30, 1e30}) values.push_back(v);

  std::vector<TBytes> patterns;
  for (double v : values) {
    TBytes r = TReal48::FromDouble(v).b;
    TBytes lo = r, hi = r;
    Neighbour(r, -1, lo);
    Neighbour(r, +1, hi);
    patterns.push_back(r);
    patterns.push_back(lo);
    patterns.push_back(hi);
  }
  const std::vector<uint64_t> fpc = Decode(patterns);
  auto valueOf = [&](size_t i) {
    double d;
    std::memcpy(&d, &fpc[i], sizeof d);
    return d;
  };
  int wrong = 0;
  for (size_t i = 0; i < values.size() && wrong < 20; ++i) {
    const double v = values[i];
    const double err = std::fabs(valueOf(3 * i) - v);  // exact: the values lie close together
    const bool even = (patterns[3 * i][1] & 1) == 0;
    for (size_t n : {3 * i + 1, 3 * i + 2}) {
      const double other = std::fabs(valueOf(n) - v);
      if (err > other || (err == other && patterns[n] != patterns[3 * i] && !even)) {
        ++wrong;
        ADD_FAILURE() << std::hexfloat << v << " became " << HexBytes(patterns[3 * i]) << " but "
                      << HexBytes(patterns[n]) << " is nearer or the even tie";
      }
    }
  }
}

}  // namespace
}  // namespace orb
